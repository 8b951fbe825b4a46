#!/usr/bin/env python3
"""Writes check/grammar/variables.inc: the variables that the installed nginx
defines itself. The candidates are the words that the nginx binary holds,
and every tail of them (the linker stores "server_port" inside
"proxy_protocol_server_port"); each is tried with nginx -t in a scratch
configuration, and kept when nginx takes "$NAME" in a header value. Run it on a host with nginx-light:

    python3 tools/gen_variables.py /usr/sbin/nginx > check/grammar/variables.inc

It prints the names sorted, as the check searches them.
"""
import re
import socket
import subprocess
import sys
import tempfile
from multiprocessing import Pool

NGINX = sys.argv[1] if len(sys.argv) > 1 else "/usr/sbin/nginx"


def candidates():
    data = open(NGINX, "rb").read()
    words = set(m.group().decode() for m in re.finditer(rb"[a-z][a-z0-9_]{1,40}", data))
    tails = set(words)
    for word in words:
        tails.update(word[i:] for i in range(1, len(word) - 1) if word[i].isalpha())
    return sorted(tails)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def refused(names, port):
    """The first name of the list that nginx does not know, or None when it
    takes them all."""
    with tempfile.TemporaryDirectory() as scratch:
        headers = "".join(f"      proxy_set_header X-V{i} ${name};\n" for i, name in enumerate(names))
        conf = (f"pid {scratch}/pid;\nerror_log {scratch}/error.log;\nevents {{}}\nhttp {{\n"
                f"  access_log off;\n  server {{\n    listen 127.0.0.1:{port};\n    location / {{\n"
                f"      proxy_pass http://127.0.0.1:1;\n{headers}    }}\n  }}\n}}\n")
        with open(f"{scratch}/nginx.conf", "w") as f:
            f.write(conf)
        run = subprocess.run([NGINX, "-t", "-q", "-p", scratch + "/", "-c", f"{scratch}/nginx.conf",
                              "-e", f"{scratch}/error.log"], capture_output=True, text=True)
        if run.returncode == 0:
            return None
        unknown = re.search(r'unknown "([^"]*)" variable', run.stderr)
        if not unknown:
            raise SystemExit("nginx refused the configuration for another reason: " + run.stderr)
        return unknown.group(1)


def known_of(names):
    """The names that nginx takes: one run per name that it refuses, each
    without the names refused before, until it takes the rest."""
    port = free_port()
    while names:
        name = refused(names, port)
        if name is None:
            break
        names = [n for n in names if n != name]
    return names


def main():
    names = candidates()
    chunks = [names[i:i + 50] for i in range(0, len(names), 50)]
    with Pool() as pool:
        known = sorted(n for chunk in pool.map(known_of, chunks) for n in chunk)
    # A name that ends in "_" and that nginx takes is a family: nginx makes
    # every name that starts with it from the request or the response.
    families = [n for n in known if n.endswith("_")]
    names = [n for n in known if not any(n.startswith(f) for f in families)]
    print("// The variables that nginx-light 1.22 defines itself, made by")
    print("// tools/gen_variables.py: each word of the nginx binary, and each tail of")
    print("// one, tried with nginx -t in a header value, and kept when nginx takes it.")
    print("// NGINX_VARIABLE_FAMILY(prefix): every name that starts with the prefix.")
    for family in families:
        print(f'NGINX_VARIABLE_FAMILY("{family}")')
    for name in names:
        print(f'NGINX_VARIABLE("{name}")')

if __name__ == "__main__":
    main()
