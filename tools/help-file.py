#!/usr/bin/env python3
"""Builds the help file Quorvantix.chm from the pages of help/files (UTF-8
HTML and the style sheet) with chmcmd of Free Pascal.

    help-file.py [--chmcmd PROGRAM] HELP_FOLDER WORK_FOLDER OUTPUT_CHM

The pages are stored in the help file as Windows-1252, the code page of the
German system that shows them, with their charset line changed to match; a
character that code page lacks stops the build. The project file lists
every page under files/, and the contents tree is read from the pages
themselves: the list of class "inhalt" in index.html, where an entry whose
page holds such a list of its own gets that list as its branches."""
import argparse
import html
import html.parser
import shutil
import subprocess
import sys
from pathlib import Path

TITLE = "Quorvantix-Hilfe"
START = "files/index.html"


class HelpFileError(Exception):
    pass


def fail(text):
    raise HelpFileError(text)


class ContentsParser(html.parser.HTMLParser):
    """The first <ul class="inhalt"> of a page as a tree of [text, href,
    branches] entries."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = None
        self.stack = []  # the open lists, each a list of entries
        self.link = None  # [text, href] of the <a> being read

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "ul":
            if self.stack:
                entries = self.stack[-1]
                if entries:
                    branches = []
                    entries[-1][2] = branches
                    self.stack.append(branches)
                    return
            if self.root is None and "inhalt" in (attrs.get("class") or "").split():
                self.root = []
                self.stack.append(self.root)
            elif self.stack:
                self.stack.append([])
        elif tag == "a" and self.stack and "href" in attrs:
            self.link = ["", attrs["href"]]

    def handle_endtag(self, tag):
        if tag == "ul" and self.stack:
            self.stack.pop()
        elif tag == "a" and self.link is not None:
            text, href = self.link
            self.stack[-1].append([" ".join(text.split()), href, []])
            self.link = None

    def handle_data(self, data):
        if self.link is not None:
            self.link[0] += data


def contents_of(page):
    parser = ContentsParser()
    parser.feed(page.read_text(encoding="utf-8"))
    return parser.root or []


def contents_tree(files, page, entries, seen):
    """The tree of entries read from page, their hrefs made relative to
    files/; an entry without branches whose page has a contents list of its
    own, not yet taken in above it, gets that list."""
    tree = []
    for text, href, branches in entries:
        target, _, anchor = href.partition("#")
        target_page = (page.parent / target).resolve() if target else page
        local = target_page.relative_to(files).as_posix() + ("#" + anchor if anchor else "")
        if branches:
            children = contents_tree(files, page, branches, seen)
        elif target_page not in seen and target_page.exists():
            children = contents_tree(files, target_page, contents_of(target_page), seen | {target_page})
        else:
            children = []
        tree.append((text, local, children))
    return tree


def sitemap_entries(tree, depth):
    lines = []
    indent = "  " * depth
    for text, local, children in tree:
        lines.append(
            f'{indent}<LI><OBJECT type="text/sitemap"><param name="Name" value="{html.escape(text)}">'
            f'<param name="Local" value="files/{html.escape(local)}"></OBJECT>'
        )
        if children:
            lines.append(indent + "<UL>")
            lines += sitemap_entries(children, depth + 1)
            lines.append(indent + "</UL>")
    return lines


def cp1252(text, name):
    try:
        return text.encode("cp1252")
    except UnicodeEncodeError as error:
        line = text.count("\n", 0, error.start) + 1
        fail(f"{name}:{line}: das Zeichen {text[error.start]!r} gibt es in Windows-1252 nicht")


def build(help_folder, work, output, chmcmd="chmcmd"):
    """Builds output from help_folder/files in the folder work; raises
    HelpFileError naming what stopped it."""
    files = (help_folder / "files").resolve()
    if not (files / "index.html").exists():
        fail(f"{files / 'index.html'} fehlt")
    shutil.rmtree(work, ignore_errors=True)
    (work / "files").mkdir(parents=True)

    listed = []
    for source in sorted(p for p in files.rglob("*") if p.is_file()):
        name = source.relative_to(files).as_posix()
        target = work / "files" / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if source.suffix in (".html", ".css"):
            text = source.read_text(encoding="utf-8")
            text = text.replace("charset=utf-8", "charset=windows-1252")
            target.write_bytes(cp1252(text, "help/files/" + name))
        else:
            shutil.copyfile(source, target)
        listed.append("files/" + name)

    start = files / "index.html"
    contents = sitemap_entries(contents_tree(files, start, contents_of(start), {start}), 0)
    (work / "Quorvantix.hhc").write_bytes(
        cp1252(
            "\n".join(
                [
                    '<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">',
                    "<HTML><HEAD></HEAD><BODY>",
                    '<OBJECT type="text/site properties"><param name="ImageType" value="Folder"></OBJECT>',
                    "<UL>",
                ]
                + contents
                + ["</UL>", "</BODY></HTML>", ""]
            ),
            "Quorvantix.hhc",
        )
    )
    (work / "Quorvantix.hhp").write_bytes(
        cp1252(
            "\r\n".join(
                [
                    "[OPTIONS]",
                    "Compatibility=1.1 or later",
                    "Compiled file=Quorvantix.chm",
                    "Contents file=Quorvantix.hhc",
                    "Default topic=" + START,
                    "Display compile progress=No",
                    "Full-text search=Yes",
                    "Language=0x407 German (Germany)",
                    "Title=" + TITLE,
                    "",
                    "[FILES]",
                ]
                + listed
                + [""]
            ),
            "Quorvantix.hhp",
        )
    )

    run = subprocess.run([chmcmd, "--no-html-scan", "Quorvantix.hhp"], cwd=work, capture_output=True, text=True)
    built = work / "Quorvantix.chm"
    if run.returncode != 0 or not built.exists():
        fail("chmcmd hat Quorvantix.chm nicht erstellt:\n" + run.stdout + run.stderr)
    output.parent.mkdir(parents=True, exist_ok=True)
    shutil.move(str(built), str(output))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chmcmd", default="chmcmd")
    parser.add_argument("help_folder", type=Path)
    parser.add_argument("work_folder", type=Path)
    parser.add_argument("output", type=Path)
    arguments = parser.parse_args()
    try:
        build(arguments.help_folder, arguments.work_folder, arguments.output, arguments.chmcmd)
    except HelpFileError as error:
        print(f"help-file.py: {error}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
