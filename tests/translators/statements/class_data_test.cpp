// The built-in class names read from the data folder's class.dat.
#include "translators/statements/class_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "support/temp_folder.h"
#include "test_paths.h"

namespace class_data_test {

namespace fs = std::filesystem;

namespace {

// Copies the names in list order, so a test can compare them as text and does not depend on the
// list staying filled.
std::vector<std::string> BuiltinNames() {
    std::vector<std::string> names;
    PointerListIterator<char> it(BuiltinClassNames);
    while (const char* name = it.Next()) names.push_back(name);
    return names;
}

void SetProgramDirectory(const std::string& folder) {
    std::strncpy(ProgramDirectory, folder.c_str(), sizeof ProgramDirectory - 1);
    // strncpy writes no terminator when the path fills the space, so the last byte is set here. A
    // longer path is cut to fit.
    ProgramDirectory[sizeof ProgramDirectory - 1] = '\0';
}

// The list of names and the program folder are global. Both are emptied after each test, and the
// list before it too, so no test sees names loaded by another.
class ClassDataTest : public ::testing::Test {
protected:
    void SetUp() override { ClearBuiltinClassNames(); }
    void TearDown() override {
        ClearBuiltinClassNames();
        ProgramDirectory[0] = '\0';
    }
};

TEST_F(ClassDataTest, BuiltinClassesAreTheNamesBeforeTheColon) {
    SetProgramDirectory(std::string(QVX_FIXTURES_DIR) + "/engine/builtin");
    LoadBuiltinClassNames();
    const std::vector<std::string> expected = {"Window", "Point", "Rect"};
    EXPECT_EQ(expected, BuiltinNames());
    EXPECT_EQ(3, BuiltinClassNamesCount);
    EXPECT_NE(nullptr, FindBuiltinClassName("Point"));
    // This lookup respects case, so only the exact spelling is found.
    EXPECT_EQ(nullptr, FindBuiltinClassName("point"));

    ClearBuiltinClassNames();
    EXPECT_EQ(0, BuiltinClassNamesCount);
    EXPECT_EQ(nullptr, FindBuiltinClassName("Point"));
}

TEST_F(ClassDataTest, MissingClassFileLeavesNoBuiltinClasses) {
    // This folder is never created, so loading has to cope with a file that cannot be opened and
    // leave the count at 0.
    SetProgramDirectory((fs::path(::testing::TempDir()) / "qvx_no_such_folder").string());
    LoadBuiltinClassNames();
    EXPECT_EQ(0, BuiltinClassNamesCount);
}

TEST_F(ClassDataTest, RestOfAnOverlongLineNamesNoClass) {
    const fs::path folder = UniqueTempPath("qvx_class_data");
    fs::create_directories(folder / "data");
    {
        // Binary mode keeps the line ends as written. The stream lives in its own block, which
        // closes the file before it is read.
        std::ofstream file(folder / "data" / "class.dat", std::ios::binary);
        // If a line is read in pieces, the rest of this one looks like a line of its own with a
        // colon, "x...:tail". It must not count as a class, and neither must the end of the next
        // line, whose colon comes after 2100 other characters. The short line at the end shows
        // that reading finds its way back to the start of a line.
        file << "Long:" << std::string(3000, 'x') << ":tail\n";
        file << std::string(2100, 'y') << " Hidden:struct\n";
        file << "Short:struct Short = a%\n";
    }
    SetProgramDirectory(folder.string());
    LoadBuiltinClassNames();
    const std::vector<std::string> expected = {"Long", "Short"};
    EXPECT_EQ(expected, BuiltinNames());
    // With an error code the removal does not throw, so failed tidying up cannot fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace

}  // namespace class_data_test
