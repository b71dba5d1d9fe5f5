/*
 * Translates file, serial port and disk calls and checks the new text together with the header and
 * library they require. One helper runs the tables for two dispatchers, because blockread and the
 * disk functions belong to the system group although they need the same file library. The helper
 * clears the global lists around its work, so neither the rows nor the tests influence each other.
 */
#include <gtest/gtest.h>

#include "engine/needed_files.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace file_functions_test {

namespace {

struct Case {
    const char* in;
    const char* out;
    // One flag serves for both entries, since the header and the library are expected to appear
    // together or not at all.
    bool registers;  // "pfile.h" and plibfile.lib
};

// The dispatcher is a parameter so that both groups are held to the same rule. The count is passed
// separately because the array arrives as a bare pointer.
void ExpectFileCases(LineTranslator translate, const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        // Entries stay registered until they are cleared, so a row expecting false would fail
        // after one that registers.
        ClearNeededHeaders();
        ClearNeededLibs();
        EXPECT_EQ(TranslatedText(translate, c.in), c.out) << c.in;
        // The comparison works both ways: a missing entry fails a row with true, and an unexpected
        // one fails a row with false.
        EXPECT_EQ(FindNeededHeader("\"pfile.h\"") != nullptr, c.registers) << c.in;
        EXPECT_EQ(FindNeededLib("plibfile.lib") != nullptr, c.registers) << c.in;
    }
    ClearNeededHeaders();
    ClearNeededLibs();
}

// Text and registration are separate results. In "x = myopencom(1)" nothing is renamed, yet the
// pair is registered because "opencom(" occurs in the line; "x = 1" holds no call text and
// registers nothing. Names that Windows already uses, such as GetFileSize, get the _prf ending,
// and str$( and len( pass through because this group does not translate them.
TEST(FileFunctions, FileGroupRenamesAndRegistersTheFilePair) {
    // clang-format off
    const Case cases[] = {
        {"h = opencom(p,1024,1024)", "h = OpenCom(p,1024,1024)", true},
        {"s = readcom$(h,10) + str$(writecom(h,s))", "s = ReadCom(h,10) + str$(WriteCom(h,s))", true},
        {"x = setcom(h,m) + setcomext(h,1,0) + comerror(h) + closecom(h)",
         "x = SetCom(h,m) + SetComExt(h,1,0) + ComError(h) + CloseCom(h)", true},
        // A name tail keeps its text, but the call text was there.
        {"x = myopencom(1)", "x = myopencom(1)", true},
        {"ok = fileexists(a) & fileexists(b)", "ok = FileExists(a) & FileExists(b)", true},
        // The call behind a longer name is translated as well; it used to
        // stay and become an import call.
        {"ok = myfileexists(a) & fileexists(b)", "ok = myfileexists(a) & FileExists(b)", true},
        {"ok = mydirexists(a) | direxists(b)", "ok = mydirexists(a) | DirExists(b)", true},
        // "filesize(" is also the tail of "getfilesize(": each keeps its own.
        {"n = filesize(f) + getfilesize(h)", "n = FileSize(f) + GetFileSize_prf(h)", true},
        {"x = myeof(a)", "x = myeof(a)", true},
        {"while eof(1) = 0", "while EoF(1) = 0", true},
        {"s = filesearch$(d,m) + filename$(1) + filestatus$(f)",
         "s = FileSearch(d,m) + FileName(1) + FileStatus(f)", true},
        {"s = getfdate$(f) + getftime$(f) + str$(getfattr(f))",
         "s = GetFileDate_prf(f) + GetFileTime_prf(f) + str$(GetFileAttributes_prf(f))", true},
        {"n = getbyte(1) + getword(1) + getlong(1) + len(getchar$(1,4))",
         "n = GetByte(1) + GetWord(1) + GetLong(1) + len(GetChar(1,4))", true},
        {"s = findfirst$(m) + findnext$()", "s = FindFirst(m) + FindNext()", true},
        {"s = shortname$(longname$(f))", "s = ShortName(LongName(f))", true},
        {"n = filepos(1)", "n = FilePos(1)", true},
        {"x = 1", "x = 1", false},
    };
    // clang-format on
    ExpectFileCases(DispatchFileFunctions, cases, sizeof cases / sizeof cases[0]);
}

TEST(FileFunctions, BlockReadAndTheDisksRunInTheSystemGroup) {
    // The mydiskfree row shows that a name tail registers the pair in this group too, although its
    // text stays.
    const Case cases[] = {
        {"n = blockread(1,b#,0,100)", "n = BlockRead(1,b#,0,100)", true},
        {"f = diskfree(d) / disksize(d)", "f = DiskFree(d) / DiskSize(d)", true},
        {"f = mydiskfree(d)", "f = mydiskfree(d)", true},
    };
    ExpectFileCases(DispatchSystemFunctions, cases, sizeof cases / sizeof cases[0]);
    // The file group does not own them.
    EXPECT_EQ(TranslatedText(DispatchFileFunctions, "f = diskfree(d)"), "f = diskfree(d)");
}

}  // namespace

}  // namespace file_functions_test
