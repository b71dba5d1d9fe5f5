/*
 * Exercises the engine's process-wide name and record tables, checking what each one stores,
 * finds, drops as a duplicate, removes and forgets. Because the tables are globals, the fixture
 * empties them before and after each test and puts MakeAllGlobal back. The ten plain name tables
 * share one array of pointers to their lists, counts and functions, which drives both the common
 * test and the clearing. Many tests walk rows of inputs and expected results, and several of those
 * rely on rows running in order, since each row sees what earlier ones stored. Lists are compared
 * in insertion order, and finds are checked separately, so that list, count and lookup cannot
 * drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"

namespace symbol_tables_test {

namespace {

// One name table seen through its wrappers.
struct NameTableCase {
    // Label for failure messages only; no lookup depends on it.
    const char* table;
    // The list and count are the globals themselves, so a test can check the state behind the
    // wrappers.
    NameList* list;
    int* count;
    void (*add)(const char*);
    char* (*find)(const char*);
    // Returns how many names are left, or 0 if the name was absent. Removing the last name gives 0
    // too, so the result alone does not tell the two apart.
    int (*remove)(const char*);
    void (*clear)();
};

// AddProcedureName takes a second argument and so does not fit the add pointer. Passing true also
// raises the definition count, which ClearProcedureNames empties together with the names.
void AddProcedureNameCounted(const char* name) { AddProcedureName(name, true); }

// clang-format off
const NameTableCase kNameTables[] = {
    {"DeclaredArrayNames", &DeclaredArrayNames, &DeclaredArrayNamesCount,
     AddDeclaredArrayName, FindDeclaredArrayName, RemoveDeclaredArrayName, ClearDeclaredArrayNames},
    {"UserTypeNames", &UserTypeNames, &UserTypeNamesCount,
     AddUserTypeName, FindUserTypeName, RemoveUserTypeName, ClearUserTypeNames},
    {"ConstantNames", &ConstantNames, &ConstantNamesCount,
     AddConstantName, FindConstantName, RemoveConstantName, ClearConstantNames},
    {"ExternalFunctionNames", &ExternalFunctionNames, &ExternalFunctionNamesCount,
     AddExternalFunctionName, FindExternalFunctionName, RemoveExternalFunctionName,
     ClearExternalFunctionNames},
    {"DefNames", &DefNames, &DefNamesCount, AddDefName, FindDefName, RemoveDefName, ClearDefNames},
    {"MacroNames", &MacroNames, &MacroNamesCount,
     AddMacroName, FindMacroName, RemoveMacroName, ClearMacroNames},
    {"ProcAddrNames", &ProcAddrNames, &ProcAddrNamesCount,
     AddProcAddrName, FindProcAddrName, RemoveProcAddrName, ClearProcAddrNames},
    {"DeclaredVariableNames", &DeclaredVariableNames, &DeclaredVariableNamesCount,
     AddDeclaredVariableName, FindDeclaredVariableName, RemoveDeclaredVariableName,
     ClearDeclaredVariableNames},
    {"ObjectVariableNames", &ObjectVariableNames, &ObjectVariableNamesCount,
     AddObjectVariableName, FindObjectVariableName, RemoveObjectVariableName,
     ClearObjectVariableNames},
    {"ProcedureNames", &ProcedureNames, &ProcedureNamesCount,
     AddProcedureNameCounted, FindProcedureName, RemoveProcedureName, ClearProcedureNames},
};
// clang-format on

std::vector<std::string> ListContents(const NameList& list) {
    // Copies the texts, so the result compares by content and stays valid after the table is
    // cleared.
    std::vector<std::string> names;
    PointerListIterator<char> it(list);
    while (const char* name = it.Next()) names.push_back(name);
    return names;
}

// A global table that the tests fill has to be emptied here, or its contents reach the next test.
// The procedure definition counts need no line of their own, as they go with ClearProcedureNames.
void ClearAllTables() {
    for (const NameTableCase& t : kNameTables) t.clear();
    ClearArrayDimensions();
    ClearClassRecords();
    ClearClassMethods();
    ClearDllProcedures();
    ClearSubProcedures();
    ClearGlobalDeclarationCounts();
    // This list has no row in kNameTables, so it is emptied through the primitive, which takes the
    // list and its count together.
    ClearStrings(BuiltinClassNames, BuiltinClassNamesCount);
}

class SymbolTables : public ::testing::Test {
protected:
    // Clearing up front as well means a test does not depend on what ran earlier in the same
    // process.
    void SetUp() override {
        ClearAllTables();
        savedMakeAllGlobal = MakeAllGlobal;
    }
    // GoogleTest runs this even when a failed ASSERT has left the test body early, so the switch
    // and the tables are reset in that case too.
    void TearDown() override {
        MakeAllGlobal = savedMakeAllGlobal;
        ClearAllTables();
    }
    int savedMakeAllGlobal = 0;
};

// --- Primitives on a plain list ---

TEST_F(SymbolTables, AddUniqueStringKeepsOneCopyPerExactName) {
    // clang-format off
    struct Case { std::vector<const char*> adds; std::vector<std::string> stored; };
    // Rows are add sequences with the names expected afterwards, in order of first insertion: x,
    // y, x, z, y leaves x, y, z. The bytes E4 and C4 are the two cases of one CP1252 letter and
    // still make two names. The hex escapes end correctly only because the next letter, r, is no
    // hex digit.
    const Case cases[] = {
        {{"a%", "a%"}, {"a%"}},
        {{"Name", "name", "NAME"}, {"Name", "name", "NAME"}},  // case counts
        {{"ab", "a", "abc"}, {"ab", "a", "abc"}},              // prefixes are other names
        {{"\xE4rger", "\xC4rger", "\xE4rger"}, {"\xE4rger", "\xC4rger"}},
        {{"x", "y", "x", "z", "y"}, {"x", "y", "z"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case starts from its own list and counter. The fixture knows only the global
        // tables, so the case also has to empty its list at the end.
        NameList list;
        int count = 0;
        for (const char* name : c.adds) AddUniqueString(list, count, name);
        EXPECT_EQ(ListContents(list), c.stored);
        EXPECT_EQ(count, static_cast<int>(c.stored.size()));
        // The caller's counter and the list's own count are kept separately and must agree.
        EXPECT_EQ(list.GetCount(), count);
        ClearStrings(list, count);
    }
}

TEST_F(SymbolTables, FindStringIsExactAndReturnsTheStoredCopy) {
    NameList list;
    int count = 0;
    for (const char* name : {"proc", "Proc", "proc2"}) AddUniqueString(list, count, name);
    // clang-format off
    struct Case { const char* name; const char* found; };
    // A null in the second column means no match. The misses include a prefix of a stored name, a
    // stored name with a blank after it, and another spelling in capitals.
    const Case cases[] = {
        {"proc", "proc"}, {"Proc", "Proc"}, {"PROC", nullptr},
        {"pro", nullptr}, {"proc2", "proc2"}, {"proc ", nullptr}, {"", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        const char* found = FindString(list, count, c.name);
        if (!c.found) {
            EXPECT_EQ(found, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.name;
        // This compares the text, while EXPECT_NE on two char pointers compares the addresses.
        EXPECT_STREQ(found, c.found);
        EXPECT_NE(found, c.name);  // a copy, not the caller's text
    }
    // A null name is a permitted question and finds nothing.
    EXPECT_EQ(FindString(list, count, nullptr), nullptr);
    ClearStrings(list, count);
}

// The three removals take a middle element, then the head, then the only one left, which are the
// different ways to unlink from a list. The results 2, 1, 0 are the names remaining. The absent
// "B" also returns 0, so the count is checked after it to show that nothing went.
TEST_F(SymbolTables, RemoveStringUnlinksOnlyThatNameAndReportsTheNewCount) {
    NameList list;
    int count = 0;
    for (const char* name : {"a", "b", "c"}) AddUniqueString(list, count, name);
    EXPECT_EQ(RemoveString(list, count, "B"), 0);  // absent
    EXPECT_EQ(count, 3);
    EXPECT_EQ(RemoveString(list, count, "b"), 2);
    EXPECT_EQ(ListContents(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(RemoveString(list, count, "a"), 1);
    EXPECT_EQ(RemoveString(list, count, "c"), 0);
    EXPECT_EQ(count, 0);
    // Both ends must be null once the last element is gone, not just the first.
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

// --- Each name table through its wrappers ---

TEST_F(SymbolTables, EveryNameTableStoresFindsRemovesAndClearsItsOwnNames) {
    for (const NameTableCase& t : kNameTables) {
        SCOPED_TRACE(t.table);
        t.add("alpha");
        t.add("Beta");
        t.add("alpha");
        // Three adds with "alpha" twice give two names.
        EXPECT_EQ(*t.count, 2);
        EXPECT_EQ(t.list->GetCount(), 2);
        EXPECT_EQ(ListContents(*t.list), (std::vector<std::string>{"alpha", "Beta"}));
        ASSERT_NE(t.find("Beta"), nullptr);
        EXPECT_STREQ(t.find("Beta"), "Beta");
        EXPECT_EQ(t.find("beta"), nullptr);
        EXPECT_EQ(t.find(nullptr), nullptr);

        // No other table sees these names.
        for (const NameTableCase& other : kNameTables) {
            // The loops hold references into the same array, so equal addresses mean the same
            // table.
            if (&other == &t) continue;
            EXPECT_EQ(other.find("alpha"), nullptr) << other.table;
        }

        EXPECT_EQ(t.remove("alpha"), 1);
        EXPECT_EQ(t.find("alpha"), nullptr);
        // This 0 means absent, not empty: "Beta" is still stored, and the clear below has
        // something to drop.
        EXPECT_EQ(t.remove("alpha"), 0);

        t.clear();
        EXPECT_EQ(*t.count, 0);
        EXPECT_EQ(t.list->GetCount(), 0);
        EXPECT_EQ(t.list->first, nullptr);
        EXPECT_EQ(t.find("Beta"), nullptr);

        // After a clear the same names go in again: the index went with the list.
        t.add("Beta");
        // The names go in the other way round than before, so an order left over from the first
        // filling would show.
        t.add("alpha");
        EXPECT_EQ(ListContents(*t.list), (std::vector<std::string>{"Beta", "alpha"}));
        EXPECT_NE(t.find("alpha"), nullptr);
        // The next table's check expects no other table to know "alpha", so this one must be empty
        // before the loop goes on.
        t.clear();
    }
}

// A reader walks the list while the translators look names up: both must
// agree however the table was changed.
TEST_F(SymbolTables, ListOrderAndFindsFollowManyAddsAndRemoves) {
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced. With
    // 4000 steps over 600 possible names, repeated adds and removals of absent names both come up.
    std::mt19937 random(1234);
    // The expected list: a name is appended only if absent, and erasing keeps the order of the
    // rest. A name removed and added again therefore moves to the end, as it must in the table.
    std::vector<std::string> model;
    for (int step = 0; step < 4000; ++step) {
        // The longest name, "v599%", takes 6 bytes with its NUL. The doubled percent sign in the
        // format writes a single one.
        char name[16];
        std::snprintf(name, sizeof name, "v%u%%", static_cast<unsigned>(random() % 600));
        bool present = std::find(model.begin(), model.end(), name) != model.end();
        if (random() % 3 == 0) {
            // Worked out before the model changes: with 3 names stored, removing one of them must
            // return 2, and removing an absent one 0.
            int expected = present ? static_cast<int>(model.size()) - 1 : 0;
            EXPECT_EQ(RemoveDeclaredVariableName(name), expected) << name;
            if (present) model.erase(std::find(model.begin(), model.end(), name));
        } else {
            AddDeclaredVariableName(name);
            if (!present) model.push_back(name);
        }
    }
    EXPECT_EQ(ListContents(DeclaredVariableNames), model);
    EXPECT_EQ(DeclaredVariableNamesCount, static_cast<int>(model.size()));
    // Asks for every name the loop could have made, so stale hits show up as well as lost names.
    for (int i = 0; i < 600; ++i) {
        std::string name = "v" + std::to_string(i) + "%";
        bool present = std::find(model.begin(), model.end(), name) != model.end();
        EXPECT_EQ(FindDeclaredVariableName(name.c_str()) != nullptr, present) << name;
    }
}

// A table emptied with the bare ClearStrings must not answer from old names.
TEST_F(SymbolTables, NameTableClearedBehindItsWrappersForgetsItsNames) {
    AddConstantName("pi");
    AddConstantName("e");
    ClearStrings(ConstantNames, ConstantNamesCount);
    EXPECT_EQ(FindConstantName("pi"), nullptr);
    // "pi" must be stored anew, not dropped as a duplicate of the cleared one. "e" is not added
    // again and has to stay unknown, even after this add.
    AddConstantName("pi");
    EXPECT_EQ(ConstantNamesCount, 1);
    ASSERT_NE(FindConstantName("pi"), nullptr);
    EXPECT_STREQ(FindConstantName("pi"), "pi");
    EXPECT_EQ(FindConstantName("e"), nullptr);
}

TEST_F(SymbolTables, BuiltinClassNamesAreFoundExactly) {
    AddUniqueString(BuiltinClassNames, BuiltinClassNamesCount, "TList");
    EXPECT_NE(FindBuiltinClassName("TList"), nullptr);
    EXPECT_EQ(FindBuiltinClassName("tlist"), nullptr);
}

// --- Procedure definition counts ---

TEST_F(SymbolTables, ProcedureDefinitionsAreCountedOnlyWhenAsked) {
    // clang-format off
    struct Step { const char* name; bool count; int32_t expected; };
    // The rows build on each other. "main" counts 1, then 2, and stays at 2 when added without
    // counting. "helper" is stored by its first row with a count of 0, and "Main" has a count of
    // its own.
    const Step steps[] = {
        {"main", true, 1}, {"main", true, 2}, {"main", false, 2},
        {"helper", false, 0}, {"helper", true, 1}, {"Main", true, 1},
    };
    // clang-format on
    for (const Step& s : steps) {
        AddProcedureName(s.name, s.count);
        EXPECT_EQ(GetProcedureDefinitionCount(s.name), s.expected) << s.name;
    }
    // Six adds leave three names, and "helper" has its place from the add that did not count.
    EXPECT_EQ(ListContents(ProcedureNames), (std::vector<std::string>{"main", "helper", "Main"}));
}

TEST_F(SymbolTables, ClearingTheCountsKeepsTheNamesAndCountsFromOneAgain) {
    AddProcedureName("p", true);
    AddProcedureName("p", true);
    ClearProcedureDefinitionCounts();
    EXPECT_NE(FindProcedureName("p"), nullptr);
    // The name is already in the list, yet the add still counts. Had the old count survived, the
    // result would be 3.
    AddProcedureName("p", true);
    EXPECT_EQ(GetProcedureDefinitionCount("p"), 1);
    EXPECT_EQ(ProcedureNamesCount, 1);

    ClearProcedureNames();
    EXPECT_EQ(FindProcedureName("p"), nullptr);
    EXPECT_TRUE(ProcedureDefinitionCounts.empty());
}

// The names a statement holds come back in the list's order, whatever their
// place in the text, and a removal or a clear leaves no stale name behind.
TEST_F(SymbolTables, ProcedureNamesInATextComeInListOrder) {
    // "draw" ends "redraw", and "a" ends "area", so several names can end at one place in the
    // text.
    for (const char* name : {"draw", "redraw", "area", "x.show", "a"}) AddProcedureName(name, false);
    // The ends are offsets just past a possible name. The callback gets the offset where a
    // candidate starts and decides whether it counts: with anyStart false, only a name at the very
    // beginning of the text passes.
    auto names = [](const char* text, std::vector<size_t> ends, bool anyStart) {
        std::vector<std::string> found;
        for (const ProcedureNameHit& hit :
             FindProcedureNamesEndingAt(text, ends, [&](size_t start) { return anyStart || start == 0; })) {
            found.push_back(hit.name);
        }
        return found;
    };
    // clang-format off
    struct Case { const char* text; std::vector<size_t> ends; bool anyStart; std::vector<std::string> expected; };
    // In "area(redraw(1))" the brackets at 4 and 11 are the ends. "area" and "a" end at 4,
    // "redraw" and "draw" at 11, and all four come back in list order. With only start 0 allowed,
    // just "area" is left. In "drawing" the end is 7, but "draw" would end at 4, so nothing is
    // found.
    const Case cases[] = {
        {"area(redraw(1))", {4, 11}, true, {"draw", "redraw", "area", "a"}},
        {"area(redraw(1))", {4, 11}, false, {"area"}},
        {"x.show(a)", {6, 8}, true, {"x.show", "a"}},
        {"drawing", {7}, true, {}},
        {"", {}, true, {}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(names(c.text, c.ends, c.anyStart), c.expected) << c.text;

    RemoveProcedureName("draw");
    AddProcedureName("draw", false);  // now the last of the list
    EXPECT_EQ(names("area(redraw(1))", {4, 11}, true), (std::vector<std::string>{"redraw", "area", "a", "draw"}));
    ClearProcedureNames();
    EXPECT_TRUE(names("area(redraw(1))", {4, 11}, true).empty());
    // Only "area" is added back, so the "a" that also ends at 4 must not reappear from before the
    // clear.
    AddProcedureName("area", false);
    EXPECT_EQ(names("area(", {4}, true), (std::vector<std::string>{"area"}));
}

// A long name costs nothing where the text does not end like it, and is
// found where it does.
TEST_F(SymbolTables, LongProcedureNamesAreFoundWhereTheyEnd) {
    const std::string longName(7500, 'n');
    AddProcedureName(longName.c_str(), false);
    AddProcedureName("m", false);
    // The name starts at 18000 and ends at 25500, where the next bracket stands. Every bracket is
    // passed as an end, 21001 in all, and only that one has a name before it.
    const std::string text = std::string(18000, '(') + longName + "(" + std::string(3000, '(');
    std::vector<size_t> ends;
    for (size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) ends.push_back(at);
    // The test for start 0 must come first, as it keeps text[start - 1] from reading before the
    // text.
    const auto hits = FindProcedureNamesEndingAt(text.c_str(), ends,
                                                 [&](size_t start) { return start == 0 || text[start - 1] == '('; });
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, longName);
}

// --- Global declaration counts ---

TEST_F(SymbolTables, GlobalDeclarationsCountOnlyWhileEverythingIsGlobal) {
    MakeAllGlobal = 0;
    CountGlobalDeclaration("x%");
    // Neither the count call nor this query may create an entry while the switch is 0, which the
    // check for an empty map then confirms.
    EXPECT_EQ(GetGlobalDeclarationCount("x%"), 0);
    EXPECT_TRUE(GlobalDeclarationCounts.empty());

    MakeAllGlobal = 1;
    CountGlobalDeclaration("x%");
    CountGlobalDeclaration("x%");
    CountGlobalDeclaration("y$");
    EXPECT_EQ(GetGlobalDeclarationCount("x%"), 2);
    EXPECT_EQ(GetGlobalDeclarationCount("y$"), 1);
    EXPECT_EQ(GetGlobalDeclarationCount("X%"), 0);

    // Asking for an unknown name leaves an entry with 0.
    EXPECT_EQ(GetGlobalDeclarationCount("never"), 0);
    // count() looks without inserting. It is an ASSERT because at() throws if the entry is
    // missing.
    ASSERT_EQ(GlobalDeclarationCounts.count("never"), 1u);
    EXPECT_EQ(GlobalDeclarationCounts.at("never"), 0);

    // Switched off again: nothing counted, nothing created, nothing forgotten.
    MakeAllGlobal = 0;
    CountGlobalDeclaration("x%");
    // The query answers 0 while the switch is off, although the map still holds 2 for this name,
    // as the direct read below shows.
    EXPECT_EQ(GetGlobalDeclarationCount("x%"), 0);
    EXPECT_EQ(GetGlobalDeclarationCount("other"), 0);
    EXPECT_EQ(GlobalDeclarationCounts.count("other"), 0u);
    EXPECT_EQ(GlobalDeclarationCounts.at("x%"), 2);

    ClearGlobalDeclarationCounts();
    EXPECT_TRUE(GlobalDeclarationCounts.empty());
}

// --- Record tables ---

TEST_F(SymbolTables, ClassRecordFindTreatsNullNameAndMinusOneAsAny) {
    AddClassRecord("point", 1);
    AddClassRecord("rect", 3);
    AddClassRecord("circle", 3);
    AddClassRecord("point", 2);  // another number: a second record
    AddClassRecord("point", 1);  // same key: dropped
    EXPECT_EQ(ClassRecordsCount, 4);

    // clang-format off
    struct Case { const char* name; int32_t number; const char* foundName; int32_t foundNumber; };
    // Number 3 with any name gives "rect", which was added before "circle". "point" with any
    // number gives the record with 1, the earlier of two. Leaving both open finds nothing, even
    // though the table has records.
    const Case cases[] = {
        {nullptr, 3, "rect", 3},
        {"point", -1, "point", 1},
        {"point", 2, "point", 2},
        {"circle", 3, "circle", 3},
        {nullptr, -1, nullptr, 0},
        {"circle", 1, nullptr, 0},
        {"Point", -1, nullptr, 0},
        {nullptr, 7, nullptr, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + "," + std::to_string(c.number));
        ClassRecord* found = FindClassRecord(c.name, c.number);
        if (!c.foundName) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->name, c.foundName);
        EXPECT_EQ(found->typeNumber, c.foundNumber);
    }

    // With the first match gone, the next one in insertion order answers.
    EXPECT_EQ(RemoveClassRecord("rect", 3), 3);
    ASSERT_NE(FindClassRecord(nullptr, 3), nullptr);
    EXPECT_STREQ(FindClassRecord(nullptr, 3)->name, "circle");
    // An open number removes only the first match, the "point" with 1. "circle" and the "point"
    // with 2 remain, so the call returns 2.
    EXPECT_EQ(RemoveClassRecord("point", -1), 2);
    ASSERT_NE(FindClassRecord("point", -1), nullptr);
    EXPECT_EQ(FindClassRecord("point", -1)->typeNumber, 2);
    EXPECT_EQ(RemoveClassRecord("point", 9), 0);
}

TEST_F(SymbolTables, DllProceduresAreKeyedByNameAndParameterCount) {
    AddDllProcedure("getvalue", 2, "GetValue");
    AddDllProcedure("getvalue", 3, nullptr);
    AddDllProcedure("getvalue", 2, "Other");  // first definition wins
    AddDllProcedure("setvalue", 2, nullptr);
    EXPECT_EQ(DllProceduresCount, 3);

    // clang-format off
    struct Case { const char* name; int32_t count; bool found; const char* exportName; };
    // The export name is no part of the key. With any count, "getvalue" gives the record with 2
    // parameters, since it was defined first.
    const Case cases[] = {
        {"getvalue", 2, true, "GetValue"},
        {"getvalue", 3, true, nullptr},
        {"getvalue", 4, false, nullptr},
        {"getvalue", -1, true, "GetValue"},
        {nullptr, 3, true, nullptr},
        {nullptr, -1, false, nullptr},
        {"GETVALUE", 2, false, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + "," + std::to_string(c.count));
        DllProcedureRecord* found = FindDllProcedure(c.name, c.count);
        ASSERT_EQ(found != nullptr, c.found);
        if (!found) continue;
        // A procedure added without an export name keeps a null there, not an empty text.
        if (c.exportName)
            EXPECT_STREQ(found->exportName, c.exportName);
        else
            EXPECT_EQ(found->exportName, nullptr);
    }

    // The export writer walks the list in definition order.
    std::vector<std::string> order;
    PointerListIterator<DllProcedureRecord> it(DllProcedures);
    while (DllProcedureRecord* r = it.Next()) order.push_back(r->name + std::to_string(r->parameterCount));
    EXPECT_EQ(order, (std::vector<std::string>{"getvalue2", "getvalue3", "setvalue2"}));
}

TEST_F(SymbolTables, ClassMethodsAreFoundByNamesOrByNumbers) {
    AddClassMethod("draw", "proc_shape_draw", 1, 5);
    AddClassMethod("move", "proc_shape_move", 2, 5);
    AddClassMethod("draw", "proc_text_draw", 3, 6);
    AddClassMethod("draw", "proc_shape_draw", 9, 9);  // same names: dropped
    EXPECT_EQ(ClassMethodsCount, 3);

    // clang-format off
    struct NameCase { const char* method; const char* procedure; int32_t number; };
    // A number of 0 marks a row that must find nothing. "move" and "proc_text_draw" both exist,
    // but in different records, so together they match none.
    const NameCase byNames[] = {
        {"draw", "proc_text_draw", 3},
        {"draw", nullptr, 1},
        {nullptr, "proc_shape_move", 2},
        {"move", "proc_text_draw", 0},
        {nullptr, nullptr, 0},
    };
    // clang-format on
    for (const NameCase& c : byNames) {
        ClassMethodRecord* found = FindClassMethod(c.method, c.procedure);
        if (c.number == 0) {
            EXPECT_EQ(found, nullptr) << (c.method ? c.method : "(null)");
            continue;
        }
        ASSERT_NE(found, nullptr) << (c.method ? c.method : "(null)");
        EXPECT_EQ(found->methodNumber, c.number);
    }

    // clang-format off
    struct NumberCase { int32_t method; int32_t classNumber; const char* procedure; };
    // The pair is method number, then class number, and -1 leaves one of them open. Method 3
    // belongs to class 6, so asking for it in class 5 fails.
    const NumberCase byNumbers[] = {
        {2, 5, "proc_shape_move"},
        {-1, 5, "proc_shape_draw"},
        {3, -1, "proc_text_draw"},
        {3, 5, nullptr},
        {9, 9, nullptr},  // the dropped duplicate left nothing behind
        {-1, -1, nullptr},
    };
    // clang-format on
    for (const NumberCase& c : byNumbers) {
        ClassMethodRecord* found = FindClassMethodByNumber(c.method, c.classNumber);
        SCOPED_TRACE(std::to_string(c.method) + "," + std::to_string(c.classNumber));
        if (!c.procedure) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->procedureName, c.procedure);
    }
}

// A record the caller built is owned by the table from then on, duplicate or not.
TEST_F(SymbolTables, InsertedDuplicateRecordIsDroppedAndTheFirstStays) {
    // strcpy writes the text and its NUL, so the room asked for has to exceed strlen; the 4 extra
    // cover that.
    auto copy = [](const char* text) {
        char* heap = AllocateString(std::strlen(text) + 4);
        std::strcpy(heap, text);
        return heap;
    };
    InsertClassMethodRecord(new ClassMethodRecord{copy("m"), copy("proc_c_m"), 1, 2});
    // Both names match the first record, so this one is dropped despite its other numbers, and a
    // search for 7 and 8 must not reach it. The test keeps no pointer to either record, as they
    // belong to the table once inserted.
    InsertClassMethodRecord(new ClassMethodRecord{copy("m"), copy("proc_c_m"), 7, 8});
    EXPECT_EQ(ClassMethodsCount, 1);
    ASSERT_NE(FindClassMethod("m", "proc_c_m"), nullptr);
    EXPECT_EQ(FindClassMethod("m", "proc_c_m")->methodNumber, 1);
    EXPECT_EQ(FindClassMethodByNumber(7, 8), nullptr);
}

TEST_F(SymbolTables, ArrayDimensionsKeepTheFirstDeclaration) {
    struct Step {
        const char* name;
        int32_t dims;
    };
    // The second "a%" is dropped and "A%" is another name, which leaves three records. A count of
    // 0 is a valid stored value, so only a null record means unknown.
    const Step steps[] = {{"a%", 2}, {"b$", 0}, {"a%", 3}, {"A%", 1}};
    for (const Step& s : steps) AddArrayDimensions(s.name, s.dims);
    EXPECT_EQ(ArrayDimensionsCount, 3);

    struct Case {
        const char* name;
        int32_t dims;
    };
    const Case cases[] = {{"a%", 2}, {"b$", 0}, {"A%", 1}};
    for (const Case& c : cases) {
        ArrayDimensionsRecord* found = FindArrayDimensions(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->dimensionCount, c.dims) << c.name;
    }
    EXPECT_EQ(FindArrayDimensions("c"), nullptr);
    EXPECT_EQ(FindArrayDimensions(nullptr), nullptr);

    // The translators mark a redeclaration in the record they found.
    FindArrayDimensions("a%")->dimensionCount = 999;
    // A second find sees the new value, so the caller gets the stored record and not a copy.
    EXPECT_EQ(FindArrayDimensions("a%")->dimensionCount, 999);

    EXPECT_EQ(RemoveArrayDimensionsRecord("b$"), 2);
    EXPECT_EQ(FindArrayDimensions("b$"), nullptr);
    // After the removal the name takes its new count of 4 and goes to the end of the list.
    AddArrayDimensions("b$", 4);
    EXPECT_EQ(FindArrayDimensions("b$")->dimensionCount, 4);
    EXPECT_STREQ(ArrayDimensions.last->element->name, "b$");
}

TEST_F(SymbolTables, SubProceduresStartWithCounterOneAndKeepTheirOwner) {
    AddSubProcedure("draw", "window");
    // The name alone is the key, so another owner does not make a second record.
    AddSubProcedure("draw", "other");  // dropped
    SubProcedureRecord* found = FindSubProcedure("draw");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->ownerName, "window");
    EXPECT_EQ(found->copyCounter, 1);
    // Raised through the returned pointer, and the next find must see 2.
    ++found->copyCounter;
    EXPECT_EQ(FindSubProcedure("draw")->copyCounter, 2);
    EXPECT_EQ(SubProceduresCount, 1);
    EXPECT_EQ(FindSubProcedure("Draw"), nullptr);
}

TEST_F(SymbolTables, ClearingARecordTableEmptiesListIndexAndCount) {
    struct Table {
        const char* name;
        void (*fill)();
        // Some probes leave part of the key open, such as any class name with number 1, so the
        // clear is also checked for searches without a full key.
        bool (*findsOld)();
        void (*clear)();
        int* count;
    };
    // clang-format off
    const Table tables[] = {
        {"ArrayDimensions", [] { AddArrayDimensions("a", 1); },
         [] { return FindArrayDimensions("a") != nullptr; }, ClearArrayDimensions,
         &ArrayDimensionsCount},
        {"ClassRecords", [] { AddClassRecord("a", 1); },
         [] { return FindClassRecord(nullptr, 1) != nullptr; }, ClearClassRecords,
         &ClassRecordsCount},
        {"ClassMethods", [] { AddClassMethod("a", "p", 1, 1); },
         [] { return FindClassMethodByNumber(1, 1) != nullptr; }, ClearClassMethods,
         &ClassMethodsCount},
        {"DllProcedures", [] { AddDllProcedure("a", 1, "A"); },
         [] { return FindDllProcedure("a", -1) != nullptr; }, ClearDllProcedures,
         &DllProceduresCount},
        {"SubProcedures", [] { AddSubProcedure("a", "o"); },
         [] { return FindSubProcedure("a") != nullptr; }, ClearSubProcedures,
         &SubProceduresCount},
    };
    // clang-format on
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        t.fill();
        // Shows that the probe does find the record, without which its failure after the clear
        // would prove nothing.
        EXPECT_TRUE(t.findsOld());
        t.clear();
        EXPECT_EQ(*t.count, 0);
        EXPECT_FALSE(t.findsOld());
        t.fill();  // not taken for a duplicate of the cleared record
        EXPECT_EQ(*t.count, 1);
        EXPECT_TRUE(t.findsOld());
        t.clear();
    }
}

}  // namespace

}  // namespace symbol_tables_test
