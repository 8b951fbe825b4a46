#!/usr/bin/python3
"""Help, manual page and completions of property-report name the same
options: each form of the help's usage has the options of the same form of
the manual's synopsis, and the help's options are those that the bash, zsh
and fish completions offer.

    options_agree.py PROPERTY-REPORT MANUAL-PAGE BASH ZSH FISH
"""
import re
import subprocess
import sys


def options(text):
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text))


def main():
    report, manual, bash, zsh, fish = sys.argv[1:6]
    help_text = subprocess.run([report, "--help"], capture_output=True, text=True, check=True).stdout
    lines = help_text.split("\n\n")[0].splitlines()
    usage = "\n".join(line for line in lines if line.startswith(("Usage:", " ")))
    # The forms of the usage: each begins with the program's name.
    forms = re.split(r"\n\s*(?:Usage: )?(?=property-report)", "\n" + usage.replace("Usage: ", ""))
    forms = [options(form) for form in forms if form.strip()]
    page = open(manual, encoding="utf-8").read()
    synopsis = page.split(".SH SYNOPSIS", 1)[1].split(".SH ", 1)[0].replace("\\-", "-")
    manual_forms = [options(form) for form in synopsis.split(".br")]
    faults = []
    if forms != manual_forms:
        faults.append("the help's usage %r and the manual's synopsis %r differ" % (forms, manual_forms))
    listed = options("\n".join(line for line in help_text.splitlines() if line.startswith("  -")))
    described = options(page.split(".SH OPTIONS", 1)[1].split(".SH ", 1)[0].replace("\\-", "-"))
    if listed - described:
        faults.append("the manual's options lack %s" % sorted(listed - described))
    bash_text = open(bash, encoding="utf-8").read()
    offered = options(bash_text.split("_property_report()", 1)[1])
    zsh_text = open(zsh, encoding="utf-8").read()
    zsh_offered = options(re.search(r"options=\((--app --all-apps[^)]*)\)", zsh_text).group(1))
    fish_offered = {"--" + name for name in re.findall(r"complete -c property-report .*?-l ([a-z-]+)",
                                                       open(fish, encoding="utf-8").read())}
    for name, found in [("bash", offered), ("zsh", zsh_offered), ("fish", fish_offered)]:
        if listed - found:
            faults.append("the %s completion lacks %s" % (name, sorted(listed - found)))
    formats = set(re.findall(r"[a-z]+", re.search(r"--check \[--app APP\]\.\.\. \[--all-apps\] \[--format ([a-z|]+)\]",
                                                   usage).group(1)))
    check_option = page.split(".B \\-\\-check\n", 1)[1].split(".TP", 1)[0]
    for name in sorted(formats - {"text"}):
        if name not in check_option:
            faults.append("the manual's --check names no %s" % name)
    for fault in faults:
        print("FAIL: " + fault)
    if not faults:
        print("options agree")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
