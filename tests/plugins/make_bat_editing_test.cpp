/*
 * Checks how user-written command lines are merged into a generated batch file and how those
 * commands are stored in a fixed-size block. ExtendMakeBat puts the before-lines and after-lines
 * around the old text, and ReplacePlaceholders, tested separately, fills in folders and names with
 * the escapes a batch file needs. BuildRunPluginsText supplies the value of %RunPlugins%
 * beforehand, so both helpers find it among the placeholder values. The settings tests follow the
 * two texts through the block and through the edit fields, where line ends and lengths change. The
 * tests share no state beyond constant inputs.
 */
#include "plugins/zindrel/make_bat_editing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace make_bat_editing_test {

namespace {

// The output directory ends in a backslash, yet the expected texts show %OD% as C:\out: the
// replacement drops that last backslash, so a command can write %OD%\name.
ZindrelPlaceholders Values() {
    ZindrelPlaceholders v;
    v.outputFile = "C:\\out\\demo.exe";
    v.outputDirectory = "C:\\out\\";
    v.compilerDirectory = "C:\\Dev-Cpp";
    v.projectName = "demo";
    v.runPlugins = BuildRunPluginsText("C:\\Quorvantix", true, 1234);
    return v;
}

// CRLF line ends, as the expected outputs keep them; user lines come in with \n and leave with
// \r\n.
const char kGenerated[] = "@ echo off\r\nmake -f Makefile\r\n";

TEST(ZindrelMakeBat, AddsLinesBeforeAndAfterTheGeneratedCommands) {
    // clang-format off
    struct Case { const char* what; const char* before; const char* after; const char* old; const char* out; };
    // In "%%OD%%" the inner %OD% is replaced and the outer percent signs stay, giving %C:\out%. A
    // generated text whose last line has no line end gets one before the after-lines, or "make"
    // and "echo fertig" would run together. Unknown names such as %PATH% pass through untouched.
    const Case cases[] = {
        {"empty commands keep the file", "", "", kGenerated, kGenerated},
        {"one line each side", "echo %PN%", "copy %OF% x", kGenerated,
         "echo demo\r\n@ echo off\r\nmake -f Makefile\r\ncopy C:\\out\\demo.exe x\r\n"},
        {"empty lines are dropped", "\n\na\n\nb\n", "\nc\n", kGenerated,
         "a\r\nb\r\n@ echo off\r\nmake -f Makefile\r\nc\r\n"},
        {"%OD% twice, and framed by percent signs", "%OD%;%OD%", "%%OD%%", "",
         "C:\\out;C:\\out\r\n%C:\\out%\r\n"},
        {"compiler folder", "set PATH=%CD%\\bin;%PATH%", "", "",
         "set PATH=C:\\Dev-Cpp\\bin;%PATH%\r\n"},
        {"%RunPlugins% stays in a before-line", "%RunPlugins%", "", "", "%RunPlugins%\r\n"},
        {"%RunPlugins% in an after-line", "", "%RunPlugins%", kGenerated,
         "@ echo off\r\nmake -f Makefile\r\n@ echo.\r\n@ echo Starte aktivierte Plug-Ins...\r\n"
         "@ rundll32.exe \"C:\\Quorvantix\\data\\util.dat\",RunPlugins 1234\r\n"},
        {"a last generated line without line end", "", "echo fertig", "make",
         "make\r\necho fertig\r\n"},
        {"other bytes of the old file kept as they are", "x", "", "a\nb\r\n\x1A", "x\r\na\nb\r\n\x1A"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ZindrelCommands commands{c.before, c.after};
        EXPECT_EQ(ExtendMakeBat(commands, c.old, Values()), c.out) << c.what;
    }
}

TEST(ZindrelMakeBat, FoldersAndNamesGoInAsTextForTheCommandInterpreter) {
    // Every value here holds characters the command interpreter would act on: &, |, <, >, ^,
    // parentheses and percent signs.
    ZindrelPlaceholders v;
    v.outputDirectory = "C:\\z&echo INJECTED\\";
    v.outputFile = "C:\\a|b<c>d^e\\p (1).exe";
    v.compilerDirectory = "C:\\100%\\%PATH%";
    v.projectName = "%OD%";
    v.runPlugins = BuildRunPluginsText("C:\\Q%x%&y", true, 7);
    // clang-format off
    struct Case { const char* in; bool after; const char* out; };
    // Outside quotes the special characters get a caret; inside quotes they stay bare, because a
    // caret there would be literal. Percent signs are doubled in both places. The last row shows
    // that overlapping names are not resolved from left to right: in "%OD%OF%" the later %OF%
    // wins, and the leading "%OD" stays as text.
    const Case cases[] = {
        {"echo %OD%", false, "echo C:\\z^&echo INJECTED"},
        {"copy \"%OF%\" x", false, "copy \"C:\\a|b<c>d^e\\p (1).exe\" x"},
        {"copy %OF% x", false, "copy C:\\a^|b^<c^>d^^e\\p ^(1^).exe x"},
        // a batch file expands %NAME% inside quotes too
        {"set P=\"%CD%\";%CD%", false, "set P=\"C:\\100%%\\%%PATH%%\";C:\\100%%\\%%PATH%%"},
        // quotes toggle, "^\"" outside them does not
        {"echo \"a\" %OD% \"%OD%\"", false, "echo \"a\" C:\\z^&echo INJECTED \"C:\\z&echo INJECTED\""},
        {"echo ^\"%OD%", false, "echo ^\"C:\\z^&echo INJECTED"},
        // a value holding a placeholder is not searched again
        {"echo %PN%", false, "echo %%OD%%"},
        {"%RunPlugins% %OD%", true,
         "@ echo.\n@ echo Starte aktivierte Plug-Ins...\n@ rundll32.exe \"C:\\Q%%x%%&y\\data\\util.dat\",RunPlugins 7"
         " C:\\z^&echo INJECTED"},
        {"%OD%OF%", false, "%ODC:\\a^|b^<c^>d^^e\\p ^(1^).exe"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ReplacePlaceholders(c.in, v, c.after), c.out) << c.in;
}

// The flag picks the library, util.dat when true and runplg.dat when false, and the number is
// appended as the argument of RunPlugins. The lines are joined by \n with none at the end;
// ExtendMakeBat turns them into CRLF lines.
TEST(ZindrelMakeBat, RunPluginsLinesByHostVersion) {
    EXPECT_EQ(BuildRunPluginsText("C:\\Q", false, 0),
              "@ echo.\n@ echo Starte aktivierte Plug-Ins...\n@ rundll32.exe \"C:\\Q\\data\\runplg.dat\",RunPlugins 0");
}

TEST(ZindrelSettings, SplitsTheTextAtTheFirstSeparator) {
    // clang-format off
    struct Case { const char* in; size_t size; const char* before; const char* after; };
    // The byte 0xFF separates the two texts, and a second one belongs to the after-text. Some
    // literals are split because "\xFFc" would be read as one longer hex escape.
    const Case cases[] = {
        {"a\nb\xFF" "c", 512, "a\nb", "c"},
        {"only before", 512, "only before", ""},
        {"\xFF" "x\xFFy", 512, "", "x\xFFy"},
        {"", 512, "", ""},
        {"abcdef", 3, "abc", ""},  // a value without its NUL stops at its size
    };
    // clang-format on
    for (const Case& c : cases) {
        // The zero fill terminates the text, since memcpy leaves out the NUL. With size 3 the
        // reader has to stop on its own, because "def" follows directly.
        unsigned char data[512] = {};
        std::memcpy(data, c.in, std::strlen(c.in));
        ZindrelCommands commands = ReadZindrelCommands(data, c.size);
        EXPECT_EQ(commands.before, c.before) << c.in;
        EXPECT_EQ(commands.after, c.after) << c.in;
    }
}

TEST(ZindrelSettings, WritesTheBlockCutAt511Characters) {
    unsigned char block[kZindrelBlockSize];
    // The fill makes leftovers visible: byte 511 must be zero even after a short text.
    std::memset(block, 'z', sizeof block);
    WriteZindrelCommands("a\nb", "c", block);
    EXPECT_STREQ(reinterpret_cast<char*>(block),
                 "a\nb\xFF"
                 "c");
    EXPECT_EQ(block[511], 0);

    // 400 + 1 + 400 = 801 characters are cut to 511: bytes 0 to 399 hold the before-text, 400 the
    // separator, 401 to 510 the first 110 characters of the after-text, and 511 the NUL.
    WriteZindrelCommands(std::string(400, 'b'), std::string(400, 'a'), block);
    EXPECT_EQ(block[400], 0xFF);
    EXPECT_EQ(block[510], 'a');
    EXPECT_EQ(block[511], 0);
    ZindrelCommands back = ReadZindrelCommands(block, sizeof block);
    EXPECT_EQ(back.before.size(), 400u);
    EXPECT_EQ(back.after.size(), 110u);
}

TEST(ZindrelSettings, EditTextsAndTheRemainingCharacters) {
    // The two directions differ: building the edit text drops empty lines and ends each line with
    // CRLF, while joining edit lines keeps empty ones and adds no final line end.
    EXPECT_EQ(EditTextOf("a\n\nb"), "a\r\nb\r\n");
    EXPECT_EQ(EditTextOf(""), "");
    EXPECT_EQ(JoinEditLines({"a", "", "b"}), "a\n\nb");
    EXPECT_EQ(JoinEditLines({}), "");
    EXPECT_EQ(RemainingCharactersText(RemainingCharacters(0, 0)), "Verbleibende Zeichen: 500");
    // 500 - 300 - 150 leaves 50; 300 + 250 exceeds 500, and the result stays at 0 instead of going
    // negative.
    EXPECT_EQ(RemainingCharacters(300, 150), 50);
    EXPECT_EQ(RemainingCharacters(300, 250), 0);
}

}  // namespace

}  // namespace make_bat_editing_test
