/*
 * Expands small source trees written to disk and compares the prepared text, the message boxes,
 * the abort flag and the line count with exact expectations. The tests hand Expand a list of file
 * names and contents; it expands main.prf in a fresh folder and returns what came of it, while M
 * builds the marker lines that the expected texts are put together from. The include path list,
 * the collected message boxes and the two expansion limits are global, so they are cleared or put
 * back around the expansions that use them. Warnings go to stderr instead of the boxes, so the
 * tests on them capture that stream around Expand.
 */
#include "project/include_expansion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/build_warnings.h"
#include "engine/markers.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/text_streams.h"
#include "project/gui_services_console.h"
#include "project/project.h"
#include "project/project_platform.h"
#include "project/project_text.h"
#include "support/temp_folder.h"

namespace include_expansion_test {

namespace {

std::string M(const std::string& file, int number) {
    return std::string(IncludeMarkerPrefix) + file + "|" + std::to_string(number) + "\r\n";
}

struct Expansion {
    std::string text;   // the prepared file
    std::string boxes;  // what the user was shown
    bool aborted;
    // The project's own count, needed where a test checks how far past the line limit the
    // expansion ran.
    int32_t lineCount;
};

using Files = std::vector<std::pair<std::string, std::string>>;

// Writes the files into a fresh folder, makes it the current directory and
// expands "main.prf" as the build does.
Expansion Expand(const Files& files, const std::vector<std::string>& includeFolders = {}) {
    TempFolder folder;
    for (const auto& file : files) folder.Write(file.first, file.second);
    EXPECT_TRUE(SetCurrentFolder(folder.path.string().c_str()));
    for (const std::string& sub : includeFolders) {
        // The folders are appended one by one, and their order here is the order in which they are
        // searched.
        AppendIncludePathsFromText((folder.Slash() + sub).c_str());
    }
    Project project;
    project.Init("main.prf", "");
    // Emptied right before the expansion, so that boxes shown by an earlier case do not count as
    // this one's.
    ConsoleMessageBoxes.clear();
    {
        TextFileWriter out;
        EXPECT_TRUE(out.Open(folder.File("prepared.tmp").c_str()));
        project.InsertIncludeFiles(out, "main.prf", nullptr);
        // Closed before the text is read back below, so that the file on disk is complete by then.
        out.Close();
    }
    // The list outlives this call. Folders left in it would be searched by the next Expand as
    // well, and a lookup that has to fail there could succeed.
    FreeIncludePathList();
    return {folder.Read("prepared.tmp"), ConsoleMessageBoxes, project.abortFlag != 0, project.lineCount};
}

TEST(IncludeExpansion, FilesMarkersAndDirectives) {
    struct Case {
        const char* what;
        Files files;
        // Compared as a whole, so a marker too many, a wrong line number or a lost line break
        // fails the case. The last line comes out with CR LF even where the source has none, and a
        // lone CR is written as CR LF.
        std::string prepared;
    };
    // clang-format off
    const Case cases[] = {
        {"an include between two lines, no final line breaks",
         {{"main.prf", "cls\r\n$I inc.prf\r\nend"}, {"inc.prf", "print 1\r\nprint 2"}},
         M("main.prf", 0) + "cls\r\n" + M("inc.prf", 0) + "print 1\r\nprint 2\r\n" + M("main.prf", 2) +
             "end\r\n"},
        {"quoted name, comment and blanks around it",
         {{"main.prf", "  $i \"inc.prf\"  ' the helpers\r\n"}, {"inc.prf", "x\r\n"}},
         M("main.prf", 0) + M("inc.prf", 0) + "x\r\n" + M("main.prf", 1)},
        {"a tab after $I is no include",
         {{"main.prf", "$I\tinc.prf\r\n"}},
         M("main.prf", 0) + "$I\tinc.prf\r\n"},
        {"a defined symbol with a blank, tested in other letter case",
         {{"main.prf", "$DEFINE my sym\r\n$IFDEF mysym\r\nkept\r\n$ENDIF\r\n"}},
         M("main.prf", 0) + M("main.prf", 1) + M("main.prf", 2) + "kept\r\n" + M("main.prf", 4)},
        {"predefined symbols",
         {{"main.prf", "$IFDEF WIN32\r\nwin\r\n$ENDIF\r\n$IFNDEF COMPILER\r\nnone\r\n$ENDIF\r\n"}},
         M("main.prf", 0) + M("main.prf", 1) + "win\r\n" + M("main.prf", 3) + M("main.prf", 4) + M("main.prf", 6)},
        {"else branch of an undefined symbol",
         {{"main.prf", "$IFDEF X\r\nif\r\n$ELSE\r\nelse\r\n$ENDIF\r\nafter\r\n"}},
         M("main.prf", 0) + M("main.prf", 1) + M("main.prf", 3) + "else\r\n" + M("main.prf", 5) + "after\r\n"},
        {"nesting inside a skipped block, $DEFINE there has no effect",
         {{"main.prf",
           "$IFDEF X\r\n$DEFINE Y\r\n$IFDEF WIN32\r\nno\r\n$ENDIF\r\n$ELSE\r\nyes\r\n$ENDIF\r\n"
           "$IFDEF Y\r\nno\r\n$ENDIF\r\n"}},
         M("main.prf", 0) + M("main.prf", 1) + M("main.prf", 3) + M("main.prf", 5) + M("main.prf", 6) + "yes\r\n" +
             M("main.prf", 8) + M("main.prf", 9) + M("main.prf", 11)},
        {"unmatched $ENDIF and $ELSE change nothing but their marker",
         {{"main.prf", "$ENDIF\r\n$ELSE\r\nx\r\n"}},
         M("main.prf", 0) + M("main.prf", 1) + M("main.prf", 2) + "x\r\n"},
        {"$UNDEF of a predefined symbol",
         {{"main.prf", "$UNDEF qrvtx\r\n$IFDEF QRVTX\r\nno\r\n$ENDIF\r\n"}},
         M("main.prf", 0) + M("main.prf", 1) + M("main.prf", 2) + M("main.prf", 4)},
        {"$I in a skipped block still includes its file",
         {{"main.prf", "$IFDEF X\r\n$I inc.prf\r\n$ENDIF\r\n"}, {"inc.prf", "inc\r\n"}},
         M("main.prf", 0) + M("main.prf", 1) + M("inc.prf", 0) + "inc\r\n" + M("main.prf", 2) + M("main.prf", 3)},
        {"symbols of an include stay in it",
         {{"main.prf", "$I inc.prf\r\n$IFDEF FROMINC\r\nno\r\n$ENDIF\r\n"},
          {"inc.prf", "$DEFINE FROMINC\r\n$IFDEF FROMINC\r\nyes\r\n$ENDIF\r\n"}},
         M("main.prf", 0) + M("inc.prf", 0) + M("inc.prf", 1) + M("inc.prf", 2) + "yes\r\n" + M("inc.prf", 4) +
             M("main.prf", 1) + M("main.prf", 2) + M("main.prf", 4)},
        {"the value replaces ?_ outside literals and comments",
         {{"main.prf", "$I util.inc = 1 0\r\n"}, {"util.inc", "x% = ?_ + 1 : print \"?_\" ' ?_\r\n"}},
         M("main.prf", 0) + M("util.inc", 0) + "x% = 10 + 1 : print \"?_\" ' ?_\r\n" + M("main.prf", 1)},
        {"an include without value removes ?_; the main file keeps it",
         {{"main.prf", "a?_\r\n$I util.inc\r\n"}, {"util.inc", "b?_c\r\n"}},
         M("main.prf", 0) + "a?_\r\n" + M("util.inc", 0) + "bc\r\n" + M("main.prf", 2)},
        {"a nested value takes the including file's value for ?_",
         {{"main.prf", "$I a.inc = 7\r\n"}, {"a.inc", "$I b.inc = ?_?_\r\n"}, {"b.inc", "v = ?_\r\n"}},
         M("main.prf", 0) + M("a.inc", 0) + M("b.inc", 0) + "v = 77\r\n" + M("a.inc", 1) + M("main.prf", 1)},
        {"progend ends the main file",
         {{"main.prf", "a\r\n  PROGEND\r\nb\r\n"}},
         M("main.prf", 0) + "a\r\nPROGEND\r\n"},
        {"progend with a comment is an ordinary line",
         {{"main.prf", "progend ' x\r\nb\r\n"}},
         M("main.prf", 0) + "progend ' x\r\nb\r\n"},
        {"an included progend ends only that file; an included end is an ordinary line",
         {{"main.prf", "$I inc.prf\r\nafter\r\n"}, {"inc.prf", "end\r\nprogend\r\nlost\r\n"}},
         M("main.prf", 0) + M("inc.prf", 0) + "end\r\nprogend\r\n" + M("main.prf", 1) + "after\r\n"},
        {"a lone carriage return separates lines",
         {{"main.prf", "a\rb\r\n$IFDEF X\r\n$ENDIF\r\n"}},
         M("main.prf", 0) + "a\r\nb\r\n" + M("main.prf", 3) + M("main.prf", 4)},
    };
    // clang-format on
    CompileStringRegexps();
    // The cases share one compilation of the string patterns; project and folder are new in each,
    // so a $DEFINE cannot reach the next case.
    for (const Case& c : cases) {
        Expansion result = Expand(c.files);
        EXPECT_EQ(result.text, c.prepared) << c.what;
        EXPECT_FALSE(result.aborted) << c.what;
        // An unmatched $ENDIF or $ELSE has to pass in silence too, not merely without an abort.
        EXPECT_EQ(result.boxes, "") << c.what;
    }
    // Belongs to CompileStringRegexps before the loop and may run only after the last case.
    FreeStringRegexps();
}

// The first folder holds no lib.inc and has to be passed over; the second and the third both do,
// so the text "second" shows that the search ends at the first hit.
TEST(IncludeExpansion, IncludeFoldersAreSearchedInOrder) {
    Expansion result = Expand({{"main.prf", "$I lib.inc\r\n"},
                               {"first/other.inc", "no\r\n"},
                               {"second/lib.inc", "second\r\n"},
                               {"third/lib.inc", "third\r\n"}},
                              {"first", "second", "third"});
    EXPECT_EQ(result.text, M("main.prf", 0) + M("lib.inc", 0) + "second\r\n" + M("main.prf", 1));
    EXPECT_FALSE(result.aborted);
}

// An include counts as circular when its file is still open further up the chain. In the ring
// main, a, b, c, a the message names a.inc, the file about to be opened a second time. A device
// name is recognised behind a folder, with an extension and in any letter case, even though a file
// of that name exists in the test folder.
TEST(IncludeExpansion, FailuresStopTheBuildWithAMessage) {
    struct Case {
        const char* what;
        Files files;
        // The complete collected text, so a second message after the first would fail the case.
        std::string box;
    };
    // clang-format off
    const Case cases[] = {
        {"a missing file", {{"main.prf", "a\r\n$I x.inc\r\nb\r\n"}},
         "Fehler: Die Datei\n\nx.inc\n\nkonnte nicht gefunden werden.\n"},
        {"a file including itself", {{"main.prf", "$I self.inc\r\n"}, {"self.inc", "x\r\n$I self.inc\r\n"}},
         "Fehler: Die Include-Datei\n\nself.inc\n\nbindet sich selbst ein, direkt oder über andere "
         "Include-Dateien.\nDie Übersetzung wird abgebrochen.\n"},
        {"a ring of three", {{"main.prf", "$I a.inc\r\n"}, {"a.inc", "$I b.inc\r\n"}, {"b.inc", "$I c.inc\r\n"},
                             {"c.inc", "$I a.inc\r\n"}},
         "Fehler: Die Include-Datei\n\na.inc\n\nbindet sich selbst ein, direkt oder über andere "
         "Include-Dateien.\nDie Übersetzung wird abgebrochen.\n"},
        {"the main file including itself", {{"main.prf", "$I main.prf\r\n"}},
         "Fehler: Die Include-Datei\n\nmain.prf\n\nbindet sich selbst ein, direkt oder über andere "
         "Include-Dateien.\nDie Übersetzung wird abgebrochen.\n"},
        // Windows opens the device, whatever is on the disk: a serial port
        // held the build for ever, NUL read as an empty file.
        {"a file named like a device", {{"main.prf", "$I sub\\Com1.inc\r\n"}, {"sub/Com1.inc", "x\r\n"}},
         "Fehler: " + ReservedDeviceNameText("der Include-Datei") + "\n\nsub\\Com1.inc\n"},
        {"NUL", {{"main.prf", "$I \"nul\"\r\n"}, {"nul", ""}},
         "Fehler: " + ReservedDeviceNameText("der Include-Datei") + "\n\nnul\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Expansion result = Expand(c.files);
        // The flag and the box are checked separately: a message without the abort would let the
        // build go on with incomplete text.
        EXPECT_TRUE(result.aborted) << c.what;
        EXPECT_EQ(result.boxes, c.box) << c.what;
    }
}

// Deep conditional nesting is decided per line in constant time (the skip
// state was worked out over all open levels at each directive): an $ELSE
// deep inside still turns only its own block.
TEST(IncludeExpansion, DeepConditionalNesting) {
    // Walking over all open levels at each directive would cost 1 + 2 + ... + 20000, about 200
    // million steps, for the opening lines alone, and about as many again for the closing ones.
    const int depth = 20000;
    std::string main;
    // WIN32 is predefined, so every one of these blocks is kept and the text inside them stays
    // visible.
    for (int i = 0; i < depth; ++i) main += "$IFDEF WIN32\r\n";
    // NIRGENDS is not defined, so "hidden" is skipped and the $ELSE turns the innermost block on.
    // The 20000 levels around it must stay as they are, or "shown" would vanish.
    main += "$IFDEF NIRGENDS\r\nhidden\r\n$ELSE\r\nshown\r\n$ENDIF\r\n";
    for (int i = 0; i < depth; ++i) main += "$ENDIF\r\n";
    // The inner condition is true by itself but stands in a skipped block, so "inner" must not
    // appear. The $ELSE belongs to the outer block and brings "last". This works only if the
    // levels above were closed one for one.
    main += "$IFNDEF WIN32\r\n$IFDEF WIN32\r\ninner\r\n$ENDIF\r\n$ELSE\r\nlast\r\n$ENDIF\r\n";
    const Expansion result = Expand({{"main.prf", main}});
    EXPECT_FALSE(result.aborted);
    // Searched for single words, since the whole text would hold a marker for each of the more
    // than 40000 directives.
    EXPECT_EQ(result.text.find("hidden"), std::string::npos);
    EXPECT_EQ(result.text.find("inner"), std::string::npos);
    EXPECT_NE(result.text.find("shown"), std::string::npos);
    EXPECT_NE(result.text.find("last"), std::string::npos);
}

// "?_" is replaced at every level, so a value that holds it twice doubles
// with each: 5 KB of sources once made a line of a gigabyte.
TEST(IncludeExpansion, AParameterMayNotOutgrowAStatement) {
    // l0.inc gets 8 characters and each level passes on twice what it got, so lN.inc has a value
    // of 8 * 2^N. In l10.inc the line grows to about 16400 characters and passes; in l11.inc two
    // values of 16384 make 32768 before the rest of the line is added, past the limit of 32767.
    // That is why the box has to name l11.inc.
    Files doubling = {{"main.prf", "$I l0.inc=xxxxxxxx\r\n"}};
    for (int i = 0; i < 30; ++i) {
        doubling.push_back({"l" + std::to_string(i) + ".inc", "$I l" + std::to_string(i + 1) + ".inc=?_?_\r\n"});
    }
    // Ends the chain. Without a limit its value would have 8 * 2^30 characters, about 8.6 billion.
    doubling.push_back({"l30.inc", "a = 1\r\n"});
    // Places for the value in one line: 100 fit with a value of 200 bytes, 200 do not.
    auto places = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "?_";
        return text;
    };
    struct Case {
        const char* what;
        Files files;
        const char* file;  // named in the box, or null: expanded
    };
    const Case cases[] = {
        {"a value doubling through the levels", doubling, "l11.inc"},
        {"a line with many places for the value",
         {{"main.prf", "$I many.inc=" + std::string(200, 'v') + "\r\n"}, {"many.inc", places(100) + "\r\n"}},
         nullptr},
        {"a line with more places than fit",
         {{"main.prf", "$I many.inc=" + std::string(200, 'v') + "\r\n"},
          {"many.inc", "x = 1\r\n" + places(200) + "\r\n"}},
         "many.inc"},
    };
    for (const Case& c : cases) {
        Expansion result = Expand(c.files);
        // The case below the limit guards against a check that counts places or refuses long
        // values as such.
        if (!c.file) {
            EXPECT_FALSE(result.aborted) << c.what;
            EXPECT_EQ(result.boxes, "") << c.what;
            continue;
        }
        EXPECT_TRUE(result.aborted) << c.what;
        EXPECT_EQ(result.boxes, "Fehler: In der Include-Datei\n\n" + std::string(c.file) +
                                    "\n\nwird eine Zeile mit dem eingesetzten Parameter (?_) länger als 32767 "
                                    "Zeichen.\nDie Übersetzung wird abgebrochen.\n")
            << c.what;
        // The line has to be refused before it is written: a message that came after writing it
        // would still leave a huge file.
        EXPECT_LT(result.text.size(), 100000u) << c.what;
    }
}

// A source saved as Unicode gave a warning for every line in every pass;
// it is refused with one message. UTF-8 with its mark is read in the code
// page as far as the code page has its characters.
TEST(IncludeExpansion, UnicodeSourcesAreRefusedOrConverted) {
    using namespace std::string_literals;
    // The part all UTF-16 refusals share; the cases put the name of the refused file in front,
    // which for an include is its own name and not that of main.prf.
    const std::string utf16Box =
        "\n\nist als Unicode (UTF-16) gespeichert. Quelltexte werden im Windows-Zeichensatz "
        "(ANSI) gelesen; bitte speichern Sie die Datei in diesem Format.\nDie Übersetzung "
        "wird abgebrochen.\n";
    struct Case {
        const char* what;
        Files files;
        std::string prepared;  // when expanded
        std::string box;       // when refused
    };
    // The s suffix keeps the NUL bytes: built from a plain literal, the string would end at the
    // first one. In the converted case C3 A4 becomes E4 and E2 82 AC, the euro sign, becomes 80,
    // while the mark itself disappears. The arrow E2 86 92 has no place in the code page, and the
    // message gives its line, 2.
    const Case cases[] = {
        {"UTF-16 little-endian",
         {{"main.prf", "\xFF\xFEp\0r\0i\0n\0t\0"s}},
         "",
         "Fehler: Die Datei\n\nmain.prf" + utf16Box},
        {"UTF-16 big-endian", {{"main.prf", "\xFE\xFF\0p\0r"s}}, "", "Fehler: Die Datei\n\nmain.prf" + utf16Box},
        {"UTF-16 without a mark", {{"main.prf", "p\0r\0i\0n\0t\0"s}}, "", "Fehler: Die Datei\n\nmain.prf" + utf16Box},
        {"an included file in UTF-16",
         {{"main.prf", "a\r\n$I u.inc\r\n"}, {"u.inc", "\xFF\xFEx\0"s}},
         "",
         "Fehler: Die Datei\n\nu.inc" + utf16Box},
        {"UTF-8 with its mark",
         {{"main.prf", "\xEF\xBB\xBFprint \"\xC3\xA4\xE2\x82\xAC\"\r\nb\r\n"}},
         M("main.prf", 0) + "print \"\xE4\x80\"\r\nb\r\n",
         ""},
        {"UTF-8 with a character the code page lacks",
         {{"main.prf",
           "\xEF\xBB\xBF"
           "a\r\nb \xE2\x86\x92\r\n"}},
         "",
         "Fehler: Die Datei\n\nmain.prf\n\nist als UTF-8 gespeichert, und ihre Zeile 2 enthält ein Zeichen, das der "
         "Windows-Zeichensatz (ANSI) nicht kennt. Bitte speichern Sie die Datei im Windows-Zeichensatz.\nDie "
         "Übersetzung wird abgebrochen.\n"},
        {"a mark alone", {{"main.prf", "\xEF\xBB\xBF"}}, M("main.prf", 0), ""},
        {"ANSI stays as it is", {{"main.prf", "print \"\xE4\"\r\n"}}, M("main.prf", 0) + "print \"\xE4\"\r\n", ""},
    };
    for (const Case& c : cases) {
        Expansion result = Expand(c.files);
        EXPECT_EQ(result.boxes, c.box) << c.what;
        // A refusal and a message go together: with a box the build must stop, without one it must
        // not.
        EXPECT_EQ(result.aborted, !c.box.empty()) << c.what;
        // For a refused source the prepared text is left open, so it is not compared.
        if (c.box.empty()) {
            EXPECT_EQ(result.text, c.prepared) << c.what;
        }
    }
}

// A source saved as UTF-8 without a mark is read in the code page, byte for
// byte, as before; the user is told which file and where its first
// character of several bytes stands, the build goes on.
TEST(IncludeExpansion, AFileThatReadsAsUtf8WithoutItsMarkIsTold) {
    // The whole file decides. A CP1252 umlaut such as E4 before a quote is no valid UTF-8, so a
    // single one in a later line silences the warning. Some literals in the table are split before
    // an "e" because a hex escape would otherwise take it as a further digit.
    struct Case {
        const char* what;
        Files files;
        std::string warning;  // "" none
    };
    auto warning = [](const char* file, int line) {
        return "Die Datei\n\n" + std::string(file) + "\n\nscheint UTF-8 zu sein (Zeile " + std::to_string(line) +
               "); Quorvantix liest Quelltexte als Windows-1252, so dass ihre Umlaute und anderen Zeichen "
               "außerhalb von ASCII verfälscht werden. Bitte speichern Sie die Datei im Windows-Zeichensatz (ANSI) "
               "oder als UTF-8 mit Byte-Order-Mark.\n";
    };
    // clang-format off
    const Case cases[] = {
        {"UTF-8 umlauts from the third line on",
         {{"main.prf", "cls\r\nprint 1\r\nprint \"Gr\xC3\xBC\xC3\x9F" "e\"\r\nprint \"\xC3\xA4\"\r\n"}},
         warning("main.prf", 3)},
        {"CP1252 umlauts", {{"main.prf", "print \"Gr\xFC\xDF" "e\"\r\n"}}, ""},
        {"UTF-8 in one line, a CP1252 umlaut in a later one",
         {{"main.prf", "print \"\xC3\xA4\"\r\nprint \"\xE4\"\r\n"}}, ""},
        {"plain ASCII", {{"main.prf", "print 1\r\nend\r\n"}}, ""},
        {"UTF-8 with its mark", {{"main.prf", "\xEF\xBB\xBFprint \"\xC3\xA4\"\r\n"}}, ""},
        {"an included file in UTF-8, the including one in CP1252",
         {{"main.prf", "print \"\xE4\"\r\n$I inc.prf\r\n"}, {"inc.prf", "a\r\n' \xE2\x82\xAC\r\n"}},
         warning("inc.prf", 2)},
        {"an included file twice: told once",
         {{"main.prf", "$I inc.prf\r\n$I inc.prf\r\n"}, {"inc.prf", "' \xC3\xBC\r\n"}},
         warning("inc.prf", 1)},
    };
    // clang-format on
    // Within a build's collection of warnings, as the build runs it.
    for (const Case& c : cases) {
        // Opened anew for each case, so that a warning told in one case is not held back in the
        // next by having been told already.
        BeginWarningCollection();
        testing::internal::CaptureStderr();
        const Expansion result = Expand(c.files);
        // GetCapturedStderr also ends the capture. It is called before EndWarningCollection, so
        // what that call might print is not part of the comparison.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning) << c.what;
        EndWarningCollection();
        EXPECT_FALSE(result.aborted) << c.what;
    }
    // The bytes as they stand.
    testing::internal::CaptureStderr();
    // C3 A4 stays two bytes here, whereas with a mark in front it would become the single byte E4.
    EXPECT_EQ(Expand({{"main.prf", "print \"\xC3\xA4\"\r\n"}}).text, M("main.prf", 0) + "print \"\xC3\xA4\"\r\n");
    // The text is not looked at, but the call is needed to end the capture and give stderr back.
    testing::internal::GetCapturedStderr();
}

TEST(IncludeExpansion, AMissingFileStopsEveryLevelAfterItsMarker) {
    Expansion result = Expand({{"main.prf", "a\r\n$I inc.prf\r\nb\r\n"}, {"inc.prf", "$I gone.inc\r\nlost\r\n"}});
    EXPECT_EQ(result.text,
              M("main.prf", 0) + "a\r\n" + M("inc.prf", 0) + M("gone.inc", 0) + M("inc.prf", 1) + M("main.prf", 2));
}

// Includes nested a few levels deep, each many times, multiply: 2 KB of
// sources once made half a million expansions with nothing to stop them.
// Past a bound no program reaches the build stops, naming the file.
TEST(IncludeExpansion, TheExpansionStopsPastItsBound) {
    // The bound lowered, so that the test reaches it in a moment; the text
    // of the message is the bound's own.
    PreparedLineLimit = 40000;
    // One d.inc has 1000 lines and a.inc includes it 30 times, so each a.inc brings 30000. The
    // limit of 40000 is passed inside the second a.inc, while a d.inc is being read, which is the
    // name the box must give. The full tree would have 21 * 30 * 1000 = 630000 lines.
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "x\r\n";
    std::string main = "$I a.inc\r\n", a;
    for (int i = 0; i < 30; ++i) a += "$I d.inc\r\n";
    for (int i = 0; i < 20; ++i) main += "$I a.inc\r\n";
    main += "after\r\n";
    const Expansion result = Expand({{"main.prf", main}, {"a.inc", a}, {"d.inc", lines}});
    // Put back before the checks, as the limit is global and the second half of this test must not
    // run into it.
    PreparedLineLimit = MaxPreparedLines;
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(result.boxes,
              "Fehler: Mit der Include-Datei\n\nd.inc\n\nwird der vorbereitete Quelltext länger als 4 Millionen "
              "Zeilen oder 256 MB, oder es werden mehr als 100000 Include-Dateien eingebunden.\nDie Übersetzung "
              "wird abgebrochen.\n");
    // Ten lines of leeway over the limit of 40000; a check made only at the end of a file could
    // overshoot by up to 1000.
    EXPECT_LE(result.lineCount, 40010);
    EXPECT_EQ(result.text.find("after"), std::string::npos);
    // Files that hold little more than $I lines are bounded by their count.
    std::string includes;
    for (int i = 0; i < 20; ++i) includes += "$I c.inc\r\n";
    // The tree asks for 21 files a.inc, 420 b.inc and 8400 c.inc, 8841 in all, and so passes 5000.
    // With one line in each c.inc it stays far below the line limit, which leaves the count of
    // includes to stop it.
    IncludeExpansionLimit = 5000;
    const Expansion opened = Expand({{"main.prf", "$I a.inc\r\n" + ReplaceEvery(includes, "c.inc", "a.inc") + "z\r\n"},
                                     {"a.inc", ReplaceEvery(includes, "c.inc", "b.inc")},
                                     {"b.inc", includes},
                                     {"c.inc", "x\r\n"}});
    IncludeExpansionLimit = MaxIncludeExpansions;
    EXPECT_TRUE(opened.aborted);
    // Both limits share one message, so this part of it does not tell which one was hit; the small
    // size of the tree does.
    EXPECT_NE(opened.boxes.find("mehr als 100000 Include-Dateien"), std::string::npos) << opened.boxes;
    // "z" is the last line of main.prf, so its absence shows that the outermost file stopped as
    // well.
    EXPECT_EQ(opened.text.find("z\r\n"), std::string::npos);
}

}  // namespace

namespace {

// Ctrl-Z ends a text file (the C runtime's text mode): the rest of that file
// is not translated, and when there is a rest the user is told where.
TEST(IncludeExpansion, ACtrlZEndsItsFileAndARestIsTold) {
    // Text before the Ctrl-Z on its line is kept and gets a line break, so "b", Ctrl-Z, "c" gives
    // "b" and CR LF. Blanks, tabs, line breaks and further Ctrl-Z characters behind it count as no
    // rest and give no warning. The end applies to one file: after an include that ends so, the
    // including file goes on.
    struct Case {
        const char* what;
        Files files;
        std::string prepared;
        std::string warning;  // "" none
    };
    // No printf format: the two places are filled by text replacement in the lambda below.
    const std::string told = "Die Datei\n\n%s\n\nendet in Zeile %d an einem Strg-Z; der Rest wird nicht übersetzt.\n";
    auto warning = [&](const char* file, int line) {
        std::string text = ReplaceEvery(told, "%s", file);
        return ReplaceEvery(text, "%d", std::to_string(line));
    };
    // clang-format off
    const Case cases[] = {
        {"in a line: its start stays",
         {{"main.prf", "a\r\nb\x1A" "c\r\nd\r\n"}},
         M("main.prf", 0) + "a\r\nb\r\n", warning("main.prf", 2)},
        {"at the start of a line",
         {{"main.prf", "a\r\n\x1A\r\nb\r\n"}},
         M("main.prf", 0) + "a\r\n", warning("main.prf", 2)},
        // Old editors end every file so: nothing is lost.
        {"the last byte, after a line break", {{"main.prf", "a\r\n\x1A"}}, M("main.prf", 0) + "a\r\n", ""},
        {"only blanks and line breaks after it", {{"main.prf", "a\x1A \r\n\x1A\t\r\n"}}, M("main.prf", 0) + "a\r\n", ""},
        {"an include ends, the including file goes on",
         {{"main.prf", "$I inc.prf\r\nafter\r\n"}, {"inc.prf", "x\r\n\x1Alost\r\n"}},
         M("main.prf", 0) + M("inc.prf", 0) + "x\r\n" + M("main.prf", 1) + "after\r\n", warning("inc.prf", 2)},
    };
    // clang-format on
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const Expansion result = Expand(c.files);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning) << c.what;
        EXPECT_EQ(result.text, c.prepared) << c.what;
        // Losing the rest of a file is a warning, not a failure, so the build goes on.
        EXPECT_FALSE(result.aborted) << c.what;
    }
}

}  // namespace

}  // namespace include_expansion_test
