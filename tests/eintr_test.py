#!/usr/bin/python3
"""A signal that interrupts a system call is no answer: with EINTR injected
into every other call of each kind that can return it (opening, reading,
listing, writing, waiting), each run of property-report and
property-inspector says exactly what it says without, byte for byte and
with the same status.

    eintr_test.py PROPERTY-REPORT PROPERTY-INSPECTOR

Exits 77 (skipped) without strace.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

CALLS = ["openat", "read", "getdents64", "write", "poll"]


def main():
    report, inspector = (os.path.abspath(path) for path in sys.argv[1:3])
    strace = shutil.which("strace")
    if strace is None:
        print("skipped: strace is not installed")
        sys.exit(77)
    scratch = tempfile.mkdtemp()
    try:
        base = os.path.join(scratch, "config", "nginx")
        for app, prop, value in [("web", "proxy-buffering", "yes"), ("--global", "proxy-read-timeout", "90s"),
                                 ("api", "proxy-read-timout", "x"), ("api", "hsts", "false"),
                                 ("odd", "client-max-body-size", "10MB")]:
            os.makedirs(os.path.join(base, app), exist_ok=True)
            with open(os.path.join(base, app, prop), "w") as f:
                f.write(value)
        out = os.path.join(scratch, "out.prom")
        runs = [
            [report, "--check", "--all-apps"],
            [report, "--check", "--all-apps", "--format", "json"],
            [report, "--check", "--all-apps", "--format", "sarif"],
            [report, "--check", "--app", "web", "--app", "wbe", "--format", "gnu"],
            [report, "--check", "--all-apps", "--with", "proxy-buffer-size=16k"],
            [report, "--all-apps"],
            [report, "--format", "shell", "--app", "web"],
            [report, "--check", "--all-apps", "--format", "prometheus", "--output", out],
            [inspector, "--computed", "--app", "web", "proxy-buffering"],
            [inspector, "--app", "api", "hsts"],
        ]
        env = {"PATH": "/usr/bin:/bin", "ZUVRA_LIB_ROOT": scratch}
        stamp = re.compile(rb"(timestamp_seconds) \d+")

        def result(command, prefix=()):
            done = subprocess.run(list(prefix) + command, env=env, capture_output=True, timeout=60)
            written = b""
            if "--output" in command:
                with open(out, "rb") as f:
                    written = stamp.sub(rb"\1 T", f.read())
            return done.returncode, done.stdout, done.stderr, written

        faults = []
        for command in runs:
            clean = result(command)
            for call in CALLS:
                injected = result(command, [strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                                            "inject=%s:error=EINTR:when=1+2" % call])
                if injected != clean:
                    faults.append("%s with EINTR on every other %s: %r, clean %r" %
                                  (" ".join(os.path.basename(c) for c in command[:1]) + " " + " ".join(command[1:]),
                                   call, injected, clean))
        for fault in faults:
            print("FAIL: " + fault)
        print("%d passed, %d failed" % (len(runs) * len(CALLS) - len(faults), len(faults)))
        sys.exit(1 if faults else 0)
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
