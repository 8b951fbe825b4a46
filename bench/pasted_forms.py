#!/usr/bin/python3
"""How the check answers values pasted with what was around them: seeded
forms made from good values and the dressings that people paste (the
directive's name, the ";", a comment, quotes, lookalike characters, a blank
before a unit, spelt-out units), each stored as one app's value and judged
in one run. Prints, per dressing, the forms tried, the errors, the errors
whose fix is the value meant (as nginx reads it), those with another fix
and those with none.

    bench/pasted_forms.py PROPERTY-REPORT [COUNT] [SEED]
"""
import collections
import os
import random
import sys

import pasted_store

# Good values, each as the platform stores it, with the directive that the
# template writes it into.
GOOD = {
    "proxy-read-timeout": ("proxy_read_timeout", ["90s", "60s", "5m", "500ms", "1h"]),
    "client-max-body-size": ("client_max_body_size", ["10m", "1m", "512k", "100m"]),
    "proxy-buffer-size": ("proxy_buffer_size", ["8k", "4k"]),
    "proxy-buffering": ("proxy_buffering", ["on", "off"]),
    "hsts": ("", ["true", "false"]),
    "hsts-max-age": ("", ["31536000", "15552000", "63072000"]),
}

# Units as people write them, by the kind of value.
TIME_WORDS = {"ms": " msec", "s": " seconds", "m": " minutes", "h": " hours"}
SIZE_WORDS = {"k": " kilobytes", "m": " megabytes", "g": " gigabytes"}
BINARY = {"k": "KiB", "m": "MiB"}
SIZES = {"client-max-body-size", "proxy-buffer-size"}
TIMES = {"proxy-read-timeout"}


def unit_of(value):
    digits = value.rstrip("abcdefghijklmnopqrstuvwxyz")
    return (digits, value[len(digits):]) if digits.isdigit() and digits != value else (None, None)


def spelt(value, prop):
    digits, unit = unit_of(value)
    words = (TIME_WORDS if prop in TIMES else SIZE_WORDS if prop in SIZES else {}).get(unit)
    return digits + words if words else None


def binary(value, prop):
    digits, unit = unit_of(value)
    return digits + BINARY[unit] if prop in SIZES and unit in BINARY else None


def capital(value, prop):
    digits, unit = unit_of(value)
    # "M" could be a month: no capital m for a time.
    return digits + unit.upper() if unit and not (prop in TIMES and unit == "m") else None


def days(value, prop):
    return "%d days" % (int(value) // 86400) if prop == "hsts-max-age" and int(value) % 86400 == 0 else None


def thousands(value, prop):
    return "{:,}".format(int(value)) if prop == "hsts-max-age" else None


# The dressings in the order they are put on a value, innermost first: a
# form with two puts them on in this order.
LAYERS = [
    {"spelt unit": spelt, "binary unit": binary, "capital unit": capital, "days": days, "thousands": thousands},
    {"double quotes": lambda v, p: '"%s"' % v, "escaped quotes": lambda v, p: '\\"%s\\"' % v,
     "curly quotes": lambda v, p: "\u201c%s\u201d" % v},
    {"no-break space": lambda v, p: "\u00a0" + v, "zero-width space": lambda v, p: v + "\u200b",
     "byte-order mark": lambda v, p: "\ufeff" + v},
    {"directive": lambda v, p: ("%s %s" % (GOOD[p][0], v)) if GOOD[p][0] else None,
     "property=": lambda v, p: "%s=%s" % (p, v)},
    {"semicolon": lambda v, p: v + ";", "two semicolons": lambda v, p: v + ";;",
     "fullwidth semicolon": lambda v, p: v + "\uff1b"},
    {"comment": lambda v, p: v + " # from the wiki"},
]


def forms(count, seed):
    rng = random.Random(seed)
    made = []
    while len(made) < count:
        prop = rng.choice(list(GOOD))
        base = rng.choice(GOOD[prop][1])
        layers = sorted(rng.sample(range(len(LAYERS)), 2 if rng.random() < 0.3 else 1))
        value = base
        chosen = []
        for layer in layers:
            name = rng.choice(list(LAYERS[layer]))
            value = LAYERS[layer][name](value, prop)
            chosen.append(name)
            if value is None:
                break
        if value is None or value == base:
            continue
        made.append((prop, base, "+".join(chosen), value))
    return made


def same(fix, meant, prop):
    # nginx reads a size's unit in either case: "8K" is "8k".
    return fix == meant or (prop in SIZES and fix.lower() == meant)


def main():
    report = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 20261217
    made = forms(count, seed)
    errors = pasted_store.errors_by_form(report, made)
    tally = collections.defaultdict(lambda: [0, 0, 0, 0, 0])  # tried, errors, meant, other fix, no fix
    unfixed = collections.Counter()
    others = collections.Counter()
    for i, (prop, meant, dressing, value) in enumerate(made):
        row = tally[dressing.split("+")[0] if "+" not in dressing else "two dressings"]
        row[0] += 1
        if not errors[i]:
            continue
        row[1] += 1
        fixes = [p["fix"] for p in errors[i] if p["fix"] is not None]
        if any(same(fix, meant, prop) for fix in fixes):
            row[2] += 1
        elif fixes:
            row[3] += 1
            others[(prop, dressing, value, fixes[0], meant)] += 1
        else:
            row[4] += 1
            unfixed[(prop, dressing)] += 1
    print("| dressing | tried | errors | fix is the value meant | another fix | no fix |")
    print("|---|---|---|---|---|---|")
    total = [0] * 5
    for name in sorted(tally):
        row = tally[name]
        total = [a + b for a, b in zip(total, row)]
        print("| %s | %d | %d | %d | %d | %d |" % (name, *row))
    print("| all | %d | %d | %d | %d | %d |" % tuple(total))
    print()
    print("Without a fix, by property and dressing:")
    for (prop, dressing), n in unfixed.most_common():
        print("  %4d  %s  %s" % (n, prop, dressing))
    print()
    print("Another fix than the value meant:")
    for (prop, dressing, value, fix, meant), n in others.most_common(15):
        print("  %4d  %s  %s  %r -> %r (meant %r)" % (n, prop, dressing, value, fix, meant))


if __name__ == "__main__":
    main()
