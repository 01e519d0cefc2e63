#!/usr/bin/env python3
"""Checks the include graph of src/: a header and its source are one module;
no modules include each other in a circle, and nothing in ops/, files/ or
game/ includes the editor loop or start-up. Prints the edges that cross
folders with --graph."""
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
edges = {}
for folder, _, names in os.walk(root):
    for name in names:
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.join(folder, name)
        module = os.path.splitext(os.path.relpath(path, root))[0]
        with open(path, encoding="utf-8") as f:
            for target in include.findall(f.read()):
                target = os.path.splitext(target)[0]
                if target != module and os.path.exists(os.path.join(root, target + ".h")):
                    edges.setdefault(module, set()).add(target)

failures = []
for module, targets in sorted(edges.items()):
    if module.split("/")[0] in ("ops", "files", "game"):
        for t in sorted(targets & {"shell/editor_loop", "shell/startup"}):
            failures.append(f"{module} includes {t}")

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
    for module, targets in sorted(edges.items()):
        for t in sorted(targets):
            if t.split("/")[0] != module.split("/")[0]:
                print(f"{module} -> {t}")
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
