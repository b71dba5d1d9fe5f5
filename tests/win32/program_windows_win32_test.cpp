// Window programs built through the whole chain (Project::Build, make.bat
// with the x86_64 compiler folder) and used as a user uses them under
// Wine: the close box (posted, as its click ends) and Alt+F4 (typed) on the
// main window and on a dialog, while the program waits and while it
// computes; the keys typed after a message box, an input box and a file
// dialog. What the program wrote afterwards is read from its text log and
// its files.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "driver/translation_engine.h"
#include "project/project.h"
#include "support/program_folder.h"
#include "support/quorvantix_program.h"
#include "support/run_programs.h"
#include "support/temp_folder.h"
#include "support/win32_windows.h"
#include "test_paths.h"

namespace program_windows_win32_test {

namespace fs = std::filesystem;

namespace {

const char kCompiler[] = "devcpp5-x86_64";

// Keys typed on the display, as the user types them (xdotool's names:
// "Return", "alt+F4"): they reach the window the display gives the
// keyboard, as the user's do, where keys sent inside Wine go to the window
// Wine takes for the focus. Wine starts the tool with no handle to wait for.
const char kTyping[] = "Z:\\usr\\bin\\xdotool";

void OnDisplay(const std::string& arguments) {
    std::string line = std::string("\"") + kTyping + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessRetrying(nullptr, &line[0], FALSE, 0, nullptr, &startup, &process)) << arguments;
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
}

void Type(const char* keys) { OnDisplay(std::string("key ") + keys); }

void PointAt(int x, int y) { OnDisplay("mousemove " + std::to_string(x) + " " + std::to_string(y)); }

// A visible top-level window of the process, of the class (null: any) and
// with the title (null: any)
HWND FindWindowOf(const Program& program, const char* className, const char* title) {
    WindowSearch search = {program.process.dwProcessId, className, title, nullptr};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found && IsWindowVisible(search.found) ? search.found : nullptr;
}

// The window's thread has handled what was sent and typed to it before:
// every round of a message sent to it runs its loop once more
void LetItHandle(HWND window) {
    for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, nullptr);
    }
}

class ProgramWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!scope.realLibraries) GTEST_SKIP() << "the run-time libraries are not built in this tree";
        SKIP_WITHOUT_WINDOWS();
        ASSERT_NE(GetFileAttributesA(kTyping), INVALID_FILE_ATTRIBUTES) << "xdotool fehlt (tools/setup.sh)";
        // The pointer where a new display has it, in the middle of the
        // screen: without a window manager the display gives the keyboard
        // to the window below it, unless Wine gives it to another
        PointAt(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    }

    // The program of source built through the whole chain; empty when no
    // program was made
    std::string Build(const std::string& name, const std::string& text) {
        source.Write(name + ".prf", text);
        std::strcpy(CompilerPath, (fs::path(QVX_BINARY_DIR) / "compilers" / kCompiler).string().c_str());
        Project project;
        CurrentProject = &project;
        project.Init(source.File(name + ".prf").c_str(), output.File(name).c_str());
        fs::create_directories(output.path / name);
        project.NormalizePaths();
        EXPECT_TRUE(project.Validate());
        project.Build();
        CurrentProject = nullptr;
        const std::string made =
            RunMakeBat(project.outputFolder, (fs::path(QVX_BINARY_DIR) / "compilers" / kCompiler / "bin").string());
        const fs::path program = fs::path(project.outputFolder) / (name + ".exe");
        if (fs::exists(program)) return program.string();
        ADD_FAILURE() << name << ": no program\n" << made;
        return "";
    }

    // The program started in a work folder of its own with its text log
    // there ("text.log")
    std::unique_ptr<Program> Start(const std::string& program, const std::string& arguments, const TempFolder& work) {
        SetEnvironmentVariableA("QVX_TEXT_LOG", work.File("text.log").c_str());
        auto started = std::make_unique<Program>(arguments, program, work.path.string());
        SetEnvironmentVariableA("QVX_TEXT_LOG", nullptr);
        EXPECT_TRUE(started->started) << program;
        return started;
    }

    static bool LogHolds(const TempFolder& work, const char* text) {
        return WaitFor([&] { return work.Read("text.log").find(text) != std::string::npos; }, 30);
    }

    WholeBuildScope scope;
    TempFolder source;
    TempFolder output;
};

// A close while the program waits ends its WAITINPUT with %Key = 2; one
// while it computes waits for its next WAITINPUT. The main window closes
// when the program ends, a dialog when the program destroys it.
// After the first close: %Key into nachher.txt, then a computation during
// which the test closes the window again
const std::string kKeyThenComputation =
    "assign #1, \"nachher.txt\"\r\n"
    "rewrite #1\r\n"
    "print #1, \"Key=\"; %key\r\n"
    "close #1\r\n"
    "print \"rechne\"\r\n"
    "whilenot fileexists(\"weiter.txt\")\r\n"
    "  sleep 20\r\n"
    "endwhile\r\n"
    "waitinput\r\n";

const std::string kMainWindowProgram =
    "print \"Bitte schlie\xDF"
    "en.\"\r\n"
    "waitinput\r\n"
    "print \"zur\xFC"
    "ck, %Key = \"; %key\r\n" +
    kKeyThenComputation +
    "print \"nach der Rechnung %Key = \"; %key\r\n"
    "end\r\n";

const std::string kDialogProgram =
    "declare d&\r\n"
    "d& = create(\"Dialog\", %hwnd, \"Einstellungen\", 50, 50, 300, 200)\r\n"
    "print \"Bitte schlie\xDF"
    "en.\"\r\n"
    "waitinput\r\n"
    "print \"Key=\"; %key; \", der Dialog: \"; %getfocus = d&\r\n" +
    kKeyThenComputation +
    "print \"Key=\"; %key; \", der Dialog: \"; %getfocus = d&\r\n"
    "destroywindow(d&)\r\n"
    "print \"zu\"\r\n";

const char kMainWindowLog[] =
    "Bitte schlie\xDF"
    "en.\r\n"
    "zur\xFC"
    "ck, %Key = 2\r\n"
    "rechne\r\n"
    "nach der Rechnung %Key = 2\r\n";
const char kDialogLog[] =
    "Bitte schlie\xDF"
    "en.\r\n"
    "Key=2, der Dialog: 1\r\n"
    "rechne\r\n"
    "Key=2, der Dialog: 1\r\n"
    "zu\r\n";

enum class Closing { Box, AltF4 };

TEST_F(ProgramWindows, TheCloseBoxAndAltF4EndWaitInputWithKeyTwoAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        const std::string& source;
        const char* windowClass;  // of the window closed
        const char* title;
        Closing closing;
        const char* log;
    };
    const Case cases[] = {
        {"hauptfenster", kMainWindowProgram, "QuorvantixProgramWindow", nullptr, Closing::Box, kMainWindowLog},
        {"hauptfenster", kMainWindowProgram, "QuorvantixProgramWindow", nullptr, Closing::AltF4, kMainWindowLog},
        {"dialog", kDialogProgram, "QuorvantixCreatedDialog", "Einstellungen", Closing::Box, kDialogLog},
        {"dialog", kDialogProgram, "QuorvantixCreatedDialog", "Einstellungen", Closing::AltF4, kDialogLog},
    };
    std::string built[2];
    for (const Case& c : cases) {
        std::string& program = built[&c.source == &kDialogProgram];
        if (program.empty()) program = Build(c.name, c.source);
        if (program.empty()) continue;
        const std::string label = std::string(c.name) + (c.closing == Closing::Box ? ", close box" : ", Alt+F4");
        TempFolder work;
        std::unique_ptr<Program> run = Start(program, "", work);
        HWND window = nullptr;
        const auto close = [&] {
            window = FindWindowOf(*run, c.windowClass, c.title);
            if (!window) return;
            if (c.closing == Closing::Box) {
                PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else {
                RECT frame = {};
                GetWindowRect(window, &frame);
                PointAt((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
                SetForegroundWindow(window);
                LetItHandle(window);
                Type("alt+F4");
            }
            LetItHandle(window);
        };
        // While it waits, then while it computes
        EXPECT_TRUE(LogHolds(work, "Bitte")) << label;
        close();
        EXPECT_TRUE(window) << label;
        EXPECT_TRUE(LogHolds(work, "rechne")) << label;
        EXPECT_TRUE(IsWindow(window)) << label << ": the program closes its windows itself";
        close();
        EXPECT_TRUE(window) << label;
        work.Write("weiter.txt", "");
        EXPECT_EQ(run->WaitForExit(30), 0) << label;
        EXPECT_EQ(work.Read("text.log"), c.log) << label;
        EXPECT_EQ(work.Read("nachher.txt"), "Key=2\r\n") << label;
    }
}

// SETCLOSEMSG asks first: "Nein" keeps the program waiting, "Ja" lets the
// close end its wait
TEST_F(ProgramWindows, TheCloseQuestionComesFirst) {
    const std::string program = Build("frage",
                                      "setclosemsg %hwnd, \"Wirklich beenden?\"\r\n"
                                      "print \"gefragt\"\r\n"
                                      "waitinput\r\n"
                                      "print \"Key=\"; %key\r\n");
    if (program.empty()) return;
    TempFolder work;
    std::unique_ptr<Program> run = Start(program, "", work);
    ASSERT_TRUE(LogHolds(work, "gefragt"));
    HWND window = FindWindowOf(*run, "QuorvantixProgramWindow", nullptr);
    ASSERT_TRUE(window);
    for (int answer : {IDNO, IDYES}) {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        HWND box = WaitForDialog(*run, "frage.exe");
        ASSERT_TRUE(box) << answer;
        PressButton(box, answer);
        LetItHandle(window);
        if (answer == IDNO) {
            EXPECT_EQ(work.Read("text.log"), "gefragt\r\n") << "the program still waits";
        }
    }
    EXPECT_EQ(run->WaitForExit(30), 0);
    EXPECT_EQ(work.Read("text.log"), "gefragt\r\nKey=2\r\n");
}

// After a box the program shows, the key typed next reaches the window
// that had the keyboard before: WAITKEY gets it
TEST_F(ProgramWindows, TheKeyboardComesBackAfterEveryBox) {
    const std::string program = Build("tasten",
                                      "declare a%, t$, d&\r\n"
                                      "if par$(1) = \"fenster\"\r\n"
                                      "  window 100, 100 - 500, 300\r\n"
                                      "endif\r\n"
                                      "if par$(1) = \"dialog\"\r\n"
                                      "  d& = create(\"Dialog\", %hwnd, \"Vorher\", 50, 50, 300, 200)\r\n"
                                      "  destroywindow(d&)\r\n"
                                      "endif\r\n"
                                      "if par$(2) = \"meldung\"\r\n"
                                      "  a% = messagebox(\"Weiter?\", \"Frage\", 4)\r\n"
                                      "  print \"Antwort \"; a%\r\n"
                                      "endif\r\n"
                                      "if par$(2) = \"eingabe\"\r\n"
                                      "  t$ = input$(\"Frage\", \"Ihr Name:\", \"Anna\")\r\n"
                                      "  print \"Antwort \"; t$\r\n"
                                      "endif\r\n"
                                      "if par$(2) = \"datei\"\r\n"
                                      "  t$ = loadfile$(\"Frage\", \"*.txt\")\r\n"
                                      "  print \"Antwort \"; t$\r\n"
                                      "endif\r\n"
                                      "waitkey\r\n"
                                      "print \"Taste \"; %key\r\n"
                                      "end\r\n");
    if (program.empty()) return;
    struct Case {
        const char* arguments;
        const char* answer;  // the key that answers the box
        int button;          // what a click would have pressed, should the key not
        const char* log;
    };
    const Case cases[] = {
        {"fenster meldung", "Return", IDYES, "Antwort 6\r\nTaste 120\r\n"},
        {"ohne meldung", "Return", IDYES, "Antwort 6\r\nTaste 120\r\n"},
        {"fenster eingabe", "Return", IDOK, "Antwort Anna\r\nTaste 120\r\n"},
        {"ohne eingabe", "Return", IDOK, "Antwort Anna\r\nTaste 120\r\n"},
        // A dialog the program made before does not change the box
        {"dialog eingabe", "Return", IDOK, "Antwort Anna\r\nTaste 120\r\n"},
        {"fenster datei", "Escape", IDCANCEL, "Antwort \r\nTaste 120\r\n"},
        {"ohne datei", "Escape", IDCANCEL, "Antwort \r\nTaste 120\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder work;
        std::unique_ptr<Program> run = Start(program, c.arguments, work);
        HWND box = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (box = FindWindowOf(*run, nullptr, "Frage")) != nullptr; }, 30))
            << c.arguments;
        if (!box) continue;
        // Without a window manager the display gives the keys to the window
        // below the pointer: the user points at the box and types
        RECT frame = {};
        GetWindowRect(box, &frame);
        PointAt((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        LetItHandle(box);
        Type(c.answer);
        if (!WaitFor([&] { return !IsWindowVisible(box); }, 10)) {
            ADD_FAILURE() << c.arguments << ": the box did not take the key";
            PressButton(box, c.button);
        }
        // The next key at once, where the box stood: the display still has
        // the box's window there while Wine takes it down, and hands the key
        // to the thread of that window
        Type("x");
        EXPECT_TRUE(LogHolds(work, "Antwort")) << c.arguments;
        HWND window = FindWindowOf(*run, "QuorvantixProgramWindow", nullptr);
        int ended = run->WaitForExit(10);
        if (ended == -2) {
            ADD_FAILURE() << c.arguments << ": the key after the box was lost";
            if (window) PostMessageA(window, WM_CHAR, 'x', 0);
            ended = run->WaitForExit(10);
        }
        EXPECT_EQ(ended, 0) << c.arguments;
        EXPECT_EQ(work.Read("text.log"), c.log) << c.arguments;
    }
}

}  // namespace

}  // namespace program_windows_win32_test
