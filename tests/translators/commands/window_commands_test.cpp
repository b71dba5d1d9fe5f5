/*
 * Runs window statements through DispatchWindowCommands and compares the text that comes back and
 * the state of LineTranslatedFlag. Accepted statements turn into calls and raise the flag; refused
 * ones come back as they went in, with the flag clear. The second test also captures stderr,
 * because an incomplete statement has to be reported there. As the flag is global, it is cleared
 * ahead of each statement.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace window_commands_test {

namespace {

// Statements as the line pass hands them over: no blanks around "," and ";".
TEST(WindowCommands, TranslateThroughTheirList) {
    struct Case {
        const char* in;
        const char* out;
        int flag;
    };
    // A "-" between position and size acts as a separator, so "0,0 - 640,480" gives four
    // arguments. With nothing before it, it is a sign: "window - 3,4" gives Window(-3,4).
    // AddUserMessages takes the number of messages first, hence the 3 for "a,b,c", and ";"
    // separates them just as "," does.
    const Case cases[] = {
        {"showmax", "ShowMax()", 1},
        {"showmax 1", "showmax 1", 0},
        {"x showmax", "x showmax", 0},
        {"showmin", "ShowMin()", 1},
        {"shownormal", "ShowNormal()", 1},
        {"windowtitle t$", "WindowTitle(t$)", 1},
        {"windowstyle 24", "WindowStyle(24)", 1},
        {"enablewindow h,1", "EnableWindow_prf(h,1)", 1},
        {"setclosemsg h,t$", "SetCloseMsg(h,t$)", 1},
        {"setdialogfont f", "SetDialogFont(f)", 1},
        {"subclass h,1", "SubClass(h,1)", 1},
        {"usermessages a,b,c", "AddUserMessages(3,a,b,c)", 1},
        {"usermessages a;b", "AddUserMessages(2,a,b)", 1},
        {"window 0,0 - 640,480", "Window(0,0,640,480)", 1},
        {"window 0,0-640,480", "Window(0,0,640,480)", 1},
        {"window x,y", "Window(x,y)", 1},
        {"window 10,20,300,200", "Window(10,20,300,200)", 1},  // the size without a "-"
        {"window 10,20-300,200", "Window(10,20,300,200)", 1},
        {"window 1,2 - 3,4,5", "window 1,2 - 3,4,5", 0},  // a surplus argument: told, as written
        {"window - 3,4", "Window(-3,4)", 1},
        {"setwindowpos h = 1,2 - 3,4;5", "SetWindowPos_prf(h,1,2,3,4,5)", 1},
        {"setwindowpos h = 1,2 - 3,4,", "SetWindowPos_prf(h,1,2,3,4)", 1},
        {"setwindowpos h,1,2", "SetWindowPos_prf(h,1,2)", 1},
        {"setwindowpos h=x,y", "SetWindowPos_prf(h,x,y)", 1},
        {"mywindow 1,2", "mywindow 1,2", 0},
    };
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        EXPECT_EQ(TranslatedText(DispatchWindowCommands, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
    }
    LineTranslatedFlag = 0;
}

// A call with an empty argument would not compile: the statement stays, and
// the user is told which one.
TEST(WindowCommands, IncompleteStatementStaysWithAWarning) {
    // The number of values matters as much as a gap between them: window takes two or four, so
    // "1,2,3" is refused, and so is "1,2 - 3", whose size lacks its second half.
    const char* lines[] = {"enablewindow h",
                           "window 1",
                           "window 1,2 - 3",
                           "setwindowpos h = 1",
                           "setwindowpos h = 1,2 - 3",
                           "usermessages ,a",
                           "windowtitle f(a",
                           "usermessages 1025,,1026",
                           "window 1,2,,5",
                           "window 1,2,3"};
    for (const char* line : lines) {
        LineTranslatedFlag = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(DispatchWindowCommands, line), line);
        // GoogleTest holds one stderr capture at a time, so this one must end before the next pass
        // starts another.
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("bleibt unübersetzt"), std::string::npos) << line;
        EXPECT_EQ(LineTranslatedFlag, 0) << line;
    }
}

}  // namespace

}  // namespace window_commands_test
