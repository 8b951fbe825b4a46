#!/usr/bin/python3
"""How the check answers values pasted from sources that its readings were
not built for: a Java properties file's dotted key, systemd's Environment=,
XML, a Markdown table, CSV, a mail's or a chat's quote, BBCode, LaTeX,
Helm's --set, a URL's query, PowerShell's $env:, a Python call's keyword,
a YAML line with a comment, a TOML string in single quotes. Each form is a
good value so wrapped, stored as one app's value and judged in one run.
Prints, per source, the forms tried, the errors, the errors whose fix is
the value meant (as nginx reads it), those with another fix and those with
none.

    bench/pasted_elsewhere.py PROPERTY-REPORT [COUNT] [SEED] [--held-out | --held-out-2 | --held-out-3 | --held-out-4 | --held-out-5 | --held-out-6 | --held-out-7 | --held-out-8 | --held-out-9 | --held-out-10 | --held-out-11 | --held-out-12 | --held-out-13 | --held-out-14 | --held-out-15 | --held-out-16 | --held-out-17 | --held-out-18 | --held-out-19 | --held-out-20 | --held-out-21 | --held-out-22 | --held-out-23 | --held-out-24 | --held-out-25 | --held-out-26 | --held-out-27 | --held-out-28 | --held-out-29 | --held-out-30 | --held-out-31 | --held-out-32 | --held-out-33 | --held-out-34 | --held-out-35 | --held-out-36 | --held-out-37]
"""
import collections
import os
import random
import sys

import pasted_store

GOOD = {
    "proxy-read-timeout": ("proxy_read_timeout", ["90s", "60s", "5m", "500ms", "1h"]),
    "client-max-body-size": ("client_max_body_size", ["10m", "1m", "512k", "100m"]),
    "proxy-buffer-size": ("proxy_buffer_size", ["8k", "4k"]),
    "proxy-buffering": ("proxy_buffering", ["on", "off"]),
    "hsts": ("", ["true", "false"]),
    "hsts-max-age": ("", ["31536000", "15552000"]),
}


def snake(name):
    return name.replace("-", "_")


def upper(name):
    return snake(name).upper()


def dotted(name):
    return name.replace("-", ".")


SOURCES = {
    "java properties": lambda p, d, v: "nginx.%s=%s" % (dotted(p), v),
    "systemd Environment=": lambda p, d, v: "Environment=NGINX_%s=%s" % (upper(p), v),
    "XML element": lambda p, d, v: "<%s>%s</%s>" % (p, v, p),
    "Markdown table row": lambda p, d, v: "| %s | %s |" % (p, v),
    "CSV": lambda p, d, v: "%s,%s" % (p, v),
    "mail quote": lambda p, d, v: "> %s" % v,
    "BBCode": lambda p, d, v: "[code]%s[/code]" % v,
    "LaTeX": lambda p, d, v: "\\texttt{%s}" % v,
    "Helm --set": lambda p, d, v: "--set controller.config.%s=%s" % (p, v),
    "URL query": lambda p, d, v: "?%s=%s" % (snake(p), v),
    "PowerShell": lambda p, d, v: "$env:NGINX_%s = \"%s\"" % (upper(p), v),
    "Python keyword": lambda p, d, v: "%s=\"%s\"," % (snake(p), v),
    "YAML with comment": lambda p, d, v: "%s: %s  # default" % (p, v),
    "TOML literal string": lambda p, d, v: "%s = '%s'" % (snake(p), v),
}


# Sources held out: written after the readings, never built for, and
# measured as they are (--held-out). The brackets and the emphasis of the
# first set were built for after it was measured; the second set
# (--held-out-2) was written after that.
HELD_OUT = {
    "INI section inline": lambda p, d, v: "[nginx] %s=%s" % (p, v),
    "Nix attribute": lambda p, d, v: "%s = \"%s\";" % (camel(p), v),
    "Terraform map": lambda p, d, v: "\"%s\" = \"%s\"" % (p, v),
    "PHP array": lambda p, d, v: "'%s' => '%s'," % (snake(p), v),
    "Ruby symbol": lambda p, d, v: ":%s => \"%s\"" % (snake(p), v),
    "Lua table": lambda p, d, v: "%s = \"%s\"," % (snake(p), v),
    "cmd set": lambda p, d, v: "set NGINX_%s=%s" % (upper(p), v),
    "fish set -x": lambda p, d, v: "set -x NGINX_%s %s" % (upper(p), v),
    "docker run -e": lambda p, d, v: "-e NGINX_%s=%s" % (upper(p), v),
    "HTML code element": lambda p, d, v: "<code>%s</code>" % v,
    "reST literal": lambda p, d, v: "``%s``" % v,
    "Markdown emphasis": lambda p, d, v: "*%s*" % v,
    "right-to-left marks": lambda p, d, v: "\u200f%s\u200f" % v,
    "CJK corner brackets": lambda p, d, v: "\u300c%s\u300d" % v,
    "Windows path quotes": lambda p, d, v: "\"%s\"\r\n" % v,
}


HELD_OUT_2 = {
    "Go struct tag": lambda p, d, v: "`json:\"%s\"` %s" % (snake(p), v),
    "Kotlin const": lambda p, d, v: "const val %s = \"%s\"" % (upper(p), v),
    "SQL setting": lambda p, d, v: "UPDATE settings SET value = '%s' WHERE name = '%s';" % (v, p),
    "XML attribute": lambda p, d, v: "<setting name=\"%s\" value=\"%s\"/>" % (p, v),
    "Elixir keyword": lambda p, d, v: "%s: \"%s\"," % (snake(p), v),
    "Jinja default": lambda p, d, v: "{{ %s | default('%s') }}" % (snake(p), v),
    "chat code with backslash": lambda p, d, v: "\\`%s\\`" % v,
    "HTML entity quotes, numeric": lambda p, d, v: "&#8220;%s&#8221;" % v,
    "double angle brackets": lambda p, d, v: "\u300a%s\u300b" % v,
    "guillemets spaced (French)": lambda p, d, v: "\u00ab\u00a0%s\u00a0\u00bb" % v,
    "Swiss quotes single": lambda p, d, v: "\u2039%s\u203a" % v,
    "trailing ellipsis": lambda p, d, v: "%s\u2026" % v,
    "apostrophe-quoted YAML key": lambda p, d, v: "'%s': '%s'" % (p, v),
    "Makefile variable": lambda p, d, v: "NGINX_%s ?= %s" % (upper(p), v),
}


# Written before the readings built for the second set's misses, measured
# once after them (--held-out-3).
HELD_OUT_3 = {
    "Apache-style directive": lambda p, d, v: "%s \"%s\"" % (pascal(p), v),
    "Perl hash": lambda p, d, v: "%s => '%s'," % (snake(p), v),
    "C #define": lambda p, d, v: "#define %s \"%s\"" % (upper(p), v),
    "JavaScript object": lambda p, d, v: "{ %s: '%s' }" % (camel(p), v),
    "Rust const": lambda p, d, v: "const %s: &str = \"%s\";" % (upper(p), v),
    "HTML table cell": lambda p, d, v: "<td>%s</td>" % v,
    "Confluence monospace": lambda p, d, v: "{{%s}}" % v,
    "Org-mode verbatim": lambda p, d, v: "=%s=" % v,
    "chat quote with code": lambda p, d, v: "> `%s`" % v,
    "JSONC with comment": lambda p, d, v: "\"%s\": \"%s\" // default" % (p, v),
    "Python dict entry": lambda p, d, v: "'%s': '%s'," % (snake(p), v),
    "Gradle property": lambda p, d, v: "%s = '%s'" % (camel(p), v),
    "bold code": lambda p, d, v: "**`%s`**" % v,
    "value in parentheses": lambda p, d, v: "(%s)" % v,
    "Ansible extra vars": lambda p, d, v: "--extra-vars \"%s=%s\"" % (snake(p), v),
}


# Written after the third set was measured and before the readings built
# for its misses, measured once after them (--held-out-4).
HELD_OUT_4 = {
    "Windows registry": lambda p, d, v: "\"%s\"=\"%s\"" % (pascal(p), v),
    "CSS custom property": lambda p, d, v: "--%s: %s;" % (p, v),
    "Kubernetes env list": lambda p, d, v: "- name: NGINX_%s\n  value: \"%s\"" % (upper(p), v),
    "Markdown link text": lambda p, d, v: "[%s](https://example.com/docs)" % v,
    "quoted in a sentence": lambda p, d, v: "set it to \"%s\" and reload" % v,
    "diff line added": lambda p, d, v: "+    %s %s;" % (d or snake(p), v),
    "cmd quoted set": lambda p, d, v: "set \"NGINX_%s=%s\"" % (upper(p), v),
    "PowerShell hashtable": lambda p, d, v: "@{ %s = '%s' }" % (pascal(p), v),
    "Erlang tuple": lambda p, d, v: "{%s, \"%s\"}" % (snake(p), v),
    "Clojure map": lambda p, d, v: "{:%s \"%s\"}" % (p, v),
    "tab-separated": lambda p, d, v: "%s\t%s" % (p, v),
    "MediaWiki nowiki": lambda p, d, v: "<nowiki>%s</nowiki>" % v,
    "Textile code": lambda p, d, v: "@%s@" % v,
    "HOCON block": lambda p, d, v: "nginx { %s = %s }" % (p, v),
    "Spring dotted prefix": lambda p, d, v: "server.nginx.%s: %s" % (p, v),
}


# Written after the fourth set was measured and before the readings built
# for its misses, measured once after them (--held-out-5).
HELD_OUT_5 = {
    "Helm values, nested": lambda p, d, v: "controller:\n  config:\n    %s: \"%s\"" % (p, v),
    "Ansible lineinfile": lambda p, d, v: "lineinfile: line=\"%s %s;\"" % (d or snake(p), v),
    "reST field": lambda p, d, v: ":%s: %s" % (p, v),
    "spreadsheet formula": lambda p, d, v: "=\"%s\"" % v,
    "Terraform variable": lambda p, d, v: "variable \"%s\" { default = \"%s\" }" % (snake(p), v),
    "Python annotated": lambda p, d, v: "%s: str = \"%s\"" % (upper(p), v),
    "Swift let": lambda p, d, v: "let %s = \"%s\"" % (camel(p), v),
    "quote with bold": lambda p, d, v: "> **%s**" % v,
    "curl header": lambda p, d, v: "-H \"X-%s: %s\"" % ("-".join(w.capitalize() for w in p.split("-")), v),
    "compose env list": lambda p, d, v: "- NGINX_%s=%s" % (upper(p), v),
    "JSON array": lambda p, d, v: "[\"%s\"]" % v,
    "systemd drop-in": lambda p, d, v: "[Service]\nEnvironment=\"NGINX_%s=%s\"" % (upper(p), v),
    "HTML input": lambda p, d, v: "<input name=\"%s\" value=\"%s\">" % (p, v),
    "LaTeX verb": lambda p, d, v: "\\verb|%s|" % v,
    "one-line fence": lambda p, d, v: "```%s```" % v,
}


# Written after the fifth set was measured and the readings for its misses
# were built; measured once (--held-out-6), the figure of the closing note.
HELD_OUT_6 = {
    "Puppet Hiera": lambda p, d, v: "nginx::%s: '%s'" % (snake(p), v),
    "Chef attribute": lambda p, d, v: "default['nginx']['%s'] = '%s'" % (snake(p), v),
    "Salt inline map": lambda p, d, v: "nginx: {%s: %s}" % (snake(p), v),
    "CloudFormation parameter": lambda p, d, v: "%s:\n  Default: \"%s\"" % (pascal(p), v),
    "Markdown table with code": lambda p, d, v: "| %s | `%s` |" % (p, v),
    "HTML definition": lambda p, d, v: "<dd>%s</dd>" % v,
    "remark in parentheses": lambda p, d, v: "%s (the default)" % v,
    "fullwidth colon": lambda p, d, v: "%s\uff1a%s" % (p, v),
    "words of a docs table": lambda p, d, v: "%s: %s" % (" ".join(p.split("-")).capitalize(), v),
    "bullet": lambda p, d, v: "\u2022 %s" % v,
    "emoji before": lambda p, d, v: "\u23f1\ufe0f %s" % v,
    "Groovy map": lambda p, d, v: "[%s: '%s']" % (camel(p), v),
    "Kotlin named argument": lambda p, d, v: "%s = \"%s\"," % (camel(p), v),
    "PowerShell parameter": lambda p, d, v: "-%s '%s'" % (pascal(p), v),
    "INI with ; comment": lambda p, d, v: "%s=\"%s\" ; default" % (snake(p), v),
}


# Written after the sixth set was measured, before the readings for its
# misses; measured once after them (--held-out-7).
HELD_OUT_7 = {
    "AsciiDoc table row": lambda p, d, v: "| %s | %s" % (p, v),
    "Markdown bullet with bold key": lambda p, d, v: "- **%s**: %s" % (snake(p), v),
    "YAML anchor": lambda p, d, v: "%s: &timeout %s" % (p, v),
    "remark in brackets": lambda p, d, v: "%s [default]" % v,
    "tfvars list": lambda p, d, v: "%s = [\"%s\"]" % (snake(p), v),
    "spaced single guillemets": lambda p, d, v: "\u2039 %s \u203a" % v,
    "Jira table cell": lambda p, d, v: "|%s|" % v,
    "Title Case key": lambda p, d, v: "%s = %s" % (" ".join(w.capitalize() for w in p.split("-")), v),
    "Go flag": lambda p, d, v: "-%s=%s" % (p, v),
    "mail with signature": lambda p, d, v: "%s\n-- \nsent from my phone" % v,
    "CLI output table": lambda p, d, v: "%s   %s   (default)" % (p, v),
    "Ruby hash": lambda p, d, v: "%s: '%s'," % (snake(p), v),
    "HTML kbd": lambda p, d, v: "<kbd>%s</kbd>" % v,
    "echo command": lambda p, d, v: "echo %s" % v,
    "numbered list": lambda p, d, v: "1. %s" % v,
}


# Written after the seventh set was measured, before the readings for its
# misses; measured once after them (--held-out-8): 985 of 3,000 errors got
# no fix (Jupyter's output, docker run -e, an emoji after, a man page's
# bold, a spreadsheet's apostrophe), none a wrong one.
HELD_OUT_8 = {
    "spreadsheet text apostrophe": lambda p, d, v: "'%s" % v,
    "reStructuredText literal": lambda p, d, v: "``%s``" % v,
    "Textile code": lambda p, d, v: "@%s@" % v,
    "Confluence monospace": lambda p, d, v: "{{%s}}" % v,
    "Org verbatim": lambda p, d, v: "~%s~" % v,
    "MediaWiki bold": lambda p, d, v: "'''%s'''" % v,
    "JSON array": lambda p, d, v: "[\"%s\"]" % v,
    "Clojure map": lambda p, d, v: "{:%s \"%s\"}" % (p, v),
    "Erlang tuple": lambda p, d, v: "{%s, \"%s\"}" % (snake(p), v),
    "Lisp setq": lambda p, d, v: "(setq %s \"%s\")" % (p, v),
    "docker run -e": lambda p, d, v: "docker run -e NGINX_%s=%s web" % (upper(p), v),
    "kubectl annotate": lambda p, d, v: "kubectl annotate ingress web nginx.ingress.kubernetes.io/%s=%s" % (p, v),
    "diff added line": lambda p, d, v: "+    %s %s;" % (d, v) if d else "+%s: %s" % (p, v),
    "Jupyter output": lambda p, d, v: "Out[3]: '%s'" % v,
    "emoji after": lambda p, d, v: "%s \u2705" % v,
    "man page bold": lambda p, d, v: "".join(c + "\b" + c for c in v),
}


# Written after the eighth set was measured, before the readings for its
# misses; measured once after them (--held-out-9): 743 of 2,877 errors got
# no fix (an HTML table's row, a definition list, a form of two fields,
# quoted-printable), none a wrong one.
HELD_OUT_9 = {
    "Windows registry file": lambda p, d, v: "\"%s\"=\"%s\"" % (pascal(p), v),
    "HCL block": lambda p, d, v: "nginx {\n  %s = \"%s\"\n}" % (snake(p), v),
    "nginx location block": lambda p, d, v: "location / {\n    %s %s;\n}" % (d, v) if d else "%s: %s" % (p, v),
    "PowerShell hashtable": lambda p, d, v: "@{ %s = '%s' }" % (pascal(p), v),
    "ansible-playbook -e": lambda p, d, v: "ansible-playbook site.yml -e %s=%s" % (snake(p), v),
    "YAML mapping": lambda p, d, v: "env:\n  NGINX_%s: %s" % (upper(p), v),
    "HTML table row": lambda p, d, v: "<tr><td>%s</td><td>%s</td></tr>" % (p, v),
    "definition list": lambda p, d, v: "%s\n: %s" % (p, v),
    "C define": lambda p, d, v: "#define NGINX_%s \"%s\"" % (upper(p), v),
    "consul kv put": lambda p, d, v: "consul kv put nginx/%s %s" % (p, v),
    "log line": lambda p, d, v: "2026-12-18T07:00:00Z INFO config %s=%s" % (snake(p), v),
    "form with two fields": lambda p, d, v: "%s=%s&app=web" % (snake(p), v),
    "quoted-printable": lambda p, d, v: "=E2=80=9C%s=E2=80=9D" % v,
    "fish set -x": lambda p, d, v: "set -x NGINX_%s %s" % (upper(p), v),
    "systemd drop-in": lambda p, d, v: "[Service]\nEnvironment=\"NGINX_%s=%s\"" % (upper(p), v),
    "spreadsheet cell copied": lambda p, d, v: "%s\t\r\n" % v,
}


# Written after the ninth set was measured, before the readings for its
# misses; measured once after them (--held-out-10): 569 of 3,000 errors got
# no fix, none a wrong one; 637 once the folding of lines was narrowed
# (a header's line end is no fold): CSV with ";", a sentence's words, the
# shell's ${VAR:-v}, a comment's line before the value.
HELD_OUT_10 = {
    "Markdown table with header": lambda p, d, v: "| Setting | Value |\n|---|---|\n| %s | %s |" % (p, v),
    "TOML inline table": lambda p, d, v: "nginx = { %s = \"%s\" }" % (snake(p), v),
    "XML attribute": lambda p, d, v: "<nginx %s=\"%s\" />" % (p, v),
    "nested JSON": lambda p, d, v: "{\"nginx\": {\"%s\": \"%s\"}}" % (snake(p), v),
    "Spring placeholder": lambda p, d, v: "@Value(\"${nginx.%s:%s}\")" % (p, v),
    "shell default expansion": lambda p, d, v: "${NGINX_%s:-%s}" % (upper(p), v),
    "compose environment list": lambda p, d, v: "- NGINX_%s=%s" % (upper(p), v),
    "CSV with semicolons": lambda p, d, v: "%s;%s" % (p, v),
    "tab-separated": lambda p, d, v: "%s\t%s" % (p, v),
    "YAML quoting JSON": lambda p, d, v: "value: '\"%s\"'" % v,
    "HTML input": lambda p, d, v: "<input name=\"%s\" value=\"%s\">" % (p, v),
    "YAML literal block": lambda p, d, v: "%s: |\n  %s" % (p, v),
    "YAML folded block": lambda p, d, v: "%s: >-\n  %s" % (p, v),
    "nginx -T output": lambda p, d, v: "# configuration file /etc/nginx/conf.d/web.conf:\n%s %s;" % (d, v) if d else "# %s\n%s" % (p, v),
    "chat sentence": lambda p, d, v: "try %s" % v,
    "JSON unicode escapes": lambda p, d, v: "\"%s\"" % "".join("\\u%04x" % ord(c) for c in v),
}


# Written after the tenth set was measured, before the readings for its
# misses; measured once after them (--held-out-11): 1,267 of 3,000 errors
# got no fix (literals with a prefix or a cast, TeX's quotes, a line
# break's element, a mail's encoded-word), none a wrong one.
HELD_OUT_11 = {
    "Helm values nested": lambda p, d, v: "controller:\n  config:\n    %s: \"%s\"" % (p, v),
    "INI with section": lambda p, d, v: "[nginx]\n%s = %s" % (snake(p), v),
    "Windows setx": lambda p, d, v: "setx NGINX_%s \"%s\"" % (upper(p), v),
    "PowerShell Set-Item": lambda p, d, v: "Set-Item -Path Env:NGINX_%s -Value '%s'" % (upper(p), v),
    "curl JSON body": lambda p, d, v: "curl -d '{\"%s\":\"%s\"}' https://api.example.com/apps/web" % (snake(p), v),
    "Elixir config": lambda p, d, v: "config :nginx, %s: \"%s\"" % (snake(p), v),
    "R assignment": lambda p, d, v: "%s <- \"%s\"" % (snake(p), v),
    "mail encoded-word": lambda p, d, v: "=?UTF-8?Q?%s?=" % v,
    "TeX quotes": lambda p, d, v: "``%s''" % v,
    "Python bytes": lambda p, d, v: "b'%s'" % v,
    "Rust raw string": lambda p, d, v: "r#\"%s\"#" % v,
    "T-SQL Unicode literal": lambda p, d, v: "N'%s'" % v,
    "PostgreSQL cast": lambda p, d, v: "'%s'::text" % v,
    "HTML line break": lambda p, d, v: "%s<br>" % v,
    "dot leaders": lambda p, d, v: "%s ........ %s" % (p, v),
    "Lua bracketed key": lambda p, d, v: "[\"%s\"] = \"%s\"," % (snake(p), v),
}


# Written after the eleventh set was measured, before the readings for its
# misses; measured once after them (--held-out-12): 193 of 3,000 errors got
# no fix (a plist's key and string on two lines), none a wrong one.
HELD_OUT_12 = {
    "Python os.environ": lambda p, d, v: "os.environ[\"NGINX_%s\"] = \"%s\"" % (upper(p), v),
    "Ruby ENV.fetch default": lambda p, d, v: "ENV.fetch(\"NGINX_%s\", \"%s\")" % (upper(p), v),
    "JSON Patch": lambda p, d, v: "{\"op\": \"replace\", \"path\": \"/%s\", \"value\": \"%s\"}" % (p, v),
    "XML CDATA": lambda p, d, v: "<![CDATA[%s]]>" % v,
    "Jinja set": lambda p, d, v: "{%% set %s = \"%s\" %%}" % (snake(p), v),
    "Java System.setProperty": lambda p, d, v: "System.setProperty(\"nginx.%s\", \"%s\");" % (dotted(p), v),
    "SQL INSERT": lambda p, d, v: "INSERT INTO settings (name, value) VALUES ('%s', '%s');" % (p, v),
    "math bold letters": lambda p, d, v: math_bold(v),
    "XML with a namespace": lambda p, d, v: "<cfg:%s>%s</cfg:%s>" % (p, v, p),
    "YAML document markers": lambda p, d, v: "---\n%s: %s\n..." % (p, v),
    "shell declare -x": lambda p, d, v: "declare -x NGINX_%s=\"%s\"" % (upper(p), v),
    "PHP define": lambda p, d, v: "define('NGINX_%s', '%s');" % (upper(p), v),
    "appSettings add": lambda p, d, v: "<add key=\"%s\" value=\"%s\" />" % (p, v),
    "plist key and string": lambda p, d, v: "<key>%s</key>\n<string>%s</string>" % (p, v),
    "Scala val": lambda p, d, v: "val %s = \"%s\"" % (camel(p), v),
    "Swift dictionary": lambda p, d, v: "[\"%s\": \"%s\"]" % (p, v),
}


# Written after the twelfth set was measured, before the readings for its
# misses; measured once after them (--held-out-13): 409 of 3,000 errors got
# no fix (markup's comment before, a placeholder's brackets, a citation's
# mark), none a wrong one.
HELD_OUT_13 = {
    "citation mark": lambda p, d, v: "%s[1]" % v,
    "Markdown footnote": lambda p, d, v: "%s[^1]" % v,
    "XML comment before": lambda p, d, v: "<!-- %s -->%s" % (p, v),
    "Markdown table with header": lambda p, d, v: "| setting | value |\n|---|---|\n| %s | %s |" % (p, v),
    "angle placeholder": lambda p, d, v: "<%s>" % v,
    "Lisp property list": lambda p, d, v: "(:%s \"%s\")" % (p, v),
    "Prolog fact": lambda p, d, v: "%s('%s')." % (snake(p), v),
    "Objective-C string": lambda p, d, v: "@\"%s\"" % v,
    "VB.NET Dim": lambda p, d, v: "Dim %s As String = \"%s\"" % (pascal(p), v),
    "Bicep param": lambda p, d, v: "param %s string = '%s'" % (camel(p), v),
    "GitHub Actions env": lambda p, d, v: "env:\n  NGINX_%s: %s" % (upper(p), v),
    "Ansible inventory": lambda p, d, v: "web1 nginx_%s=%s" % (snake(p), v),
    "JSON log line": lambda p, d, v: "{\"level\":\"info\",\"%s\":\"%s\"}" % (snake(p), v),
    "CSV quoted": lambda p, d, v: "\"%s\",\"%s\"" % (p, v),
    "triple quotes": lambda p, d, v: "\"\"\"%s\"\"\"" % v,
    "abbr with title": lambda p, d, v: "<abbr title=\"%s\">%s</abbr>" % (p, v),
}


# Written after the thirteenth set was measured and after the readings for
# its misses were built (this once the order slipped: none of these sources
# was looked at before it was written); measured once (--held-out-14):
# 1,331 of 3,000 errors got no fix (tools' output: a chat's line, a table
# drawn in ASCII, RTF, a heredoc, a key's path then its value, psql's
# result, reg query's columns), none a wrong one.
HELD_OUT_14 = {
    "PowerShell here-string": lambda p, d, v: "@\"\n%s\n\"@" % v,
    "bash heredoc": lambda p, d, v: "cat <<EOF\n%s\nEOF" % v,
    "Rust Some": lambda p, d, v: "Some(\"%s\")" % v,
    "Java Optional": lambda p, d, v: "Optional[%s]" % v,
    "psql result": lambda p, d, v: " %s \n--------------------\n %s\n(1 row)" % (snake(p), v),
    "MySQL vertical output": lambda p, d, v: "*************************** 1. row ***************************\n%s: %s" % (snake(p), v),
    "Redis CLI reply": lambda p, d, v: "1) \"%s\"\n2) \"%s\"" % (snake(p), v),
    "etcdctl get": lambda p, d, v: "/config/nginx/%s\n%s" % (p, v),
    "reg query output": lambda p, d, v: "    %s    REG_SZ    %s" % (pascal(p), v),
    "MySQL ASCII table": lambda p, d, v: "+------+\n| %s |\n+------+" % v,
    "IRC line": lambda p, d, v: "[10:42] <ops> %s" % v,
    "RTF": lambda p, d, v: "{\\rtf1\\ansi %s}" % v,
    "pre and code": lambda p, d, v: "<pre><code>%s</code></pre>" % v,
    "Python logging line": lambda p, d, v: "INFO:root:%s=%s" % (snake(p), v),
    "TOML array of one": lambda p, d, v: "%s = [\"%s\"]" % (snake(p), v),
    "GraphQL variables": lambda p, d, v: "{\"input\": {\"%s\": \"%s\"}}" % (camel(p), v),
}


# Written after the fourteenth set was measured, before the readings for
# its misses; measured once after them (--held-out-15): 189 of 3,000
# errors got no fix (PowerShell's Format-List, whose "Name" and "Value"
# read as prose), none a wrong one.
HELD_OUT_15 = {
    "Ansible debug output": lambda p, d, v: "ok: [web1] => {\n    \"nginx_%s\": \"%s\"\n}" % (snake(p), v),
    "HTTP headers dump": lambda p, d, v: "HTTP/1.1 200 OK\nX-%s: %s" % (pascal(p), v),
    "XML pretty nested": lambda p, d, v: "<nginx>\n  <%s>%s</%s>\n</nginx>" % (p, v, p),
    "CSV with header": lambda p, d, v: "name,value\n%s,%s" % (p, v),
    "PowerShell Format-List": lambda p, d, v: "Name  : %s\nValue : %s" % (p, v),
    "YAML explicit key": lambda p, d, v: "? %s\n: %s" % (p, v),
    "NeXTSTEP plist": lambda p, d, v: "{\n    %s = %s;\n}" % (pascal(p), v),
    "Java toString": lambda p, d, v: "Config{%s='%s'}" % (camel(p), v),
    "Go %+v": lambda p, d, v: "{%s:%s}" % (pascal(p), v),
    "Ruby inspect": lambda p, d, v: "#<Config %s=\"%s\">" % (snake(p), v),
    "Elixir inspect": lambda p, d, v: "%%Config{%s: \"%s\"}" % (snake(p), v),
    "Terraform plan": lambda p, d, v: "  + %s = \"%s\"" % (snake(p), v),
    "nginx -T": lambda p, d, v: ("# configuration file /etc/nginx/conf.d/app.conf:\n%s %s;" % (d, v)) if d else "%s %s;" % (p, v),
    "Markdown bold label": lambda p, d, v: "* **Value:** %s" % v,
    "JSON pretty": lambda p, d, v: "{\n  \"%s\": \"%s\"\n}" % (p, v),
    "logfmt": lambda p, d, v: "level=info %s=%s msg=\"loaded\"" % (snake(p), v),
}


# Written after the fifteenth set was measured; measured once with the
# readings as they were then (--held-out-16), none built for it: 169 of
# 3,000 errors got no fix (an OpenAPI property, whose "type: string" and
# "default:" read as prose), none a wrong one.
HELD_OUT_16 = {
    "GitHub admonition": lambda p, d, v: "> [!NOTE]\n> %s" % v,
    "Velocity set": lambda p, d, v: "#set($%s = \"%s\")" % (camel(p), v),
    "ERB output": lambda p, d, v: "<%%= \"%s\" %%>" % v,
    "Handlebars literal": lambda p, d, v: "{{\"%s\"}}" % v,
    "Go template default": lambda p, d, v: "{{ .Values.%s | default \"%s\" }}" % (camel(p), v),
    "AsciiDoc attribute": lambda p, d, v: ":%s: %s" % (p, v),
    "reST substitution": lambda p, d, v: ".. |%s| replace:: %s" % (snake(p), v),
    "roff bold line": lambda p, d, v: ".B %s %s" % (d or p, v),
    "Javadoc default": lambda p, d, v: "@default %s" % v,
    "JSDoc optional param": lambda p, d, v: "@param {string} [%s=\"%s\"]" % (camel(p), v),
    "OpenAPI default": lambda p, d, v: "%s:\n  type: string\n  default: %s" % (camel(p), v),
    "JSON Schema default": lambda p, d, v: "\"%s\": {\"type\": \"string\", \"default\": \"%s\"}" % (p, v),
    "Nomad env block": lambda p, d, v: "env {\n  NGINX_%s = \"%s\"\n}" % (upper(p), v),
    "KDL node": lambda p, d, v: "%s \"%s\"" % (p, v),
    "desktop entry": lambda p, d, v: "[Settings]\n%s=%s" % (pascal(p), v),
    "Jsonnet field": lambda p, d, v: "%s: '%s'," % (camel(p), v),
}


# Written after the sixteenth set was measured, before the readings for the
# misses of the fifteenth and the sixteenth; measured once after them
# (--held-out-17): 362 of 3,000 errors got no fix (an element's data-
# attribute, a protocol buffer field's number before its default), none a
# wrong one. The readings built before it were those of a record's fields,
# which its author knew when choosing its sources.
HELD_OUT_17 = {
    "AWS SSM parameter": lambda p, d, v: "{\"Parameter\": {\"Name\": \"/app/nginx/%s\", \"Value\": \"%s\", \"Type\": \"String\"}}" % (p, v),
    "Azure app settings": lambda p, d, v: "[\n  {\n    \"name\": \"NGINX_%s\",\n    \"slotSetting\": false,\n    \"value\": \"%s\"\n  }\n]" % (upper(p), v),
    "Java XML properties": lambda p, d, v: "<entry key=\"%s\">%s</entry>" % (p, v),
    "Android string resource": lambda p, d, v: "<string name=\"%s\">%s</string>" % (snake(p), v),
    "MongoDB document": lambda p, d, v: "{ key: \"%s\", value: \"%s\" }" % (p, v),
    "Starlark call": lambda p, d, v: "nginx_config(%s = \"%s\")" % (snake(p), v),
    "Dhall record": lambda p, d, v: "{ %s = \"%s\" }" % (camel(p), v),
    "OCaml let": lambda p, d, v: "let %s = \"%s\"" % (snake(p), v),
    "Tcl set": lambda p, d, v: "set %s %s" % (snake(p), v),
    "C# attribute": lambda p, d, v: "[DefaultValue(\"%s\")]" % v,
    "protobuf default": lambda p, d, v: "string %s = 1 [default = \"%s\"];" % (snake(p), v),
    "journalctl line": lambda p, d, v: "Jan 04 04:35:39 web1 app[1234]: %s=%s" % (snake(p), v),
    "docker inspect Env": lambda p, d, v: "\"Env\": [\n    \"NGINX_%s=%s\"\n]" % (upper(p), v),
    "GitLab CI variables": lambda p, d, v: "variables:\n  NGINX_%s: \"%s\"" % (upper(p), v),
    "VS Code settings": lambda p, d, v: "\"nginx.%s\": \"%s\"," % (camel(p), v),
    "HTML data attribute": lambda p, d, v: "<div data-%s=\"%s\"></div>" % (p, v),
}


# Written after the seventeenth set was measured, before the readings for
# its misses; measured once after them (--held-out-18): every one of the
# 3,000 errors got the fix meant.
HELD_OUT_18 = {
    "HTML meta tag": lambda p, d, v: "<meta name=\"%s\" content=\"%s\">" % (p, v),
    "kubectl describe configmap": lambda p, d, v: "Data\n====\n%s:\n----\n%s\n" % (p, v),
    "Heroku config": lambda p, d, v: "=== web Config Vars\nNGINX_%s: %s" % (upper(p), v),
    "Vault kv get": lambda p, d, v: "====== Data ======\nKey%sValue\n---%s-----\n%s%s%s" % (" " * 23, " " * 23, p, " " * (26 - len(p)), v),
    "PHP ini_set": lambda p, d, v: "ini_set('%s', '%s');" % (snake(p), v),
    "Java TestPropertySource": lambda p, d, v: "@TestPropertySource(properties = \"nginx.%s=%s\")" % (p, v),
    "Julia ENV": lambda p, d, v: "ENV[\"NGINX_%s\"] = \"%s\"" % (upper(p), v),
    "kubectl --from-literal": lambda p, d, v: "kubectl create configmap nginx --from-literal=%s=%s" % (p, v),
    "Ruby symbol YAML key": lambda p, d, v: ":%s: %s" % (snake(p), v),
    "Markdown task list": lambda p, d, v: "- [x] %s: %s" % (p, v),
    "git config": lambda p, d, v: "[nginx]\n\t%s = %s" % (camel(p), v),
    "argparse default": lambda p, d, v: "parser.add_argument(\"--%s\", default=\"%s\")" % (p, v),
    "TypeScript optional default": lambda p, d, v: "%s?: string = \"%s\";" % (camel(p), v),
    "Pulumi config set": lambda p, d, v: "pulumi config set %s %s" % (camel(p), v),
    "fly.toml env": lambda p, d, v: "[env]\n  NGINX_%s = \"%s\"" % (upper(p), v),
    "systemctl show Environment": lambda p, d, v: "Environment=NGINX_%s=%s LANG=C.UTF-8" % (upper(p), v),
}


# Written after the eighteenth set was measured (which left no error
# without its fix); measured once with the readings as they were then
# (--held-out-19), none built for it: 204 of 3,000 errors got no fix (a
# C# record's "{ Key = v, ... }", a Kotlin data class's bare value beside
# another number), none a wrong one.
HELD_OUT_19 = {
    "Ansible INI inventory": lambda p, d, v: "web1 ansible_host=10.0.0.1 nginx_%s=%s" % (snake(p), v),
    "Windows set output": lambda p, d, v: "C:\\> set NGINX\nNGINX_%s=%s" % (upper(p), v),
    "compose config output": lambda p, d, v: "    environment:\n      NGINX_%s: %s" % (upper(p), v),
    "Jenkins string parameter": lambda p, d, v: "string(name: '%s', defaultValue: '%s', description: 'set by ops')" % (upper(p), v),
    "Terraform console": lambda p, d, v: "> var.%s\n\"%s\"" % (snake(p), v),
    "JavaScript console object": lambda p, d, v: "{ %s: '%s', retries: 3 }" % (camel(p), v),
    "Python dataclass repr": lambda p, d, v: "NginxConfig(%s='%s', retries=3)" % (snake(p), v),
    "Rust Debug": lambda p, d, v: "NginxConfig { %s: \"%s\", retries: 3 }" % (snake(p), v),
    "Kotlin data class": lambda p, d, v: "NginxConfig(%s=%s, retries=3)" % (camel(p), v),
    "C# record": lambda p, d, v: "NginxConfig { %s = %s, Retries = 3 }" % (pascal(p), v),
    "chat with code spans": lambda p, d, v: ":wrench: set `%s` to `%s` on web" % (p, v),
    "review suggestion": lambda p, d, v: "```suggestion\n%s %s;\n```" % (d or p, v),
    "syslog structured data": lambda p, d, v: "<134>1 2027-01-04T04:35:39Z web1 nginx - - [cfg@1 %s=\"%s\"] reloaded" % (snake(p), v),
    "Windows event data": lambda p, d, v: "<Data Name=\"%s\">%s</Data>" % (pascal(p), v),
    "TOML quoted dotted key": lambda p, d, v: "nginx.\"%s\" = \"%s\"" % (p, v),
    "Elm record": lambda p, d, v: "{ %s = \"%s\", retries = 3 }" % (camel(p), v),
}


# Written after the nineteenth set was measured, before the readings for
# its misses; measured once after them (--held-out-20): 766 of 3,000 errors
# got no fix (a store's export in base64, Gradle's -P glued to the key,
# PHP's print_r and var_dump, an nginx map's default), none a wrong one.
HELD_OUT_20 = {
    "Perl Data::Dumper": lambda p, d, v: "$VAR1 = {\n          '%s' => '%s'\n        };" % (snake(p), v),
    "PHP var_dump": lambda p, d, v: "array(1) {\n  [\"%s\"]=>\n  string(%d) \"%s\"\n}" % (snake(p), len(v), v),
    "PHP print_r": lambda p, d, v: "Array\n(\n    [%s] => %s\n)" % (snake(p), v),
    "Ruby 3.4 hash inspect": lambda p, d, v: "{%s: \"%s\", retries: 3}" % (snake(p), v),
    "structlog line": lambda p, d, v: "2027-01-04 04:35:39 [info     ] config loaded   %s=%s retries=3" % (snake(p), v),
    "Java Properties.list": lambda p, d, v: "-- listing properties --\nnginx.%s=%s" % (p, v),
    "AWS CLI table": lambda p, d, v: "+-------+---------------------------+\n|  Name |  /app/nginx/%s  |\n|  Value|  %s  |\n+-------+---------------------------+" % (p, v),
    "Consul KV export": lambda p, d, v: "[{\"key\": \"nginx/%s\", \"flags\": 0, \"value\": \"%s\"}]" % (p, __import__("base64").b64encode(v.encode()).decode()),
    "nginx map default": lambda p, d, v: "map $host $%s {\n    default %s;\n}" % (snake(p), v),
    "bash array": lambda p, d, v: "NGINX_OPTS=(--%s %s)" % (p, v),
    "Gradle -P": lambda p, d, v: "./gradlew run -P%s=%s" % (camel(p), v),
    "JAVA_OPTS": lambda p, d, v: "JAVA_OPTS=\"-Xmx512m -Dnginx.%s=%s\"" % (p, v),
    "reg add": lambda p, d, v: "reg add HKLM\\Software\\Nginx /v %s /t REG_SZ /d %s" % (pascal(p), v),
    "YAML document with comment": lambda p, d, v: "---\n# nginx settings\n%s: %s\n..." % (p, v),
    "Helm doc comment": lambda p, d, v: "# -- upstream's %s\n%s: %s" % (p.replace("-", " "), camel(p), v),
    "go test -args": lambda p, d, v: "go test ./... -args -%s=%s" % (p, v),
}


# Written after the twentieth set was measured, before the readings for
# its misses; measured once after them (--held-out-21): 401 of 3,000 errors
# got no fix (LDIF's attribute, the key glued to a camelCase prefix; a
# mail whose greeting and thanks are lines of prose; a cron line's
# numbers beside delta-seconds), none a wrong one.
HELD_OUT_21 = {
    "sqlite3 -line": lambda p, d, v: " name = %s\nvalue = %s" % (p, v),
    "sqlite3 list": lambda p, d, v: "%s|%s" % (p, v),
    "wmic list": lambda p, d, v: "\r\n\r\nName=%s\r\nValue=%s\r\n" % (p, v),
    "LDIF": lambda p, d, v: "dn: cn=web,ou=apps,dc=example,dc=com\nnginx%s: %s" % (pascal(p), v),
    "kubectl jsonpath": lambda p, d, v: "$ kubectl get cm nginx -o jsonpath='{.data.%s}'\n%s" % (p, v),
    "jq with output": lambda p, d, v: "$ jq -r '.nginx[\"%s\"]' config.json\n%s" % (p, v),
    "Ant property": lambda p, d, v: "<property name=\"nginx.%s\" value=\"%s\"/>" % (p, v),
    "MSBuild property": lambda p, d, v: "<%s>%s</%s>" % (pascal(p), v, pascal(p)),
    "crontab env": lambda p, d, v: "NGINX_%s=%s\n*/5 * * * * /usr/local/bin/render" % (upper(p), v),
    "launchd plist": lambda p, d, v: "<key>EnvironmentVariables</key>\n<dict>\n  <key>NGINX_%s</key>\n  <string>%s</string>\n</dict>" % (upper(p), v),
    "docker label": lambda p, d, v: "--label nginx.%s=%s" % (p, v),
    "URL-encoded JSON": lambda p, d, v: "?config=%%7B%%22%s%%22%%3A%%22%s%%22%%7D" % (p, v),
    "mail with greeting": lambda p, d, v: "Hi,\n\nplease set %s: %s\n\nThanks,\nJo" % (p, v),
    "Go map literal": lambda p, d, v: "map[string]string{\"%s\": \"%s\"}" % (p, v),
    "Java Map.of": lambda p, d, v: "Map.of(\"%s\", \"%s\")" % (p, v),
    "Swift UserDefaults": lambda p, d, v: "UserDefaults.standard.set(\"%s\", forKey: \"%s\")" % (v, camel(p)),
}


# Written after the twenty-first set was measured, before the readings for
# its misses; measured once after them (--held-out-22): 497 of 2,863 errors
# got no fix (Jira's {{monospace}}; a prompt's echo of the variable over
# its output; a journal's JSON whose message holds the setting beside a
# priority's number), none a wrong one.
HELD_OUT_22 = {
    "Jira comment": lambda p, d, v: "Changed *%s* to {{%s}} as discussed." % (p, v),
    "answer with indented code": lambda p, d, v: "Add this to your config:\n\n    %s %s;\n\nthen reload." % (d or p, v),
    "commit message": lambda p, d, v: "Raise %s to %s\n\nThe upstream takes longer under load." % (p, v),
    "changelog entry": lambda p, d, v: "- Changed: `%s` default is now `%s` (#1234)" % (p, v),
    "journal JSON": lambda p, d, v: "{\"MESSAGE\": \"%s=%s\", \"PRIORITY\": \"6\"}" % (snake(p), v),
    "HAR header": lambda p, d, v: "{\"name\": \"X-%s\", \"value\": \"%s\"}" % (pascal(p), v),
    "Prometheus info metric": lambda p, d, v: "nginx_config_info{%s=\"%s\"} 1" % (snake(p), v),
    "CSV with BOM and CRLF": lambda p, d, v: "\ufeffsetting,value\r\n%s,%s\r\n" % (p, v),
    "chat with timestamp": lambda p, d, v: "[04/01/2027, 04:35:39] Jo: %s %s" % (p, v),
    "TOML array of tables": lambda p, d, v: "[[apps]]\nname = \"web\"\n%s = \"%s\"" % (snake(p), v),
    "annotations YAML": lambda p, d, v: "metadata:\n  annotations:\n    nginx.example.com/%s: \"%s\"" % (p, v),
    "Makefile echo": lambda p, d, v: "\t@echo \"%s %s;\" >> nginx.conf" % (d or p, v),
    "XML single-quoted attributes": lambda p, d, v: "<setting name='%s' value='%s' />" % (p, v),
    "JSON Lines with other keys": lambda p, d, v: "{\"app\": \"web\", \"%s\": \"%s\", \"ts\": 1735963200}" % (p, v),
    "shell prompt echo": lambda p, d, v: "root@web1:~# echo $NGINX_%s\n%s" % (upper(p), v),
    "spreadsheet cell with tab": lambda p, d, v: "%s\t" % v,
}


# Written after the twenty-second set was measured, before the readings
# for its misses; measured once after them (--held-out-23): every one of
# the 3,000 errors got the fix meant.
HELD_OUT_23 = {
    "Confluence code macro": lambda p, d, v: "{code:language=nginx}\n%s %s;\n{code}" % (d or p, v),
    "Creole preformatted": lambda p, d, v: "{{{%s}}}" % v,
    "Discord spoiler": lambda p, d, v: "||%s||" % v,
    "guillemets around the key": lambda p, d, v: "\u00ab\u00a0%s\u00a0\u00bb : %s" % (p, v),
    "nested mail quote": lambda p, d, v: "> > %s: %s" % (p, v),
    "smart quotes key and value": lambda p, d, v: "\u201c%s\u201d: \u201c%s\u201d" % (p, v),
    "document bullet with no-break spaces": lambda p, d, v: "\u25cf\u00a0%s:\u00a0%s" % (p, v),
    "inline code after no-break spaces": lambda p, d, v: "%s\u00a0=\u00a0`%s`" % (p, v),
    "tmux show-options": lambda p, d, v: "@%s %s" % (p, v),
    "dconf dump": lambda p, d, v: "[org/example/nginx]\n%s='%s'" % (p, v),
    "gsettings get": lambda p, d, v: "$ gsettings get org.example.nginx %s\n'%s'" % (p, v),
    "Windows INF": lambda p, d, v: "HKR,,%s,,\"%s\"" % (pascal(p), v),
    "CMake cache set": lambda p, d, v: "set(%s \"%s\" CACHE STRING \"upstream setting\")" % (upper(p), v),
    "Meson option": lambda p, d, v: "option('%s', type : 'string', value : '%s')" % (snake(p), v),
    "Bazel --define": lambda p, d, v: "--define=%s=%s" % (snake(p), v),
    "npm config set": lambda p, d, v: "npm config set %s %s" % (p, v),
}


# Written after the twenty-third set was measured (which left no error
# without its fix); measured once with the readings as they were then
# (--held-out-24), none built for it: 687 of 3,000 errors got no fix (a
# table's row of three columns, in Markdown or tab-separated, under its
# header; a header's lower-case "x-" before the key; a diff whose removed
# line holds the old value), none a wrong one.
HELD_OUT_24 = {
    "Ansible diff": lambda p, d, v: "--- before: /etc/nginx/app.conf\n+++ after: /etc/nginx/app.conf\n@@ -1 +1 @@\n-%s %s;\n+%s %s;" % (d or p, "30s" if v != "30s" else "90s", d or p, v),
    "Kubernetes event": lambda p, d, v: "Normal  Updated  configmap/nginx  %s changed to %s" % (p, v),
    "journal line with prose": lambda p, d, v: "Jan 04 04:35:39 web1 render[812]: using %s %s" % (snake(p), v),
    "Helm get values": lambda p, d, v: "USER-SUPPLIED VALUES:\n%s: %s" % (camel(p), v),
    "TSV of three columns": lambda p, d, v: "property\tvalue\tnote\n%s\t%s\tper app" % (p, v),
    "Markdown table of three columns": lambda p, d, v: "| Setting | Value | Notes |\n|---|---|---|\n| %s | %s | raised for uploads |" % (p, v),
    "AsciiDoc source block": lambda p, d, v: "[source,nginx]\n----\n%s %s;\n----" % (d or p, v),
    "Org property drawer": lambda p, d, v: ":PROPERTIES:\n:%s: %s\n:END:" % (p, v),
    "man option with Default": lambda p, d, v: "--%s=VALUE\n    Default: %s" % (p, v),
    "Go --help default": lambda p, d, v: "  --%s string   the upstream's setting (default \"%s\")" % (p, v),
    "Spring actuator env": lambda p, d, v: "{\"name\": \"nginx.%s\", \"value\": \"%s\", \"origin\": \"class path resource [application.yml] - 3:25\"}" % (p, v),
    "fetch headers": lambda p, d, v: "fetch(\"/api\", {\"headers\": {\"x-%s\": \"%s\"}})" % (p, v),
    "Postman environment": lambda p, d, v: "{\"key\": \"%s\", \"value\": \"%s\", \"type\": \"default\", \"enabled\": true}" % (snake(p), v),
    "Puppet class parameter": lambda p, d, v: "class { 'nginx': %s => '%s' }" % (snake(p), v),
    "Salt pillar.get default": lambda p, d, v: "{{ salt['pillar.get']('nginx:%s', '%s') }}" % (snake(p), v),
    "ConfigParser fallback": lambda p, d, v: "config.get('nginx', '%s', fallback='%s')" % (snake(p), v),
}


# Written after the twenty-fourth set was measured, before the readings
# for its misses; measured once after them (--held-out-25): 785 of 3,000
# errors got no fix (a command after a prompt that asks for the key, then
# its output; a tool's aligned fields; psql's expanded record), none a
# wrong one.
HELD_OUT_25 = {
    "Azure CLI tsv": lambda p, d, v: "$ az webapp config appsettings list --query \"[?name=='NGINX_%s'].value\" -o tsv\n%s" % (upper(p), v),
    "consul kv get -detailed": lambda p, d, v: "CreateIndex      12\nFlags            0\nKey              nginx/%s\nLockIndex        0\nModifyIndex      12\nSession          -\nValue            %s" % (p, v),
    "Jenkins console trace": lambda p, d, v: "+ export NGINX_%s=%s" % (upper(p), v),
    "GitHub Actions log": lambda p, d, v: "2027-01-04T04:35:39.1234567Z NGINX_%s: %s" % (upper(p), v),
    "docker build log": lambda p, d, v: "#5 [3/4] ENV NGINX_%s=%s" % (upper(p), v),
    "irb": lambda p, d, v: "irb(main):001:0> ENV[\"NGINX_%s\"]\n=> \"%s\"" % (upper(p), v),
    "Node REPL": lambda p, d, v: "> process.env.NGINX_%s\n'%s'" % (upper(p), v),
    "Python REPL": lambda p, d, v: ">>> os.environ[\"NGINX_%s\"]\n'%s'" % (upper(p), v),
    "psql expanded": lambda p, d, v: "-[ RECORD 1 ]------------\nname  | %s\nvalue | %s" % (p, v),
    "kubectl describe pod env": lambda p, d, v: "    Environment:\n      NGINX_%s:  %s" % (upper(p), v),
    "launchctl getenv": lambda p, d, v: "$ launchctl getenv NGINX_%s\n%s" % (upper(p), v),
    "PowerShell env listing": lambda p, d, v: "Name                           Value\n----                           -----\nNGINX_%s%s%s" % (upper(p), " " * max(1, 25 - len(p)), v),
    "CloudWatch JSON": lambda p, d, v: "{\"level\":\"info\",\"msg\":\"config\",\"%s\":\"%s\",\"pid\":812}" % (snake(p), v),
    "Event Viewer text": lambda p, d, v: "Log Name: Application\nSource: render\nEvent ID: 1000\nDescription:\n%s=%s" % (snake(p), v),
    "curl -v request header": lambda p, d, v: "> X-%s: %s" % ("-".join(w.capitalize() for w in p.split("-")), v),
    "YAML with a tab": lambda p, d, v: "%s:\t%s" % (p, v),
}


# Written after the twenty-fifth set was measured and after the readings
# for its misses were built (the order slipped: none of its sources was
# tried before it was written); measured once with the readings as they
# were then (--held-out-26), none built for it: 209 of 3,000 errors got no
# fix (HCL's locals, an object nested in an object; pandas' columns, whose
# row's index is a number beside delta-seconds), none a wrong one.
HELD_OUT_26 = {
    "protobuf text format": lambda p, d, v: "nginx {\n  %s: \"%s\"\n}" % (snake(p), v),
    "HCL locals": lambda p, d, v: "locals {\n  nginx = {\n    %s = \"%s\"\n  }\n}" % (snake(p), v),
    "pandas DataFrame": lambda p, d, v: "%skey  value\n0  %s  %s" % (" " * (len(p) + 1), p, v),
    "R data.frame": lambda p, d, v: "%skey value\n1 %s %s" % (" " * (len(p) - 1), p, v.rjust(5)),
    "Spark show": lambda p, d, v: "+%s+-----+\n|%s|value|\n+%s+-----+\n|%s|%s|\n+%s+-----+" % ("-" * len(p), "key".rjust(len(p)), "-" * len(p), p, v.rjust(5), "-" * len(p)),
    "defaults read": lambda p, d, v: "$ defaults read com.example.nginx %s\n%s" % (pascal(p), v),
    "kustomize literals": lambda p, d, v: "configMapGenerator:\n- name: nginx\n  literals:\n  - %s=%s" % (p, v),
    "Secret stringData": lambda p, d, v: "stringData:\n  %s: %s" % (p, v),
    ".htaccess SetEnv": lambda p, d, v: "SetEnv NGINX_%s %s" % (upper(p), v),
    "SetEnvironmentVariable": lambda p, d, v: "[Environment]::SetEnvironmentVariable(\"NGINX_%s\", \"%s\", \"Machine\")" % (upper(p), v),
    "C setenv": lambda p, d, v: "setenv(\"NGINX_%s\", \"%s\", 1);" % (upper(p), v),
    "Go os.Setenv": lambda p, d, v: "os.Setenv(\"NGINX_%s\", \"%s\")" % (upper(p), v),
    "Rust set_var": lambda p, d, v: "std::env::set_var(\"NGINX_%s\", \"%s\");" % (upper(p), v),
    "pandas to_dict": lambda p, d, v: "{'key': {0: '%s'}, 'value': {0: '%s'}}" % (p, v),
    "XML-RPC member": lambda p, d, v: "<member><name>%s</name><value><string>%s</string></value></member>" % (snake(p), v),
    "XML map entry": lambda p, d, v: "<entry><key>%s</key><value>%s</value></entry>" % (p, v),
}


# Written after the twenty-sixth set was measured, before the readings for
# its misses; measured once after them (--held-out-27). Its sources hold
# other settings beside the one meant, as whole files pasted do: 408 of
# 3,000 errors got no fix (a YAML mapping's next key after the value; a
# list of two records of a name and a value; a port's or a sibling's
# value beside delta-seconds or a boolean), none a wrong one.
HELD_OUT_27 = {
    "ConfigMap JSON": lambda p, d, v: "{\n  \"apiVersion\": \"v1\",\n  \"data\": {\n    \"%s\": \"%s\"\n  },\n  \"kind\": \"ConfigMap\"\n}" % (p, v),
    "Ansible vars with a sibling": lambda p, d, v: "---\nnginx:\n  %s: %s\n  worker_connections: 1024" % (snake(p), v),
    "env file of two lines": lambda p, d, v: "NGINX_WORKER_PROCESSES=4\nNGINX_%s=%s" % (upper(p), v),
    "INI of two sections": lambda p, d, v: "[global]\nlog_level = info\n\n[nginx]\n%s = %s" % (snake(p), v),
    "YAML list of apps": lambda p, d, v: "apps:\n  - name: web\n    %s: %s" % (snake(p), v),
    "name/value list of two": lambda p, d, v: "[{\"name\": \"worker-processes\", \"value\": \"4\"}, {\"name\": \"%s\", \"value\": \"%s\"}]" % (p, v),
    "TOML with a comment of the old value": lambda p, d, v: "%s = \"%s\"  # raised from 30s" % (snake(p), v),
    "properties with a continuation": lambda p, d, v: "nginx.%s = \\\n    %s" % (p, v),
    "shell script of exports": lambda p, d, v: "#!/bin/sh\nexport NGINX_WORKER_PROCESSES=4\nexport NGINX_%s=%s\nexec nginx" % (upper(p), v),
    "Dockerfile of three lines": lambda p, d, v: "FROM debian\nENV NGINX_%s=%s\nEXPOSE 80" % (upper(p), v),
    "compose service": lambda p, d, v: "services:\n  web:\n    image: app\n    environment:\n      - NGINX_%s=%s\n    ports:\n      - \"8080:80\"" % (upper(p), v),
    "systemd unit": lambda p, d, v: "[Service]\nEnvironment=NGINX_%s=%s\nExecStart=/usr/bin/app\nRestart=always" % (upper(p), v),
    "nginx server block": lambda p, d, v: "server {\n    listen 80;\n    %s %s;\n}" % (d or p, v),
    "Helm values with a sibling": lambda p, d, v: "controller:\n  config:\n    # upstream\n    %s: \"%s\"\n    use-gzip: \"true\"" % (p, v),
    "annotations of two": lambda p, d, v: "nginx.example.com/proxy-body-size: \"8m\"\nnginx.example.com/%s: \"%s\"" % (p, v),
    "Terraform module call": lambda p, d, v: "module \"nginx\" {\n  source  = \"./nginx\"\n  replicas = 2\n  %s = \"%s\"\n}" % (snake(p), v),
}


# Written after the twenty-seventh set was measured and after the readings
# for its misses were built (the order slipped again: none of its sources
# was tried before it was written); measured once with the readings as
# they were then (--held-out-28), none built for it: 515 of 3,000 errors
# got no fix (an INSERT of two rows; cmd's prompt over its echo of a
# variable; etcd's JSON, whose key is in base64 as its value is), none a
# wrong one.
HELD_OUT_28 = {
    "Argo CD parameters": lambda p, d, v: "helm:\n  parameters:\n    - name: controller.config.%s\n      value: \"%s\"" % (p, v),
    "Ansible set_fact": lambda p, d, v: "- set_fact:\n    nginx_%s: \"%s\"" % (snake(p), v),
    "SQL INSERT of two rows": lambda p, d, v: "INSERT INTO settings (name, value) VALUES ('worker-processes', '4'), ('%s', '%s');" % (p, v),
    "MongoDB find output": lambda p, d, v: "{ _id: ObjectId(\"65a1b2c3d4e5f6a7b8c9d0e1\"), key: '%s', value: '%s' }" % (p, v),
    "Redis HGETALL": lambda p, d, v: "1) \"worker-processes\"\n2) \"4\"\n3) \"%s\"\n4) \"%s\"" % (p, v),
    "etcd JSON": lambda p, d, v: "{\"kvs\":[{\"key\":\"%s\",\"value\":\"%s\"}]}" % (__import__("base64").b64encode(("/nginx/" + p).encode()).decode(), __import__("base64").b64encode(v.encode()).decode()),
    "Vault JSON": lambda p, d, v: "{\"data\": {\"data\": {\"%s\": \"%s\"}, \"metadata\": {\"version\": 3}}}" % (p, v),
    "kubectl exec env": lambda p, d, v: "$ kubectl exec web -- env | grep NGINX\nNGINX_%s=%s" % (upper(p), v),
    "printenv listing": lambda p, d, v: "HOME=/root\nNGINX_%s=%s\nPATH=/usr/local/bin:/usr/bin" % (upper(p), v),
    "image Env array": lambda p, d, v: "[\n  \"PATH=/usr/local/sbin:/usr/local/bin\",\n  \"NGINX_%s=%s\"\n]" % (upper(p), v),
    "XML setting with a key attribute": lambda p, d, v: "<nginx>\n  <setting key=\"%s\">%s</setting>\n</nginx>" % (p, v),
    "YAML flow pair": lambda p, d, v: "[%s: %s]" % (p, v),
    "cmd echo of a variable": lambda p, d, v: "C:\\> echo %%NGINX_%s%%\n%s" % (upper(p), v),
    "fish set -Ux": lambda p, d, v: "set -Ux NGINX_%s %s" % (upper(p), v),
    "tcsh setenv": lambda p, d, v: "setenv NGINX_%s %s" % (upper(p), v),
    "nushell env": lambda p, d, v: "$env.NGINX_%s = \"%s\"" % (upper(p), v),
}


# Written after the twenty-eighth set was measured, before the readings
# for its misses; measured once after them (--held-out-29): 402 of 3,000
# errors got no fix (PowerShell's prompt over a table of its output; a
# variable's default after the key, "${OTHER:-v}"; a property list's
# <true/>), none a wrong one.
def plist_typed(p, v):
    if v in ("true", "false"):
        return "<key>%s</key>\n<%s/>" % (pascal(p), v)
    if v.isdigit():
        return "<key>%s</key>\n<integer>%s</integer>" % (pascal(p), v)
    return "<key>%s</key>\n<string>%s</string>" % (pascal(p), v)


HELD_OUT_29 = {
    "PowerShell Get-Item Env": lambda p, d, v: "PS C:\\> Get-Item Env:NGINX_%s\n\nName                           Value\n----                           -----\nNGINX_%s%s%s" % (upper(p), upper(p), " " * max(1, 25 - len(p)), v),
    "plist of typed values": lambda p, d, v: plist_typed(p, v),
    "KDL property": lambda p, d, v: "nginx %s=\"%s\"" % (p, v),
    "appsettings nested": lambda p, d, v: "{\n  \"Nginx\": {\n    \"%s\": \"%s\"\n  }\n}" % (pascal(p), v),
    "ARM template parameter": lambda p, d, v: "\"%s\": {\n  \"type\": \"string\",\n  \"defaultValue\": \"%s\"\n}" % (camel(p), v),
    "Serverless env default": lambda p, d, v: "environment:\n  NGINX_%s: ${env:UPSTREAM, '%s'}" % (upper(p), v),
    "compose variable default": lambda p, d, v: "NGINX_%s: ${UPSTREAM_SETTING:-%s}" % (upper(p), v),
    "Bitbucket variables": lambda p, d, v: "variables:\n  - name: NGINX_%s\n    default: \"%s\"" % (upper(p), v),
    "Pulumi YAML config": lambda p, d, v: "config:\n  app:%s: %s" % (camel(p), v),
    "CUE default": lambda p, d, v: "%s: string | *\"%s\"" % (camel(p), v),
    "GraphQL input default": lambda p, d, v: "input Config { %s: String = \"%s\" }" % (camel(p), v),
    "Julia kwdef": lambda p, d, v: "@kwdef struct Config\n    %s::String = \"%s\"\nend" % (snake(p), v),
    "Fortran namelist": lambda p, d, v: "&nginx\n  %s = '%s'\n/" % (snake(p), v),
    "PowerShell typed variable": lambda p, d, v: "[string]$%s = '%s'" % (pascal(p), v),
    "Perl our": lambda p, d, v: "our $%s = '%s';" % (upper(p), v),
    "Ruby frozen constant": lambda p, d, v: "%s = \"%s\".freeze" % (upper(p), v),
}


# Written after the twenty-ninth set was measured, before the readings for
# its misses; measured once after them (--held-out-30): 193 of 3,000 errors
# got no fix (a command that asks for the key with an option after it,
# then its output), none a wrong one.
HELD_OUT_30 = {
    "XML namespaced attributes": lambda p, d, v: "<cfg:setting cfg:name=\"%s\" cfg:value=\"%s\"/>" % (p, v),
    "JSON with a byte-order mark": lambda p, d, v: "\ufeff{\"%s\": \"%s\"}" % (p, v),
    "YAML with CR LF and trailing blanks": lambda p, d, v: "%s: %s   \r\n" % (p, v),
    "JSON5 with a comment": lambda p, d, v: "{%s: '%s', // upstream\n}" % (camel(p), v),
    "Hjson": lambda p, d, v: "{\n  %s: %s\n}" % (camel(p), v),
    "Get-ItemProperty": lambda p, d, v: "%s : %s\nPSPath           : Microsoft.PowerShell.Core\\Registry::HKEY_LOCAL_MACHINE\\Software\\Nginx\nPSChildName      : Nginx" % (pascal(p), v),
    "ECS environment": lambda p, d, v: "\"environment\": [\n  { \"name\": \"NGINX_%s\", \"value\": \"%s\" }\n]" % (upper(p), v),
    "oc set env --list": lambda p, d, v: "# deploymentconfigs/web, container web\nNGINX_%s=%s" % (upper(p), v),
    "heroku config:get": lambda p, d, v: "$ heroku config:get NGINX_%s -a web\n%s" % (upper(p), v),
    "config:show with a header": lambda p, d, v: "=====> web env vars\nNGINX_%s:  %s" % (upper(p), v),
    "Salt grains output": lambda p, d, v: "web1:\n    ----------\n    %s:\n        %s" % (snake(p), v),
    "Chef node attribute": lambda p, d, v: "node['nginx']['%s'] = '%s'" % (snake(p), v),
    "ORM repr": lambda p, d, v: "<Setting(name='%s', value='%s')>" % (p, v),
    "Perl hash list": lambda p, d, v: "my %%cfg = (%s => '%s', retries => 3);" % (snake(p), v),
    "Scala Map": lambda p, d, v: "Map(\"%s\" -> \"%s\")" % (p, v),
    "INI with a byte-order mark and CR LF": lambda p, d, v: "\ufeff[nginx]\r\n%s=%s\r\n" % (snake(p), v),
}


# Written after the thirtieth set was measured, before the readings for
# its misses; measured once after them (--held-out-31). Its sources are
# where people talk about settings: issue forms, tickets, chats, answers.
# 744 of 3,000 errors got no fix (a row of a document's table, the key and
# the value before words of prose; an answer's bold value in a sentence; a
# chat's mention and "please" around the setting; a ticket's "Setting:"
# and "New value:"), none a wrong one.
def words(name):
    return name.replace("-", " ").capitalize()


HELD_OUT_31 = {
    "issue form answer": lambda p, d, v: "### %s\n\n%s" % (words(p), v),
    "PDF table row": lambda p, d, v: "%s %s The upstream's setting" % (p, v),
    "admin page label over value": lambda p, d, v: "%s\n%s" % (words(p), v),
    "chat with a mention": lambda p, d, v: "@ops %s=%s please" % (p, v),
    "review suggestion with a range": lambda p, d, v: "```suggestion:-0+0\n%s %s;\n```" % (d or p, v),
    "answer's inline code before a period": lambda p, d, v: "Try `%s %s;`." % (d or p, v),
    "manual's default line": lambda p, d, v: "%s value;\n    Default: %s %s;" % (d or p, d or p, v),
    "ticket template": lambda p, d, v: "Setting: %s\nNew value: %s\nReason: uploads time out" % (p, v),
    "notes property": lambda p, d, v: "%s   %s" % (words(p), v),
    "chat with a reaction": lambda p, d, v: "%s \U0001F44D" % v,
    "dialog label and tab": lambda p, d, v: "%s:\t%s" % (words(p), v),
    "assistant answer with a bold value": lambda p, d, v: "Set `%s` to **%s** in your server block." % (d or p, v),
    "HTML label and input": lambda p, d, v: "<label for=\"s\">%s</label>\n<input id=\"s\" value=\"%s\">" % (words(p), v),
    "Markdown heading over code": lambda p, d, v: "## %s\n\n`%s`" % (p, v),
    "mail with a disclaimer": lambda p, d, v: "%s: %s\n\nCONFIDENTIALITY NOTICE: This e-mail is for its addressee only." % (p, v),
    "reST definition": lambda p, d, v: "%s\n   %s" % (p, v),
}


# Written after the thirty-first set was measured, before the readings for
# its misses; measured once after them (--held-out-32). Its sources say a
# change in words: from an old value to a new one, in commits, notes and
# answers, in English and in other languages. 714 of 3,000 errors got no
# fix (a change from an old value to a new one: "from 30s to 60s", "30s ->
# 60s", "60s instead of 30s", "was 30s; raised to 60s"; a sentence whose
# key is written in words beside a size's value), none a wrong one.
HELD_OUT_32 = {
    "changelog row with an arrow": lambda p, d, v: "| 2027-01-04 | %s | %s \u2192 %s |" % (p, "30s" if v != "30s" else "90s", v),
    "commit subject": lambda p, d, v: "fix(nginx): set %s to %s" % (p, v),
    "release note": lambda p, d, v: "* The default %s is now %s." % (p, v),
    "runbook step": lambda p, d, v: "3. Change %s from %s to %s." % (p, "30s" if v != "30s" else "90s", v),
    "ticket summary": lambda p, d, v: "[WEB-123] Increase %s to %s" % (p, v),
    "mail sentence": lambda p, d, v: "We'd like the %s raised to %s, thanks." % (p.replace("-", " "), v),
    "meeting notes": lambda p, d, v: "Action: %s \u2192 %s (Jo)" % (p, v),
    "sheet row with a status": lambda p, d, v: "%s\t%s\tdone" % (p, v),
    "checklist with the old value": lambda p, d, v: "- [x] %s = %s (was 30s)" % (p, v),
    "incident report": lambda p, d, v: "Root cause: %s was 30s; raised to %s." % (p, v),
    "forum quote and answer": lambda p, d, v: "> What should %s be?\n%s works for us." % (p, v),
    "code comment with a ticket": lambda p, d, v: "// %s: %s (see ticket WEB-123)" % (p, v),
    "docstring default": lambda p, d, v: "\"\"\"%s, default %s.\"\"\"" % (words(p), v),
    "comment with instead of": lambda p, d, v: "@jo use %s %s; instead of 30s" % (d or p, v),
    "German docs": lambda p, d, v: "Setzen Sie %s auf %s." % (p, v),
    "French docs": lambda p, d, v: "R\u00e9glez \u00ab %s \u00bb sur %s." % (p, v),
}


# Written after the thirty-second set was measured, before the readings
# for its misses; measured once after them (--held-out-33). Its author knew
# that those readings would be of changes from an old value to a new one
# when choosing its sources, several of which say such a change. 138 of
# 3,000 errors got no fix (a table's columns "Old" and "New"; a plan's
# change of two quoted values), none a wrong one.
HELD_OUT_33 = {
    "diff of a YAML file": lambda p, d, v: "@@ -3 +3 @@\n-  %s: %s\n+  %s: %s" % (camel(p), "30s" if v != "30s" else "90s", camel(p), v),
    "Slack edit": lambda p, d, v: "~%s: 30s~ %s: %s (edited)" % (p, p, v),
    "PR title with old and new": lambda p, d, v: "Bump %s 30s -> %s" % (p, v),
    "status page": lambda p, d, v: "Update: we changed %s to %s at 04:35 UTC." % (p, v),
    "config audit line": lambda p, d, v: "2027-01-04 04:35:39 jo changed %s: 30s => %s" % (p, v),
    "Terraform plan change": lambda p, d, v: "  ~ %s = \"30s\" -> \"%s\"" % (snake(p), v),
    "Ansible changed output": lambda p, d, v: "changed: [web1] => (item={'key': '%s', 'value': '%s'})" % (p, v),
    "Kubernetes patch": lambda p, d, v: "kubectl patch cm nginx -p '{\"data\":{\"%s\":\"%s\"}}'" % (p, v),
    "Helm upgrade --set": lambda p, d, v: "helm upgrade web ./chart --reuse-values --set config.%s=%s" % (camel(p), v),
    "dotenv with export and quotes": lambda p, d, v: "export NGINX_%s='%s' # was 30s" % (upper(p), v),
    "chat reply quoting a question": lambda p, d, v: "> which %s?\n%s" % (p, v),
    "Spanish docs": lambda p, d, v: "Configure %s en %s." % (p, v),
    "Japanese docs": lambda p, d, v: "%s \u3092 %s \u306b\u8a2d\u5b9a\u3057\u307e\u3059\u3002" % (p, v),
    "Russian docs": lambda p, d, v: "\u0423\u0441\u0442\u0430\u043d\u043e\u0432\u0438\u0442\u0435 %s \u0432 %s." % (p, v),
    "table of old and new": lambda p, d, v: "| Setting | Old | New |\n|---|---|---|\n| %s | 30s | %s |" % (p, v),
    "ticket comment with a quote": lambda p, d, v: "Jo wrote:\n> set %s to %s\nDone." % (p, v),
}


# Written after the thirty-third set was measured, before the readings for
# its misses; measured once after them (--held-out-34): every one of the
# 3,000 errors got the fix meant.
HELD_OUT_34 = {
    "CSV with a BOM, quotes and a header": lambda p, d, v: "\ufeff\"key\",\"value\"\r\n\"%s\",\"%s\"" % (p, v),
    "Lua config table": lambda p, d, v: "return {\n  %s = \"%s\",\n}" % (snake(p), v),
    "Groovy config": lambda p, d, v: "nginx {\n    %s = '%s'\n}" % (camel(p), v),
    "sbt setting": lambda p, d, v: "%s := \"%s\"" % (camel(p), v),
    "Zig const": lambda p, d, v: "const %s = \"%s\";" % (snake(p), v),
    "OCaml record": lambda p, d, v: "{ %s = \"%s\" }" % (snake(p), v),
    "F# record": lambda p, d, v: "{ %s = \"%s\" }" % (pascal(p), v),
    "Crystal named tuple": lambda p, d, v: "{%s: \"%s\"}" % (snake(p), v),
    "Dart map": lambda p, d, v: "{'%s': '%s'}" % (camel(p), v),
    "Objective-C dictionary": lambda p, d, v: "@{@\"%s\": @\"%s\"}" % (camel(p), v),
    "Racket hash": lambda p, d, v: "(hash '%s \"%s\")" % (p, v),
    "Haskell list of pairs": lambda p, d, v: "[(\"%s\", \"%s\")]" % (p, v),
    "Prometheus alert label": lambda p, d, v: "labels:\n  severity: page\n  %s: \"%s\"" % (snake(p), v),
    "Ansible when condition": lambda p, d, v: "when: nginx_%s == \"%s\"" % (snake(p), v),
    "Jinja if": lambda p, d, v: "{%% if %s == '%s' %%}" % (snake(p), v),
    "shell test": lambda p, d, v: "[ \"$NGINX_%s\" = \"%s\" ]" % (upper(p), v),
}


# Written after the thirty-fourth set was measured (which left no error
# without its fix); measured once with the readings as they were then
# (--held-out-35), none built for it. Its sources mix prose, tools' output
# and files. 117 of 3,000 errors got no fix (a support reply whose next
# sentence names "the 504s", a time too), none a wrong one.
HELD_OUT_35 = {
    "support reply": lambda p, d, v: "Hi Jo,\n\nI've set %s on your app to %s. Let me know if the 504s persist.\n\nBest,\nSam" % (p, v),
    "Slack thread with a code block": lambda p, d, v: "jo: what do we use?\nsam: ```%s: %s```" % (p, v),
    "GitHub review comment": lambda p, d, v: "nit: `%s` should be `%s` here" % (p, v),
    "Ansible check mode diff": lambda p, d, v: "TASK [nginx : config] ****\n--- before\n+++ after\n@@ -1 +1 @@\n-%s: 30s\n+%s: %s" % (p, p, v),
    "kubectl get -o custom-columns": lambda p, d, v: "KEY                  VALUE\n%s   %s" % (p.ljust(18), v),
    "docker compose config --format json": lambda p, d, v: "{\"services\": {\"web\": {\"environment\": {\"NGINX_%s\": \"%s\"}}}}" % (upper(p), v),
    "systemctl show -p": lambda p, d, v: "Environment=LANG=C.UTF-8 NGINX_%s=%s" % (upper(p), v),
    "journal of a restart": lambda p, d, v: "Jan 04 04:35:39 web1 systemd[1]: Started app.\nJan 04 04:35:40 web1 app[99]: %s=%s" % (snake(p), v),
    "Java properties with a comment header": lambda p, d, v: "#Generated by ops\n#Mon Jan 04 04:35:39 UTC 2027\nnginx.%s=%s" % (p, v),
    "README table": lambda p, d, v: "| Name | Default | Description |\n|------|---------|-------------|\n| `%s` | `%s` | the upstream's setting |" % (p, v),
    "Helm NOTES output": lambda p, d, v: "NOTES:\nThe chart was deployed with %s=%s." % (camel(p), v),
    "npm run output": lambda p, d, v: "> app@1.0.0 start\n> node server.js\n\n%s: %s" % (p, v),
    "cargo env output": lambda p, d, v: "   Compiling app v0.1.0\nwarning: NGINX_%s=%s" % (upper(p), v),
    "email forwarded": lambda p, d, v: "---------- Forwarded message ---------\nFrom: Jo\n\nPlease set %s to %s." % (p, v),
    "wiki page section": lambda p, d, v: "== Timeouts ==\n* %s: %s" % (p, v),
    "YAML front matter": lambda p, d, v: "---\ntitle: nginx\n%s: %s\n---" % (p, v),
}


# Written after the thirty-fifth set was measured, before the readings for
# its misses; measured once after them (--held-out-36): 36 of 3,000 errors
# got no fix (a command line whose next option's number stands beside
# delta-seconds), none a wrong one.
HELD_OUT_36 = {
    "postmortem timeline": lambda p, d, v: "04:35 UTC - Sam raised %s to %s.\n04:41 UTC - errors stop." % (p, v),
    "Teams message with a table": lambda p, d, v: "Current values:\n\n| key | value |\n| --- | --- |\n| %s | %s |" % (p, v),
    "Grafana annotation": lambda p, d, v: "deploy #812: %s=%s (by jo)" % (p, v),
    "Nomad job env": lambda p, d, v: "task \"web\" {\n  env {\n    NGINX_%s = \"%s\"\n  }\n}" % (upper(p), v),
    "Vagrant provision env": lambda p, d, v: "config.vm.provision \"shell\", env: { \"NGINX_%s\" => \"%s\" }" % (upper(p), v),
    "Dockerfile ARG default": lambda p, d, v: "ARG NGINX_%s=%s" % (upper(p), v),
    "Kubernetes container args": lambda p, d, v: "args: [\"--%s=%s\", \"--v=2\"]" % (p, v),
    "systemd ExecStart flags": lambda p, d, v: "ExecStart=/usr/bin/app --%s %s --port 8080" % (p, v),
    "Windows service config": lambda p, d, v: "sc config app binPath= \"C:\\app\\app.exe --%s=%s\"" % (p, v),
    "pip config list": lambda p, d, v: "global.%s='%s'" % (p, v),
    "git config --list": lambda p, d, v: "core.editor=vim\nnginx.%s=%s\nuser.name=Jo" % (camel(p), v),
    "Excel comment": lambda p, d, v: "Jo:\n%s should be %s" % (p, v),
    "runbook checklist item": lambda p, d, v: "- [ ] Verify `%s` is `%s` on all hosts" % (p, v),
    "status API JSON": lambda p, d, v: "{\"status\": \"ok\", \"config\": {\"%s\": \"%s\"}, \"uptime\": 86400}" % (p, v),
    "INI section per app": lambda p, d, v: "[app:web]\n%s = %s\n\n[app:api]\nworkers = 4" % (p, v),
    "shell history line": lambda p, d, v: "  812  export NGINX_%s=%s" % (upper(p), v),
}


# Written after the thirty-sixth set was measured, before the readings for
# its misses; measured once after them (--held-out-37): 34 of 3,000 errors
# got no fix (a store's text output whose version number stands beside
# delta-seconds), none a wrong one.
HELD_OUT_37 = {
    "Python click command": lambda p, d, v: "$ app serve --%s %s --workers 4" % (p, v),
    "Windows shortcut target": lambda p, d, v: "\"C:\\Program Files\\App\\app.exe\" /%s:%s" % (pascal(p), v),
    "Ruby Struct inspect": lambda p, d, v: "#<struct Config %s=\"%s\", retries=3>" % (snake(p), v),
    "Go flag usage output": lambda p, d, v: "  -%s string\n    \tupstream setting (default \"%s\")" % (p, v),
    "Helm values diff": lambda p, d, v: "  controller:\n    config:\n-     %s: 30s\n+     %s: %s" % (camel(p), camel(p), v),
    "Kubernetes describe configmap data": lambda p, d, v: "Name:         nginx\nNamespace:    default\n\nData\n====\n%s:\n----\n%s" % (p, v),
    "AWS parameter store CLI text": lambda p, d, v: "PARAMETER\t/app/nginx/%s\tString\t%s\t3" % (p, v),
    "GitLab variable API": lambda p, d, v: "{\"variable_type\": \"env_var\", \"key\": \"NGINX_%s\", \"value\": \"%s\", \"protected\": false}" % (upper(p), v),
    "Vault kv get -field": lambda p, d, v: "$ vault kv get -field=%s secret/nginx\n%s" % (p, v),
    "jq object output": lambda p, d, v: "$ jq '.nginx' config.json\n{\n  \"%s\": \"%s\"\n}" % (p, v),
    "yq output": lambda p, d, v: "$ yq '.nginx.%s' values.yaml\n%s" % (camel(p), v),
    "Terraform output JSON": lambda p, d, v: "{\n  \"%s\": {\n    \"sensitive\": false,\n    \"type\": \"string\",\n    \"value\": \"%s\"\n  }\n}" % (snake(p), v),
    "Consul catalog tags": lambda p, d, v: "tags = [\"web\", \"%s=%s\"]" % (p, v),
    "proxy header mutation": lambda p, d, v: "- header: {key: \"x-%s\", value: \"%s\"}" % (p, v),
    "Chef knife output": lambda p, d, v: "nginx:\n  %s: %s\n  version: 1.22.1" % (snake(p), v),
    "Puppet facter output": lambda p, d, v: "nginx => {\n  %s => \"%s\",\n  version => \"1.22.1\"\n}" % (snake(p), v),
}


def math_bold(text):
    """Digits and letters as a styled post writes them: mathematical bold."""
    out = []
    for c in text:
        if "0" <= c <= "9":
            out.append(chr(0x1D7CE + ord(c) - ord("0")))
        elif "a" <= c <= "z":
            out.append(chr(0x1D41A + ord(c) - ord("a")))
        elif "A" <= c <= "Z":
            out.append(chr(0x1D400 + ord(c) - ord("A")))
        else:
            out.append(c)
    return "".join(out)


def pascal(name):
    return "".join(word.capitalize() for word in name.split("-"))


def camel(name):
    head, *rest = name.split("-")
    return head + "".join(word.capitalize() for word in rest)


def forms(count, seed, sources):
    rng = random.Random(seed)
    made = []
    for _ in range(count):
        prop = rng.choice(sorted(GOOD))
        directive, values = GOOD[prop]
        value = rng.choice(values)
        source = rng.choice(sorted(sources))
        made.append((prop, value, source, sources[source](prop, directive, value)))
    return made


def same(fix, meant):
    return fix is not None and fix.strip('"') == meant


def main():
    sets = {"--held-out": HELD_OUT, "--held-out-2": HELD_OUT_2, "--held-out-3": HELD_OUT_3, "--held-out-4": HELD_OUT_4, "--held-out-5": HELD_OUT_5, "--held-out-6": HELD_OUT_6, "--held-out-7": HELD_OUT_7, "--held-out-8": HELD_OUT_8, "--held-out-9": HELD_OUT_9, "--held-out-10": HELD_OUT_10, "--held-out-11": HELD_OUT_11, "--held-out-12": HELD_OUT_12, "--held-out-13": HELD_OUT_13, "--held-out-14": HELD_OUT_14, "--held-out-15": HELD_OUT_15, "--held-out-16": HELD_OUT_16, "--held-out-17": HELD_OUT_17, "--held-out-18": HELD_OUT_18, "--held-out-19": HELD_OUT_19, "--held-out-20": HELD_OUT_20, "--held-out-21": HELD_OUT_21, "--held-out-22": HELD_OUT_22, "--held-out-23": HELD_OUT_23, "--held-out-24": HELD_OUT_24, "--held-out-25": HELD_OUT_25, "--held-out-26": HELD_OUT_26, "--held-out-27": HELD_OUT_27, "--held-out-28": HELD_OUT_28, "--held-out-29": HELD_OUT_29, "--held-out-30": HELD_OUT_30, "--held-out-31": HELD_OUT_31, "--held-out-32": HELD_OUT_32, "--held-out-33": HELD_OUT_33, "--held-out-34": HELD_OUT_34, "--held-out-35": HELD_OUT_35, "--held-out-36": HELD_OUT_36, "--held-out-37": HELD_OUT_37}
    chosen = [sets[a] for a in sys.argv[1:] if a in sets]
    args = [a for a in sys.argv[1:] if not a.startswith("--held-out")]
    report = os.path.abspath(args[0])
    count = int(args[1]) if len(args) > 1 else 3000
    seed = int(args[2]) if len(args) > 2 else 20261218
    made = forms(count, seed, chosen[0] if chosen else SOURCES)
    errors = pasted_store.errors_by_form(report, made)
    tally = collections.defaultdict(lambda: [0, 0, 0, 0, 0])
    wrong = collections.Counter()
    for i, (prop, meant, source, value) in enumerate(made):
        row = tally[source]
        row[0] += 1
        if not errors[i]:
            continue
        row[1] += 1
        fixes = [p["fix"] for p in errors[i] if p["fix"] is not None]
        if any(same(fix, meant) for fix in fixes):
            row[2] += 1
        elif fixes:
            row[3] += 1
            wrong[(source, value, fixes[0])] += 1
        else:
            row[4] += 1
    print("| source | tried | errors | fix is the value meant | another fix | no fix |")
    print("|---|---|---|---|---|---|")
    total = [0] * 5
    for name in sorted(tally):
        row = tally[name]
        total = [a + b for a, b in zip(total, row)]
        print("| %s | %d | %d | %d | %d | %d |" % (name, *row))
    print("| all | %d | %d | %d | %d | %d |" % tuple(total))
    print()
    print("Another fix than the value meant:")
    for (source, value, fix), n in wrong.most_common(15):
        print("  %4d  %s  %r -> %r" % (n, source, value, fix))


if __name__ == "__main__":
    main()
