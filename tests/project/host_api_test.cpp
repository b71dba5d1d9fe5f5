/*
 * Calls the host functions the way a plug-in does: a table is prepared for a run point, one slot
 * is taken from it as a typed function pointer, and the call's effect is read back through another
 * slot or directly from the project. The functions work on global state, CurrentProject and
 * AdvancedCompilerPaths. A test that changes it must therefore put the old values back or work
 * inside a CurrentProjectScope, or later tests would see the leftovers.
 */
#include "project/host_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>
#include <cstring>
#include <string>

#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "project/plugin_host.h"
#include "project/project.h"
#include "support/current_project.h"
#include "support/fake_plugins.h"

namespace host_api_test {

namespace {

// The caller must name the function type that belongs to the slot. A missing function is reported
// with EXPECT_NE, because the ASSERT macros cannot be used in a function that returns a value; the
// test then continues with the null pointer.
template <typename F>
F Slot(int runPoint, HostApiSlot slot) {
    F f = HostFunction<F>(PrepareHostApiTable(runPoint), slot);
    EXPECT_NE(f, nullptr) << "slot " << slot << " at run point " << runPoint;
    return f;
}

TEST(HostApiTable, EachRunPointSeesItsSlots) {
    // Slots each run point must not call; every other slot is offered.
    struct Case {
        int runPoint;
        std::vector<int> unavailable;
    };
    const Case cases[] = {
        {0, {1, 16, 29}},
        {1, {1, 13, 16, 31, 32, 33}},
        {2, {10, 12, 13, 16, 31, 32, 33}},
        {3, {10, 12, 13, 14, 16, 18, 30, 31, 32, 33}},
        {4, {1, 2, 10, 12, 13, 14, 18, 29, 30, 31, 32, 33}},
    };
    for (const Case& c : cases) {
        HostApiTable* table = PrepareHostApiTable(c.runPoint);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->size, static_cast<int32_t>(sizeof(HostApiTable)));
        for (int slot = 0; slot < HostApiSlotCount; ++slot) {
            const bool off = std::find(c.unavailable.begin(), c.unavailable.end(), slot) != c.unavailable.end();
            EXPECT_EQ(table->entries[slot].available, off ? 0 : 1) << "run point " << c.runPoint << " slot " << slot;
            // A slot that is switched off still holds a function, so a plug-in has to read the
            // flag and cannot rely on a null pointer.
            EXPECT_NE(table->entries[slot].function, nullptr) << slot;
        }
    }
    // Run points go from 0 to 4; a number on either side gets no table.
    EXPECT_EQ(PrepareHostApiTable(5), nullptr);
    EXPECT_EQ(PrepareHostApiTable(-1), nullptr);
    // The manual view, prepared while a run-point-3 plug-in holds its table,
    // leaves that table's flags alone.
    HostApiTable* afterMake = PrepareHostApiTable(RunAfterMake);
    PrepareHostApiTable(RunManually);
    EXPECT_EQ(afterMake->entries[HostIsProjectLoadedSlot].available, 0);
    EXPECT_EQ(afterMake->entries[HostGetOutputFilePathSlot].available, 1);
}

TEST(HostApi, WithoutAProjectGettersGiveNothingAndSettersDoNothing) {
    Project* previous = CurrentProject;
    // The checks below are all EXPECT, which do not leave the test on failure, so the line that
    // restores the pointer is still reached.
    CurrentProject = nullptr;
    char buffer[300] = "unberührt";
    EXPECT_EQ(Slot<HostStringGetter>(0, HostGetProjectNameSlot)(buffer), 0);
    // The getter returns 0 without writing even a terminator, so a caller must not take the buffer
    // for an empty string.
    EXPECT_STREQ(buffer, "unberührt");
    EXPECT_EQ(Slot<HostStringGetter>(2, HostGetOutputFilePathSlot)(buffer), 0);
    // Nothing to report is -1 for the line count but 0 for the time stamp.
    EXPECT_EQ(Slot<HostIntGetter>(1, HostGetLineCountSlot)(), -1);
    EXPECT_EQ(Slot<HostIntGetter>(0, HostGetProjectTimeStampSlot)(), 0);
    EXPECT_EQ(Slot<HostIntGetter>(4, HostIsProjectLoadedSlot)(), 0);
    unsigned char data[PluginDataSize] = {};
    // For plug-in data 1 means failure and 0 success, unlike the string getters, where 0 is a
    // length.
    EXPECT_EQ(Slot<HostPluginDataGetter>(0, HostGetPluginDataSlot)("{5056A336-19C4-4867-9D40-950E5C6E4734}", data), 1);
    EXPECT_EQ(Slot<HostPluginDataSetter>(0, HostSetPluginDataSlot)("{5056A336-19C4-4867-9D40-950E5C6E4734}", data, 0),
              1);
    EXPECT_EQ(Slot<HostStringSetter>(0, HostAbortBuildSlot)("x"), 0);
    CurrentProject = previous;
}

// The DLL flag wins over the screen saver flag, as the row with both set shows. A copy folder
// replaces the output folder, and a backslash is added only if no separator ends it: "D:\dist"
// gets one, "D:/dist/" stays as it is.
TEST(HostApi, OutputPathsFollowTheTargetKind) {
    CurrentProjectScope scope;
    Project& p = scope.project;
    std::strcpy(p.name, "demo");
    std::strcpy(p.outputFolder, "C:\\out\\demo_cpp\\");
    struct Case {
        uint8_t dll;
        uint8_t screenSaver;
        const char* copyTo;  // null: copying off
        const char* path;
    };
    // clang-format off
    const Case cases[] = {
        {0, 1, nullptr, "C:\\out\\demo_cpp\\demo.scr"},
        {0, 0, nullptr, "C:\\out\\demo_cpp\\demo.exe"},
        {1, 1, nullptr, "C:\\out\\demo_cpp\\demo.dll"},
        {0, 0, "D:\\dist", "D:\\dist\\demo.exe"},
        {0, 0, "D:/dist/", "D:/dist/demo.exe"},
    };
    // clang-format on
    for (const Case& c : cases) {
        p.dllTarget = c.dll;
        p.screenSaver = c.screenSaver;
        p.copyToEnabled = c.copyTo != nullptr;
        std::strcpy(p.copyToFolder, c.copyTo ? c.copyTo : "");
        char out[300];
        const int length = Slot<HostStringGetter>(2, HostGetOutputFilePathSlot)(out);
        EXPECT_STREQ(out, c.path);
        // The length leaves out the terminator: "D:\dist\demo.exe" gives 16.
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.path)));
    }
    char folder[300];
    // Copying is still on from the last row, yet the output folder is returned, without its final
    // backslash.
    Slot<HostStringGetter>(0, HostGetOutputDirectorySlot)(folder);
    EXPECT_STREQ(folder, "C:\\out\\demo_cpp");
}

TEST(HostApi, PathListsGiveTheirSizeWithoutABuffer) {
    // The lists are owned heap strings. Taking the pointers out before the setters run keeps the
    // existing lists from being replaced, and the test starts with none set.
    char* includes = AdvancedCompilerPaths.IncludePaths;
    char* libraries = AdvancedCompilerPaths.LibraryPaths;
    AdvancedCompilerPaths.IncludePaths = nullptr;
    AdvancedCompilerPaths.LibraryPaths = nullptr;
    auto setIncludes = Slot<HostStringSetter>(0, HostSetIncludePathsSlot);
    auto getIncludes = Slot<HostStringGetter>(0, HostGetIncludePathsSlot);
    char out[32] = "";
    EXPECT_EQ(getIncludes(nullptr), 0);
    setIncludes("a;b");
    // Without a buffer the result is the size to provide, two more than the length: 5 for the
    // three characters of "a;b", and 8 for the six of "c:\lib" below. With a buffer it is the
    // length itself. An unset list gives 0.
    EXPECT_EQ(getIncludes(nullptr), 5);
    EXPECT_EQ(getIncludes(out), 3);
    EXPECT_STREQ(out, "a;b");
    setIncludes(nullptr);
    EXPECT_EQ(getIncludes(out), 0);
    Slot<HostStringSetter>(4, HostSetLibraryPathsSlot)("c:\\lib");
    EXPECT_EQ(Slot<HostStringGetter>(4, HostGetLibraryPathsSlot)(nullptr), 8);
    // The strings made by the setters must be freed before the saved pointers go back, or nothing
    // would refer to them any more.
    FreeString(AdvancedCompilerPaths.IncludePaths);
    FreeString(AdvancedCompilerPaths.LibraryPaths);
    AdvancedCompilerPaths.IncludePaths = includes;
    AdvancedCompilerPaths.LibraryPaths = libraries;
}

TEST(HostApi, SettersCutTextsToTheirFields) {
    char kept[sizeof AdvancedCompilerPaths.LinkerPath];
    std::memcpy(kept, AdvancedCompilerPaths.LinkerPath, sizeof kept);
    const std::string longPath(400, 'x');
    Slot<HostStringSetter>(0, HostSetLinkerPathSlot)(longPath.c_str());
    char out[400];
    // Of 400 characters 295 are kept. The setter cuts the text silently, so only reading it back
    // shows the loss.
    EXPECT_EQ(Slot<HostStringGetter>(0, HostGetLinkerPathSlot)(out), 295);
    std::memcpy(AdvancedCompilerPaths.LinkerPath, kept, sizeof kept);
}

TEST(HostApi, PluginDataIsAddedOnceAndOverwrittenInPlace) {
    CurrentProjectScope scope;
    Project& p = scope.project;
    const char* guid = "{5056A336-19C4-4867-9D40-950E5C6E4735}";
    auto set = Slot<HostPluginDataSetter>(0, HostSetPluginDataSlot);
    auto get = Slot<HostPluginDataGetter>(3, HostGetPluginDataSlot);
    unsigned char first[PluginDataSize];
    unsigned char second[PluginDataSize];
    std::memset(first, 1, sizeof first);
    std::memset(second, 2, sizeof second);
    p.changed = 0;
    EXPECT_EQ(set(guid, first, 1), 0);
    EXPECT_EQ(p.changed, 1);
    p.changed = 0;
    // The same GUID in small letters must find the existing block; otherwise the count below would
    // be 2.
    EXPECT_EQ(set("{5056a336-19c4-4867-9d40-950e5c6e4735}", second, 1), 0);
    EXPECT_EQ(p.changed, 0) << "overwriting data does not mark the project";
    EXPECT_EQ(p.pluginDataCount, 1);
    PluginDataBlock* block = p.FindPluginData(guid);
    ASSERT_TRUE(block);
    // No plug-in with this GUID is loaded in the project, so the block gets a placeholder name and
    // is marked as data only.
    EXPECT_STREQ(block->pluginName, "[DataOnly]");
    EXPECT_EQ(block->dataOnly, 1);
    unsigned char out[PluginDataSize] = {};
    EXPECT_EQ(get(guid, out), 0);
    EXPECT_EQ(std::memcmp(out, second, sizeof out), 0);
    EXPECT_EQ(get("{5056A336-19C4-4867-9D40-950E5C6E4736}", out), 1);
}

// Only the address is used, to register it; the calling convention has to match the hook type.
int QVX_STDCALL NoHook(char*) { return 0; }

TEST(HostApi, AbortRegistrationAndExtraTextChangeTheProject) {
    CurrentProjectScope scope;
    Project& p = scope.project;
    std::strcpy(p.abortMessage, "Abgebrochen!");
    auto abort = Slot<HostStringSetter>(0, HostAbortBuildSlot);
    // A null message still aborts the build but leaves the earlier text in place. A message of 300
    // characters is cut to 256.
    abort(nullptr);
    EXPECT_EQ(p.abortFlag, 1);
    EXPECT_STREQ(p.abortMessage, "Abgebrochen!");
    const std::string longMessage(300, 'm');
    abort(longMessage.c_str());
    EXPECT_EQ(std::string(p.abortMessage), std::string(256, 'm'));

    Slot<HostLineHookRegistrar>(0, HostRegisterLineHookSlot)(NoHook);
    EXPECT_EQ(p.lineHookCount, 1);
    auto append = Slot<HostStringSetter>(0, HostAppendExtraTextSlot);
    // Texts are joined with nothing between them; the line break in the result comes from the
    // first text.
    append("c;Klasse\n");
    append("v;x;1");
    ASSERT_NE(p.extraText, nullptr);
    EXPECT_STREQ(p.extraText, "c;Klasse\nv;x;1");

    p.changed = 0;
    // Any number may arrive from a plug-in, and the 5 is stored as 1.
    Slot<HostIntSetter>(1, HostSetAutoMakeSlot)(5);
    EXPECT_EQ(p.autoMake, 1);
    EXPECT_EQ(p.changed, 1);
}

TEST(HostApi, PumpMessagesWaitsAtLeastTheTimeAsked) {
    auto pump = Slot<HostIntSetter>(4, HostPumpMessagesSlot);
    const auto start = std::chrono::steady_clock::now();
    pump(0);
    pump(30);
    // Only the lower bound is checked, since a busy machine may take longer. The steady clock
    // keeps a change of the system time out of the measurement.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace

}  // namespace host_api_test
