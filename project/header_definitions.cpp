// Header definitions: reading the tables and replacing "~NAME" references.
// A line is read once, left to right; a definition put in place is read
// next, so tildes that it brings in are resolved too. The names being
// expanded are kept as a chain: a definition that reaches itself stops the
// build with a message, and so does a result that outgrows a statement.
#include "project/header_definitions.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/cp1252.h"
#include "engine/file_helpers.h"
#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "engine/statement_reader.h"
#include "engine/string_protection.h"
#include "engine/text_streams.h"
#include "driver/translation_engine.h"
#include "project/gui_services.h"
#include "project/include_expansion.h"
#include "project/project.h"
#include "project/project_platform.h"
#include "project/project_text.h"
#include "translators/statements/statement_translators.h"

std::map<std::string, std::string> HeaderDefinitionMap;

namespace {

const char ReferenceCharacters[] = "1234567890abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ(";

const char* SkipBlanks(const char* text) {
    while (IsBlank(static_cast<unsigned char>(*text))) ++text;
    return text;
}

// found: the path the file was opened under.
FILE* OpenHeaderFile(const char* path, std::string& found) {
    found = path;
    if (FILE* file = OpenFile(path, "rb")) return file;
    PointerListIterator<char> folders(IncludeSearchPaths);
    while (const char* folder = folders.Next()) {
        found = CollapseBackslashPairs(std::string(folder) + "\\" + path);
        if (!PathExists(found.c_str(), false)) continue;
        if (FILE* file = OpenFile(found.c_str(), "rb")) return file;
    }
    return nullptr;
}

// The file name of a "$H " statement.
std::string HeaderFileName(const char* statement) {
    return TrimmedBlanks(WithoutQuotes(CutAtApostrophe(SkipBlanks(statement) + 3).c_str()));
}

// Hands each statement of the prepared file to visit until the build is to
// stop; the spinner moves every interval-th physical line.
template <typename Visit>
void ForEachPreparedStatement(const Project& project, const char* path, int32_t interval, Visit visit) {
    SourceStream source;
    source.Open(path);
    char* statement = static_cast<char*>(std::calloc(StatementBufferAllocation, 1));
    int32_t physical = 0;
    int32_t result;
    // The reader adds the physical lines of each statement to the count it is given.
    for (int32_t lines = 0; (result = ReadStatement(source, statement, &lines)) != 0 && !project.abortFlag; lines = 0) {
        if (result > 0) {
            for (int32_t i = 0; i < lines; ++i) {
                if (++physical % interval == 0) {
                    ShowProgress(-1);
                    PumpMessages();
                }
            }
        }
        visit(statement);
    }
    std::free(statement);
    ResetStatementReader();
}

}  // namespace

void AddHeaderDefinitionLine(const std::string& raw) {
    std::string line = TrimmedBlanks(raw);
    size_t quote = line.find('\'');
    if (quote != std::string::npos) line.resize(quote);
    size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string key = UpperCase(WithoutBlanks(line.substr(0, equals)));
    if (key.empty()) return;
    std::string definition = line.substr(equals + 1);
    size_t semicolon = definition.find(';');
    if (semicolon != std::string::npos) definition.resize(semicolon);
    HeaderDefinitionMap.emplace(key, definition);
}

void Project::ReadHeaderFiles(const char* preparedPath) {
    if (abortFlag) return;
    BeginStep("Lese Header-Dateien...", false, false);
    HeaderDefinitionMap.clear();
    ParseHeaderFile((std::string(ProgramDirectory) + "\\data\\ogl.dat").c_str());

    ForEachPreparedStatement(*this, preparedPath, 512, [&](const char* statement) {
        if (StartsWithNoCase(SkipBlanks(statement), "$H ")) ParseHeaderFile(HeaderFileName(statement).c_str());
    });
    EndBusy(true, !abortFlag);
    PumpMessages();
}

void Project::ParseHeaderFile(const char* path) {
    if (abortFlag) return;
    if (IsReservedDeviceName(path)) {
        inputRefused = 1;
        ShowMessage((ReservedDeviceNameText("der Header-Datei") + "\n\n" + path).c_str(), "Fehler", MessageKind::Error);
        abortFlag = 1;
        return;
    }
    std::string found;
    FILE* file = OpenHeaderFile(path, found);
    if (!file) {
        ShowMessage(("Die Header-Datei\n\n" + std::string(path) + "\n\nkonnte nicht gefunden werden.").c_str(),
                    "Fehler", MessageKind::Error);
        abortFlag = 1;
        return;
    }
    headerFiles.push_back(found);
    std::string line;
    for (int32_t count = 1; !abortFlag && ReadSourceLine(file, line); ++count) {
        if (count % 256 == 0) {
            ShowProgress(-1);
            PumpMessages();
        }
        AddHeaderDefinitionLine(line);
    }
    std::fclose(file);
}

void Project::ReplaceHeaderDefinitions(TextFileWriter& out, const char* preparedPath) {
    if (abortFlag) return;
    buildStep = 3;
    BeginStep("Ersetze Header-Definitionen...", false, false);
    int32_t interval = lineCount / 200;
    if (interval < 2) interval = 1;
    lineCount = 0;

    ForEachPreparedStatement(*this, preparedPath, interval, [&](const char* statement) {
        const char* text = SkipBlanks(statement);
        if (StartsWithNoCase(text, "$H ")) return;
        if (StartsWithNoCase(text, "$I") || StartsWithNoCase(text, "REM ")) {
            out.Write(statement);
            out.Write("\n");
            ++lineCount;
            return;
        }
        StringSubstitutionList literals;
        char* work =
            std::strchr(statement, '"') ? SubstituteStrings(statement, &literals, true) : CopyString(statement, 8);
        std::string comment;
        if (char* quote = std::strchr(work, '\'')) {
            comment = quote;
            *quote = '\0';
        }
        work = ResolveHeaderReference(work);
        work = AppendString(work, comment.c_str());
        char* restored = ReSubstituteStrings(work, literals.count ? &literals : nullptr, false, false);
        FreeString(work);
        int count = literals.count;
        ClearStrings(literals, count);
        out.Write(restored);
        out.Write("\n");
        FreeString(restored);
        ++lineCount;
    });
    ++lineCount;
    EndBusy(true, !abortFlag);
    PumpMessages();
}

char* Project::ResolveHeaderReference(char* line) {
    if (!std::strchr(line, '~')) return line;
    const std::string source = line;
    FreeString(line);
    // The texts being read, the line at the bottom and above it the
    // definitions still being expanded, innermost on top. A definition stays
    // until its text is read to the end and nothing above it remains, so the
    // stack is the chain of names that produced the text being read.
    struct Expansion {
        const std::string* text;
        size_t at;
        const std::string* name;
    };
    std::vector<Expansion> stack{{&source, 0, nullptr}};
    std::unordered_set<const std::string*> active;  // their names, as keys of the map
    // The topmost text that still has something to read, or -1.
    auto reading = [&stack]() {
        for (size_t i = stack.size(); i-- > 0;) {
            if (stack[i].at < stack[i].text->size()) return static_cast<long>(i);
        }
        return -1L;
    };
    auto refuse = [this](const std::string& key, const char* why) {
        if (!abortFlag) {
            ShowMessage(("Die Header-Definition von ~" + key + why + "\nDie Übersetzung wird abgebrochen.").c_str(),
                        "Fehler", MessageKind::Error);
        }
        abortFlag = 1;
    };
    std::string out;
    std::string lastKey;
    size_t work = source.size();
    while (!stack.empty()) {
        Expansion& top = stack.back();
        if (top.at >= top.text->size()) {
            if (top.name) active.erase(top.name);
            stack.pop_back();
            continue;
        }
        const std::string& text = *top.text;
        size_t tilde = text.find('~', top.at);
        if (tilde == std::string::npos) tilde = text.size();
        out.append(text, top.at, tilde - top.at);
        top.at = tilde;
        if (tilde == text.size()) continue;
        ++top.at;
        // The name may run on into the text after the definition, as it
        // did when the definition was put in place and the line searched
        // again.
        std::string key;
        for (long i; (i = reading()) >= 0;) {
            Expansion& from = stack[static_cast<size_t>(i)];
            const char c = (*from.text)[from.at];
            if (!std::strchr(ReferenceCharacters, c) || c == '\0') break;
            key += c;
            ++from.at;
            const long after = reading();
            if (after >= 0 && (*stack[static_cast<size_t>(after)].text)[stack[static_cast<size_t>(after)].at] == '(') {
                key += '(';
                ++stack[static_cast<size_t>(after)].at;
                break;
            }
        }
        key = UpperCase(key);
        auto entry = HeaderDefinitionMap.find(key);
        if (entry == HeaderDefinitionMap.end()) entry = HeaderDefinitionMap.emplace(key, std::string()).first;
        if (active.count(&entry->first)) {
            refuse(key, " verweist auf sich selbst, direkt oder über andere Definitionen.");
            break;
        }
        work += entry->second.size() + 1;
        lastKey = key;
        if (out.size() + entry->second.size() > MaxResolvedStatementLength || work > MaxHeaderExpansionWork) break;
        stack.push_back({&entry->second, 0, &entry->first});
        active.insert(&entry->first);
    }
    if (!abortFlag && (!stack.empty() || out.size() > MaxResolvedStatementLength)) {
        refuse(lastKey, (" ergibt in einer Anweisung zu viel Text (höchstens " +
                         std::to_string(MaxResolvedStatementLength) + " Zeichen).")
                            .c_str());
    }
    return CopyString(out.c_str(), 8);
}
