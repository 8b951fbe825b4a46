#!/usr/bin/python3
"""Help, manual page and completions of property-report name the same
options: each form of the help's usage has the options of the same form of
the manual's synopsis, and the help's options are those that the bash, zsh
and fish completions offer. They name the same formats too, those of the
table of formats that FORMATS-DOC prints: the usage of the report and of the
check each the formats that the mode writes, the help's and the manual's
--format every format, the manual's --check those of the check, the usage
error of an unknown format and each completion of --format every one.

    options_agree.py PROPERTY-REPORT MANUAL-PAGE BASH ZSH FISH FORMATS-DOC
"""
import re
import subprocess
import sys


def options(text):
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text))


def words(text):
    return re.findall(r"[a-z]+", text)


def formats_agree(help_text, usage, page, bash_text, zsh_text, fish_text, report, every, writes):
    faults = []
    report_usage = re.search(r"Usage: property-report \[--app APP\]\.\.\. \[--all-apps\] \[--format ([a-z|]+)\]", usage)
    check_usage = re.search(r"--check \[--app APP\]\.\.\. \[--all-apps\] \[--format ([a-z|]+)\]", usage)
    for mode, found in [("report", report_usage), ("check", check_usage)]:
        if found is None or words(found.group(1)) != writes[mode]:
            faults.append("the help's usage of the %s names %s, not %s" % (mode, found and found.group(1), writes[mode]))
    option = re.search(r"\n  --format FORMAT(.*?)\n  --", help_text, re.S)
    named = set(words(option.group(1))) if option else set()
    for name in every:
        if name not in named:
            faults.append("the help's --format names no %s" % name)
    synopsis = page.split(".SH SYNOPSIS", 1)[1].split(".SH ", 1)[0].replace("\\-", "-").split(".br")
    for mode, form in [("report", synopsis[0]), ("check", synopsis[1])]:
        found = re.search(r"\.RB \[ --format\n\.BR ([a-z| ]+) \]", form)
        if found is None or words(found.group(1)) != writes[mode]:
            faults.append("the manual's synopsis of the %s names %s, not %s" % (
                mode, found and found.group(1), writes[mode]))
    options_text = page.split(".SH OPTIONS", 1)[1].split(".SH ", 1)[0]
    format_option = options_text.split('.BI \\-\\-format " FORMAT"\n', 1)[1].split("\n.TP", 1)[0]
    check_option = options_text.split(".B \\-\\-check\n", 1)[1].split("\n.TP", 1)[0]
    bold = lambda text: set(re.findall(r"^\.BR? ([a-z]+)", text, re.M))
    for name in every:
        if name not in bold(format_option):
            faults.append("the manual's --format names no %s" % name)
        if name not in bold(check_option):
            faults.append("the manual's --check names no %s" % name)
    refused = subprocess.run([report, "--format", "nosuch"], capture_output=True, text=True).stderr
    listed = re.search(r"invalid format \S+ \(([^)]*)\)", refused)
    if listed is None or re.split(r", | or ", listed.group(1)) != every:
        faults.append("the usage error of an unknown format lists %s, not %s" % (listed and listed.group(1), every))
    completions = [
        ("bash", re.search(r'\$prev == --format \]\]; then\n\s*COMPREPLY=\(\$\(compgen -W "([^"]*)"', bash_text)),
        ("zsh", re.search(r"formats=\(([^)]*)\)", zsh_text)),
        ("fish", re.search(r"complete -c property-report -l format -x -a '([^']*)'", fish_text)),
    ]
    for shell, found in completions:
        if found is None or words(found.group(1)) != every:
            faults.append("the %s completion of --format offers %s, not %s" % (shell, found and found.group(1), every))
    return faults


def main():
    report, manual, bash, zsh, fish, formats_doc = sys.argv[1:7]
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
    table = subprocess.run([formats_doc, "modes"], capture_output=True, text=True, check=True).stdout
    modes = {line.split()[0]: set(line.split()[1:]) for line in table.splitlines()}
    every = list(modes)
    writes = {mode: [name for name in every if mode in modes[name]] for mode in ("report", "check")}
    faults += formats_agree(help_text, usage, page, bash_text, zsh_text, open(fish, encoding="utf-8").read(),
                            report, every, writes)
    for fault in faults:
        print("FAIL: " + fault)
    if not faults:
        print("options agree")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
