// The state that the procedure translators read and leave, reset around each
// test, with an engine whose globals section can be read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/markers.h"
#include "engine/needed_files.h"
#include "driver/nested_procedures.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

// What the declaration and procedure translators leave behind, reset as a
// new translation resets it; the settings a test may switch on go back off.
inline void ClearDeclarationState() {
    ResetTranslationState(ResetPoint::NewTranslation);
    ResetSymbolTables(ResetPoint::NewTranslation);
    ResetNeededFiles(ResetPoint::NewTranslation);
    FreeSavedLocalsList();
    MakeAllGlobal = 0;
    SupportLocalArrays = 0;
}

class ProcedureFixture : public EngineTest {
protected:
    void SetUp() override {
        engine.globalsStream = &globals;
        engine.proceduresStream = &procedures;
        engine.mainStream = &main;
        engine.SetSection(1);
        engine.inTranslatePass = 1;
        Reset();
    }
    // The end of a translation frees what the new one made.
    void TearDown() override {
        Reset();
        ResetTranslationState(ResetPoint::TranslationDone);
    }

    void Reset() {
        ClearDeclarationState();
        FreeString(engine.pendingStatement);
        engine.pendingStatement = nullptr;
    }

    static std::string Run(LineTranslator translate, const std::string& line) {
        return TranslatedText(translate, line);
    }

    // A saved-locals list holding these entries, in saving order.
    static void SaveLocals(const std::vector<const char*>& entries) {
        FreeSavedLocalsList();
        SavedLocalsList = new PointerList<char>;
        for (const char* entry : entries) SavedLocalsList->Append(CopyString(entry, 4));
    }

    static std::string SavedLocals() {
        if (!SavedLocalsList) return "(none)";
        std::string names;
        for (auto* node = SavedLocalsList->first; node; node = node->next) {
            if (!names.empty()) names += ",";
            names += node->element;
        }
        return names;
    }

    SectionStream globals{4096};
    SectionStream procedures{4096};
    SectionStream main{8192};

    const std::string guard = ProcedureParenGuard;
    const std::string assign = AssignMarker;
    const std::string declare = DeclarationAssignMarker;
    const std::string address = AddressOfMarker;
};
