#!/usr/bin/env python3
"""Runs the examples of the README as a reader would, from the repository
root, and checks what they print.

    readme_examples.py README BUILD_DIR

In each ```sh block, a line "$ COMMAND" is run with bash and must print
the lines that follow it, up to the next "$ " line or the end of the block;
"export" lines carry over to the commands after them. A line that runs
"build/property-inspector ... # VALUE ..." must write VALUE (the first word
of the comment, without a trailing colon). "build/" stands for BUILD_DIR.
"""
import os
import re
import subprocess
import sys


def blocks(text):
    for match in re.finditer(r"```sh\n(.*?)```", text, re.S):
        yield match.group(1).splitlines()


def run(command, exports, build, root):
    script = "\n".join(exports + [command.replace("build/", build + "/")])
    done = subprocess.run(["bash", "-c", script], cwd=root, capture_output=True,
                          env={"PATH": "/usr/bin:/bin"})
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def main():
    readme, build = sys.argv[1], os.path.abspath(sys.argv[2])
    root = os.path.dirname(os.path.abspath(readme))
    failures = 0
    checked = 0
    exports = []
    for lines in blocks(open(readme, encoding="utf-8").read()):
        i = 0
        while i < len(lines):
            line = lines[i]
            i += 1
            if line.startswith("export "):
                exports.append(line)
                continue
            if line.startswith("$ "):
                command = line[2:]
                expected = []
                while i < len(lines) and not lines[i].startswith("$ "):
                    expected.append(lines[i])
                    i += 1
                if command.startswith("export "):
                    exports.append(command)
                    continue
                status, out, err = run(command, exports, build, root)
                want = "".join(e + "\n" for e in expected)
                checked += 1
                if status != 0 or out != want or err:
                    failures += 1
                    print("FAIL: %s\n  status %d\n  wanted:\n%s  got:\n%s  stderr:\n%s" % (command, status, want, out, err))
                continue
            inspector = re.match(r"(build/property-inspector[^#]*?)\s*#\s*(\S+)", line)
            if inspector:
                command, value = inspector.group(1), inspector.group(2).rstrip(":")
                status, out, err = run(command, exports, build, root)
                checked += 1
                if status != 0 or out != value or err:
                    failures += 1
                    print("FAIL: %s\n  wanted %r, got %r (status %d) %s" % (command, value, out, status, err))
    print("%d passed, %d failed" % (checked - failures, failures))
    sys.exit(1 if failures or checked == 0 else 0)


if __name__ == "__main__":
    main()
