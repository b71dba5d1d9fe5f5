// Header definitions: reading the tables and replacing "~NAME" references.
// Each replacement resolves the first tilde left in the line, so tildes that
// a definition brings in are resolved too; a count bounds that, so a
// definition that refers to itself stops the build with a message.
#include "project/header_definitions.h"

#include <cstring>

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

FILE* OpenHeaderFile(const char* path) {
    if (FILE* file = OpenFile(path, "rb")) return file;
    PointerListIterator<char> folders(IncludeSearchPaths);
    while (const char* folder = folders.Next()) {
        std::string candidate = CollapseBackslashPairs(std::string(folder) + "\\" + path);
        if (!PathExists(candidate.c_str(), false)) continue;
        if (FILE* file = OpenFile(candidate.c_str(), "rb")) return file;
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
    FILE* file = OpenHeaderFile(path);
    if (!file) {
        ShowMessage(("Die Header-Datei\n\n" + std::string(path) + "\n\nkonnte nicht gefunden werden.").c_str(),
                    "Fehler", MessageKind::Error);
        abortFlag = 1;
        return;
    }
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
    std::string text = line;
    FreeString(line);
    for (int replacements = 0;; ++replacements) {
        size_t tilde = text.find('~');
        if (tilde == std::string::npos) break;
        size_t end = tilde + 1;
        while (end < text.size() && std::strchr(ReferenceCharacters, text[end]) && text[end] != '\0') {
            ++end;
            if (end < text.size() && text[end] == '(') {
                ++end;
                break;
            }
        }
        const std::string key = UpperCase(text.substr(tilde + 1, end - tilde - 1));
        if (replacements >= MaxHeaderReplacements) {
            if (!abortFlag) {
                ShowMessage(("Die Header-Definition von ~" + key +
                             " verweist auf sich selbst, direkt oder über andere Definitionen.\n"
                             "Die Übersetzung wird abgebrochen.")
                                .c_str(),
                            "Fehler", MessageKind::Error);
            }
            abortFlag = 1;
            break;
        }
        std::string definition = HeaderDefinitionMap.emplace(key, std::string()).first->second;
        text.replace(tilde, end - tilde, definition);
    }
    return CopyString(text.c_str(), 8);
}
