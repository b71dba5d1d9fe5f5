// The state that the procedure translators read and leave, reset around each
// test, with an engine whose globals section can be read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/nested_procedures.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"
#include "engine/translation_engine.h"
#include "engine/translation_state.h"
#include "translators/statements/statement_translators.h"

class ProcedureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedEngine = TheTranslationEngine;
        engine = TranslationEngine{};
        engine.globalsStream = &globals;
        engine.proceduresStream = &procedures;
        engine.mainStream = &main;
        engine.SetSection(1);
        engine.inTranslatePass = 1;
        TheTranslationEngine = &engine;
        Reset();
    }
    void TearDown() override {
        Reset();
        TheTranslationEngine = savedEngine;
    }

    void Reset() {
        ClearProcedureNames();
        ClearProcAddrNames();
        ClearClassMethods();
        ClearClassRecords();
        ClearUserTypeNames();
        ClearSubProcedures();
        ClearDllProcedures();
        ClearDeclaredVariableNames();
        ClearDeclaredArrayNames();
        ClearArrayDimensions();
        ClearObjectVariableNames();
        ClearNeededHeaders();
        ClearGlobalDeclarationCounts();
        ProcedureLocalNames.clear();
        ProcedureParameterNames.clear();
        ParameterDeclarationCounts.clear();
        ProcedureDeclaredVariables.clear();
        EnclosingProcedureMap.clear();
        OutermostProcedureMap.clear();
        ClassParentMap.clear();
        CurrentProcedureKey.clear();
        CurrentMethodProcedure.clear();
        CurrentProcedureName.clear();
        OutermostProcedureName.clear();
        ClosedProcedureName.clear();
        CurrentWithPrefix[0] = '\0';
        ErrorProcCount = 0;
        SubClassProcCount = 0;
        MethodNumberCounter = 0;
        LongestProcedureNameLength = 0;
        RestoreMainSectionFlag = 0;
        MakeAllGlobal = 0;
        SupportLocalArrays = 0;
        FreeSavedLocalsList();
        FreeString(engine.pendingStatement);
        engine.pendingStatement = nullptr;
    }

    // Runs a translator and hands back its text, freeing the result.
    static std::string Run(char* (*translate)(const char*), const std::string& line) {
        char* result = translate(line.c_str());
        std::string text = result;
        FreeString(result);
        return text;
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

    TranslationEngine engine;
    TranslationEngine* savedEngine = nullptr;
    SectionStream globals{4096};
    SectionStream procedures{4096};
    SectionStream main{8192};

    const std::string guard = ProcedureParenGuard;
    const std::string assign = AssignMarker;
    const std::string declare = DeclarationAssignMarker;
    const std::string address = AddressOfMarker;
};
