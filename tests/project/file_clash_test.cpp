/*
 * Checks how a build finds out that it would overwrite one of its own inputs. Paths are reduced to
 * a comparison key, project names are held against files the build writes for itself, and a list
 * of outputs is matched with labelled inputs. The fixture works on real files, because the last
 * test needs one file with two directory entries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/file_clash.h"
#include "support/temp_folder.h"

namespace file_clash_test {

namespace {

// The key resolves the path as text and then capitalizes it: in "sub\..\b_cpp\.\b.cpp" the first
// two parts cancel out and the single dot goes. Surplus ".." parts stop at the root, which is the
// drive or the whole "\\server\share". A final backslash is dropped unless it belongs to the root,
// as in "C:\".
TEST(PathComparison, PathsWindowsOpensAsOneFileHaveOneKey) {
    // clang-format off
    struct Case { const char* path; const char* key; };
    const Case cases[] = {
        {"C:\\out2\\b_cpp\\b.cpp",               "C:\\OUT2\\B_CPP\\B.CPP"},
        {"c:/Out2/B_cpp/B.Cpp",                  "C:\\OUT2\\B_CPP\\B.CPP"},
        {"C:\\out2\\sub\\..\\b_cpp\\.\\b.cpp",   "C:\\OUT2\\B_CPP\\B.CPP"},
        {"C:\\out2\\\\b_cpp\\\\\\b.cpp",         "C:\\OUT2\\B_CPP\\B.CPP"},
        // Windows drops the blanks and dots that end a name.
        {"C:\\out2 \\b_cpp.\\b.cpp. .",          "C:\\OUT2\\B_CPP\\B.CPP"},
        {"C:\\..\\..\\b.cpp",                    "C:\\B.CPP"},
        {"\\\\server\\share\\..\\..\\b.cpp",     "\\\\SERVER\\SHARE\\B.CPP"},
        {"\\\\Server\\Share\\x\\..\\b.cpp",      "\\\\SERVER\\SHARE\\B.CPP"},
        // Letters of the code page in capitals; ß has none.
        {"C:\\Grüße\\Äpfel.prf",                 "C:\\GRÜßE\\ÄPFEL.PRF"},
        {"C:\\",                                 "C:\\"},
        {"C:\\a\\",                              "C:\\A"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(PathComparisonKey(c.path), c.key) << c.path;
    // The key must also keep different files apart: another drive or one letter less is another
    // file.
    EXPECT_NE(PathComparisonKey("C:\\a\\b.cpp"), PathComparisonKey("D:\\a\\b.cpp"));
    EXPECT_NE(PathComparisonKey("C:\\a\\b.cpp"), PathComparisonKey("C:\\a\\b.cp"));
}

// Case is ignored in the comparison but kept in the result: "prfmain" reports "prfmain.cpp" as the
// project's file and "PrfMain.cpp" as the build's. Two empty strings mean no clash.
TEST(OwnNameClash, ANameWhoseFilesTheBuildWritesForItselfIsFound) {
    // clang-format off
    struct Case { const char* name; const char* named; const char* own; };
    const Case cases[] = {
        {"PrfMain",   "PrfMain.cpp", "PrfMain.cpp"},
        {"prfmain",   "prfmain.cpp", "PrfMain.cpp"},
        {"PRFMAIN",   "PRFMAIN.cpp", "PrfMain.cpp"},
        // Named "prfmain.x", its files are prfmain.x.cpp and so on.
        {"prfmain.x", "",            ""},
        {"hello",     "",            ""},
        {"make",      "",            ""},
        {"Makefile",  "",            ""},
        {"resource",  "",            ""},
        {"pbase",     "",            ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const OwnNameClash clash = FindOwnNameClash(c.name);
        EXPECT_EQ(clash.named, c.named) << c.name;
        EXPECT_EQ(clash.own, c.own) << c.name;
    }
}

class OutputInputClash : public ::testing::Test {
protected:
    // Of the expected outputs, only b.cpp is written here. The rows for PrfMain.cpp, plibbase.lib
    // and b.exe therefore have to match by path, without a file on disk.
    void SetUp() override {
        folder.Write("out2/b_cpp/b.cpp", "print 1\r\n");
        folder.Write("src/haupt.prf", "print 2\r\n");
        outputs = BuildOutputFiles(Folder("out2\\b_cpp\\"), "b", Folder("kopie"));
    }
    // Results are compared as exact strings, so the temporary folder's part of the path gets
    // backslashes too.
    std::string Folder(const std::string& relative) const {
        std::string path = folder.Slash() + relative;
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        return path;
    }

    TempFolder folder;
    std::vector<std::string> outputs;
};

TEST_F(OutputInputClash, AnOutputFileThatIsAnInputIsFoundUnderAnySpelling) {
    struct Case {
        std::string input;
        std::string output;  // "" for no clash
    };
    const std::string target = Folder("out2\\b_cpp\\b.cpp");
    const Case cases[] = {
        {target, target},
        {Folder("OUT2\\B_CPP\\B.CPP"), target},
        {Folder("out2\\x\\..\\b_cpp\\b.cpp"), target},
        {Folder("out2/b_cpp/./b.cpp"), target},
        {Folder("out2\\b_cpp\\PrfMain.cpp"), Folder("out2\\b_cpp\\PrfMain.cpp")},
        {Folder("out2\\b_cpp\\lib\\plibbase.lib"), Folder("out2\\b_cpp\\lib\\plibbase.lib")},
        {Folder("kopie\\b.exe"), Folder("kopie\\b.exe")},
        {Folder("src\\haupt.prf"), ""},
        {Folder("out2\\b.cpp"), ""},
    };
    for (const Case& c : cases) {
        // The source file comes first and matches no output, so a hit proves that the search goes
        // on to later inputs.
        const auto clash = FindOutputInputClash(
            outputs, {{Folder("src\\haupt.prf"), "die Quelldatei"}, {c.input, "die Include-Datei"}});
        EXPECT_EQ(clash.output, c.output) << c.input;
        // The input comes back in the caller's spelling, the output in that of the output list.
        EXPECT_EQ(clash.input, c.output.empty() ? "" : c.input) << c.input;
        EXPECT_EQ(clash.whose, c.output.empty() ? "" : "die Include-Datei") << c.input;
    }
}

TEST_F(OutputInputClash, AFileReachedByAnotherPathIsTheSameFile) {
    // The link's path shares neither folder nor name with the output, so comparing keys cannot
    // find this clash; the files themselves must be compared. SetUp has to have written b.cpp
    // before it can be linked.
    std::filesystem::create_hard_link(folder.path / "out2" / "b_cpp" / "b.cpp", folder.path / "src" / "verweis.prf");
    const auto clash = FindOutputInputClash(outputs, {{Folder("src\\verweis.prf"), "die Quelldatei"}});
    EXPECT_EQ(clash.output, Folder("out2\\b_cpp\\b.cpp"));
    EXPECT_EQ(clash.whose, "die Quelldatei");
}

}  // namespace

}  // namespace file_clash_test
