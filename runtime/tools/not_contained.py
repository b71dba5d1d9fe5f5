#!/usr/bin/env python3
"""Writes the definitions of every run-time name that the headers declare and
the library's sources do not define: each function shows the German message
that it is not contained in this run-time library and ends the program, each
variable is a plain zero. So every program links, whatever the translators
emit, and what is not built yet says so at run time instead of at the link.

    not_contained.py HEADER_DIR SOURCE_DIR OUTPUT_DIR

Writes OUTPUT_DIR/not_contained_<library>.cpp for each library (plus a list
of the names, not_contained.txt). A declaration is matched with a definition
by its name and its parameter types, so an overload defined for one set of
parameters still gets a stand-in for another.
"""
import os
import re
import sys

# Header -> the library whose archive holds its stand-ins
LIBRARIES = {
    "pbase.h": "plibbase", "parray.h": "plibbase", "pobject.h": "plibbase",
    "pstring.h": "plibstr", "pwin.h": "plibwin", "ptext.h": "plibtxt",
    "pgdi.h": "plibgdi", "pfile.h": "plibfile", "pdb.h": "plibdb",
    "pdde.h": "plibdde", "pftp.h": "plibftp", "psmtp.h": "plibsmtp",
    "psql.h": "plibsql", "pgl.h": "plibgl",
}

# Defined by the generated program itself, never by the library
PROGRAM_DEFINES = re.compile(
    r"^(g_lpErrorProc|g_lpSubClassProc|g_Externals|g_Methods|g_Constructors|"
    r"g_\w+Procs|g_n\w+Procs|ProfanThreadProc)$")

SKIP_START = ("typedef", "#", "class ", "struct ", "enum ", "template", "inline", "static",
              "return", "}", "{", "namespace", "using", "private", "public")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def statements(text):
    """Top-level declarations: text at brace depth 0 up to each ';'."""
    depth, current, out = 0, [], []
    for line in text.split("\n"):
        if depth == 0 and line.lstrip().startswith("#"):
            # A macro may run on over continued lines
            continue
        for ch in line + "\n":
            if ch == "{":
                depth += 1
                current = [] if depth == 1 else current
            elif ch == "}":
                depth -= 1
                if depth == 0:
                    current = []
            elif depth == 0:
                if ch == ";":
                    out.append(" ".join("".join(current).split()))
                    current = []
                else:
                    current.append(ch)
    return out


def drop_macro_lines(text):
    lines, out, continued = text.split("\n"), [], False
    for line in lines:
        if continued or line.lstrip().startswith("#"):
            continued = line.rstrip().endswith("\\")
            continue
        out.append(line)
    return "\n".join(out)


def split_params(params):
    out, depth, current, quote = [], 0, "", None
    for ch in params:
        if quote:
            quote = None if ch == quote and not current.endswith("\\") else quote
            current += ch
            continue
        if ch in "\"'":
            quote = ch
        elif ch in "<(":
            depth += 1
        elif ch in ">)":
            depth -= 1
        if ch == "," and depth == 0:
            out.append(current)
            current = ""
        else:
            current += ch
    if current.strip():
        out.append(current)
    return out


TYPE_WORDS = {"long", "int", "short", "char", "unsigned", "signed", "double", "float", "bool", "void"}


def param_type(param):
    param = param.split("=")[0].strip()
    if param in ("...", "void", ""):
        return param if param != "void" else ""
    # The parameter's name goes, whatever its type: "long color" and "long
    # colour" are one overload. A last word that is a type word is no name.
    m = re.match(r"^(.*?[\s\*&])([A-Za-z_]\w*)(\s*\[\s*\])?$", param)
    if m and m.group(1).strip() not in ("", "const", "unsigned", "signed") and m.group(2) not in TYPE_WORDS:
        base = m.group(1) + ("*" if m.group(3) else "")
    else:
        base = param
    return re.sub(r"\s*([\*&])\s*", r"\1", " ".join(base.split()))


FUNCTION = re.compile(r"^(?P<ret>[\w:\s\*&<>,]*?[\s\*&])(?P<name>[A-Za-z_]\w*)\s*\((?P<params>.*)\)\s*(const)?$")
VARIABLE = re.compile(r"^extern\s+(?P<type>[\w:\s\*&<>]*?[\s\*&])(?P<name>[A-Za-z_]\w*)\s*(?P<array>\[\s*\d*\s*\])?$")


def declarations(path):
    text = drop_macro_lines(strip_comments(open(path, encoding="utf-8").read()))
    funcs, variables = [], []
    for s in statements(text):
        if not s or s.startswith(SKIP_START) or "operator" in s or "(*" in s:
            continue
        m = VARIABLE.match(s)
        if m:
            variables.append((" ".join(m.group("type").split()), m.group("name"), m.group("array")))
            continue
        if s.startswith("extern"):
            continue
        m = FUNCTION.match(s)
        if m and "::" not in m.group("name"):
            ret = " ".join(m.group("ret").split())
            ret = re.sub(r"\b(WINAPI|CALLBACK|QRVTX_EXPORT)\b", "", ret).strip()
            conv = "".join(c + " " for c in ("WINAPI", "CALLBACK") if re.search(r"\b%s\b" % c, m.group("ret")))
            params = split_params(m.group("params"))
            key = (m.group("name"), tuple(param_type(p) for p in params))
            funcs.append((ret, conv, m.group("name"), params, key))
    return funcs, variables


def definitions(source_dir):
    """Names and parameter types of the functions the sources define, and
    the names of the variables they define, read from lines at column 0."""
    funcs, variables = set(), set()
    for root, _, files in os.walk(source_dir):
        for f in files:
            if not f.endswith(".cpp") or f.startswith("not_contained_"):
                continue
            text = strip_comments(open(os.path.join(root, f), encoding="utf-8").read())
            for m in re.finditer(r"^(?!\s)(?!return|static_assert)[\w:<>\*&, ]*?[\s\*&]"
                                 r"(?P<name>[A-Za-z_][\w:]*)\s*\((?P<params>[^;{]*?)\)\s*(const\s*)?"
                                 r"(:[^{;]*)?\{", text, flags=re.M):
                name = m.group("name").split("::")[-1]
                params = split_params(m.group("params"))
                funcs.add((name, tuple(param_type(p) for p in params)))
            for m in re.finditer(r"^(?!\s)(?!extern|return|typedef)[\w:<>\* ]*?[\s\*]"
                                 r"(?P<name>[A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*(=[^;]*)?;", text, flags=re.M):
                variables.add(m.group("name"))
    return funcs, variables


def main():
    header_dir, source_dir, output_dir = sys.argv[1:4]
    defined_funcs, defined_vars = definitions(source_dir)
    os.makedirs(output_dir, exist_ok=True)
    per_library = {lib: [] for lib in sorted(set(LIBRARIES.values()))}
    names = []
    seen = set()
    for header in sorted(os.listdir(header_dir)):
        if header not in LIBRARIES:
            continue
        funcs, variables = declarations(os.path.join(header_dir, header))
        out = per_library[LIBRARIES[header]]
        for ret, conv, name, params, key in funcs:
            if key in defined_funcs or key in seen or PROGRAM_DEFINES.match(name):
                continue
            seen.add(key)
            plist = ", ".join(p.split("=")[0].strip() for p in params)
            out.append("%s %s%s(%s) {\n    p_NotContained(\"%s\");\n}\n" % (ret, conv, name, plist, name))
            names.append(name)
        for vtype, name, array in variables:
            if name in defined_vars or ("var", name) in seen or PROGRAM_DEFINES.match(name):
                continue
            seen.add(("var", name))
            size = "[1]" if array is not None else ""
            init = "" if "p_string" in vtype or "p_ptr" in vtype else " = 0"
            if size:
                init = ""
            # Variables all live in the base library: a program may read a
            # system variable of a family whose library it does not link.
            per_library["plibbase"].append("%s %s%s%s;\n" % (vtype, name, size, init))
    for lib, items in per_library.items():
        path = os.path.join(output_dir, "not_contained_%s.cpp" % lib)
        text = ("// Generated by runtime/tools/not_contained.py: the names this library does\n"
                "// not contain yet. Do not edit.\n"
                "#ifdef _WIN32\n#include <windows.h>\n#endif\n"
                "#include \"pbase.h\"\n#include \"pstring.h\"\n#include \"parray.h\"\n#include \"pobject.h\"\n")
        if lib == "plibbase":
            text += "".join("#include \"%s\"\n" % h for h in sorted(LIBRARIES))
        elif lib != "plibstr":
            text += "".join("#include \"%s\"\n" % h for h, l in sorted(LIBRARIES.items()) if l == lib)
        text += "#include \"runtime_internal.h\"\n\n" + "\n".join(items)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            open(path, "w", encoding="utf-8").write(text)
    listing = os.path.join(output_dir, "not_contained.txt")
    text = "".join(n + "\n" for n in sorted(set(names)))
    if not os.path.exists(listing) or open(listing).read() != text:
        open(listing, "w").write(text)


if __name__ == "__main__":
    main()
