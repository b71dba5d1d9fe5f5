#!/usr/bin/env python3
"""Writes a prepared XProfan source of exactly LINES physical lines for the
benchmarks, and prints "lines statements" on stdout.

    generate_source.py [--shape procs|main|print] LINES OUTPUT

The text is deterministic. In the default shape "procs" every block of about
fifty lines is a procedure with its own parameters, DECLAREs and globals, so
the procedure and variable tables grow with the source as they do in a large
real program. The shape "main" has the same blocks without procedures: all
code is in the main program, which the translation turns into one C++
function. The shape "print" is the main program "print 1" on every line.
Lines end in CR LF and begin with the include marker lines that the include
pass writes.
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


def block_body(out, k, pad, remark, previous):
    """The statements of block k that a procedure and the main program share,
    indented by pad; remark and previous are the lines that use the block
    before (38 lines)."""
    n, s, d, l, z, f = ("n%d%%" % k, "s%d$" % k, "d%d!" % k, "l%d&" % k,
                        "z%d%%" % k, "feld%d%%" % k)
    a, b, c = "a%d%%" % k, "b%d$" % k, "c%d!" % k
    lines = [
        "declare %s, %s, %s, %s" % (n, s, d, l),
        "declare %s, %s[10]" % (z, f),
        "%s = %s * 2 + %d" % (n, a, k % 7),
        '%s = %s + "-" + str$(%s)     \' Text bauen' % (s, b, n),
        "%s = %s / 3.5 + %d.25" % (d, c, k % 5),
        "if %s > 10" % n,
        '  print "gross: ", %s' % n,
        "elseif %s = 5" % n,
        '  print "fuenf"',
        "else",
        '  print "klein"  // kleiner Wert',
        "endif",
        "%s = 0" % z,
        "while %s < 10" % z,
        "  %s[%s] = %s * %s" % (f, z, z, n),
        "  %s = %s + 1" % (z, z),
        "wend",
        "repeat",
        "  %s = %s - 1" % (z, z),
        "until %s <= 0" % z,
        "select %s" % n,
        "  caseof 1",
        '    %s = "eins"' % s,
        "  caseof 2, 3",
        '    %s = "zwei oder drei"' % s,
        "  otherwise",
        '    %s = "viele: " + str$(%s)' % (s, n),
        "endselect",
        remark,
        previous,
    ]
    for line in lines:
        out.add(pad + line)
    out.add(pad + "%s = len(%s) : %s = 0" % (l, s, z), 2)
    out.group([pad + '%s = mid$(%s, 1, 3) + \\' % (s, s),
               pad + '     left$(%s, 2)' % b])
    out.add(pad + 'case %s = 3 : print "drei"' % n, 2)
    out.add(pad + "ifnot %s" % z)
    out.add(pad + "  %s = %s + upper$(%s)" % (s, s, b))
    out.add(pad + "endif")
    out.add(pad + "%s = %s * 2" % (d, d))


def procedure_block(out, k):
    """One procedure and the main code that calls it (53 lines)."""
    p = "Rechne%d" % k
    n, s, d = "n%d%%" % k, "s%d$" % k, "d%d!" % k
    a, b, c = "a%d%%" % k, "b%d$" % k, "c%d!" % k
    g, gs = "g%d%%" % k, "gName%d$" % k

    out.add("' ---- Block %d: Werte berechnen" % k)
    out.add("proc %s" % p)
    out.add("  parameters %s, %s, %s" % (a, b, c))
    if k > 1:
        previous = '%s = Rechne%d(%s, %s, %s)' % (n, k - 1, n, s, d)
    else:
        previous = "%s = %s + 1" % (n, n)
    block_body(out, k, "  ", "rem Aufruf der Prozedur davor", previous)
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


def main_block(out, k):
    """The statements of a procedure block in the main program (53 lines)."""
    n = "n%d%%" % k
    a, b, c = "a%d%%" % k, "b%d$" % k, "c%d!" % k

    out.add("' ---- Block %d: Werte berechnen" % k)
    out.add("declare %s, %s, %s" % (a, b, c))
    out.add('%s = %d : %s = "Kunde %d" : %s = 1.5' % (a, k, b, k, c), 3)
    if k > 1:
        previous = "%s = %s + n%d%%" % (n, n, k - 1)
    else:
        previous = "%s = %s + 1" % (n, n)
    block_body(out, k, "", "rem Wert des Blocks davor", previous)
    out.add('print "Ergebnis %d: "; %s' % (k, n))
    out.add("if %s > 100" % n)
    out.add("  %s = 100" % n)
    out.add("endif")
    out.add("gesamt%% = gesamt%% + %s" % n)
    out.add("' Ende Block %d" % k)
    # Blank lines as a program has them, to the procedure block's length
    for _ in range(6):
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


def generate(total, shape):
    out = Source()
    out.add(MARKER + MAIN_FILE + "|1")
    if shape == "print":
        while len(out.lines) < total:
            out.add("print 1")
        return out
    block = main_block if shape == "main" else procedure_block
    out.add("' Benchmark-Quelle mit %d Zeilen" % total)
    out.add("declare gesamt%, titel$")
    out.add('titel$ = "Benchmark"')
    k = 0
    while True:
        k += 1
        include = k % BLOCKS_PER_INCLUDE == 0
        piece = Source()
        block(piece, k)
        # An include boundary takes 2 lines more.
        if len(out.lines) + len(piece.lines) + (2 if include else 0) + 1 > total:
            break
        if include:
            out.add(MARKER + "teil%d.inc|1" % k)
        out.lines.extend(piece.lines)
        out.statements += piece.statements
        if include:
            out.add(MARKER + MAIN_FILE + "|%d" % (len(out.lines) + 1))
    i = 0
    while len(out.lines) < total - 1:
        filler_line(out, i)
        i += 1
    out.add("print gesamt%, titel$")
    return out


def main():
    args = sys.argv[1:]
    shape = "procs"
    if len(args) == 4 and args[0] == "--shape" and args[1] in ("procs", "main", "print"):
        shape = args[1]
        args = args[2:]
    if len(args) != 2:
        sys.stderr.write("Aufruf: generate_source.py [--shape procs|main|print] ZEILEN AUSGABE\n")
        return 2
    total = int(args[0])
    if total < 8:
        sys.stderr.write("Fehler: mindestens 8 Zeilen\n")
        return 2
    out = generate(total, shape)
    assert len(out.lines) == total
    with open(args[1], "wb") as f:
        f.write("".join(line + "\r\n" for line in out.lines).encode("cp1252"))
    print(total, out.statements)
    return 0


if __name__ == "__main__":
    sys.exit(main())
