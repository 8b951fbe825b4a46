#!/usr/bin/python3
"""The check's metrics, read by the programs that read them: the parser of
prometheus_client and promtool's linter over a table of stores, each held
against the JSON check of the same store; --output watched with strace and
failed with injected errors; the example alert rules under promtool; and
node_exporter's textfile collector scraped by a Prometheus server, whose
query and alerts follow the store as it breaks and is mended.

    prometheus_test.py PROPERTY-REPORT EXAMPLES-DIRECTORY
"""

import collections
import http.server
import json
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import urllib.request

REPORT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
EXAMPLES = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""
NODE_EXPORTER = shutil.which("prometheus-node-exporter") or "/usr/bin/prometheus-node-exporter"
ALERTMANAGER = shutil.which("prometheus-alertmanager") or "/usr/bin/prometheus-alertmanager"
NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"] if os.geteuid() == 0 else []

try:
    from prometheus_client.parser import text_string_to_metric_families
except ImportError:  # said by the test that needs it
    text_string_to_metric_families = None

FAMILIES = [
    "property_check_problems",
    "property_check_errors",
    "property_check_warnings",
    "property_check_ignored",
    "property_check_values_checked",
    "property_check_success",
    "property_check_last_run_timestamp_seconds",
]


def run(args, root, as_nobody=False, **kwargs):
    env = {"PATH": "/usr/bin:/bin", "ZUVRA_LIB_ROOT": root}
    command = (NOBODY if as_nobody else []) + [REPORT] + args
    return subprocess.run(command, env=env, capture_output=True, **kwargs)


def store(root, files):
    """files: {(app, property): bytes}; an app of None makes its directory only."""
    base = os.path.join(root, "config", "nginx")
    os.makedirs(base, exist_ok=True)
    for (app, prop), value in files.items():
        directory = os.path.join(os.fsencode(base), app)
        os.makedirs(directory, exist_ok=True)
        if prop is not None:
            with open(os.path.join(directory, prop.encode()), "wb") as f:
                f.write(value)
    return root


def json_text(value):
    """A JSON byte string as the report writes it: a string, or its bytes."""
    if value is None:
        return ""
    if isinstance(value, list):
        return bytes(value).decode("utf-8", errors="replace")
    return value


def samples_of(text):
    families = {family.name: family for family in text_string_to_metric_families(text)}
    return families


class Metrics(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        os.chmod(self.scratch, 0o755)

    def tearDown(self):
        # Each directory made searchable before the walk goes into it.
        os.chmod(self.scratch, 0o755)
        for directory, subdirectories, _ in os.walk(self.scratch):
            for subdirectory in subdirectories:
                os.chmod(os.path.join(directory, subdirectory), 0o755)
        shutil.rmtree(self.scratch)

    def root(self, name):
        return os.path.join(self.scratch, name)

    def check_against_json(self, root, args, as_nobody=False):
        metrics = run(["--check", "--format", "prometheus"] + args, root, as_nobody)
        document = run(["--check", "--format", "json"] + args, root, as_nobody)
        self.assertEqual(metrics.returncode, document.returncode, metrics.stderr)
        text = metrics.stdout.decode("utf-8")  # valid UTF-8, or this raises
        lint = subprocess.run(["promtool", "check", "metrics"], input=metrics.stdout, capture_output=True)
        self.assertEqual((lint.returncode, lint.stdout + lint.stderr), (0, b""), text)
        families = samples_of(text)
        self.assertEqual(sorted(families), sorted(FAMILIES))
        for name in FAMILIES:
            self.assertIn("# HELP " + name + " ", text)
            self.assertIn("# TYPE " + name + " gauge\n", text)
        checked = json.loads(document.stdout)
        summary = checked["summary"]
        for name, key in [("errors", "errors"), ("warnings", "warnings"), ("ignored", "ignored"),
                          ("values_checked", "checked")]:
            (sample,) = families["property_check_" + name].samples
            self.assertEqual(sample.value, summary[key], name)
        expected = collections.Counter(
            (json_text(p["app"]), json_text(p["property"]), p["code"], p["severity"]) for p in checked["problems"])
        got = {}
        for sample in families["property_check_problems"].samples:
            key = (sample.labels["app"], sample.labels["property"], sample.labels["code"], sample.labels["severity"])
            self.assertNotIn(key, got, "one sample per label set")
            got[key] = sample.value
        self.assertEqual(got, dict(expected))
        (success,) = families["property_check_success"].samples
        self.assertEqual(success.value, 0 if any(p["blocking"] for p in checked["problems"]) else 1)
        (stamp,) = families["property_check_last_run_timestamp_seconds"].samples
        self.assertLessEqual(abs(stamp.value - time.time()), 60)
        return families, checked, metrics

    def test_against_the_json_check(self):
        if text_string_to_metric_families is None:
            self.fail("prometheus_client is not installed (apt-get install python3-prometheus-client)")
        cases = [
            ("clean", {("web", "proxy-read-timeout"): b"90s", ("--global", "hsts"): b"true"}, [], {}),
            ("errors", {("web", "proxy-buffering"): b"yes", ("api", "proxy-read-timeout"): b"90;",
                        ("api", "hsts"): b"True", ("--global", "hsts-max-age"): b"max-age=1"}, [], {}),
            ("warnings only", {("api", "underscore-in-headers"): b"on",
                               ("--global", "x-forwarded-for-value"): b"$http_x_forwarded_for"}, [], {}),
            ("ignored", {("web", "proxy-buffering"): b"yes", ("api", "underscore-in-headers"): b"on"},
             ["--ignore", "ZN204:web,ZN708"], {"ignored": 2}),
            ("no directory for an app", {("web", "hsts"): b"false"}, ["--app", "web", "--app", "nosuch"], {}),
            # Two entries of one app, property and code: one sample of 2.
            ("one key twice", {("web", "x-forwarded-proto-value"): b"$foo$bar"}, [], {}),
            ("names to escape", {('q"uote', "proxy-buffering"): b"yes", ("back\\slash", "hsts"): b"1",
                                 ("line\nfeed", "proxy-read-timeout"): b"5x", (b"by\xfftes".decode("utf-8", "surrogateescape"), "hsts"): b"2"},
             [], {}),
        ]
        for name, files, args, counts in cases:
            with self.subTest(name):
                root = self.root(name.replace(" ", "-"))
                encoded = {(os.fsencode(app), prop): value for (app, prop), value in files.items()}
                store(root, encoded)
                families, checked, metrics = self.check_against_json(root, args if "--app" in args else args + ["--all-apps"])
                for key, value in counts.items():
                    (sample,) = families["property_check_" + key].samples
                    self.assertEqual(sample.value, value)
                if name == "one key twice":
                    (sample,) = [s for s in families["property_check_problems"].samples if s.labels["code"] == "ZN501"]
                    self.assertEqual(sample.value, 2)
                if name == "clean":
                    self.assertEqual(metrics.returncode, 0)
                    self.assertEqual(families["property_check_problems"].samples, [])
                if name == "names to escape":
                    apps = {s.labels["app"] for s in families["property_check_problems"].samples}
                    self.assertEqual(apps, {'q"uote', "back\\slash", "line\nfeed", "by\ufffdtes"})
                    text = metrics.stdout.decode()
                    self.assertIn('app="q\\"uote"', text)
                    self.assertIn('app="back\\\\slash"', text)
                    self.assertIn('app="line\\nfeed"', text)

    def test_stores_that_cannot_be_judged(self):
        if text_string_to_metric_families is None:
            self.fail("prometheus_client is not installed (apt-get install python3-prometheus-client)")
        if not NOBODY and os.geteuid() == 0:
            self.fail("cannot drop to nobody")
        unreadable_value = store(self.root("value"), {(b"web", "proxy-read-timeout"): b"90s"})
        os.chmod(os.path.join(unreadable_value, "config/nginx/web/proxy-read-timeout"), 0)
        unreadable_store = store(self.root("store"), {(b"web", "proxy-read-timeout"): b"90s"})
        os.chmod(os.path.join(unreadable_store, "config/nginx"), 0)
        unreadable_level = store(self.root("level"), {(b"web", "proxy-read-timeout"): b"90s"})
        os.chmod(os.path.join(unreadable_level, "config/nginx/web"), 0)
        cases = [
            ("a value that cannot be read", unreadable_value, ["--all-apps"], 1, "ZN001"),
            ("a store that cannot be read", unreadable_store, ["--all-apps"], 0, "ZN008"),
            ("a level that cannot be read", unreadable_level, ["--app", "web"], 0, "ZN009"),
            ("no store", self.root("missing"), ["--all-apps"], 0, "ZN006"),
        ]
        for name, root, args, success, code in cases:
            with self.subTest(name):
                families, checked, metrics = self.check_against_json(root, args, as_nobody=True)
                (sample,) = families["property_check_success"].samples
                self.assertEqual(sample.value, success)
                self.assertIn(code, {s.labels["code"] for s in families["property_check_problems"].samples})
                self.assertEqual(metrics.returncode, 1)
                # Left out by --ignore, what kept the store from being
                # judged still says so: in the metrics and in SARIF.
                ignored = run(["--check", "--format", "prometheus", "--ignore", code] + args, root, True)
                (sample,) = samples_of(ignored.stdout.decode("utf-8"))["property_check_success"].samples
                self.assertEqual(sample.value, success, ignored.stdout)
                sarif = run(["--check", "--format", "sarif", "--ignore", code] + args, root, True)
                (invocation,) = json.loads(sarif.stdout)["runs"][0]["invocations"]
                self.assertEqual(invocation["executionSuccessful"], success == 1, sarif.stdout)

    def test_a_change_is_refused(self):
        root = store(self.root("change"), {(b"web", "hsts"): b"true"})
        for args in (["--with", "hsts=false"], ["--without", "hsts"]):
            refused = run(["--check", "--format", "prometheus", "--all-apps"] + args, root)
            self.assertEqual(refused.returncode, 2)
            self.assertEqual(refused.stdout, b"")
            self.assertIn(b"a change is no state to watch", refused.stderr)


class OutputFile(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        os.chmod(self.scratch, 0o755)
        self.root = store(os.path.join(self.scratch, "lib"), {(b"web", "proxy-buffering"): b"yes"})
        self.out = os.path.join(self.scratch, "out")
        os.mkdir(self.out)
        os.chmod(self.out, 0o777)
        self.file = os.path.join(self.out, "property_check.prom")

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def report(self, args, prefix=(), umask=None, **kwargs):
        # LeakSanitizer cannot run under strace; a sanitized build's other
        # checks still do.
        env = {"PATH": "/usr/bin:/bin", "ZUVRA_LIB_ROOT": self.root, "ASAN_OPTIONS": "detect_leaks=0"}
        command = list(prefix) + [REPORT] + args
        if umask is not None:
            command = ["sh", "-c", 'umask %s && exec "$@"' % umask, "sh"] + command
        return subprocess.run(command, env=env, capture_output=True, **kwargs)

    def test_every_format_goes_whole_to_the_file(self):
        for args in (["--check", "--format", "prometheus", "--all-apps"], ["--check", "--all-apps"],
                     ["--check", "--format", "json", "--app", "web"], ["--check", "--format", "sarif"],
                     ["--check", "--format", "gnu", "--all-apps"], ["--all-apps"], ["--format", "json"],
                     ["--format", "shell", "--app", "web"]):
            with self.subTest(args=args):
                direct = self.report(args)
                written = self.report(args + ["--output", self.file])
                self.assertEqual(written.returncode, direct.returncode)
                self.assertEqual(written.stdout, b"")
                self.assertEqual(written.stderr, direct.stderr)
                with open(self.file, "rb") as f:
                    content = f.read()
                if "prometheus" in args:  # its time of the run may move on
                    strip = lambda t: re.sub(rb"(timestamp_seconds) \d+", rb"\1 T", t)
                    self.assertEqual(strip(content), strip(direct.stdout))
                else:
                    self.assertEqual(content, direct.stdout)
                self.assertEqual(os.listdir(self.out), ["property_check.prom"])

    def test_the_path_is_only_renamed_into(self):
        trace = os.path.join(self.scratch, "trace")
        with open(self.file, "w") as f:
            f.write("old\n")
        done = self.report(["--check", "--format", "prometheus", "--all-apps", "--output", self.file],
                           prefix=["strace", "-f", "-qq", "-s", "4096", "-o", trace, "-e", "trace=%file,%desc"])
        self.assertEqual(done.returncode, 1, done.stderr)
        with open(trace) as f:
            calls = [line for line in f if '"%s"' % self.file in line and "execve(" not in line]
        names = [re.sub(r"^\d+\s+", "", line).split("(")[0] for line in calls]
        self.assertIn("rename", names, calls)
        self.assertTrue(all(name in ("lstat", "newfstatat", "rename", "renameat", "renameat2") for name in names),
                        calls)
        for line in calls:  # the rename's target, never its source
            if line.split("(")[0].strip().split()[-1].startswith("rename"):
                self.assertTrue(line.rstrip().split(", ")[-1].startswith('"%s"' % self.file), line)
        with open(self.file) as f:
            self.assertIn("property_check_errors 1\n", f.read())

    def test_a_failure_leaves_the_file_as_it_was(self):
        # Status 3, which no run that found errors (1) gives, and the file
        # named with the system's words.
        for name, fault, reason in [
                ("a write that fails", "inject=write:error=ENOSPC:when=1", "No space left on device"),
                ("a sync that fails", "inject=fsync:error=EIO", "Input/output error"),
                ("a rename that fails", "inject=rename:error=EXDEV", "Invalid cross-device link")]:
            for args in (["--check", "--format", "prometheus", "--all-apps"], ["--all-apps", "--format", "json"]):
                with self.subTest(name, args=args):
                    with open(self.file, "w") as f:
                        f.write("old\n")
                    os.chmod(self.file, 0o640)
                    failed = self.report(args + ["--output", self.file],
                                         prefix=["strace", "-f", "-qq", "-o", "/dev/null", "-e", fault])
                    self.assertEqual(failed.returncode, 3, failed.stderr)
                    self.assertEqual(failed.stdout, b"")
                    said = (' !     Unable to write "%s": %s\n' % (self.file, reason)).encode()
                    self.assertTrue(failed.stderr.endswith(said), failed.stderr)
                    self.assertNotIn(b"standard output", failed.stderr)
                    with open(self.file) as f:
                        self.assertEqual(f.read(), "old\n")
                    self.assertEqual(stat.S_IMODE(os.stat(self.file).st_mode), 0o640)
                    self.assertEqual(os.listdir(self.out), ["property_check.prom"])

    def test_what_cannot_be_written_is_said(self):
        os.mkdir(os.path.join(self.out, "dir.prom"))
        target = os.path.join(self.out, "target.prom")
        with open(target, "w") as f:
            f.write("kept\n")
        link = os.path.join(self.out, "link.prom")
        os.symlink("target.prom", link)
        cases = [
            ("no such directory", os.path.join(self.scratch, "nosuch", "x.prom"), [], b"No such file or directory"),
            ("a directory in its place", os.path.join(self.out, "dir.prom"), [], b"no regular file"),
            ("a symbolic link in its place", link, [], b"no regular file"),
            ("a directory nobody may write", os.path.join(self.scratch, "lib", "x.prom"), NOBODY,
             b"Permission denied"),
        ]
        lib = os.path.join(self.scratch, "lib")
        for name, path, prefix, reason in cases:
            with self.subTest(name):
                os.chmod(lib, 0o555)  # for its owner too, when the tests are not root
                try:
                    failed = self.report(["--check", "--all-apps", "--output", path], prefix=prefix)
                finally:
                    os.chmod(lib, 0o755)
                self.assertEqual(failed.returncode, 3)
                self.assertEqual(failed.stdout, b"")
                self.assertIn(b'Unable to write "' + path.encode() + b'": ', failed.stderr)
                self.assertIn(reason, failed.stderr)
        self.assertEqual(sorted(os.listdir(self.out)), ["dir.prom", "link.prom", "target.prom"])
        self.assertEqual(os.readlink(link), "target.prom")
        with open(target) as f:
            self.assertEqual(f.read(), "kept\n")
        self.assertEqual(sorted(os.listdir(os.path.join(self.scratch, "lib"))), ["config"])

    def test_modes(self):
        for umask, mode in [("022", 0o644), ("077", 0o600), ("002", 0o664)]:
            with self.subTest(umask=umask):
                if os.path.exists(self.file):
                    os.unlink(self.file)
                done = self.report(["--check", "--format", "prometheus", "--all-apps", "--output", self.file],
                                   umask=umask)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(stat.S_IMODE(os.stat(self.file).st_mode), mode)
        # An existing file keeps its own mode, whatever the umask.
        os.chmod(self.file, 0o604)
        self.report(["--check", "--format", "prometheus", "--output", self.file], umask="077")
        self.assertEqual(stat.S_IMODE(os.stat(self.file).st_mode), 0o604)


class Unit(unittest.TestCase):
    """The service's own command line, as systemd runs it, judged by the
    statuses that the unit counts as success."""

    def test_errors_pass_and_an_unwritten_file_fails_the_unit(self):
        with open(os.path.join(EXAMPLES, "property-check.service")) as f:
            unit = f.read()
        (command,) = re.findall(r"^ExecStart=(.*)$", unit, re.M)
        (extra,) = re.findall(r"^SuccessExitStatus=(.*)$", unit, re.M)
        success = {0} | {int(status) for status in extra.split()}
        words = command.split()
        self.assertEqual(words[0], "/usr/bin/property-report")
        scratch = tempfile.mkdtemp()
        try:
            root = store(os.path.join(scratch, "lib"), {(b"web", "proxy-buffering"): b"yes"})
            directory = os.path.join(scratch, "node-exporter")
            os.mkdir(directory)
            at = words.index("--output") + 1
            words[at] = os.path.join(directory, os.path.basename(words[at]))
            env = {"PATH": "/usr/bin:/bin", "ZUVRA_LIB_ROOT": root, "ASAN_OPTIONS": "detect_leaks=0"}
            found = subprocess.run([REPORT] + words[1:], env=env, capture_output=True)
            self.assertEqual(found.returncode, 1, found.stderr)
            self.assertIn(found.returncode, success, "errors found are no failure of the unit")
            # The disk full: the unit fails, and the file is as it was.
            full = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=write:error=ENOSPC:when=1",
                                   REPORT] + words[1:], env=env, capture_output=True)
            self.assertNotIn(full.returncode, success, full.stderr)
            self.assertIn(b'Unable to write "' + words[at].encode() + b'": No space left on device', full.stderr)
            # Its directory gone: the same.
            shutil.rmtree(directory)
            gone = subprocess.run([REPORT] + words[1:], env=env, capture_output=True)
            self.assertNotIn(gone.returncode, success, gone.stderr)
        finally:
            shutil.rmtree(scratch)


class Rules(unittest.TestCase):
    def test_promtool_takes_the_rules_and_their_tests(self):
        for command in (["check", "rules", "property-check.rules.yml"],
                        ["test", "rules", "property-check.rules.test.yml"]):
            done = subprocess.run(["promtool"] + command, cwd=EXAMPLES, capture_output=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertIn(b"SUCCESS", done.stdout)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def get(url):
    with urllib.request.urlopen(url, timeout=5) as response:
        return response.read()


class Pages:
    """A webhook receiver on 127.0.0.1: what Alertmanager sends it, kept."""

    def __init__(self):
        pages = self.pages = []
        lock = self.lock = threading.Lock()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                with lock:
                    pages.append(json.loads(body))
                self.send_response(200)
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def alerts(self):
        with self.lock:
            return [alert for page in self.pages for alert in page.get("alerts", [])]

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class EndToEnd(unittest.TestCase):
    """node_exporter reads the file, Prometheus scrapes it and judges the
    rules, Alertmanager sends the pages to a receiver of the test's own."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        self.servers = []
        self.pages = None

    def tearDown(self):
        if self.pages is not None:
            self.pages.stop()
        for server in self.servers:
            server.terminate()
        for server in self.servers:
            try:
                server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        shutil.rmtree(self.scratch)

    def start(self, command, log):
        with open(log, "wb") as output:
            server = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                      cwd=self.scratch)
        self.servers.append(server)
        return server

    def wait_for(self, what, probe, seconds=60):
        deadline = time.time() + seconds
        last = None
        while time.time() < deadline:
            try:
                last = probe()
                if last is not None:
                    return last
            except (OSError, ValueError) as error:
                last = error
            time.sleep(0.5)
        logs = ""
        for log in ("node.log", "prometheus.log", "alertmanager.log"):
            path = os.path.join(self.scratch, log)
            if os.path.exists(path):
                logs += open(path, errors="replace").read()[-3000:]
        self.fail("%s: not within %d s (last: %r)\n%s" % (what, seconds, last, logs))

    def query(self, port, expression):
        url = "http://127.0.0.1:%d/api/v1/query?%s" % (port, urllib.parse.urlencode({"query": expression}))
        answer = json.loads(get(url))
        if answer.get("status") != "success":
            raise ValueError(answer)
        return answer["data"]["result"]

    def test_the_fleet_sees_the_store(self):
        textfiles = os.path.join(self.scratch, "textfiles")
        os.mkdir(textfiles)
        root = store(os.path.join(self.scratch, "lib"),
                     {(b"web", "proxy-buffering"): b"yes", (b"api", "proxy-read-timeout"): b"90;"})
        prom = os.path.join(textfiles, "property_check.prom")

        def check():
            return run(["--check", "--all-apps", "--format", "prometheus", "--output", prom], root).returncode

        self.assertEqual(check(), 1)
        node_port, prometheus_port, alertmanager_port = free_port(), free_port(), free_port()
        self.pages = Pages()
        with open(os.path.join(self.scratch, "alertmanager.yml"), "w") as f:
            f.write("route:\n  receiver: hook\n  group_by: [alertname, instance]\n  group_wait: 1s\n"
                    "  group_interval: 1s\n  repeat_interval: 1h\n"
                    "receivers:\n  - name: hook\n    webhook_configs:\n"
                    "      - url: http://127.0.0.1:%d/\n        send_resolved: true\n" % self.pages.port)
        # No cluster: Alertmanager would listen for peers on every address.
        self.start([ALERTMANAGER, "--config.file=" + os.path.join(self.scratch, "alertmanager.yml"),
                    "--storage.path=" + os.path.join(self.scratch, "alertmanager"),
                    "--web.listen-address=127.0.0.1:%d" % alertmanager_port, "--cluster.listen-address="],
                   os.path.join(self.scratch, "alertmanager.log"))
        self.start([NODE_EXPORTER, "--collector.disable-defaults", "--collector.textfile",
                    "--collector.textfile.directory=" + textfiles, "--web.listen-address=127.0.0.1:%d" % node_port],
                   os.path.join(self.scratch, "node.log"))
        # The example rules, their waits shortened.
        with open(os.path.join(EXAMPLES, "property-check.rules.yml")) as f:
            rules = re.sub(r"for: \S+", "for: 1s", f.read())
        with open(os.path.join(self.scratch, "rules.yml"), "w") as f:
            f.write(rules)
        with open(os.path.join(self.scratch, "prometheus.yml"), "w") as f:
            f.write("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                    "rule_files:\n  - rules.yml\n"
                    "alerting:\n  alertmanagers:\n    - static_configs:\n"
                    "        - targets: ['127.0.0.1:%d']\n" % alertmanager_port +
                    "scrape_configs:\n  - job_name: node\n    static_configs:\n"
                    "      - targets: ['127.0.0.1:%d']\n" % node_port)
        self.start(["prometheus", "--config.file=" + os.path.join(self.scratch, "prometheus.yml"),
                    "--storage.tsdb.path=" + os.path.join(self.scratch, "data"),
                    "--web.listen-address=127.0.0.1:%d" % prometheus_port],
                   os.path.join(self.scratch, "prometheus.log"))

        def value(expression):
            def probe():
                result = self.query(prometheus_port, expression)
                return result[0]["value"][1] if result else None
            return probe

        def firing(name):
            def probe():
                result = self.query(prometheus_port, 'ALERTS{alertname="%s", alertstate="firing"}' % name)
                return result or None
            return probe

        self.wait_for("the count of errors", lambda: value("property_check_errors")() == "2" or None)
        alerts = self.wait_for("the alert on errors",
                               lambda: (lambda found: found if found and len(found) == 2 else None)(
                                   firing("PropertyCheckErrors")()))
        instance = "127.0.0.1:%d" % node_port
        # One alert for each value, naming the app, the property and the
        # rule code; the problem's severity beside the page's.
        named = sorted((a["metric"]["instance"], a["metric"]["app"], a["metric"]["property"], a["metric"]["code"],
                        a["metric"]["problem_severity"], a["metric"]["severity"]) for a in alerts)
        self.assertEqual(named, [(instance, "api", "proxy-read-timeout", "ZN101", "error", "warning"),
                                 (instance, "web", "proxy-buffering", "ZN204", "error", "warning")])

        # The page arrives at the receiver through Alertmanager, the app
        # named in its labels and its summary.
        def paged():
            got = [a for a in self.pages.alerts()
                   if a["labels"].get("alertname") == "PropertyCheckErrors" and a["status"] == "firing"]
            return got if {a["labels"].get("app") for a in got} >= {"api", "web"} else None
        pages = self.wait_for("the pages at the receiver", paged)
        web = [a for a in pages if a["labels"]["app"] == "web"][0]
        self.assertEqual(web["labels"]["code"], "ZN204")
        self.assertIn("proxy-buffering of app web on " + instance, web["annotations"]["summary"])
        self.assertIn("property-report --check --app web", web["annotations"]["description"])
        self.assertEqual(self.query(prometheus_port, 'ALERTS{alertname="PropertyCheckStoreNotJudged"}'), [])
        rule_list = json.loads(get("http://127.0.0.1:%d/api/v1/rules" % prometheus_port))
        annotations = [rule.get("annotations", {}) for group in rule_list["data"]["groups"] for rule in group["rules"]]
        self.assertTrue(any("property-report --check --all-apps" in a.get("description", "") for a in annotations))

        # Mended and checked again: the count reads 0 and no alert fires.
        with open(os.path.join(root, "config/nginx/web/proxy-buffering"), "w") as f:
            f.write("on")
        with open(os.path.join(root, "config/nginx/api/proxy-read-timeout"), "w") as f:
            f.write("90s")
        self.assertEqual(check(), 0)
        self.wait_for("the count after the mend", lambda: value("property_check_errors")() == "0" or None)
        self.wait_for("no alert after the mend",
                      lambda: True if not self.query(prometheus_port, 'ALERTS{alertstate="firing"}') else None)
        self.assertEqual(value("property_check_success")(), "1")

        # The file gone, node_exporter still up: the host is named, by the
        # alert and by a page.
        self.assertEqual(self.query(prometheus_port, 'ALERTS{alertname="PropertyCheckMissing"}'), [])
        os.rename(prom, os.path.join(self.scratch, "moved.prom"))
        missing = self.wait_for("the alert on a host without the check's metrics", firing("PropertyCheckMissing"))
        self.assertEqual([a["metric"]["instance"] for a in missing], [instance])
        self.wait_for("the page of the silent host",
                      lambda: [a for a in self.pages.alerts() if a["labels"].get("alertname") == "PropertyCheckMissing"
                               and a["labels"].get("instance") == instance] or None)


def main():
    missing = [tool for tool in ("promtool", "prometheus", NODE_EXPORTER, ALERTMANAGER, "strace", "setpriv")
               if shutil.which(tool) is None]
    if missing and not os.environ.get("CI"):
        print("skipped: not installed: " + ", ".join(missing))
        sys.exit(77)
    unittest.main(argv=[sys.argv[0], "-v"])


if __name__ == "__main__":
    main()
