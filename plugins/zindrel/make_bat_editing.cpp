#include "plugins/zindrel/make_bat_editing.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/heap_strings.h"

namespace {
constexpr char kPartSeparator = static_cast<char>(0xFF);
}

ZindrelCommands ReadZindrelCommands(const unsigned char* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    size_t length = 0;
    while (length < size && text[length]) ++length;
    const std::string all(text, length);
    ZindrelCommands commands;
    const size_t separator = all.find(kPartSeparator);
    if (separator == std::string::npos) {
        commands.before = all;
    } else {
        commands.before = all.substr(0, separator);
        commands.after = all.substr(separator + 1);
    }
    return commands;
}

void WriteZindrelCommands(const std::string& before, const std::string& after, unsigned char block[kZindrelBlockSize]) {
    std::memset(block, 0, kZindrelBlockSize);
    std::string all = before + kPartSeparator + after;
    if (all.size() > kZindrelBlockSize - 1) all.resize(kZindrelBlockSize - 1);
    std::memcpy(block, all.data(), all.size());
}

std::vector<std::string> CommandLines(const std::string& part) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= part.size()) {
        size_t end = part.find('\n', start);
        if (end == std::string::npos) end = part.size();
        if (end > start) lines.push_back(part.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string EditTextOf(const std::string& part) {
    std::string text;
    for (const std::string& line : CommandLines(part)) text += line + "\r\n";
    return text;
}

std::string JoinEditLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    if (!joined.empty()) joined.pop_back();
    return joined;
}

int RemainingCharacters(int beforeLength, int afterLength) {
    const int remaining = kZindrelEditLimit - beforeLength - afterLength;
    return remaining < 0 ? 0 : remaining;
}

std::string RemainingCharactersText(int remaining) { return "Verbleibende Zeichen: " + std::to_string(remaining); }

std::string BuildRunPluginsText(const std::string& programDirectory, bool hostKnowsUtilDat, long long timeStamp) {
    std::string folder = programDirectory;
    ReplaceEveryIn(folder, "%", "%%");
    return "@ echo.\n@ echo Starte aktivierte Plug-Ins...\n@ rundll32.exe \"" + folder +
           (hostKnowsUtilDat ? "\\data\\util.dat" : "\\data\\runplg.dat") + "\",RunPlugins " +
           std::to_string(timeStamp);
}

namespace {

// A piece of a line: the user's text, or the value of a placeholder.
struct LinePiece {
    std::string text;
    const std::string* value;  // null for the user's text
    bool isCommandText;        // %RunPlugins%: lines of commands, not a name
};

// Each user text split at every occurrence of pattern, left to right; the
// values put in are never searched again.
void SplitAt(std::vector<LinePiece>& pieces, const char* pattern, const std::string* value, bool isCommandText) {
    std::vector<LinePiece> result;
    const size_t length = std::strlen(pattern);
    for (LinePiece& piece : pieces) {
        if (piece.value) {
            result.push_back(piece);
            continue;
        }
        size_t start = 0;
        for (size_t found; (found = piece.text.find(pattern, start)) != std::string::npos; start = found + length) {
            result.push_back({piece.text.substr(start, found - start), nullptr, false});
            result.push_back({std::string(), value, isCommandText});
        }
        result.push_back({piece.text.substr(start), nullptr, false});
    }
    pieces.swap(result);
}

// A name put into a line of make.bat so that the command interpreter reads
// it as text: a batch file expands %NAME% everywhere, so "%" is doubled;
// outside double quotes "^" makes & | < > ^ ( ) plain characters, inside
// them they are plain already and a "^" would stay in the name.
void AppendAsText(std::string& out, const std::string& value, bool quoted) {
    for (char c : value) {
        if (c == '%') {
            out += '%';
        } else if (!quoted && std::strchr("&|<>^()", c)) {
            out += '^';
        }
        out += c;
    }
}

}  // namespace

std::string ReplacePlaceholders(const std::string& line, const ZindrelPlaceholders& values, bool afterLine) {
    std::string directory = values.outputDirectory;
    if (!directory.empty() && directory.back() == '\\') directory.pop_back();
    std::vector<LinePiece> pieces = {{line, nullptr, false}};
    SplitAt(pieces, "%OF%", &values.outputFile, false);
    SplitAt(pieces, "%OD%", &directory, false);
    SplitAt(pieces, "%CD%", &values.compilerDirectory, false);
    SplitAt(pieces, "%PN%", &values.projectName, false);
    if (afterLine) SplitAt(pieces, "%RunPlugins%", &values.runPlugins, true);

    // Whether a value lands inside double quotes follows cmd's reading of
    // the line: each '"' toggles, except one made plain by "^" outside them.
    std::string text;
    bool quoted = false;
    for (const LinePiece& piece : pieces) {
        if (piece.isCommandText) {
            text += *piece.value;
            quoted = false;  // its last line starts afresh and closes its quotes
        } else if (piece.value) {
            AppendAsText(text, *piece.value, quoted);
        } else {
            for (size_t i = 0; i < piece.text.size(); ++i) {
                const char c = piece.text[i];
                if (c == '"') {
                    quoted = !quoted;
                } else if (c == '^' && !quoted && i + 1 < piece.text.size() && piece.text[i + 1] == '"') {
                    text += c;
                    ++i;
                    text += piece.text[i];
                    continue;
                }
                text += c;
            }
        }
    }
    return text;
}

namespace {

// A line's "\n"s become CR LF as the file is written in text mode; the
// run-plugins text brings its own "\n"s.
void AppendLine(std::string& out, const std::string& line) {
    for (char c : line) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    out += "\r\n";
}

}  // namespace

std::string ExtendMakeBat(const ZindrelCommands& commands, const std::string& oldContents,
                          const ZindrelPlaceholders& values) {
    std::string out;
    for (const std::string& line : CommandLines(commands.before))
        AppendLine(out, ReplacePlaceholders(line, values, false));
    out += oldContents;
    const std::vector<std::string> afterLines = CommandLines(commands.after);
    if (!afterLines.empty() && !oldContents.empty() && oldContents.back() != '\n') out += "\r\n";
    for (const std::string& line : afterLines) AppendLine(out, ReplacePlaceholders(line, values, true));
    return out;
}

const char ZindrelPlaceholderHelpText[] =
    "%RunPlugins%  =  make.bat unterbrechen und Plug-Ins starten\n\n"
    "%OF%\t=   Ausgabe-Datei\n%OD%\t=   Ausgabe-Verzeichnis\n%CD%\t=   Compiler-Verzeichnis\n%PN%\t=   Projekt-Name";
