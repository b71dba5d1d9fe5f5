#include "engine/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/file_helpers.h"
#include "engine/heap_strings.h"

CommandLineOptions TheCommandLineOptions;
char StartDirectory[296];
char CommandLineRefusedOption[4];
char CommandLineError[512];

namespace {

enum ValueKind { NoValue, SourceValue, OutputValue, ProjectValue, CopyToValue };

struct OptionEntry {
    const char* name;
    uint8_t CommandLineOptions::*flag;  // null for the options that take a value
    ValueKind value;
};

// Every token is compared whole and case-sensitively with these.
const OptionEntry Options[] = {
    {"-f", nullptr, SourceValue},
    {"-o", nullptr, OutputValue},
    {"-echo", &CommandLineOptions::echo, NoValue},
    {"-c", &CommandLineOptions::useOutputAsDefault, NoValue},
    {"-p", nullptr, ProjectValue},
    {"-nocheck", &CommandLineOptions::noCheck, NoValue},
    {"-noescape", &CommandLineOptions::noEscape, NoValue},
    {"-noemsql", &CommandLineOptions::noEmbeddedSql, NoValue},
    {"-goto", &CommandLineOptions::noGotoWarning, NoValue},
    {"-silent", &CommandLineOptions::silent, NoValue},
    {"-nomake", &CommandLineOptions::noMake, NoValue},
    {"-h", &CommandLineOptions::showHelp, NoValue},
    {"-d", nullptr, CopyToValue},
    {"-notxt", &CommandLineOptions::noTxt, NoValue},
    {"-wait", &CommandLineOptions::wait, NoValue},
    {"-close", &CommandLineOptions::closeAfterBuild, NoValue},
};

// The option at the start of each line is padded to 15 characters.
const char* const HelpLines[] = {
    "-h             : Diese Liste ausgeben",
    "-f [Datei]     : Quellcode [Datei] als Eingabe benutzen",
    "-o [Pfad]      : Übersetzung in Ordner [Pfad] ausgeben",
    "-p [Datei]     : Projekt [Datei] öffnen",
    "-c             : Mit -o angegebenen Ordner als Standard benutzen",
    "-d [Pfad]      : Fertiges Programm nach [Pfad] ausgeben",
    "-wait          : Übersetzung nicht unmittelbar starten",
    "-nomake        : make.bat nicht automatisch starten",
    "-nocheck       : Syntax-Check überspringen (nicht empfohlen!)",
    "-goto          : Keine Warnung bei GOTO-Befehl anzeigen",
    "-echo          : Code zeilenweise in echo.txt ausgeben",
    "-silent        : Keine Nachrichten beim Übersetzen anzeigen",
    "-noescape      : Escape-Sequenzen deaktivieren",
    "-noemsql       : Embedded-SQL deaktivieren",
    "-notxt         : Ausgabe von make.bat nicht in Textdatei speichern",
    "-close         : Quorvantix nach Build-Vorgang direkt beenden",
};

constexpr size_t CopyToFolderSize = CommandLinePathSize + 4;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the part of an absolute path that ".." cannot climb above:
// "C:" or "\\server\share".
size_t RootLength(const char* path) {
    if (IsAsciiLetter(path[0]) && path[1] == ':') return 2;
    if (IsSeparator(path[0]) && IsSeparator(path[1])) {
        size_t i = 2;
        while (path[i] && !IsSeparator(path[i])) ++i;
        if (path[i]) {
            ++i;
            while (path[i] && !IsSeparator(path[i])) ++i;
        }
        return i;
    }
    return 0;
}

void RemoveQuotes(char* text) {
    char* to = text;
    for (const char* from = text; *from; ++from) {
        if (*from != '"') *to++ = *from;
    }
    *to = '\0';
}

// False when the value does not fit its buffer and was dropped.
bool StoreValue(ValueKind kind, const char* value, char* sourceFile, char* outputFolder, char* projectFile) {
    std::string absolute(std::strlen(StartDirectory) + std::strlen(value) + 4, '\0');
    if (!MakeAbsolutePath(StartDirectory, value, &absolute[0], absolute.size())) return false;
    size_t length = std::strlen(absolute.c_str());
    switch (kind) {
    case SourceValue:
    case OutputValue:
        if (length >= CommandLinePathSize) return false;
        GetLongPathForm(absolute.c_str(), kind == SourceValue ? sourceFile : outputFolder, CommandLinePathSize);
        break;
    case ProjectValue:
        if (length >= CommandLinePathSize) return false;
        std::memcpy(projectFile, absolute.c_str(), length + 1);
        break;
    case CopyToValue: {
        if (length >= CopyToFolderSize) return false;
        char* copy = AllocateString(CopyToFolderSize);
        std::memcpy(copy, absolute.c_str(), length);
        if (TheCommandLineOptions.copyToFolder) FreeString(TheCommandLineOptions.copyToFolder);
        TheCommandLineOptions.copyToFolder = copy;
        break;
    }
    case NoValue: break;
    }
    return true;
}

const char* ValueOptionName(ValueKind kind) {
    for (const OptionEntry& entry : Options) {
        if (!entry.flag && entry.value == kind) return entry.name;
    }
    return "";
}

const OptionEntry* FindOption(const char* token, size_t length) {
    for (const OptionEntry& entry : Options) {
        if (std::strlen(entry.name) == length && std::strncmp(token, entry.name, length) == 0) return &entry;
    }
    return nullptr;
}

// The first fault is the one the user is told about; a character the code
// page lacks shows as the system would show it.
void NoteError(std::string text) {
    if (CommandLineError[0]) return;
    for (char& c : text) {
        if (c == UnmappableCharacter) c = '?';
    }
    std::snprintf(CommandLineError, sizeof CommandLineError, "%s", text.c_str());
}

void NoteMissingValue(ValueKind kind) {
    NoteError(std::string("Nach der Option ") + ValueOptionName(kind) + " fehlt ihr Wert.");
}

}  // namespace

bool RunsUnattended() { return TheCommandLineOptions.silent || TheCommandLineOptions.closeAfterBuild; }

bool MakeAbsolutePath(const char* base, const char* path, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    size_t pathLength = std::strlen(path);
    bool asGiven = !base || !base[0] || !path[0] || (IsSeparator(path[0]) && IsSeparator(path[1])) ||
                   (IsAsciiLetter(path[0]) && path[1] == ':');
    if (asGiven) {
        if (pathLength >= outSize) return false;
        std::memcpy(out, path, pathLength + 1);
        return true;
    }

    size_t root = RootLength(base);
    std::string work;
    if (IsSeparator(path[0])) {
        work.assign(base, root);
    } else {
        work = base;
        while (work.size() > root && IsSeparator(work.back())) work.pop_back();
    }
    for (const char* p = path; *p;) {
        while (IsSeparator(*p)) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && !IsSeparator(*p)) ++p;
        std::string component(start, p);
        if (component == ".") continue;
        if (component == "..") {
            size_t cut = work.find_last_of("\\/");
            if (cut != std::string::npos && cut >= root) work.resize(cut);
            continue;
        }
        work += '\\';
        work += component;
    }
    // A folder keeps its final separator, and a bare drive becomes its root.
    bool wantsSeparator = IsSeparator(path[pathLength - 1]) || work.size() <= root;
    if (wantsSeparator && (work.empty() || !IsSeparator(work.back()))) work += '\\';

    if (work.size() >= outSize) return false;
    std::memcpy(out, work.c_str(), work.size() + 1);
    return true;
}

void ParseCommandLine(char* commandLine, char* sourceFile, char* outputFolder, char* projectFile) {
    CommandLineOptions& options = TheCommandLineOptions;
    for (const OptionEntry& entry : Options) {
        if (entry.flag) options.*entry.flag = 0;
    }
    if (options.copyToFolder) FreeString(options.copyToFolder);
    options.copyToFolder = nullptr;
    sourceFile[0] = outputFolder[0] = projectFile[0] = '\0';
    CommandLineRefusedOption[0] = '\0';
    CommandLineError[0] = '\0';
    if (!commandLine) return;

    ValueKind pending = NoValue;
    // The -f and -p seen so far: one run builds one thing.
    bool sourceGiven = false, projectGiven = false;
    char* p = commandLine;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        char* token = p;
        while (*p && *p != ' ') ++p;

        // An option where a value belongs means the value was left out:
        // "-f -silent" would otherwise build a file named "-silent".
        if (pending != NoValue && FindOption(token, static_cast<size_t>(p - token))) {
            NoteMissingValue(pending);
            pending = NoValue;
        }
        if (pending != NoValue) {
            // A quoted value runs on over the following tokens up to the one
            // that closes the quote; the blanks between them stay as typed.
            bool closed = p - token >= 2 && p[-1] == '"';
            if (token[0] == '"' && !closed) {
                for (;;) {
                    char* next = p;
                    while (*next == ' ') ++next;
                    if (!*next) break;
                    while (*next && *next != ' ') ++next;
                    p = next;
                    if (p[-1] == '"') break;
                }
            }
            if (*p) *p++ = '\0';
            RemoveQuotes(token);
            const ValueKind kind = pending;
            pending = NoValue;
            // A second source or project would replace the first unseen and
            // build what the caller did not mean. A project beside a source
            // is opened and the source left alone, as start-up has it.
            if (kind == SourceValue || kind == ProjectValue) {
                bool& given = kind == SourceValue ? sourceGiven : projectGiven;
                if (given) {
                    NoteError(std::string("Die Option ") + ValueOptionName(kind) + " ist mehrfach angegeben.");
                    continue;
                }
                given = true;
            }
            // An ANSI program cannot open such a name: the "?" would be a
            // wildcard, a look-alike letter another file.
            if (std::strchr(token, UnmappableCharacter)) {
                NoteError(std::string("Der Name \"") + token +
                          "\" enthält Zeichen, die Windows in der Codepage 1252 nicht darstellen kann.");
                continue;
            }
            if (!StoreValue(kind, token, sourceFile, outputFolder, projectFile)) {
                std::strcpy(CommandLineRefusedOption, ValueOptionName(kind));
                NoteError(std::string("Der Pfad nach der Option ") + CommandLineRefusedOption + " ist zu lang.");
            }
            continue;
        }

        if (*p) *p++ = '\0';
        // Options are compared case-sensitively: "-F" is unknown too.
        const OptionEntry* entry = FindOption(token, std::strlen(token));
        if (!entry) {
            NoteError(std::string("Unbekannte Option: ") + std::string(token).substr(0, 100));
            continue;
        }
        if (entry->flag) options.*entry->flag = 1;
        pending = entry->value;
    }
    if (pending != NoValue) NoteMissingValue(pending);
    // -close ends the program after the build; with nothing to build the run
    // would end at once and look like a build that worked.
    if (options.closeAfterBuild && !options.showHelp && !sourceFile[0] && !projectFile[0]) {
        NoteError("Nichts zu übersetzen: -close braucht eine Quelldatei (-f) oder ein Projekt (-p).");
    }
}

void PrintCommandLineHelp(std::ostream& stream) {
    stream << '\n' << std::flush;
    stream << "Übersicht der Quorvantix-Kommandozeilen-Optionen:" << '\n' << std::flush;
    stream << '\n' << std::flush;
    for (const char* line : HelpLines) stream << line << '\n' << std::flush;
}
