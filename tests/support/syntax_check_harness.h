// Runs the syntax checker on a source given as text, with the language
// tables of our data folder, and gives its findings as one line each:
// "E0009 3 Variable y% nicht deklariert." (code, lines as listed, text).
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "support/temp_folder.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "test_paths.h"

inline std::string RepositoryFolder() { return std::string(QVX_FIXTURES_DIR) + "/../.."; }

class CheckHarness {
public:
    explicit CheckHarness(const std::string& programFolder = RepositoryFolder()) {
        std::memcpy(savedDirectory, ProgramDirectory, sizeof savedDirectory);
        std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", programFolder.c_str());
        previousEngine = TheSyntaxCheckEngine;
        TheSyntaxCheckEngine = &engine;
    }
    ~CheckHarness() {
        TheSyntaxCheckEngine = previousEngine;
        std::memcpy(ProgramDirectory, savedDirectory, sizeof ProgramDirectory);
    }
    CheckHarness(const CheckHarness&) = delete;
    CheckHarness& operator=(const CheckHarness&) = delete;

    // Checks source (LF line ends); false when the check could not run.
    bool Run(const std::string& source) {
        folder.Write("source.tmp", source);
        std::strncpy(job.tempPath, folder.File("source.tmp").c_str(), sizeof job.tempPath - 1);
        std::strncpy(job.sourcePath, "C:\\Quellen\\test.prf", sizeof job.sourcePath - 1);
        job.lineCount = 1;
        for (char c : source) job.lineCount += c == '\n';
        input.job = &job;
        input.nestedProcedures = &nestedProcedures;
        const bool ran = engine.Initialize(input);
        if (ran) engine.Check();
        engine.CleanUp();
        return ran;
    }

    std::vector<std::string> Findings() const {
        std::vector<std::string> out;
        for (const auto& message : engine.Messages()) {
            std::string line = SyntaxCodeText(message->kind == 0 ? 'E' : 'W', message->code) + " " +
                               std::to_string(message->firstLine);
            if (message->lastLine == -1) {
                line += " ff";
            } else if (message->lastLine != message->firstLine) {
                line += "-" + std::to_string(message->lastLine);
            }
            out.push_back(line + " " + message->text);
        }
        return out;
    }

    // "E0009 W0003": the codes alone, in order.
    std::string Codes() const {
        std::string out;
        for (const auto& message : engine.Messages()) {
            if (!out.empty()) out += ' ';
            out += SyntaxCodeText(message->kind == 0 ? 'E' : 'W', message->code);
        }
        return out;
    }

    SyntaxCheckEngine engine;
    SyntaxCheckInput input;
    TranslationJob job;
    uint8_t nestedProcedures = 0;
    TempFolder folder;

private:
    char savedDirectory[sizeof ProgramDirectory] = {};
    SyntaxCheckEngine* previousEngine = nullptr;
};
