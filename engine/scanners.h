// Scanners that measure how far an argument, a member item or an operand
// reaches in a normalised line (literals are placeholders, blanks collapsed,
// comment set aside). They never change the text and never read past its
// terminating NUL; each returns a length in bytes from its start position.
#pragma once

#include <cstdint>

// Length of the argument starting at text: it ends at depth 0 before ",", ";",
// a line feed, a closing bracket or stopChar (0 for none; never at the first
// byte, so a leading "-" stays a sign), at any depth before a "//" comment,
// and at the end of the text, leaving out one trailing space.
int32_t GetArgumentLength(const char* text, char stopChar);

// GetArgumentLength of a reversed copy of the whole text.
int32_t GetArgumentLengthBackwards(const char* text);

// Length of one item of a member list: like GetArgumentLength without a stop
// byte, ending at ",", ";" or ":" but not at a line feed.
int32_t GetMemberItemLength(const char* text);

// Length of the operand next to an operator, counted from position
// leftwards (direction -1, never before textStart) or rightwards (1). Operator
// bytes and the space end it at parenthesis depth 0 unless allowedChars
// holds them.
int32_t GetOperandLength(const char* position, const char* textStart, int32_t direction, const char* allowedChars);
// GetOperandLength leftwards that steps over [skipFrom, skipTo) when it
// reaches skipTo, a span the caller knows to hold no end of the operand and
// as many "(" as ")"; null skipTo for none. depthLeft (may be null) receives
// the bracket depth where the operand ended.
int32_t OperandLengthLeftwards(const char* position, const char* textStart, const char* allowedChars,
                               const char* skipFrom, const char* skipTo, int32_t* depthLeft);

// Number of arguments from text (just after an opening parenthesis) up to the
// closing one; an empty argument ends the count.
int32_t CountArguments(const char* text);
