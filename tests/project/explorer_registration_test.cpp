/*
 * Checks two pure mappings: which admin verb a command line selects, and which command and icon
 * strings are built from an install folder. Both tests only compare return values, so the expected
 * text is exact to the quote and blank.
 */
#include "project/explorer_registration.h"

#include <gtest/gtest.h>

namespace explorer_registration_test {

namespace {

// Text after a complete verb is ignored, so "admin shell added" still adds, while the cut "admin
// shell rem" is Unknown. The blank after "admin" decides between Unknown and None.
TEST(ExplorerRegistration, AdminLinesAreMatchedByTheirBeginning) {
    struct Case {
        const char* line;
        AdminVerb verb;
    };
    const Case cases[] = {
        {"admin shell add", AdminVerb::AddShellVerb},
        {"admin shell added", AdminVerb::AddShellVerb},
        {"admin shell remove", AdminVerb::RemoveShellVerb},
        {"admin registertype", AdminVerb::RegisterProjectFileType},
        {"admin shell", AdminVerb::Unknown},
        {"admin shell rem", AdminVerb::Unknown},
        {"admin other", AdminVerb::Unknown},
        {"admin ", AdminVerb::Unknown},
        // Not an admin line: the program starts normally.
        {"admin", AdminVerb::None},
        {"-f admin shell add", AdminVerb::None},
        {"", AdminVerb::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseAdminCommandLine(c.line), c.verb) << c.line;
    }
    EXPECT_EQ(ParseAdminCommandLine(nullptr), AdminVerb::None);
}

TEST(ExplorerRegistration, RegisteredCommandsQuoteTheProgramAndTheFile) {
    // The blank in this folder is why the program path needs quotes.
    const std::string folder = "C:\\Program Files\\Quorvantix";
    EXPECT_EQ(ShellVerbCommand(folder), "\"C:\\Program Files\\Quorvantix\\Quorvantix.exe\" -f \"%1\"");
    EXPECT_EQ(OpenProjectCommand(folder), "\"C:\\Program Files\\Quorvantix\\Quorvantix.exe\" -p \"%1\"");
    // The icon value is a path and an index, read by the shell unquoted.
    EXPECT_EQ(ProjectFileIcon(folder), "C:\\Program Files\\Quorvantix\\Quorvantix.exe,1");
}

}  // namespace

}  // namespace explorer_registration_test
