#!/usr/bin/env python3
# One-time step before the first whole reformat: puts "// clang-format off/on"
# around each braced table that clang-format would reflow (hand-aligned rows
# and their one-line row struct), so tools/format leaves them as written.
#
#   tools/wrap-format-tables.py FILE...
import os, re, subprocess, sys

def fmt(text, path):
    r = subprocess.run(['clang-format-14', '--style=file', '--assume-filename=' + path],
                       input=text.encode('latin-1'), capture_output=True, cwd=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    return r.stdout.decode('latin-1')

def blocks(lines):
    """(start, end) line indexes of multi-line braced initialisers ending in '};'."""
    out = []
    i = 0
    while i < len(lines):
        l = lines[i]
        if re.search(r'=\s*\{\s*(//.*)?$', l) or re.search(r'\[\]\s*=\s*\{', l):
            depth = 0
            j = i
            while j < len(lines):
                s = re.sub(r'"(\\.|[^"\\])*"', '""', lines[j])
                s = re.sub(r"'(\\.|[^'\\])*'", "''", s)
                s = s.split('//')[0]
                depth += s.count('{') - s.count('}')
                if depth <= 0 and j > i:
                    break
                if depth <= 0 and j == i:
                    break
                j += 1
            if j > i + 1 and j < len(lines):
                start = i
                # take a one-line struct right above (the table's row type)
                if i > 0 and re.match(r'\s*struct \w+ \{.*\};\s*$', lines[i - 1]):
                    start = i - 1
                out.append((start, j))
                i = j + 1
                continue
        i += 1
    return out

def main(path):
    text = open(path, encoding='latin-1').read()
    if 'clang-format off' in text:
        return
    lines = text.split('\n')
    base = fmt(text, path)
    wrap = []
    for (s, e) in blocks(lines):
        indent = re.match(r'\s*', lines[s]).group(0)
        trial = lines[:s] + [indent + '// clang-format off'] + lines[s:e + 1] + [indent + '// clang-format on'] + lines[e + 1:]
        out = fmt('\n'.join(trial), path)
        stripped = '\n'.join(l for l in out.split('\n') if l.strip() not in ('// clang-format off', '// clang-format on'))
        if stripped != base:
            # only when the block itself was going to change: the wrapped result keeps it as written
            wrap.append((s, e))
    if not wrap:
        return
    for (s, e) in reversed(wrap):
        indent = re.match(r'\s*', lines[s]).group(0)
        lines[e + 1:e + 1] = [indent + '// clang-format on']
        lines[s:s] = [indent + '// clang-format off']
    open(path, 'w', encoding='latin-1').write('\n'.join(lines))
    print(path, len(wrap))

for p in sys.argv[1:]:
    main(p)
