// The texts of the numbered syntax messages: errors are string resources
// 10000 + n, warnings 20000 + n. The program's resources take them from
// syntax_messages.rc, which qvx-syntax-messages-rc writes from this table
// (a test keeps the two in step); native builds read the table directly.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t ErrorTextBase = 10000;
constexpr int32_t WarningTextBase = 20000;
constexpr int32_t HighestErrorCode = 45;
constexpr int32_t HighestWarningCode = 15;

// The text of error or warning code (kind 0 error, 1 warning); "" for a code
// without a text.
const char* SyntaxMessageText(int kind, int32_t code);
// The resource script fragment: one STRINGTABLE with every text, in UTF-8
// as the program's resource script is.
std::string FormatSyntaxMessageResources();
