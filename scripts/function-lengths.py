#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists the longest functions of C++ sources, counted in lines from the first line of the
signature to the closing brace, with the median, the 90th percentile and the maximum.

Usage: python3 scripts/function-lengths.py [folder ...]   (default: src)

A text scan, not a parser: it counts definitions that start in the first column (the
repository's style for free functions and class members defined out of line) and skips
tables and declarations. Member functions defined inside a class body are not counted."""
import re, sys, pathlib

def functions(path):
    lines = path.read_text(errors="replace").splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if (line and not line[0].isspace() and not line.startswith(("#", "//", "}", "namespace", "using", "class ", "struct ", "enum ", "template", "inline const", "constexpr std", "const ", "static ", "extern"))
                and "(" in line and not re.search(r"\(\{\s*$", line)):
            # collect the signature up to the opening brace
            j = i
            sig = line
            while "{" not in lines[j] and ";" not in lines[j] and j + 1 < len(lines) and j - i < 6:
                j += 1
                sig += lines[j]
            if "{" in lines[j] and ";" not in sig.split("{")[0] and not re.search(r"=\s*\{", sig):
                depth = 0
                k = j
                while k < len(lines):
                    depth += lines[k].count("{") - lines[k].count("}")
                    if depth <= 0 and k >= j:
                        break
                    k += 1
                name = re.sub(r"\s*\(.*", "", line).split()[-1] if "(" in line else line
                yield (k - i + 1, f"{path}:{i+1}", name)
                i = k + 1
                continue
        i += 1

roots = sys.argv[1:] or ["src"]
found = []
for root in roots:
    for p in sorted(pathlib.Path(root).rglob("*")):
        if p.suffix in (".cpp", ".h"):
            found.extend(functions(p))
found.sort(reverse=True)
sizes = sorted(n for n, _, _ in found)
if sizes:
    print(f"{len(sizes)} functions; median {sizes[len(sizes)//2]}, p90 {sizes[int(len(sizes)*0.9)]}, max {sizes[-1]}")
for n, where, name in found[:12]:
    print(f"{n:4d}  {name:32s} {where}")
