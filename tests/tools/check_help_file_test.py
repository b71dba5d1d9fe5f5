#!/usr/bin/env python3
"""Tests of tools/check-help-file: a small tree (one source opening two
pages, a plug-in opening one, one error and one warning, their pages) is
built into a help file with tools/help-file.py and must pass; each case then
spoils the tree in one way, and the check must refuse it naming the fault.
One process for all cases, as the tools run in it.

    tests/tools/check_help_file_test.py"""
import importlib.machinery
import importlib.util
import shutil
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into tools/
TOOLS = Path(__file__).resolve().parent.parent.parent / "tools"


def load(name, file):
    loader = importlib.machinery.SourceFileLoader(name, str(TOOLS / file))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(name, loader))
    loader.exec_module(module)
    return module


help_file = load("help_file", "help-file.py")
check_help_file = load("check_help_file", "check-help-file")

PAGES = {
    "index.html": '<ul class="inhalt"><li><a href="seite.html">Seite</a></li>'
    '<li><a href="meldungen.html">Meldungen</a></li></ul>',
    "seite.html": '<h2 id="teil">Teil</h2><p><a href="probe.html">Plug-in</a></p>',
    "probe.html": '<p><a href="seite.html#teil">zurück</a></p>',
    "meldungen.html": '<ul class="inhalt"><li><a href="errors/error0001.html">E0001: Klammern unausgewogen.</a></li>\n'
    '<li><a href="warnings/warning0001.html">W0001: Variable %1 möglicherweise nicht verfügbar.</a></li></ul>',
    "errors/error0001.html": '<p class="meldung">Klammern unausgewogen.</p><p><a href="../meldungen.html">alle</a></p>',
    "warnings/warning0001.html": '<p class="meldung">Variable %1 möglicherweise nicht verfügbar.</p>',
}
SOURCES = {
    "app/help.cpp": 'void Help() { ShowHelpPage("seite.html"); ShowHelpPage("seite.html#teil"); }\n',
    "plugins/probe/probe.cpp": 'const char* HelpPage = "probe.html";\n',
    "syntaxcheck/syntax_messages.rc": 'STRINGTABLE\nBEGIN\n    10001, "Klammern unausgewogen."\n'
    '    20001, "Variable %1 möglicherweise nicht verfügbar."\nEND\n',
}


def make_tree(root):
    for name, text in SOURCES.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text, encoding="utf-8")
    for name, body in PAGES.items():
        path = root / "help" / "files" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(
            '<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8">\n'
            f"<title>T</title></head>\n<body>\n{body}\n</body></html>\n",
            encoding="utf-8",
        )


def edit(name, old, new):
    def change(root):
        path = root / name
        text = path.read_text(encoding="utf-8")
        assert old in text, (name, old)
        path.write_text(text.replace(old, new), encoding="utf-8")

    return change


def remove(name):
    return lambda root: (root / "help" / "files" / name).unlink()


def both(*changes):
    def change(root):
        for c in changes:
            c(root)

    return change


# what, change to the tree (None: none), text the refusal must hold (None: accepted)
CASES = [
    ("the whole tree", None, None),
    (
        "a page a plug-in opens missing",
        both(remove("probe.html"), edit("help/files/seite.html", "probe.html", "seite.html")),
        "plugins/probe/probe.cpp:1: die Seite probe.html fehlt",
    ),
    (
        "a new Help button without its page",
        edit("app/help.cpp", "}\n", '}\nvoid More() { ShowHelpPage("neu.html"); }\n'),
        "app/help.cpp:2: die Seite neu.html fehlt",
    ),
    (
        "an anchor opened but not on its page",
        edit("help/files/seite.html", ' id="teil"', ""),
        "app/help.cpp:1: die Seite seite.html hat keinen Abschnitt #teil",
    ),
    (
        "a new error without its page",
        edit("syntaxcheck/syntax_messages.rc", "END", '    10002, "Neu."\nEND'),
        "E0002: die Seite errors/error0002.html fehlt",
    ),
    (
        "a warning without its page",
        remove("warnings/warning0001.html"),
        "W0001: die Seite warnings/warning0001.html fehlt",
    ),
    (
        "a message page with another text",
        edit("help/files/errors/error0001.html", "Klammern unausgewogen.", "Klammer fehlt."),
        "E0001: help/files/errors/error0001.html nennt als Meldung ['Klammer fehlt.']",
    ),
    (
        "a message missing in the overview",
        edit("help/files/meldungen.html", "E0001: ", ""),
        'E0001: meldungen.html verweist nicht mit "E0001: Klammern unausgewogen."',
    ),
    (
        "a link to no page",
        edit("help/files/seite.html", "probe.html", "fehlt.html"),
        "help/files/seite.html: der Verweis fehlt.html führt ins Leere",
    ),
    (
        "a link to no anchor",
        edit("help/files/probe.html", "#teil", "#anderer"),
        "help/files/probe.html: der Verweis seite.html#anderer führt zu keinem Abschnitt",
    ),
]


def main():
    passed = failed = 0
    work = Path(tempfile.mkdtemp())
    try:
        for number, (what, change, needle) in enumerate(CASES, 1):
            root = work / str(number)
            make_tree(root)
            if change:
                change(root)
            try:
                help_file.build(root / "help", root / "work", root / "Quorvantix.chm")
            except help_file.HelpFileError as error:
                print(f"FAIL {what}: the help file was not built: {error}")
                failed += 1
                continue
            faults = check_help_file.check(root / "Quorvantix.chm", root)
            if needle is None and faults:
                print(f"FAIL {what} must be accepted:\n    " + "\n    ".join(faults))
                failed += 1
            elif needle is not None and not any(needle in fault for fault in faults):
                print(f"FAIL {what} must be refused naming {needle}:\n    " + "\n    ".join(faults or ["(accepted)"]))
                failed += 1
            else:
                passed += 1
    finally:
        shutil.rmtree(work)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
