// Zindrel's editing of make.bat: the user's lines before and after the
// generated commands with their placeholders, the run-plugins lines, and the
// text of its settings (block, registry value, the dialog's two edits).
// Pure logic; reading and writing the file is the plug-in's Win32 part.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t kZindrelBlockSize = 512;
// Both edits of the settings dialog together hold at most this many characters.
constexpr int kZindrelEditLimit = 500;

// The settings text: the before-lines, byte 0xFF, the after-lines, each part
// joined by "\n". A text without 0xFF holds only before-lines.
struct ZindrelCommands {
    std::string before;
    std::string after;
};

// Reads the text from a block or a registry value of size bytes: up to its
// NUL or the end of the bytes, never further.
ZindrelCommands ReadZindrelCommands(const unsigned char* data, size_t size);
// The block cleared and before + 0xFF + after written into it, cut at 511
// characters.
void WriteZindrelCommands(const std::string& before, const std::string& after, unsigned char block[kZindrelBlockSize]);

// The non-empty lines of a part split at "\n".
std::vector<std::string> CommandLines(const std::string& part);
// A part as an edit shows it: each line followed by "\r\n".
std::string EditTextOf(const std::string& part);
// The lines of an edit joined by "\n" (JoinEditLines).
std::string JoinEditLines(const std::vector<std::string>& lines);
// What the remaining-characters display shows for two edits of these lengths.
int RemainingCharacters(int beforeLength, int afterLength);
std::string RemainingCharactersText(int remaining);

struct ZindrelPlaceholders {
    std::string outputFile;         // %OF%
    std::string outputDirectory;    // %OD%, a trailing "\" is dropped
    std::string compilerDirectory;  // %CD%
    std::string projectName;        // %PN%
    std::string runPlugins;         // %RunPlugins%, after-lines only
};

// The three lines that interrupt make.bat and let the host run its after-make
// plug-ins; the last one has no line end of its own. The program folder
// stands in double quotes, its "%" doubled.
std::string BuildRunPluginsText(const std::string& programDirectory, bool hostKnowsUtilDat, long long timeStamp);

// One line with its placeholders replaced, in their fixed order, each all
// occurrences left to right, a value never searched again; %RunPlugins% only
// in after-lines. The folders and the name go in as text for the command
// interpreter: "%" doubled, and outside double quotes & | < > ^ ( ) each
// after a "^" (inside them they are text already).
std::string ReplacePlaceholders(const std::string& line, const ZindrelPlaceholders& values, bool afterLine);

// The new make.bat: the before-lines, the old contents byte for byte, the
// after-lines; every added line ends with CR LF. When the old contents do not
// end with a line end, one is added before the after-lines, so the first of
// them does not run on the last generated line.
std::string ExtendMakeBat(const ZindrelCommands& commands, const std::string& oldContents,
                          const ZindrelPlaceholders& values);

// The dialog's "Ersatzstrings" text.
extern const char ZindrelPlaceholderHelpText[];
