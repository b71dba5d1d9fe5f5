// Text helpers the project's steps share, on std::string.
#pragma once

#include <cstddef>
#include <string>

// Every occurrence of token replaced, left to right, never inside a
// replacement.
std::string ReplaceEvery(std::string text, const std::string& token, const std::string& replacement);
// The length ReplaceEvery would give, without building the text.
size_t ReplacedLength(const std::string& text, const std::string& token, const std::string& replacement);
// Letters in capitals (CP1252).
std::string UpperCase(std::string text);
std::string WithoutQuotes(const char* text);
// The text before its first apostrophe (an XProfan comment).
std::string CutAtApostrophe(const std::string& text);
std::string WithoutLeadingBlanks(const std::string& text);
std::string WithoutTrailingBlanks(std::string text);
// Each name in path without its trailing blanks and dots, as Windows makes
// a file or folder of it ("out \" is made as "out"); names of dots and
// blanks alone ("." and "..") stay.
std::string NamesAsWindowsMakesThem(const std::string& path);
// The part of a path that ".." never leaves and no folder is made of:
// "C:\", "\\server\share\", or "\" (the root of the current drive); "C:"
// of a path relative to a drive's current folder. "/" counts as "\", but
// not in the "\\" that opens a share.
size_t PathRootLength(const std::string& path);
// Every pair of backslashes made one, as the include and header look-ups do.
std::string CollapseBackslashPairs(std::string path);
// A braced GUID ("{5056A336-19C4-4867-9D40-950E5C6E4734}", any letter case;
// text after the "}" is ignored) read as its 16 bytes; false when it is none.
bool ParseBracedGuid(const char* text, unsigned char out[16]);
// A path whose file name Windows takes for a device, whatever its
// extension and the folders in front: CON, NUL, PRN, AUX, CONIN$, CONOUT$,
// COM1 to COM9, LPT1 to LPT9 in any letter case; the name is read as
// Windows reads it, the part before its first "." or ":" with trailing
// blanks dropped. Opening such a path opens the device: a serial port
// waits for ever, NUL reads as empty.
bool IsReservedDeviceName(const std::string& path);
// The German refusal of such a name; whose is "der Quelldatei",
// "der Include-Datei", ...
std::string ReservedDeviceNameText(const char* whose);
