#!/usr/bin/env python3
"""Checks the include graph of src/ against the layers: a header and its
source are one module; a module includes only modules of its own folder or of
a folder below it in RANKS, and no modules include each other in a circle.
Prints the number of edges that cross folders, and the edges themselves with
--graph."""
import os
import re
import sys

# The folders from the bottom layer up.
RANKS = ["platform", "input", "editor", "ops", "files", "fonts", "game", "app", "hosts"]

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
edges = {}
failures = []
for folder, _, names in os.walk(root):
    for name in names:
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.join(folder, name)
        module = os.path.splitext(os.path.relpath(path, root))[0]
        if module.split("/")[0] not in RANKS:
            failures.append(f"{module}: not in a folder of the layers")
            continue
        with open(path, encoding="utf-8") as f:
            for target in include.findall(f.read()):
                target = os.path.splitext(target)[0]
                if target != module and os.path.exists(os.path.join(root, target + ".h")):
                    edges.setdefault(module, set()).add(target)


def rank(module):
    return RANKS.index(module.split("/")[0])


crossing = []
for module, targets in sorted(edges.items()):
    for t in sorted(targets):
        if t.split("/")[0] == module.split("/")[0]:
            continue
        crossing.append((module, t))
        if rank(t) > rank(module):
            failures.append(f"{module} includes {t}, a higher layer")

# Depth-first search for a circle.
state, stack = {}, []
def visit(m):
    state[m] = 1
    stack.append(m)
    for t in sorted(edges.get(m, ())):
        if state.get(t) == 1:
            failures.append("circle: " + " -> ".join(stack[stack.index(t):] + [t]))
        elif t not in state:
            visit(t)
    stack.pop()
    state[m] = 2
for m in sorted(edges):
    if m not in state:
        visit(m)

if "--graph" in sys.argv:
    for module, t in crossing:
        print(f"{module} -> {t}")
print(f"{len(crossing)} includes cross folders, "
      f"{sum(1 for m, t in crossing if rank(t) > rank(m))} of them upwards")
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
