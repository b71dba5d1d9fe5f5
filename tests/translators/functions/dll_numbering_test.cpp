// Slot numbers of system-DLL and OpenGL functions.

#include <string>

#include "engine/string_protection.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace dll_numbering_test {

namespace {

// Asks for slot numbers directly, without translating a whole call. Each test starts with an empty
// slot map and with numbering switched on.
class DllNumberingTest : public EngineTest {
protected:
    void SetUp() override {
        if (!StringLiteralRegexp) CompileStringRegexps();
        DllFunctionIndexMap.clear();
        engine.inTranslatePass = 1;
    }
    void TearDown() override { DllFunctionIndexMap.clear(); }

    // dll and function as source text (null dll: OpenGL); literals protected
    // as the chain holds them.
    int Index(const char* dll, const char* function) {
        // Both names are joined into one text so that their literals are protected by a single
        // pass and end up in the same list.
        const std::string source = dll ? std::string(dll) + "," + function : std::string(function);
        StringSubstitutionList* list = new StringSubstitutionList;
        char* line = SubstituteStrings(source.c_str(), list, false);
        // The copy has to be taken before the buffer is released on the next line.
        std::string text = line;
        FreeString(line);
        const size_t comma = dll ? text.find(',') : std::string::npos;
        const std::string d = dll ? text.substr(0, comma) : std::string();
        const std::string f = dll ? text.substr(comma + 1) : text;
        // The arguments now hold placeholders, so the lookup reaches the literal text through this
        // global. It is reset to null before the list is deleted, so no dangling pointer stays
        // behind.
        CurrentStringList = list;
        int slot = GetDllFunctionIndex(dll ? d.c_str() : nullptr, f.c_str());
        CurrentStringList = nullptr;
        DeleteStringList(list);
        return slot;
    }
};

TEST_F(DllNumberingTest, SlotsByFirstUse) {
    struct Case {
        const char* dll;
        const char* function;
        int slot;
    };
    // Row order matters, because a new pair takes the next free number and a repeated pair gets
    // its old one. The DLL name matches in any case, with or without its ending. A refused row
    // returns -1 and uses up no number: advapi32.dll comes after slot 3, and the next accepted
    // function gets 4. OpenGL names share the same sequence, but need their lower-case gl or wgl
    // start.
    const Case cases[] = {
        {"\"user32.dll\"", "\"MessageBoxA\"", 0},
        {"\"kernel32\"", "\"Sleep\"", 1},
        {"\"USER32.DLL\"", "\"MessageBoxA\"", 0},
        {"\"User32.dll\"", "\"messageboxa\"", 2},  // the function name keeps its case
        {"\"gdi32.dll\"", "\"TextOutA\"", 3},
        {"\"advapi32.dll\"", "\"RegCloseKey\"", -1},
        {"\"user32.dll.bak\"", "\"Beep\"", 4},
        {"\"user\"", "\"Beep\"", -1},
        {"dll&", "\"MessageBoxA\"", -1},
        {"\"user32.dll\"", "name$", -1},
        {nullptr, "\"glVertex3f\"", 5},
        {nullptr, "\"wglMakeCurrent\"", 6},
        {nullptr, "\"glVertex3f\"", 5},
        {nullptr, "\"GLVertex3f\"", -1},
        {nullptr, "\"vertex\"", -1},
        {nullptr, "fn$", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Index(c.dll, c.function), c.slot) << (c.dll ? c.dll : "(ogl)") << " " << c.function;
    }
    // Slots 0 to 6 make seven entries; repeated and refused rows have added none.
    EXPECT_EQ(DllFunctionIndexMap.size(), 7u);
}

TEST_F(DllNumberingTest, NothingNumberedOutsideTranslatePass) {
    // SetUp has switched numbering on, so it is switched off here for a pair that would otherwise
    // get slot 0.
    engine.inTranslatePass = 0;
    EXPECT_EQ(Index("\"user32.dll\"", "\"MessageBoxA\""), -1);
    EXPECT_TRUE(DllFunctionIndexMap.empty());
}

}  // namespace

}  // namespace dll_numbering_test
