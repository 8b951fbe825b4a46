"""What the pasted-forms benches share: each form stored as one app's
value in a scratch store, judged in one run of the check, and the errors
found, by form.
"""
import collections
import json
import os
import shutil
import subprocess
import tempfile


def errors_by_form(report, made):
    """made: (property, meant, kind, value) per form. Returns, per form's
    index, the check's errors of its property."""
    root = tempfile.mkdtemp()
    try:
        base = os.path.join(root, "config", "nginx")
        for i, (prop, _, _, value) in enumerate(made):
            app = os.path.join(base, "app%05d" % i)
            os.makedirs(app)
            with open(os.path.join(app, prop), "wb") as f:
                f.write(value.encode())
        done = subprocess.run([report, "--check", "--format", "json", "--all-apps"], capture_output=True,
                              env={"PATH": "/usr/bin:/bin", "ZUVRA_LIB_ROOT": root})
        document = json.loads(done.stdout)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    found = collections.defaultdict(list)
    for problem in document["problems"]:
        if problem["app"] and problem["severity"] == "error":
            found[problem["app"]].append(problem)
    return {i: [p for p in found.get("app%05d" % i, []) if p["property"] == prop]
            for i, (prop, _, _, _) in enumerate(made)}
