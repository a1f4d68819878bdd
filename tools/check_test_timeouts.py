#!/usr/bin/env python3
"""Fails when a CTest entry of the build folder has no time limit of its own.

Every entry sets TIMEOUT sized to its own run, so that a hang fails within minutes and names the
entry, instead of waiting out one long limit for all.

    python3 tools/check_test_timeouts.py build
"""
import json
import subprocess
import sys


def main() -> int:
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    missing = []
    for test in json.loads(listing)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if not properties.get("TIMEOUT"):
            missing.append(test["name"])
    if missing:
        print("CTest entries without a TIMEOUT of their own:")
        for name in missing:
            print("  " + name)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
