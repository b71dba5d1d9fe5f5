// The text of a message box. The box wraps its text at blanks only and cuts
// a longer run of characters at its edge, so a path in it would lose its
// end (the file name); such runs are broken into lines here.
#pragma once

#include <string>
#include <string_view>

// The longest run of characters without a blank left as it is. Wine's box
// cut a path at some 48 characters of its font ("MS Sans Serif" 8); forty
// leave room for wider letters.
constexpr size_t MessageBoxLineLength = 40;

// text with every run of more than MessageBoxLineLength characters between
// blanks and line ends broken into lines of at most that length, each after
// the last "\" or "/" that fits (a path keeps its folders whole), or at the
// length where none does. Shorter runs and the blanks stay as they are.
std::string BrokenForMessageBox(std::string_view text);
