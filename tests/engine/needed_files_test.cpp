/*
 * Checks the two global tables that collect the headers and the libraries a translation needs. An
 * entry is stored once under its exact bytes, in the order of first registration, and can be
 * looked up, removed or cleared. Because the tables outlive a test, the fixture empties both
 * before and after each one. Entries walks a table so that its contents can be compared with the
 * expected list, while the separate count variables are checked beside it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/needed_files.h"
#include "engine/string_protection.h"

namespace needed_files_test {

namespace {

// Next returns null after the last entry, which ends the loop. Copying into std::string makes the
// comparison one of text, not of pointers.
std::vector<std::string> Entries(const NameList& list) {
    std::vector<std::string> entries;
    PointerListIterator<char> it(list);
    while (const char* entry = it.Next()) entries.push_back(entry);
    return entries;
}

class NeededFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ClearNeededHeaders();
        ClearNeededLibs();
    }
    void TearDown() override {
        ClearNeededHeaders();
        ClearNeededLibs();
    }
};

TEST_F(NeededFiles, HeadersAreKeptWithTheirDelimitersInFirstRegistrationOrder) {
    // clang-format off
    struct Case { std::vector<const char*> registered; std::vector<std::string> stored; };
    const Case cases[] = {
        // Two translators needing the file functions: one include line.
        {{"\"pfile.h\"", "\"pfile.h\""}, {"\"pfile.h\""}},
        // Never normalised: without quotes it is another entry.
        {{"\"pfile.h\"", "pfile.h"}, {"\"pfile.h\"", "pfile.h"}},
        {{"<math.h>", "\"math.h\"", "<math.h>"}, {"<math.h>", "\"math.h\""}},
        {{"\"pgdi.h\"", "<windows.h>", "\"pbase.h\"", "\"pgdi.h\"", "<windows.h>"},
         {"\"pgdi.h\"", "<windows.h>", "\"pbase.h\""}},
        {{"\"PFILE.H\"", "\"pfile.h\""}, {"\"PFILE.H\"", "\"pfile.h\""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const char* header : c.registered) AddNeededHeader(header);
        EXPECT_EQ(Entries(NeededHeaders), c.stored);
        EXPECT_EQ(NeededHeadersCount, static_cast<int>(c.stored.size()));
        // The cases share one table, so without this a later case would also list the entries of
        // the earlier ones.
        ClearNeededHeaders();
    }
}

TEST_F(NeededFiles, TheQuotedFormIsWhatTheBuildAsksFor) {
    AddNeededHeader("\"pfile.h\"");
    const char* entry = FindNeededHeader("\"pfile.h\"");
    ASSERT_NE(entry, nullptr);
    // Seven characters of pfile.h plus the two quotes, so the delimiters are part of what is
    // stored.
    EXPECT_EQ(std::strlen(entry), 9u);
    EXPECT_EQ(FindNeededHeader("pfile.h"), nullptr);
    EXPECT_EQ(FindNeededHeader("\"pfile\""), nullptr);
    EXPECT_EQ(FindNeededHeader("<pfile.h>"), nullptr);
}

TEST_F(NeededFiles, HeadersAndLibrariesAreSeparateTables) {
    AddNeededLib("plibfile.lib");
    AddNeededHeader("\"pfile.h\"");
    // A repeat registration, which leaves the table unchanged: three calls for libraries end in a
    // count of 2.
    AddNeededLib("plibfile.lib");
    AddNeededLib("plibbase.lib");
    EXPECT_EQ(Entries(NeededLibs), (std::vector<std::string>{"plibfile.lib", "plibbase.lib"}));
    EXPECT_EQ(NeededLibsCount, 2);
    EXPECT_EQ(FindNeededLib("\"pfile.h\""), nullptr);
    EXPECT_EQ(FindNeededHeader("plibfile.lib"), nullptr);
    EXPECT_NE(FindNeededLib("plibbase.lib"), nullptr);
    EXPECT_EQ(FindNeededLib("PLIBBASE.LIB"), nullptr);
}

TEST_F(NeededFiles, ClearingEmptiesEachTableSoATranslationStartsAfresh) {
    AddNeededHeader("\"pdb.h\"");
    AddNeededLib("plibdb.lib");
    ClearNeededHeaders();
    EXPECT_EQ(NeededHeadersCount, 0);
    EXPECT_EQ(NeededHeaders.first, nullptr);
    EXPECT_EQ(FindNeededHeader("\"pdb.h\""), nullptr);
    EXPECT_NE(FindNeededLib("plibdb.lib"), nullptr);  // only the headers went

    ClearNeededLibs();
    EXPECT_EQ(FindNeededLib("plibdb.lib"), nullptr);

    // "pdb.h" was first before the clear and is second now, so no order is carried over.
    AddNeededHeader("\"pbase.h\"");
    AddNeededHeader("\"pdb.h\"");
    EXPECT_EQ(Entries(NeededHeaders), (std::vector<std::string>{"\"pbase.h\"", "\"pdb.h\""}));
}

TEST_F(NeededFiles, RemovingAnEntryKeepsTheOthersInOrder) {
    for (const char* lib : {"plibbase.lib", "plibstr.lib", "plibwin.lib"}) AddNeededLib(lib);
    // The entry removed is the second of three and the call returns 2; a name that is not in the
    // table gives 0.
    EXPECT_EQ(RemoveNeededLib("plibstr.lib"), 2);
    EXPECT_EQ(RemoveNeededLib("plibstr.lib"), 0);
    // Removal forgets the old position, so the name comes back at the end instead of between the
    // other two.
    AddNeededLib("plibstr.lib");
    EXPECT_EQ(Entries(NeededLibs), (std::vector<std::string>{"plibbase.lib", "plibwin.lib", "plibstr.lib"}));
    EXPECT_EQ(RemoveNeededHeader("\"none.h\""), 0);
}

}  // namespace

}  // namespace needed_files_test
