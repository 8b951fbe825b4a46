#!/usr/bin/python3
"""What code-scanning services need of a SARIF log, checked on one log; one
line per fault found, nothing when there is none.

    sarif_facts.py LOG [fail-closed|judged]
"""
import json
import re
import sys


def main():
    text = open(sys.argv[1], encoding="utf-8").read()
    expect = sys.argv[2] if len(sys.argv) > 2 else None
    faults = []
    if "file:" in text:
        faults.append("a file: URI")
    log = json.loads(text)
    (run,) = log["runs"]
    driver = run["tool"]["driver"]
    if not driver.get("fullName"):
        faults.append("no driver.fullName")
    if not run.get("automationDetails", {}).get("id"):
        faults.append("no automationDetails.id")
    if run.get("columnKind") != "unicodeCodePoints":
        faults.append("columnKind is %r" % run.get("columnKind"))
    names = [rule.get("name", "") for rule in driver["rules"]]
    if len(set(names)) != len(names) or not all(re.fullmatch(r"[A-Z][A-Za-z0-9]*", n) for n in names):
        faults.append("rule names not PascalCase, one per rule: %r" % names)
    for rule in driver["rules"]:
        tags = rule.get("properties", {}).get("tags", [])
        security = rule["id"].startswith("ZN7")
        if security != ("security" in tags):
            faults.append("%s: security tag %r" % (rule["id"], tags))
        if security:
            severity = float(rule.get("properties", {}).get("security-severity", "nan"))
            if not 0 < severity <= 10:
                faults.append("%s: security-severity %r" % (rule["id"], severity))
    for i, result in enumerate(run["results"]):
        where = "result %d (%s)" % (i, result["ruleId"])
        locations = result.get("locations", [])
        if not locations:
            faults.append(where + ": no location")
            continue
        physical = locations[0].get("physicalLocation", {})
        uri = physical.get("artifactLocation", {}).get("uri")
        if not uri or uri.startswith("/"):
            faults.append(where + ": uri %r" % uri)
        if physical.get("artifactLocation", {}).get("uriBaseId") not in run.get("originalUriBaseIds", {}):
            faults.append(where + ": a base that the log does not name")
        region = physical.get("region", {})
        if region.get("startLine", 0) < 1 or region.get("startColumn", 0) < 1:
            faults.append(where + ": region %r" % region)
        if not re.fullmatch(r"[0-9a-f]{16}", result.get("partialFingerprints", {}).get("propertyFinding/v1", "")):
            faults.append(where + ": fingerprint %r" % result.get("partialFingerprints"))
    invocations = run.get("invocations", [])
    if len(invocations) != 1:
        faults.append("%d invocations" % len(invocations))
        invocations = [{}]
    invocation = invocations[0]
    judged = invocation.get("executionSuccessful")
    notes = invocation.get("toolExecutionNotifications", [])
    if judged == bool(notes):
        faults.append("executionSuccessful %r with %d notifications" % (judged, len(notes)))
    if expect and judged != (expect == "judged"):
        faults.append("executionSuccessful %r, expected %s" % (judged, expect))
    for line in faults:
        print(line)


if __name__ == "__main__":
    main()
