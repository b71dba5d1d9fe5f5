// Include expansion. Each $I file is streamed line by line into the
// prepared file, recursively; conditional blocks are decided per file with
// their own symbol set. Every file being expanded stays on a stack by its
// full path, so a file that includes itself, directly or through a ring of
// others, stops the build with a message instead of recursing without end.
#include "project/include_expansion.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/cp1252.h"
#include "engine/file_helpers.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/text_streams.h"
#include "project/gui_services.h"
#include "project/project.h"
#include "project/project_platform.h"
#include "project/project_text.h"
#include "translators/statements/statement_translators.h"

namespace {

const char* const PredefinedSymbols[] = {"WIN32", "VER10.0", "VER11.0", "COMPILER", "QRVTX"};

// The files being expanded, outermost first, by their full path in capitals.
std::vector<std::string> ActiveIncludes;

struct ActiveInclude {
    explicit ActiveInclude(const std::string& key) { ActiveIncludes.push_back(key); }
    ~ActiveInclude() { ActiveIncludes.pop_back(); }
    ActiveInclude(const ActiveInclude&) = delete;
    ActiveInclude& operator=(const ActiveInclude&) = delete;
};

// The symbol of a $DEFINE, $UNDEF, $IFDEF or $IFNDEF line.
std::string SymbolOf(const std::string& directive, size_t prefixLength) {
    return UpperCase(WithoutBlanks(CutAtApostrophe(directive).substr(prefixLength)));
}

void WriteMarker(TextFileWriter& out, const char* fileName, int32_t number) {
    out.Write(IncludeMarkerPrefix);
    out.Write(fileName);
    out.Write("|");
    out.Write(std::to_string(number).c_str());
    out.Write("\n");
}

// Opens the file as named (relative to the current directory) or in the
// first include folder that holds it; foundPath receives the path opened.
FILE* OpenIncludeFile(const char* name, std::string& foundPath) {
    if (FILE* file = OpenFile(name, "rb")) {
        foundPath = name;
        return file;
    }
    PointerListIterator<char> folders(IncludeSearchPaths);
    while (const char* folder = folders.Next()) {
        std::string candidate = CollapseBackslashPairs(std::string(folder) + "\\" + name);
        if (!PathExists(candidate.c_str(), false)) continue;
        if (FILE* file = OpenFile(candidate.c_str(), "rb")) {
            foundPath = candidate;
            return file;
        }
    }
    return nullptr;
}

std::string IncludeKey(const std::string& path) {
    char full[4096];
    if (!GetFullPath(path.c_str(), full, sizeof full, nullptr)) return UpperCase(path);
    return UpperCase(full);
}

// An included line: "?_" outside literals and comments becomes the value.
// False (line untouched) when the result would be longer than a statement.
bool SubstituteParameter(std::string& line, const char* parameter) {
    StringSubstitutionList literals;
    char* protectedLine = SubstituteStrings(line.c_str(), &literals, false);
    std::string text = protectedLine;
    FreeString(protectedLine);
    std::string comment;
    size_t quote = text.find('\'');
    if (quote != std::string::npos) {
        comment = text.substr(quote);
        text.resize(quote);
    }
    const bool fits = ReplacedLength(text, "?_", parameter) <= MaxIncludeLineLength;
    if (fits) {
        text = ReplaceEvery(text, "?_", parameter) + comment;
        char* restored = ReSubstituteStrings(text.c_str(), literals.count ? &literals : nullptr, false, false);
        line = restored;
        FreeString(restored);
    }
    int count = literals.count;
    ClearStrings(literals, count);
    return fits;
}

// The German box for a file the expansion cannot take, and the build stops.
void StopExpansion(Project& project, const std::string& text) {
    ShowMessage(text.c_str(), "Fehler", MessageKind::Error);
    EndBusy(true, false);
    PumpMessages();
    project.abortFlag = 1;
}

// The bytes of source lines the expansion of the main source has written.
uint64_t PreparedBytes = 0;
// The include files it has opened.
int32_t IncludeExpansions = 0;

// Whether writing text from fileName stays within the prepared source's
// bounds; else the build stops, naming the file.
bool FitsPreparedSource(Project& project, const char* fileName, size_t length) {
    PreparedBytes += length + 1;
    if (project.lineCount < PreparedLineLimit && PreparedBytes <= MaxPreparedBytes &&
        IncludeExpansions <= IncludeExpansionLimit) {
        return true;
    }
    StopExpansion(project, "Mit der Include-Datei\n\n" + std::string(fileName) +
                               "\n\nwird der vorbereitete Quelltext länger als " +
                               std::to_string(MaxPreparedLines / 1000000) + " Millionen Zeilen oder " +
                               std::to_string(MaxPreparedBytes >> 20) + " MB, oder es werden mehr als " +
                               std::to_string(MaxIncludeExpansions) +
                               " Include-Dateien eingebunden.\nDie Übersetzung wird abgebrochen.");
    return false;
}

// A line of fileName outgrew a statement with its include parameter.
void RefuseLongParameter(Project& project, const char* fileName) {
    StopExpansion(project, "In der Include-Datei\n\n" + std::string(fileName) +
                               "\n\nwird eine Zeile mit dem eingesetzten Parameter (?_) länger als " +
                               std::to_string(MaxIncludeLineLength) + " Zeichen.\nDie Übersetzung wird abgebrochen.");
}

// Whether anything but blanks, line breaks and more Ctrl-Z bytes comes
// after the Ctrl-Z at line[from]: old editors end a file with one, and
// then nothing is lost. Reads the rest of the file.
bool TextAfterCtrlZ(const std::string& line, size_t from, FILE* file) {
    auto isText = [](int c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\x1A'; };
    for (size_t i = from; i < line.size(); ++i) {
        if (isText(static_cast<unsigned char>(line[i]))) return true;
    }
    int c;
    while ((c = std::getc(file)) != EOF) {
        if (isText(c)) return true;
    }
    return false;
}

}  // namespace

int32_t PreparedLineLimit = MaxPreparedLines;
int32_t IncludeExpansionLimit = MaxIncludeExpansions;

SourceEncoding DetectSourceEncoding(const unsigned char* bytes, size_t length) {
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return SourceEncoding::Utf8WithMark;
    if (length >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        return SourceEncoding::Utf16;
    }
    // Without a mark: two characters of plain text with a NUL beside each.
    if (length >= 4 &&
        ((bytes[0] && !bytes[1] && bytes[2] && !bytes[3]) || (!bytes[0] && bytes[1] && !bytes[2] && bytes[3]))) {
        return SourceEncoding::Utf16;
    }
    return SourceEncoding::Ansi;
}

bool ReadSourceLine(FILE* file, std::string& line) {
    line.clear();
    int c = std::getc(file);
    if (c == EOF) return false;
    while (c != EOF) {
        if (c == '\n') break;
        if (c == '\r') {
            int next = std::getc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            break;
        }
        line += static_cast<char>(c);
        c = std::getc(file);
    }
    return true;
}

void Project::InsertIncludeFiles(TextFileWriter& out, const char* fileName, const char* parameter) {
    if (abortFlag) {
        EndBusy(true, false);
        PumpMessages();
        return;
    }
    buildStep = 1;
    if (ActiveIncludes.empty()) {
        PreparedBytes = 0;
        IncludeExpansions = 0;
    }
    ++IncludeExpansions;
    WriteMarker(out, fileName, 0);
    ++lineCount;

    if (IsReservedDeviceName(fileName)) {
        // Opened, a serial port would hold the build for ever.
        inputRefused = 1;
        StopExpansion(*this, ReservedDeviceNameText("der Include-Datei") + "\n\n" + fileName);
        return;
    }
    std::string foundPath;
    FILE* file = OpenIncludeFile(fileName, foundPath);
    if (!file) {
        ShowMessage(("Die Datei\n\n" + std::string(fileName) + "\n\nkonnte nicht gefunden werden.").c_str(), "Fehler",
                    MessageKind::Error);
        EndBusy(true, false);
        PumpMessages();
        abortFlag = 1;
        return;
    }
    // The main source is checked against the output on its own.
    if (parameter) includedFiles.push_back(foundPath);
    const std::string key = IncludeKey(foundPath);
    const char* refusal = nullptr;
    for (const std::string& active : ActiveIncludes) {
        if (active == key) refusal = "\n\nbindet sich selbst ein, direkt oder über andere Include-Dateien.";
    }
    if (!refusal && ActiveIncludes.size() >= static_cast<size_t>(MaxIncludeDepth)) {
        refusal = "\n\nist zu tief verschachtelt eingebunden (mehr als 256 Ebenen).";
    }
    if (refusal) {
        std::fclose(file);
        StopExpansion(
            *this, "Die Include-Datei\n\n" + std::string(fileName) + refusal + "\nDie Übersetzung wird abgebrochen.");
        return;
    }
    // A source saved as Unicode would reach every pass as a flood of NUL
    // bytes; UTF-8 with its mark is read in the code page where it can be.
    unsigned char head[4];
    const SourceEncoding encoding = DetectSourceEncoding(head, std::fread(head, 1, sizeof head, file));
    std::fseek(file, encoding == SourceEncoding::Utf8WithMark ? 3 : 0, SEEK_SET);
    if (encoding == SourceEncoding::Utf16) {
        std::fclose(file);
        StopExpansion(*this, "Die Datei\n\n" + std::string(fileName) +
                                 "\n\nist als Unicode (UTF-16) gespeichert. Quelltexte werden im Windows-Zeichensatz "
                                 "(ANSI) gelesen; bitte speichern Sie die Datei in diesem Format.\nDie Übersetzung "
                                 "wird abgebrochen.");
        return;
    }
    ActiveInclude active(key);

    std::set<std::string> symbols(std::begin(PredefinedSymbols), std::end(PredefinedSymbols));
    // The open conditional blocks; the file is skipped while any of them
    // is, so the entries that skip are counted as they change.
    std::vector<bool> skips;
    size_t skippingEntries = 0;
    auto push = [&](bool skip) {
        skips.push_back(skip);
        skippingEntries += skip;
    };
    auto pop = [&]() {
        skippingEntries -= skips.back();
        skips.pop_back();
    };
    auto invertTop = [&]() {
        if (skips.back()) {
            --skippingEntries;
        } else {
            ++skippingEntries;
        }
        skips.back() = !skips.back();
    };

    // Without a mark, a file whose bytes all read as UTF-8, some of them
    // sequences, was saved as UTF-8: its umlauts would come out garbled.
    bool readsAsUtf8 = encoding == SourceEncoding::Ansi;
    int32_t firstUtf8Line = 0;
    int32_t counter = 0;
    std::string line;
    while (ReadSourceLine(file, line)) {
        if (abortFlag) {
            EndBusy(true, false);
            PumpMessages();
            break;
        }
        ++counter;
        if (counter % 64 == 0) {
            ShowProgress(-1);
            PumpMessages();
        }
        // Ctrl-Z ends a text file, as the C runtime's text mode has it; the
        // file that holds it ends there, and what is left of it is told.
        const size_t ctrlZ = line.find('\x1A');
        if (ctrlZ != std::string::npos) {
            if (TextAfterCtrlZ(line, ctrlZ, file)) {
                ReportTranslationWarning(("Die Datei\n\n" + std::string(fileName) + "\n\nendet in Zeile " +
                                          std::to_string(counter) + " an einem Strg-Z; der Rest wird nicht übersetzt.")
                                             .c_str());
            }
            line.resize(ctrlZ);
            if (line.empty()) break;
        }
        if (readsAsUtf8) {
            const Utf8Shape shape = Utf8ShapeOf(line);
            readsAsUtf8 = shape != Utf8Shape::NotUtf8;
            if (shape == Utf8Shape::MultiByte && firstUtf8Line == 0) firstUtf8Line = counter;
        }
        if (encoding == SourceEncoding::Utf8WithMark) {
            std::string converted;
            if (!Utf8ToCp1252(line, converted)) {
                StopExpansion(*this, "Die Datei\n\n" + std::string(fileName) +
                                         "\n\nist als UTF-8 gespeichert, und ihre Zeile " + std::to_string(counter) +
                                         " enthält ein Zeichen, das der Windows-Zeichensatz (ANSI) nicht kennt. Bitte "
                                         "speichern Sie die Datei im Windows-Zeichensatz.\nDie Übersetzung wird "
                                         "abgebrochen.");
                break;
            }
            line = std::move(converted);
        }
        const std::string t = WithoutLeadingBlanks(line);
        const char* text = t.c_str();
        if (StartsWithNoCase(text, "$I ")) {
            // Files that hold nothing but $I lines still write a marker each.
            if (!FitsPreparedSource(*this, fileName, 0)) break;
            std::string spec = WithoutLeadingBlanks(ReplaceEvery(CutAtApostrophe(t).substr(3), "\"", ""));
            std::string includeName = spec;
            std::string value;
            size_t equals = spec.find('=');
            if (equals != std::string::npos) {
                includeName = spec.substr(0, equals);
                value = WithoutBlanks(spec.substr(equals + 1));
            }
            includeName = WithoutTrailingBlanks(includeName);
            if (parameter && ReplacedLength(value, "?_", parameter) > MaxIncludeLineLength) {
                RefuseLongParameter(*this, fileName);
                break;
            }
            if (parameter) value = ReplaceEvery(value, "?_", parameter);
            InsertIncludeFiles(out, includeName.c_str(), value.c_str());
            WriteMarker(out, fileName, counter);
            ++lineCount;
        } else if (skippingEntries == 0 && StartsWithNoCase(text, "$DEFINE ")) {
            symbols.insert(SymbolOf(t, 8));
            WriteMarker(out, fileName, counter);
        } else if (skippingEntries == 0 && StartsWithNoCase(text, "$UNDEF ")) {
            symbols.erase(SymbolOf(t, 7));
            WriteMarker(out, fileName, counter);
        } else if (StartsWithNoCase(text, "$IFDEF ")) {
            push(symbols.count(SymbolOf(t, 7)) == 0);
            WriteMarker(out, fileName, counter);
        } else if (StartsWithNoCase(text, "$IFNDEF ")) {
            push(symbols.count(SymbolOf(t, 8)) != 0);
            WriteMarker(out, fileName, counter);
        } else if (StartsWithNoCase(text, "$ENDIF")) {
            if (!skips.empty()) pop();
            WriteMarker(out, fileName, counter);
        } else if (StartsWithNoCase(text, "$ELSE")) {
            if (!skips.empty()) invertTop();
            WriteMarker(out, fileName, counter);
        } else if (skippingEntries > 0) {
            // dropped: the markers around the block keep the line numbers right
        } else if (t.size() == 7 && StartsWithNoCase(text, "progend")) {
            out.Write(text);
            out.Write("\n");
            break;
        } else if (!FitsPreparedSource(*this, fileName, line.size())) {
            break;
        } else if (!parameter) {
            out.Write(line.c_str(), line.size());
            out.Write("\n");
            ++lineCount;
        } else {
            if (!SubstituteParameter(line, parameter)) {
                RefuseLongParameter(*this, fileName);
                break;
            }
            out.Write(line.c_str());
            out.Write("\n");
            ++lineCount;
        }
        if (ctrlZ != std::string::npos) break;
    }
    std::fclose(file);
    if (readsAsUtf8 && firstUtf8Line > 0) {
        ReportTranslationWarning(("Die Datei\n\n" + std::string(fileName) + "\n\nscheint UTF-8 zu sein (Zeile " +
                                  std::to_string(firstUtf8Line) +
                                  "); Quorvantix liest Quelltexte als Windows-1252, so dass ihre Umlaute und anderen "
                                  "Zeichen außerhalb von ASCII verfälscht werden. Bitte speichern Sie die Datei im "
                                  "Windows-Zeichensatz (ANSI) oder als UTF-8 mit Byte-Order-Mark.")
                                     .c_str());
    }
    ++lineCount;
}
