#!/usr/bin/env python3
"""Validates JSON documents against a JSON schema with python3-jsonschema.

    validate_json.py SCHEMA DOCUMENT...

SCHEMA's directory is the registry of the schemas it refers to (by their
$id). Exits 0 when every document is valid, 1 with each error otherwise,
77 when jsonschema is not installed.
"""
import json
import os
import sys
import warnings

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed")
    sys.exit(77)


def main():
    schema_path = sys.argv[1]
    schema = json.load(open(schema_path, encoding="utf-8"))
    store = {}
    directory = os.path.dirname(os.path.abspath(schema_path))
    for name in os.listdir(directory):
        if name.endswith(".json"):
            try:
                other = json.load(open(os.path.join(directory, name), encoding="utf-8"))
            except ValueError:
                continue
            if isinstance(other, dict) and "$id" in other:
                store[other["$id"]] = other
    cls = jsonschema.validators.validator_for(schema)
    cls.check_schema(schema)
    with warnings.catch_warnings():
        # Deprecated in newer releases, and the one way that older ones have.
        warnings.simplefilter("ignore", DeprecationWarning)
        resolver = jsonschema.RefResolver.from_schema(schema, store=store)
    validator = cls(schema, resolver=resolver, format_checker=jsonschema.FormatChecker())
    failed = 0
    for path in sys.argv[2:]:
        document = json.load(open(path, encoding="utf-8"))
        for error in validator.iter_errors(document):
            failed += 1
            where = "/".join(str(part) for part in error.absolute_path)
            print("%s: %s: %s" % (path, where or "(document)", error.message[:300]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
