#!/usr/bin/env python3
"""Reads a property-report JSON document with Python's json module and
prints one line per app and property, each byte string in hex, so that a
test can compare bytes. Fails on anything that is not the documented form.

Line: APP PROPERTY VALUE SOURCE APP_VALUE GLOBAL_VALUE DEFAULT, where a byte
string is "s" + hex for a JSON string, "a" + hex for an array of byte values,
"null" for null, and "-" stands for a field that the platform level lacks.
"""
import json
import sys


def hexed(value):
    if value is None:
        return "null"
    if isinstance(value, str):
        return "s" + value.encode("utf-8").hex()
    assert isinstance(value, list), value
    assert all(isinstance(b, int) and 0 <= b <= 255 for b in value), value
    raw = bytes(value)
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError:
        return "a" + raw.hex()
    raise AssertionError("valid UTF-8 written as an array: %r" % value)


def main():
    with open(sys.argv[1], "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    assert isinstance(doc, dict) and len(doc) == 1, doc.keys()
    keys = {"property", "value", "source", "global_value", "default"}
    if "platform" in doc:
        assert set(doc["platform"]) == {"properties"}
        sections = [(None, doc["platform"])]
    else:
        assert isinstance(doc["apps"], list)
        sections = []
        for app in doc["apps"]:
            assert set(app) == {"app", "properties"}, app.keys()
            sections.append((app["app"], app))
        keys = keys | {"app_value"}
    for app, section in sections:
        for row in section["properties"]:
            assert set(row) == keys, row.keys()
            assert row["source"] in ("app", "global", "default"), row["source"]
            assert isinstance(row["property"], str)
            print(" ".join([
                "-" if app is None else hexed(app),
                row["property"],
                hexed(row["value"]),
                row["source"],
                "-" if app is None else hexed(row["app_value"]),
                hexed(row["global_value"]),
                hexed(row["default"]),
            ]))


main()
