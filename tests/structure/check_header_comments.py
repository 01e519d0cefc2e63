#!/usr/bin/env python3
"""Checks that every header of src/ opens with a comment line saying what it
holds, before its #pragma once, and names each header that does not."""
import os
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
missing = []
for folder, _, names in os.walk(root):
    for name in sorted(names):
        if not name.endswith(".h"):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            first = f.readline().strip()
        if not first.startswith("//") or len(first.lstrip("/ ")) == 0:
            missing.append(os.path.relpath(path, root))
for header in sorted(missing):
    print(f"{header}: no first line saying what it holds")
sys.exit(1 if missing else 0)
