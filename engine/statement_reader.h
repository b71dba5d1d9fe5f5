// The statement reader: joins continued lines, keeps comments aside while it
// joins, and splits lines at ":" into single statements. One reader per
// process; a caller must not interleave two sources.
#pragma once

#include <cstdint>

#include "engine/string_protection.h"

class SourceStream;

// Usable bytes of a statement buffer, terminating NUL included; a statement
// holds at most StatementBufferSize - 1 bytes.
constexpr int32_t StatementBufferSize = 32768;

// The rest of the line being split (literals still placeholders), or null
// when no further statement of that line remains.
extern char* PendingStatementText;
extern char* PendingTrailingComment;
extern StringSubstitutionList* PendingStringList;
extern int32_t PendingLineCount;

// 1: a statement read from the source; -1: a further statement of the line
// group read before; 0: end of the source (or a failed stream). Zeroes the
// first StatementBufferSize bytes of buffer and writes nothing behind them.
// To do so cheaply it clears, in the buffer it filled last, only the bytes
// of the string there and of the statement it wrote last: behind them the
// buffer must still be zero, so a caller that lets other code write behind
// the string's NUL runs ClearBehindStatement before the next call, and one
// that hands in another buffer runs ResetStatementReader first (or gives a
// buffer that is zero, as a new one from AllocateString is).
// A line group longer than StatementBufferSize - 1 bytes (comments counted)
// is cut there; the rest of the group is read and dropped, and a warning
// names the line (in the file of the last include marker line, if any).
int32_t ReadStatement(SourceStream& stream, char* buffer, int32_t* lines);
// Drops a half-split line and forgets the buffer.
void ResetStatementReader();
// Zeroes buffer behind the NUL of the string in it, up to StatementBufferSize.
void ClearBehindStatement(char* buffer);
