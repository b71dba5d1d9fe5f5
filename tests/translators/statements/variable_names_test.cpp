/*
 * Checks how DecorateVariableName turns a source name with a type suffix, such as "count%", into a
 * C++ name, an element access or a member accessor macro. The result depends on the arguments and
 * on global state: the current section, CurrentWithPrefix, MemberNameMap and the object variable
 * names. Tests set that state, call Decorate, and then compare the text and side effects such as a
 * needed header or a recorded declaration. The last tests cover small look-ups for type letters,
 * array names and reserved names, which need no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "driver/nested_procedures.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace variable_names_test {

namespace {

class VariableNamesTest : public EngineTest {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Also called between table rows, so one row's state cannot leak into the next. It leaves
    // engine.currentSection alone; tests that depend on the section set it themselves.
    static void Reset() {
        CurrentWithPrefix[0] = '\0';
        ClearMemberNameMap();
        ClearObjectVariableNames();
        ClearNeededHeaders();
        ProcedureDeclaredVariables.clear();
        OutermostProcedureName.clear();
    }
    // An offset of -1 stands for no known offset. The map stores a raw pointer, so adding a key
    // that is still present would replace the old record without deleting it; empty the map first.
    static void AddMember(const char* key, int32_t number, int32_t useCount, int32_t offset) {
        MemberNameMap[key] = new MemberUseRecord{number, useCount, offset};
    }
    // Section 2 means inside a procedure; the name becomes the key under which declarations are
    // recorded.
    void InProcedure(const char* name) {
        engine.currentSection = 2;
        OutermostProcedureName = name;
    }
    static bool PobjectNeeded() { return FindNeededHeader("\"pobject.h\"") != nullptr; }

    // Copies the text before freeing the returned string, so tests never hold the raw pointer.
    // With the defaults the name is a use, not a declaration.
    static std::string Decorate(const char* name, bool declaring = false, bool indexed = false,
                                bool noPointerWrap = false) {
        char* result = DecorateVariableName(name, declaring, indexed, noPointerWrap);
        std::string text = result;
        FreeString(result);
        return text;
    }
};

// The last character picks the type letter in front (% n, & l, ! d, $ s, # p) and the next letter
// is upper-cased. A suffix character inside the name is spelled out: "a#b%" gives "n", then "A",
// then "_Ptr_" for the "#", then "b", so "nA_Ptr_b".
TEST_F(VariableNamesTest, PlainNamesOutsideProcedures) {
    struct Case {
        const char* name;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"count%", "nCount"},  {"count&", "lCount"}, {"r!", "dR"},         {"a$", "sA"},
        {"p#", "pP"},          {"a?%", "nA_Qst_"},   {"a.b%", "nA_b"},     {"_x%", "n_x"},
        {"x1$", "sX1"},        {"a!b%", "nA_Dbl_b"}, {"a$b%", "nA_Str_b"}, {"a#b%", "nA_Ptr_b"},
        {"a&b%", "nA_Lng_b"},  {"a%b%", "nA_Int_b"},
        // No suffix character: the name comes back as it is.
        {"x", "x"},            {"a?", "a?"},         {"a.b", "a.b"},       {"", ""},
        // A leading dot outside procedures and WITH is no member.
        {".x%", "n_x"},
        // Degenerate names still give a name, never a crash.
        {"%", "n"},            {"#1", "n_Ptr_"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Decorate(c.name), c.out) << c.name;
    }
    EXPECT_FALSE(PobjectNeeded());
}

// Arrays get an extra "A" behind the type letter, which keeps "count%" (nCount) apart from
// "count%[]" (nACount). Using an element adds a cast and a dereference whose type follows the
// suffix; a declaration or an empty "[]" names the array itself and stays bare.
TEST_F(VariableNamesTest, ArraysAndTheirElements) {
    struct Case {
        const char* name;
        bool declaring;
        const char* out;
    };
    const Case cases[] = {
        {"count%[10]", true, "nACount[10]"},
        {"count%[10]", false, "(*(int*)nACount[10])"},
        {"count%[]", false, "nACount[]"},
        {"count%[]", true, "nACount[]"},
        {"h&[i]", false, "(*(long*)lAH[i])"},
        {"x![i,j]", false, "(*(double*)dAX[i,j])"},
        {"s$[i]", false, "(*(p_string*)sAS[i])"},
        {"m?%[2]", false, "(*(int*)nAM_Qst_[2])"},
        // The index group keeps its text for the passes that follow.
        {"a%[i%]", false, "(*(int*)nAA[i%])"},
        {"a%[b.c]", false, "(*(int*)nAA[b.c])"},
        {"a$[1]", true, "sAA[1]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decorate(c.name, c.declaring, true), c.out) << c.name << " declaring " << c.declaring;
    }
    // A name with an index group counts as indexed even when the caller did not say so.
    EXPECT_EQ(Decorate("count%[i]"), "(*(int*)nACount[i])");
    // An indexed flag without any "[" changes nothing.
    EXPECT_EQ(Decorate("count%", false, true), "nCount");
}

// Three things cause the "_P(" wrap: being inside a procedure, being a registered object variable,
// or being an array element in use. Declaring suppresses it, and so does noPointerWrap for a plain
// name. For "p#[4]" the element access is built first and the wrap goes around it.
TEST_F(VariableNamesTest, PointerVariablesAreWrappedWhereTheyStandForTheirMemory) {
    struct Case {
        bool inProcedure;
        bool objectVariable;
        bool declaring;
        bool noPointerWrap;
        const char* name;
        const char* out;
    };
    const Case cases[] = {
        {false, false, false, false, "p#", "pP"},
        {true, false, false, false, "p#", "_P(pP)"},
        {true, false, true, false, "p#", "pP"},
        {true, false, false, true, "p#", "pP"},
        {false, true, false, false, "p#", "_P(pP)"},
        {false, true, false, true, "p#", "pP"},
        {false, false, false, false, "p#[4]", "_P((*(p_ptr*)pAP[4]))"},
        {false, false, true, false, "p#[4]", "pAP[4]"},
    };
    for (const Case& c : cases) {
        // Forgets the object variable and the needed header of the previous row; otherwise the
        // header from the second row would still be there in the third, which expects none.
        Reset();
        engine.currentSection = c.inProcedure ? 2 : 1;
        if (c.objectVariable) AddObjectVariableName("p#");
        const std::string wrapped = c.out;
        EXPECT_EQ(Decorate(c.name, c.declaring, false, c.noPointerWrap), c.out) << c.name;
        // The header must be registered exactly when the result starts with "_P("; rfind with
        // position 0 tests only the start of the text.
        EXPECT_EQ(PobjectNeeded(), wrapped.rfind("_P(", 0) == 0) << c.name;
    }
}

// The member's suffix picks the macro: % _IM, $ _SM, ! _DM, # _MM, & _LM, and _IM without a
// suffix. A member used by one definition with a known offset gets the form with an extra "I" and
// the offset as last argument: "y%" has number 4 and offset 8, so "s#.y%" gives "_IMI(pS,4,8)". In
// "s#.pt!x%" the "!" joins two parts, and the look-up key is "pt_HAS_x%".
TEST_F(VariableNamesTest, MembersBecomeAccessorMacros) {
    AddMember("x%", 3, 1, -1);
    AddMember("y%", 4, 1, 8);
    AddMember("z%", 5, 2, 8);  // used by two definitions: its offset is not fixed
    AddMember("n$", 6, 2, -1);
    AddMember("d!", 7, 2, -1);
    AddMember("m#", 8, 2, -1);
    AddMember("l&", 9, 2, -1);
    AddMember("pt_HAS_x%", 10, 1, 4);
    AddMember("q", 11, 2, -1);
    struct Case {
        const char* name;
        const char* out;
    };
    const Case cases[] = {
        {"s#.x%", "_IM(pS,3)"},
        {"s#.y%", "_IMI(pS,4,8)"},
        {"s#.z%", "_IM(pS,5)"},
        {"s#.n$", "_SM(pS,6)"},
        {"s#.d!", "_DM(pS,7)"},
        {"s#.m#", "_MM(pS,8)"},
        {"s#.l&", "_LM(pS,9)"},
        {"s#.q", "_IM(pS,11)"},
        {"s#.pt!x%", "_IMI(pS,10,4)"},
        // An object in an array: the dot behind the index group splits.
        {"a#[i].x%", "_IM((*(p_ptr*)pAA[i]),3)"},
        {"a#[b.c].x%", "_IM((*(p_ptr*)pAA[b.c]),3)"},
        // A member no definition declares gets number 0.
        {"s#.w%", "_IM(pS,0)"},
        // A dot after anything but "#" or "]" stays in the name.
        {"s.x%", "nS_x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decorate(c.name), c.out) << c.name;
    }
    // Nine members were added above; looking up the undeclared "w%" with an inserting access would
    // make it ten.
    EXPECT_EQ(MemberNameMap.size(), 9u) << "a look-up must not add members";
    EXPECT_FALSE(PobjectNeeded()) << "a member access is never wrapped";
}

// A leading dot takes its object from CurrentWithPrefix, so ".x%" under "s#" reads like "s#.x%".
// Only when the prefix is empty inside a procedure does g_This stand in; a set prefix wins over
// it.
TEST_F(VariableNamesTest, LeadingDotMembersUseTheCurrentObject) {
    AddMember("x%", 3, 1, -1);
    AddMember("name$", 4, 1, 12);
    struct Case {
        bool inProcedure;
        const char* withPrefix;
        const char* name;
        const char* out;
    };
    const Case cases[] = {
        {true, "", ".x%", "_IM(g_This,3)"},
        {true, "", ".name$", "_SMI(g_This,4,12)"},
        {false, "s#", ".x%", "_IM(pS,3)"},
        {true, "s#", ".x%", "_IM(pS,3)"},
        {false, "arr#[nI]", ".x%", "_IM((*(p_ptr*)pAArr[nI]),3)"},
        // The object's own name is not touched inside a procedure.
        {true, "", "s#.x%", "_IM(pS,3)"},
    };
    for (const Case& c : cases) {
        // Reset empties the member map and the prefix, so both have to be filled again after it,
        // not before.
        Reset();
        AddMember("x%", 3, 1, -1);
        AddMember("name$", 4, 1, 12);
        engine.currentSection = c.inProcedure ? 2 : 1;
        std::strcpy(CurrentWithPrefix, c.withPrefix);
        EXPECT_EQ(Decorate(c.name), c.out) << c.name << " with " << c.withPrefix;
        // Later names on the same line rely on the same prefix, so a call must leave the buffer as
        // it found it.
        EXPECT_STREQ(CurrentWithPrefix, c.withPrefix) << "the object is back after " << c.name;
    }
}

// Declarations are recorded under the procedure's name in their source spelling, index group
// included, so "buf#[10]" is stored and not "pABuf[10]". Declaring "count%" twice leaves one
// entry, and "other%" is absent because it was only used.
TEST_F(VariableNamesTest, DeclaringInsideAProcedureRecordsTheName) {
    InProcedure("draw");
    EXPECT_EQ(Decorate("count%", true), "nCount");
    EXPECT_EQ(Decorate("count%", true), "nCount");
    EXPECT_EQ(Decorate("buf#[10]", true), "pABuf[10]");
    EXPECT_EQ(Decorate("other%", false), "nOther");
    // Checks that "draw" is the only procedure recorded, before the subscript below, which could
    // itself insert a key.
    ASSERT_EQ(ProcedureDeclaredVariables.size(), 1u);
    const std::set<std::string> expected = {"buf#[10]", "count%"};
    EXPECT_EQ(ProcedureDeclaredVariables["draw"], expected);

    // Outside procedures nothing is recorded.
    ProcedureDeclaredVariables.clear();
    // OutermostProcedureName is still "draw" here, so it is the section alone that stops the
    // recording.
    engine.currentSection = 1;
    EXPECT_EQ(Decorate("count%", true), "nCount");
    EXPECT_TRUE(ProcedureDeclaredVariables.empty());
}

// A null engine counts as being outside any procedure: the pointer is not wrapped and the leading
// dot does not turn into a g_This member.
TEST_F(VariableNamesTest, WorksWithoutAnEngine) {
    TheTranslationEngine = nullptr;
    EXPECT_EQ(Decorate("p#"), "pP");
    EXPECT_EQ(Decorate(".x%"), "n_x");
}

// Letters without an entry, "p" included, give an empty code and the type "int". Note that "n"
// gives "long" here, while element accesses cast the same letter to "int*", so this table cannot
// stand in for those casts.
TEST(VariableTypeTables, TypeCodesAndTypeNames) {
    struct Case {
        char letter;
        const char* code;
        const char* type;
    };
    // clang-format off
    const Case cases[] = {
        {'n', "1", "long"}, {'l', "1", "long"}, {'d', "2", "double"},
        {'s', "3", "p_string"}, {'p', "", "int"}, {'x', "", "int"}, {'\0', "", "int"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_STREQ(GetTypeCode(c.letter), c.code) << c.letter;
        EXPECT_STREQ(GetTypeName(c.letter), c.type) << c.letter;
    }
}

// An array name is a non-empty name followed by exactly one empty "[]" at the end. Suffix
// characters and "?" may be part of the name, but a blank, a dot or an index may not.
TEST(VariableTypeTables, ArrayNames) {
    struct Case {
        const char* text;
        bool array;
    };
    // clang-format off
    const Case cases[] = {
        {"a[]", true},    {"count%[]", true}, {"x?_1$[]", true}, {"[]", false},
        {"a[1]", false},  {"a", false},       {"", false},       {"a b[]", false},
        {"a.b[]", false}, {"a[][]", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(IsArrayName(c.text), c.array) << c.text;
    }
}

// The text is searched for, case-sensitively, inside one comma-separated list, which is why
// "k,g_d" matches across the border of two entries. A short name that merely occurs within a
// longer entry therefore counts as reserved too, as "List" does.
TEST(VariableTypeTables, ReservedNamesAreFoundAsSubstrings) {
    struct Case {
        const char* text;
        bool reserved;
    };
    // clang-format off
    const Case cases[] = {
        {"g_ParamStack", true}, {"g_hParentMenu", true}, {"p_string", true}, {"int", true},
        {"List", true},         {"", true},              {"k,g_d", true},    {"g_x", false},
        {"nACount", false},     {"g_paramstack", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(IsReservedName(c.text), c.reserved) << c.text;
    }
}

}  // namespace

}  // namespace variable_names_test
