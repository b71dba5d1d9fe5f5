// The syntax list's order: the compare rules of its column clicks over the
// rows' messages, and the help page of a listed code. Pure logic, so that the
// list view's sort (app/syntax_list_win32.cpp) is tested natively.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "syntaxcheck/syntax_check_engine.h"

// Negative, 0 or positive, as a list-view compare function answers. A row
// without a message (null: "Keine Fehler oder Warnungen.", the notes) comes
// before every message; two such rows are equal.
// Kind: warnings before errors.
int CompareMessagesByKind(const SyntaxMessage* a, const SyntaxMessage* b);
// Kind as above, then the code number ascending.
int CompareMessagesByCode(const SyntaxMessage* a, const SyntaxMessage* b);
// which 1: the file names, 2: the message texts, each without regard to
// letter case (code page 1252).
int CompareMessagesByText(const SyntaxMessage* a, const SyntaxMessage* b, int which);
// The first line ascending.
int CompareMessagesByLine(const SyntaxMessage* a, const SyntaxMessage* b);

// The rows' new order after a click on column (0 "Typ" to 4
// "Beschreibung"): indexes into rows, always ascending, equal rows keeping
// their order; any other column gives the order unchanged.
std::vector<size_t> SyntaxListOrder(const std::vector<const SyntaxMessage*>& rows, int column);

// The help page of a listed code text: "E0009" gives
// "errors/error0009.html", "W0003" "warnings/warning0003.html", any other
// first letter "".
std::string SyntaxHelpPage(const std::string& codeText);
