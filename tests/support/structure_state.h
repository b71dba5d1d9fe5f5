// The state that structure and class definitions read and write, reset
// between tests, with a small engine whose sections can be read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "translators/statements/class_data.h"
#include "engine/heap_strings.h"
#include "driver/line_translation.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"
#include "driver/translation_engine.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "test_paths.h"

// Gives each test its own engine with five section streams, whose text is read back as lines once
// translators have run. SetUp creates the streams before the first reset. TearDown resets again,
// frees the catalogue and deletes the streams while the inherited engine still exists. The
// catalogue, member map, counters and program folder are globals, so state left by one test would
// reach the next. A two-pass test runs its definitions, calls StartPass2 and runs them again.
class StructureStateTest : public EngineTest {
protected:
    void SetUp() override {
        engine.mainStream = new SectionStream(4096);
        engine.proceduresStream = new SectionStream(4096);
        engine.classesStream = new SectionStream(4096);
        engine.globalsStream = new SectionStream(4096);
        engine.definitionsStream = new SectionStream(4096);
        engine.SetSection(1);
        ProgramDirectory[0] = '\0';
        ResetTranslation();
    }

    void TearDown() override {
        ResetTranslation();
        ClearBuiltinClassNames();
        FreeString(StructCatalogue);
        // Set to null because the next SetUp hands this global to FreeString again through
        // SetCatalogue; the old pointer would be freed twice.
        StructCatalogue = nullptr;
        ForgetCatalogueIndex();
        ProgramDirectory[0] = '\0';
        delete engine.mainStream;
        delete engine.proceduresStream;
        delete engine.classesStream;
        delete engine.globalsStream;
        delete engine.definitionsStream;
    }

    // What Initialize empties for a new translation.
    void ResetTranslation() {
        SetCatalogue("");
        ClearUserTypeNames();
        ClearClassRecords();
        ClearMemberNameMap();
        ClassParentMap.clear();
        ClearNeededHeaders();
        ClassNumberCounter = 0;
        MemberNumberCounter = 1;
        RestoreMainSectionFlag = 0;
        RestoreProceduresSectionFlag = 0;
        LineTranslatedFlag = 0;
        engine.inTranslatePass = 0;
        engine.SetSection(1);
        ForgetReportedTypes();
    }

    // What the end of pass 1 does before pass 2 rebuilds the catalogue.
    void StartPass2() {
        SetCatalogue("");
        // MemberNumberCounter, the member map and the class records are not touched here, unlike
        // in ResetTranslation, so pass 2 starts from what pass 1 collected.
        ClassNumberCounter = 0;
        engine.inTranslatePass = 1;
        engine.SetSection(1);
    }

    // The global owns the heap copy made here. The text arrives as a std::string, apart from the
    // old buffer, so even SetCatalogue(Catalogue()) works after the free.
    static void SetCatalogue(const std::string& text) {
        FreeString(StructCatalogue);
        StructCatalogue = CopyString(text.c_str(), 4);
        // An index made for the previous text must not serve the new one.
        ForgetCatalogueIndex();
    }

    static std::string Catalogue() { return StructCatalogue ? StructCatalogue : ""; }

    // The repository's own data folder (the fixtures are two levels below).
    static void UseRepositoryData() {
        const std::string repository = std::string(QVX_FIXTURES_DIR) + "/../..";
        std::strncpy(ProgramDirectory, repository.c_str(), sizeof ProgramDirectory - 1);
        LoadBuiltinClassNames();
    }

    static void UseFixtureData(const char* folder) {
        const std::string path = std::string(QVX_FIXTURES_DIR) + "/engine/" + folder;
        std::strncpy(ProgramDirectory, path.c_str(), sizeof ProgramDirectory - 1);
        LoadBuiltinClassNames();
    }

    // The read position is local and starts at 0, so repeated calls give the whole stream again.
    static std::vector<std::string> Lines(const SectionStream* stream) {
        std::vector<std::string> lines;
        size_t position = 0;
        std::string line;
        while (stream->ReadLine(position, line)) lines.push_back(line);
        return lines;
    }

    // Looks up with find, since operator[] would add an entry for a missing key; such a key gives
    // 0.
    static int32_t Number(const char* key) {
        auto found = MemberNameMap.find(key);
        return found == MemberNameMap.end() ? 0 : found->second->memberNumber;
    }
    static int32_t Uses(const char* key) {
        auto found = MemberNameMap.find(key);
        return found == MemberNameMap.end() ? 0 : found->second->useCount;
    }
    // A missing key gives -2, so it cannot be mistaken for an offset of 0.
    static int32_t Offset(const char* key) {
        auto found = MemberNameMap.find(key);
        return found == MemberNameMap.end() ? -2 : found->second->fixedOffset;
    }
};
