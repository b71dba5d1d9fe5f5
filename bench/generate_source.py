#!/usr/bin/env python3
"""Writes a prepared XProfan source of exactly LINES physical lines for the
translation benchmark, and prints "lines statements" on stdout.

    generate_source.py LINES OUTPUT

The text is deterministic. Every block of about fifty lines is a procedure
with its own parameters, DECLAREs and globals, so the procedure and variable
tables grow with the source as they do in a large real program. Lines end in
CR LF and begin with the include marker lines that the include pass writes.
"""

import sys

MAIN_FILE = "bench.prf"
MARKER = "'CODE:0xFA65_QRVTXINC_"
# A simulated include file starts every so many procedure blocks.
BLOCKS_PER_INCLUDE = 20


class Source:
    """Collects physical lines and the statements the reader will see."""

    def __init__(self):
        self.lines = []
        self.statements = 0

    def add(self, text, statements=1):
        self.lines.append(text)
        self.statements += statements

    def group(self, lines):
        """Backslash-continued lines: one statement."""
        self.lines.extend(lines)
        self.statements += 1


def procedure_block(out, k):
    """One procedure and the main code that calls it (53 lines)."""
    p = "Rechne%d" % k
    prev = "Rechne%d" % (k - 1) if k > 1 else None
    n, s, d, l, z, f = ("n%d%%" % k, "s%d$" % k, "d%d!" % k, "l%d&" % k,
                        "z%d%%" % k, "feld%d%%" % k)
    a, b, c = "a%d%%" % k, "b%d$" % k, "c%d!" % k
    g, gs = "g%d%%" % k, "gName%d$" % k

    out.add("' ---- Block %d: Werte berechnen" % k)
    out.add("proc %s" % p)
    out.add("  parameters %s, %s, %s" % (a, b, c))
    out.add("  declare %s, %s, %s, %s" % (n, s, d, l))
    out.add("  declare %s, %s[10]" % (z, f))
    out.add("  %s = %s * 2 + %d" % (n, a, k % 7))
    out.add('  %s = %s + "-" + str$(%s)     \' Text bauen' % (s, b, n))
    out.add("  %s = %s / 3.5 + %d.25" % (d, c, k % 5))
    out.add("  if %s > 10" % n)
    out.add('    print "gross: ", %s' % n)
    out.add("  elseif %s = 5" % n)
    out.add('    print "fuenf"')
    out.add("  else")
    out.add('    print "klein"  // kleiner Wert')
    out.add("  endif")
    out.add("  %s = 0" % z)
    out.add("  while %s < 10" % z)
    out.add("    %s[%s] = %s * %s" % (f, z, z, n))
    out.add("    %s = %s + 1" % (z, z))
    out.add("  wend")
    out.add("  repeat")
    out.add("    %s = %s - 1" % (z, z))
    out.add("  until %s <= 0" % z)
    out.add("  select %s" % n)
    out.add("    caseof 1")
    out.add('      %s = "eins"' % s)
    out.add("    caseof 2, 3")
    out.add('      %s = "zwei oder drei"' % s)
    out.add("    otherwise")
    out.add('      %s = "viele: " + str$(%s)' % (s, n))
    out.add("  endselect")
    out.add("  rem Aufruf der Prozedur davor")
    if prev:
        out.add('  %s = %s(%s, %s, %s)' % (n, prev, n, s, d))
    else:
        out.add("  %s = %s + 1" % (n, n))
    out.add("  %s = len(%s) : %s = 0" % (l, s, z), 2)
    out.group(['  %s = mid$(%s, 1, 3) + \\' % (s, s),
               '       left$(%s, 2)' % b])
    out.add('  case %s = 3 : print "drei"' % n, 2)
    out.add("  ifnot %s" % z)
    out.add("    %s = %s + upper$(%s)" % (s, s, b))
    out.add("  endif")
    out.add("  %s = %s * 2" % (d, d))
    out.add("  return %s" % n)
    out.add("endproc")
    out.add("")
    out.add("declare %s, %s" % (g, gs))
    out.add('%s = "Kunde %d"' % (gs, k))
    out.add("%s = %s(%d, %s, 1.5)" % (g, p, k, gs))
    out.add('print "Ergebnis %d: "; %s' % (k, g))
    out.add("if %s > 100" % g)
    out.add("  %s = 100" % g)
    out.add("endif")
    out.add("' Ende Block %d" % k)
    out.add("")


def filler_line(out, i):
    """Main code for the last lines up to the exact size. Each variable is
    declared where it is first set, and only such variables are read, so the
    generated C++ compiles."""
    r = "rest%d%%" % (i - i % 4)
    kinds = (
        lambda: out.add("declare %s : %s = %d" % (r, r, i), 2),
        lambda: out.add('print "Zeile %d"' % i),
        lambda: out.add("' Rest %d" % i),
        lambda: out.add("%s = %s + 1 : print %s" % (r, r, r), 2),
    )
    kinds[i % len(kinds)]()


def generate(total):
    out = Source()
    out.add(MARKER + MAIN_FILE + "|1")
    out.add("' Benchmark-Quelle mit %d Zeilen" % total)
    out.add("declare gesamt%, titel$")
    out.add('titel$ = "Benchmark"')
    k = 0
    while True:
        k += 1
        include = k % BLOCKS_PER_INCLUDE == 0
        # A block takes 53 lines, an include boundary 2 more.
        if len(out.lines) + 53 + (2 if include else 0) + 1 > total:
            break
        if include:
            out.add(MARKER + "teil%d.inc|1" % k)
        procedure_block(out, k)
        if include:
            out.add(MARKER + MAIN_FILE + "|%d" % (len(out.lines) + 1))
    i = 0
    while len(out.lines) < total - 1:
        filler_line(out, i)
        i += 1
    out.add("print gesamt%, titel$")
    return out


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("Aufruf: generate_source.py ZEILEN AUSGABE\n")
        return 2
    total = int(sys.argv[1])
    if total < 8:
        sys.stderr.write("Fehler: mindestens 8 Zeilen\n")
        return 2
    out = generate(total)
    assert len(out.lines) == total
    with open(sys.argv[2], "wb") as f:
        f.write("".join(line + "\r\n" for line in out.lines).encode("cp1252"))
    print(total, out.statements)
    return 0


if __name__ == "__main__":
    sys.exit(main())
