/*
 * Exercises the plug-in registry: which plug-ins are accepted, how they are found, in which order
 * they run, and which callbacks and messages belong to the current build. Tests that need plug-ins
 * or callbacks create a FakePluginHost first, then register, then trigger a run, and read the
 * outcome from global logs. FakeRunLog gathers the template number of each fake plug-in that ran,
 * while CallbackLog and ConsoleMessageBoxes gather text. These globals, like CurrentProject and
 * AfterMakePending, are shared state, so a test clears or restores the ones it depends on.
 */
#include "project/plugin_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "project/gui_services_console.h"
#include "project/project.h"
#include "support/current_project.h"
#include "support/fake_plugins.h"

namespace plugin_host_test {

namespace {

const char* const GuidA = "{5056A336-19C4-4867-9D40-950E5C6E4734}";
const char* const GuidB = "{421A98A2-A185-4292-B551-A1161020F697}";
const char* const GuidC = "{AC9F92C9-BA10-40D0-9F9A-837400C186F2}";

// Plug-ins 1 and 3 have a nonzero priority and come first, then 0 and 2 follow with priority zero,
// which gives "1302". The value 7 does not overtake the 1, and plug-in 4 stays out because its
// type differs.
TEST(PluginHost, RunsPriorityPluginsFirstThenTheOthersInLoadOrder) {
    FakePluginHost host;
    ASSERT_TRUE(AddFakePlugin<0>(RunBeforeMake, 0, "Erster", GuidA));
    ASSERT_TRUE(AddFakePlugin<1>(RunBeforeMake, 1, "Zweiter", GuidB));
    ASSERT_TRUE(AddFakePlugin<2>(RunBeforeMake, 0, "Dritter", GuidC));
    ASSERT_TRUE(AddFakePlugin<3>(RunBeforeMake, 7, "Vierter", "{00000000-0000-0000-0000-000000000004}"));
    ASSERT_TRUE(AddFakePlugin<4>(RunAfterMake, 1, "Anderer Typ", "{00000000-0000-0000-0000-000000000005}"));
    RunPluginsOfType(RunBeforeMake);
    EXPECT_EQ(FakeRunLog, "1302");
    // This compares pointers, so PrepareHostApiTable must hand out the same table each time it is
    // asked for one run point.
    EXPECT_EQ(FakeLastTable, PrepareHostApiTable(RunBeforeMake));
}

TEST(PluginHost, AnInactivePluginRunsOnlyForAProjectWithItsDataBlock) {
    FakePluginHost host;
    // The last argument makes the plug-in inactive, so it needs a block in the project to run.
    ASSERT_TRUE(AddFakePlugin<0>(RunBeforeTranslation, 0, "Ohne Daten", GuidA, false));
    ASSERT_TRUE(AddFakePlugin<1>(RunBeforeTranslation, 0, "Mit Daten", GuidB, false));
    RunPluginsOfType(RunBeforeTranslation);
    EXPECT_EQ(FakeRunLog, "") << "no project";

    CurrentProjectScope scope;
    PluginDataBlock* block = new PluginDataBlock();
    // The block's GUID in lower case still names the plug-in.
    std::strcpy(block->guid, "{421a98a2-a185-4292-b551-a1161020f697}");
    scope.project.pluginData.Append(block);
    // The list does not keep this count; whoever appends a block must raise it too.
    scope.project.pluginDataCount = 1;
    RunPluginsOfType(RunBeforeTranslation);
    EXPECT_EQ(FakeRunLog, "1");
}

TEST(PluginHost, FilesTypesByRunPointAndRefusesUnknownTypes) {
    FakePluginHost host;
    ConsoleMessageBoxes.clear();
    // The hidden flag is ORed into the type and must be taken off before the run point is
    // compared.
    ASSERT_TRUE(AddFakePlugin<0>(PluginHiddenFlag | RunBeforeTranslation, 0, "Versteckt", GuidA));
    ASSERT_TRUE(AddFakePlugin<1>(PluginHiddenFlag | RunManually, 0, "Manuell", GuidB));
    EXPECT_FALSE(AddFakePlugin<2>(5, 0, "Zukunft", GuidC));
    // The flag does not make an unknown type acceptable: what remains is still refused.
    EXPECT_FALSE(AddFakePlugin<3>(PluginHiddenFlag | 0x7FFFFFFF, 0, "Unsinn", GuidC));
    EXPECT_NE(ConsoleMessageBoxes.find("\"Zukunft\""), std::string::npos) << ConsoleMessageBoxes;
    EXPECT_NE(ConsoleMessageBoxes.find("\"Unsinn\""), std::string::npos) << ConsoleMessageBoxes;

    PluginRecord* hidden = FindPluginByGuid(GuidA);
    PluginRecord* manual = FindPluginByGuid(GuidB);
    ASSERT_TRUE(hidden && manual);
    EXPECT_EQ(hidden->runPoint, RunBeforeTranslation);
    EXPECT_TRUE(hidden->hidden);
    EXPECT_EQ(manual->runPoint, RunManually);
    EXPECT_FALSE(manual->hidden) << "the hidden flag means nothing for manual plug-ins";
    // Both refused plug-ins carried this GUID, so finding it would mean that a refusal left a
    // record behind.
    EXPECT_EQ(FindPluginByGuid(GuidC), nullptr);
    int count = 0;
    PointerListIterator<PluginRecord> all(AllPlugins);
    while (all.Next()) ++count;
    EXPECT_EQ(count, 2);
}

TEST(PluginHost, NamesAndGuidsAreCutToTheirFields) {
    FakePluginHost host;
    const std::string longName(47, 'N');
    ASSERT_TRUE(AddFakePlugin<0>(RunBeforeMake, 0, longName, GuidA));
    PluginRecord* record = FindPluginByGuid(GuidA);
    ASSERT_TRUE(record);
    EXPECT_EQ(std::string(record->name), std::string(35, 'N'));
}

TEST(PluginHost, FindPluginByGuidTakesOnlyBracedGuids) {
    FakePluginHost host;
    ASSERT_TRUE(AddFakePlugin<0>(RunBeforeMake, 0, "A", GuidA));
    // Letter case and text after the closing brace do not matter, but the hyphens and the brace
    // itself do. Null and the empty string find nothing.
    struct Case {
        const char* guid;
        bool found;
    };
    const Case cases[] = {
        {"{5056A336-19C4-4867-9D40-950E5C6E4734}", true},
        {"{5056a336-19c4-4867-9d40-950e5c6e4734}", true},
        {"{5056A336-19C4-4867-9D40-950E5C6E4734}trailing", true},
        {"{5056A336-19C4-4867-9D40-950E5C6E4735}", false},
        {"{5056A336-19C4-4867-9D40-950E5C6E4734", false},
        {"{5056A336-19C4-4867-9D40-950E5C6E47}", false},
        {"{5056A336x19C4-4867-9D40-950E5C6E4734}", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is not allowed, hence the substitute text.
        EXPECT_EQ(FindPluginByGuid(c.guid) != nullptr, c.found) << (c.guid ? c.guid : "(null)");
    }
}

std::string CallbackLog;
int QVX_STDCALL LogCallback(HostApiTable* api, int user) {
    // An entry reads user@table, with 1 for the after-translation table and 3 for another one:
    // user 2 after translation logs "2@1 ".
    CallbackLog += std::to_string(user) + "@" + (api == PrepareHostApiTable(RunAfterTranslation) ? "1" : "3") + " ";
    return 0;
}
// Logs nothing itself, so a 99 in the log can come only from the callback it registers.
int QVX_STDCALL RegisteringCallback(HostApiTable*, int) {
    RegisterAfterTranslationCallback(LogCallback, 99);
    return 0;
}

TEST(PluginHost, CallbacksRunOnceInRegistrationOrderAndTheNextBuildDropsTheRest) {
    FakePluginHost host;
    CallbackLog.clear();
    // Registering returns the entry's position in its own list, which is why the after-make
    // callback below gets 1 and not 3.
    EXPECT_EQ(RegisterAfterTranslationCallback(LogCallback, 1), 1);
    EXPECT_EQ(RegisterAfterTranslationCallback(LogCallback, 2), 2);
    EXPECT_EQ(RegisterAfterMakeCallback(LogCallback, 3), 1);
    CallAfterTranslationCallbacks();
    // The second call must find an empty list, or the log would hold both entries twice.
    CallAfterTranslationCallbacks();
    EXPECT_EQ(CallbackLog, "1@1 2@1 ");
    // A make that never ran: the next build's first run drops the entry.
    RunPluginsOfType(RunBeforeTranslation);
    CallAfterMakeCallbacks();
    EXPECT_EQ(CallbackLog, "1@1 2@1 ");

    // A callback registering another while the list runs.
    CallbackLog.clear();
    RegisterAfterTranslationCallback(RegisteringCallback, 0);
    CallAfterTranslationCallbacks();
    // One call was enough, so the entry added during the pass ran in that same pass.
    EXPECT_EQ(CallbackLog, "99@1 ");
    RegisterAfterMakeCallback(LogCallback, 5);
    CallAfterMakeCallbacks();
    EXPECT_EQ(CallbackLog, "99@1 5@3 ");
}

TEST(PluginHost, RunPluginsMessageBelongsOnlyToThePendingMakeOfTheCurrentProject) {
    CurrentProjectScope scope;
    scope.project.timeStamp = 1234;
    // The flag is global and the cases overwrite it, so its value is kept here and put back after
    // the loop.
    const uint8_t pending = AfterMakePending;
    struct Case {
        uint32_t stamp;
        uint8_t buildRunning;
        uint8_t afterMakePending;
        bool accepted;
    };
    const Case cases[] = {
        {1234, 0, 1, true},
        {1235, 0, 1, false},  // another project's make
        {1234, 1, 1, false},  // a later build of the project is running
        {1234, 0, 0, false},  // the after-make part has run
    };
    for (const Case& c : cases) {
        scope.project.buildRunning = c.buildRunning;
        AfterMakePending = c.afterMakePending;
        EXPECT_EQ(IsRunPluginsMessageForPendingMake(c.stamp), c.accepted)
            << c.stamp << " running " << int(c.buildRunning) << " pending " << int(c.afterMakePending);
    }
    AfterMakePending = pending;
    // Without a project even stamp 0 must be refused, and the missing project must not be
    // dereferenced.
    CurrentProject = nullptr;
    EXPECT_FALSE(IsRunPluginsMessageForPendingMake(0));
}

}  // namespace

}  // namespace plugin_host_test
