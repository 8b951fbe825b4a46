#!/usr/bin/env python3
"""Fails every system call of a few representative runs of property-report
in turn, with the errors of its family, and judges each run against a clean
one: none may crash, hang, or lose what the clean run says without saying
so itself (a line of its own on standard error or standard output, or a
status that is not the clean one's).

    fault_sweep.py PROPERTY_REPORT

Exits 0 after a sweep without a silent run, 1 with the runs that were
silent, 77 (skipped) without strace. Bounded: each run has a time limit, and
the sweep as a whole stops with a failure past its own.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

STRACE = shutil.which("strace")
RUN_SECONDS = 20
SWEEP_SECONDS = 240

# What each family of calls is failed with; calls of the start-up of the
# process, before the program's own code, are left alone.
ERRORS = {
    "openat": ["EIO", "EACCES", "ENOMEM", "EMFILE", "EINTR"],
    "newfstatat": ["EIO", "EACCES", "ENOMEM", "EINTR"],
    "fstat": ["EIO", "EINTR"],
    "getdents64": ["EIO", "ENOMEM", "EINTR"],
    "read": ["EIO", "EINTR", "EAGAIN"],
    "readlink": ["EIO", "EACCES"],
    "close": ["EIO", "EINTR"],
    "fcntl": ["EIO", "EINTR"],
    "socket": ["EACCES", "EMFILE", "ENOBUFS", "EINTR"],
    "bind": ["EACCES", "EADDRINUSE", "EINTR"],
    "getsockname": ["ENOBUFS", "EINTR"],
    "sendto": ["ENOBUFS", "EACCES", "EINTR"],
    "recvmsg": ["ENOBUFS", "EIO", "EINTR", "EAGAIN"],
    "write": ["EIO", "ENOSPC", "EAGAIN", "EINTR"],
    "poll": ["EINTR"],
    "mmap": ["ENOMEM"],
    "munmap": ["ENOMEM"],
    "mremap": ["ENOMEM"],
    "getrandom": ["EINTR", "EAGAIN"],
}
# brk is left alone too: the kernel never fails it with an error number (it
# returns the old break), so an injected one is no fault a run can meet.
START_UP = {"execve", "arch_prctl", "set_tid_address", "set_robust_list", "rseq", "prlimit64", "mprotect",
            "exit_group", "brk"}

ENTRY = re.compile(r"\[ZN[0-9]{3}\]$|\"code\": \"ZN[0-9]{3}\"")


def store(root):
    def put(app, prop, value):
        directory = os.path.join(root, "config", "nginx", app)
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, prop), "w") as f:
            f.write(value)
    put("--global", "x-forwarded-for-value", "$http_x_forwarded_for")
    put("web", "bind-address-ipv4", "10.9.9.9")
    put("web", "error-log-path", "/nonexistent/web-error.log")
    put("api", "proxy-buffering", "yes")
    put("api", "hsts-max-age", "31536000")


RUNS = [
    ["--check", "--all-apps"],
    ["--check", "--format", "json", "--app", "web", "--app", "wbe", "--with", "proxy-read-timeout=30s"],
    ["--all-apps", "--format", "json"],
    ["--app", "web", "--app", "wbe"],
]


def run(argv, env, inject=None):
    command = [STRACE, "-f", "-qq", "-o", "/dev/null"]
    if inject:
        command += ["-e", "inject=" + inject]
    command += ["--"] + argv
    try:
        done = subprocess.run(command, env=env, capture_output=True, timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        return None
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def calls(argv, env, trace):
    subprocess.run([STRACE, "-f", "-qq", "-o", trace, "--"] + argv, env=env, capture_output=True,
                   timeout=RUN_SECONDS)
    counts = {}
    # A write to standard error that fails has nowhere left to say so.
    unsayable = set()
    with open(trace) as f:
        for line in f:
            match = re.match(r"\d+\s+([a-z0-9_]+)\((\d*)", line)
            if match:
                name = match.group(1)
                counts[name] = counts.get(name, 0) + 1
                if name == "write" and match.group(2) == "2":
                    unsayable.add(counts[name])
    return counts, unsayable


def verdict(clean, faulted):
    """Why the faulted run is wrong; None when it is not."""
    if faulted is None:
        return "hung"
    status, out, err = faulted
    # 3: the output could not be written, which the run says.
    if status < 0 or status > 3:
        return "ended with status %d" % status
    if (status, out, err) == clean:
        return None
    clean_status, clean_out, clean_err = clean
    lines = set(out.splitlines())
    said = [line for line in err.splitlines() if line not in clean_err.splitlines()]
    said += [line for line in out.splitlines() if ENTRY.search(line) and line not in clean_out.splitlines()]
    if said or status != clean_status:
        return None
    lost = [line for line in clean_out.splitlines() if line not in lines]
    return "silent: lost %r" % (lost[:3] or out[:200])


def main():
    if STRACE is None:
        print("strace is not installed: the sweep is skipped")
        return 77
    report = os.path.abspath(sys.argv[1])
    started = time.monotonic()
    failures = []
    tried = 0
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.join(scratch, "root")
        store(root)
        env = {"PATH": "/usr/bin:/bin", "ZUVRA_LIB_ROOT": root}
        for args in RUNS:
            argv = [report] + args
            clean = run(argv, env)
            counts, unsayable = calls(argv, env, os.path.join(scratch, "trace"))
            for name, count in sorted(counts.items()):
                if name in START_UP:
                    continue
                for error in ERRORS.get(name, ["EIO", "EINTR"]):
                    for when in range(1, count + 1):
                        if name == "write" and when in unsayable:
                            continue
                        if time.monotonic() - started > SWEEP_SECONDS:
                            print("the sweep ran past %d s after %d runs" % (SWEEP_SECONDS, tried))
                            return 1
                        faulted = run(argv, env, "%s:error=%s:when=%d" % (name, error, when))
                        tried += 1
                        why = verdict(clean, faulted)
                        if why:
                            failures.append("%s with %s:error=%s:when=%d: %s" % (" ".join(args), name, error,
                                                                                 when, why))
    for failure in failures:
        print("FAIL:", failure)
    print("%d passed, %d failed" % (tried - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
