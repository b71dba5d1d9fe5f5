/*
 * Checks how a project is read from and written to its binary file, including damaged input and
 * data of plug-ins that are not loaded. Some tests go through real files in a TempFolder; others
 * build the bytes in memory with HeaderWith, WithPathsAndCount and Block, joined in that order,
 * and pass them to ReadBytes. Results are judged by the return code, the project's fields and the
 * text collected in ConsoleMessageBoxes, which is cleared before a read whose messages matter.
 * ConsoleQuestionAnswer and the silent option are global and are put back after use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/command_line.h"
#include "project/gui_services_console.h"
#include "project/project.h"
#include "project/project_text.h"
#include "support/fake_plugins.h"
#include "support/temp_folder.h"
#include "test_paths.h"

namespace project_file_test {

namespace {

const char* const ZindrelGuid = "{421A98A2-A185-4292-B551-A1161020F697}";

std::string FixturePath(const char* name) { return std::string(QVX_FIXTURES_DIR) + "/project/" + name; }

std::string Bytes(const std::string& path) { return TempFolder::ReadFile(path); }

// A project file written field by field at the 32-bit offsets: header, two
// paths, the copy-to folder, a block with data and a data-only block.
TEST(ProjectFile, ReadsTheThirtyTwoBitLayoutAndWritesItBackByteForByte) {
    FakePluginHost host;
    // The plug-in must be registered before the read, because the read links blocks to loaded
    // plug-ins and reports those it cannot find.
    ASSERT_TRUE(AddFakePlugin<0>(RunBeforeMake, 0, "Zindrel", ZindrelGuid));
    ConsoleMessageBoxes.clear();
    Project project;
    ASSERT_EQ(project.ReadFromFile(FixturePath("i686_layout.qvx").c_str()), 0) << ConsoleMessageBoxes;
    EXPECT_EQ(ConsoleMessageBoxes, "");
    EXPECT_STREQ(project.name, "demo");
    EXPECT_EQ(project.autoMake, 1);
    EXPECT_EQ(project.screenSaver, 0);
    EXPECT_EQ(project.skipSyntaxCheck, 1);
    EXPECT_EQ(project.copyToEnabled, 1);
    EXPECT_EQ(project.sourceRelative, 1);
    EXPECT_EQ(project.outputRelative, 0);
    EXPECT_STREQ(project.sourcePath, "demo.prf");
    EXPECT_STREQ(project.outputFolder, "C:\\out\\demo_cpp\\");
    EXPECT_STREQ(project.copyToFolder, "C:\\dist");
    EXPECT_EQ(project.changed, 0);
    ASSERT_EQ(project.pluginDataCount, 2);
    PluginDataBlock* zindrel = project.FindPluginData(ZindrelGuid);
    // Stops the test here if the block or its data is absent, since the lines below dereference
    // both.
    ASSERT_TRUE(zindrel && zindrel->data);
    EXPECT_STREQ(zindrel->pluginName, "Zindrel");
    EXPECT_EQ(zindrel->plugin, FindPluginByGuid(ZindrelGuid));
    // 300 % 251 is 49. An index above 255 also shows that the data are not cut at one byte's
    // range.
    EXPECT_EQ(zindrel->data[300], 300 % 251);
    PluginDataBlock* extra = project.FindPluginData("{AC9F92C9-BA10-40D0-9F9A-837400C186F3}");
    ASSERT_TRUE(extra);
    // This block belongs to no loaded plug-in, yet the message text above stayed empty: data-only
    // blocks are not reported as lost.
    EXPECT_EQ(extra->dataOnly, 1);
    EXPECT_EQ(extra->hasData, 0);

    TempFolder folder;
    ASSERT_EQ(project.SaveAs(folder.File("again.qvx").c_str()), 0);
    // Comparing whole files also covers the padding and the unused bytes behind each string, which
    // the field checks above cannot see.
    EXPECT_EQ(folder.Read("again.qvx"), Bytes(FixturePath("i686_layout.qvx")));
    EXPECT_FALSE(folder.Exists("again.qvx.tmp"));
    EXPECT_TRUE(IsProjectFile(folder.File("again.qvx").c_str()));
}

TEST(ProjectFile, SizesFollowTheCopyToFolderAndTheBlocks) {
    // The plain size is 146 for the header, 520 for two paths and 4 for the block count, 670 in
    // all. The copy-to folder adds 264. A block takes 112 bytes, plus 512 if it has data, so the
    // last case is 934 + 2 * 624 + 112 = 2294.
    struct Case {
        bool copyTo;
        int blocksWithData;
        int blocksWithout;
        size_t size;
    };
    // clang-format off
    const Case cases[] = {
        {false, 0, 0, 670}, {true, 0, 0, 934}, {false, 1, 0, 670 + 624}, {false, 0, 1, 670 + 112},
        {true, 2, 1, 934 + 2 * 624 + 112},
    };
    // clang-format on
    TempFolder folder;
    for (const Case& c : cases) {
        Project project;
        project.Init("C:\\src\\demo.prf", "C:\\out");
        project.copyToEnabled = c.copyTo;
        std::strcpy(project.copyToFolder, "C:\\dist");
        for (int i = 0; i < c.blocksWithData + c.blocksWithout; ++i) {
            PluginDataBlock* block = new PluginDataBlock();
            std::snprintf(block->guid, sizeof block->guid, "{00000000-0000-0000-0000-00000000000%d}", i);
            std::strcpy(block->pluginName, DataOnlyPluginName);
            // The blocks with data come first; pointer and flag are set together, as the writer
            // must add 512 bytes for these blocks and none for the others.
            if (i < c.blocksWithData) {
                block->data = static_cast<unsigned char*>(std::calloc(PluginDataSize, 1));
                block->hasData = 1;
            }
            project.pluginData.Append(block);
            ++project.pluginDataCount;
        }
        ASSERT_EQ(project.SaveAs(folder.File("p.qvx").c_str()), 0);
        const std::string bytes = folder.Read("p.qvx");
        EXPECT_EQ(bytes.size(), c.size) << c.copyTo << " " << c.blocksWithData << " " << c.blocksWithout;
        // The count follows the paths at 146 + 520 = 666, or 264 bytes later if the copy-to folder
        // lies between. It is stored low byte first, so one byte is enough for counts up to 3.
        const size_t countAt = c.copyTo ? 930 : 666;
        EXPECT_EQ(static_cast<unsigned char>(bytes[countAt]), c.blocksWithData + c.blocksWithout);
    }
}

TEST(ProjectFile, ANameOf127CharactersIsWrittenWholeAndEndsInANul) {
    TempFolder folder;
    Project project;
    project.Init("", "");
    // Fills the name to the longest text a 128-byte field can hold. The field starts at offset 6,
    // so the closing NUL falls on 6 + 127 = 133.
    std::memset(project.name, 'n', 127);
    project.name[127] = '\0';
    ASSERT_EQ(project.SaveAs(folder.File("n.qvx").c_str()), 0);
    const std::string bytes = folder.Read("n.qvx");
    EXPECT_EQ(bytes.substr(6, 127), std::string(127, 'n'));
    EXPECT_EQ(bytes[133], '\0');
}

TEST(ProjectFile, AFailedSaveIsReportedKeepsTheChangedFlagAndTheOldFile) {
    TempFolder folder;
    folder.Write("old.qvx", "alter Inhalt");
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {folder.File("fehlt/p.qvx"), "folder missing"},
        {folder.File("old.qvx"), "a long path"},
    };
    for (const Case& c : cases) {
        Project project;
        project.Init("C:\\src\\demo.prf", "C:\\out");
        // The path field in the file has 260 bytes, so 270 characters cannot fit and the save must
        // fail instead of cutting the path. The comma keeps both steps under the if.
        if (std::string(c.why) == "a long path") std::memset(project.sourcePath, 'x', 270), project.sourcePath[270] = 0;
        ConsoleMessageBoxes.clear();
        EXPECT_EQ(project.SaveAs(c.path.c_str()), 2) << c.why;
        // The flag must survive the failure, or the project would count as saved although nothing
        // was written.
        EXPECT_EQ(project.changed, 1) << c.why;
        EXPECT_NE(ConsoleMessageBoxes.find("nicht gespeichert"), std::string::npos) << c.why;
    }
    // The second case aimed at this existing file, so its content shows that a failed save does
    // not touch the target.
    EXPECT_EQ(folder.Read("old.qvx"), "alter Inhalt");
    EXPECT_FALSE(folder.Exists("old.qvx.tmp"));
    Project unnamed;
    unnamed.Init("", "");
    // Code 1 means that there is no path to write to, unlike the 2 of a save that was tried and
    // failed.
    EXPECT_EQ(unnamed.WriteToFile(), 1);
}

// The 32-bit header with a name, as the fixture spells it, and the rest.
std::string HeaderWith(const std::string& name, uint8_t major, uint8_t minor) {
    // Zero bytes leave every flag off and end a short name with a NUL; a name of 128 characters or
    // more fills its field without one. Each replace below puts in as many bytes as it takes out,
    // so the size stays 146.
    std::string bytes(146, '\0');
    bytes.replace(0, 4, std::string("QVX\0", 4));
    bytes[4] = static_cast<char>(major);
    bytes[5] = static_cast<char>(minor);
    bytes.replace(6, std::min<size_t>(name.size(), 128), name.substr(0, 128));
    return bytes;
}

std::string WithPathsAndCount(std::string bytes, int32_t count) {
    // Two empty paths of 260 bytes each. No copy-to field is added, even if the header announces
    // one.
    bytes += std::string(520, '\0');
    // Low byte first, whatever the machine's own order: 6 becomes 06 00 00 00 and -5 becomes FB FF
    // FF FF.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((count >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Block(const std::string& name, const std::string& guid, bool data) {
    // The name takes 36 bytes and the GUID 72, so the data flag sits at 108 and three bytes of
    // padding follow. Text that fills its field gets no NUL, which the test of cut fields relies
    // on.
    std::string record(112, '\0');
    record.replace(0, std::min<size_t>(name.size(), 36), name.substr(0, 36));
    record.replace(36, std::min<size_t>(guid.size(), 72), guid.substr(0, 72));
    record[108] = data ? 1 : 0;
    if (data) record += std::string(512, 'd');
    return record;
}

int ReadBytes(Project& project, const std::string& bytes) {
    // The size is passed along because the bytes contain NULs and cannot be measured as a C
    // string.
    return project.ReadFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(ProjectFile, DamagedFilesLoadNothingAndSayWhatIsWrong) {
    FakePluginHost host;
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        const char* box;  // "" none
        int blocks;
    };
    // This block has 624 bytes. A count of 3 would need at least 3 * 112 = 336, so it passes the
    // first check and the read fails at block 2. A count of 6 needs 672 and is refused before any
    // block is read.
    const std::string block = Block("[DataOnly]", "{00000000-0000-0000-0000-000000000001}", true);
    // The source path ends at 146 + 260 = 406, so a cut at 200 bytes hits that path and a cut at
    // 500 hits the output folder.
    const std::string header = HeaderWith("a", 1, 3);
    std::string withCopyTo = header;
    // Byte 140 announces a copy-to folder. The bytes built from this header hold just 4 more after
    // the two paths, too few for that field.
    withCopyTo[140] = 1;
    // clang-format off
    const Case cases[] = {
        {"wrong magic", std::string("QVY") + std::string(800, '\0'), 1, "Kennung einer Projektdatei", 0},
        {"empty", "", 1, "kürzer als der Kopf einer Projektdatei (0 von 146 Bytes)", 0},
        {"14 bytes", std::string("QVX\0\1\3_garbage", 14), 1, "(14 von 146 Bytes)", 0},
        {"newer minor", WithPathsAndCount(HeaderWith("a", 1, 4), 0), 0, "neueren Version", 0},
        {"newer major", WithPathsAndCount(HeaderWith("a", 2, 0), 0), 0, "neueren Version", 0},
        {"current", WithPathsAndCount(header, 0), 0, "", 0},
        {"one block", WithPathsAndCount(header, 1) + block, 0, "", 1},
        {"header only", header, 1, "Pfad der Quelldatei ist abgeschnitten", 0},
        {"cut at 200 bytes", WithPathsAndCount(header, 0).substr(0, 200), 1, "Pfad der Quelldatei", 0},
        {"cut in the output folder", WithPathsAndCount(header, 0).substr(0, 500), 1, "Pfad des Ausgabe-Ordners", 0},
        {"copy-to field missing", WithPathsAndCount(withCopyTo, 0), 1, "\"Kopieren nach\" ist abgeschnitten", 0},
        {"no block count", header + std::string(520, '\0'), 1, "Anzahl der Plug-In-Daten fehlt", 0},
        {"count above the blocks", WithPathsAndCount(header, 3) + block, 1, "Plug-In-Daten Nr. 2 von 3 sind", 0},
        {"count above the bytes", WithPathsAndCount(header, 6) + block, 1, "Anzahl der Plug-In-Daten (6) passt", 0},
        {"absurd count", WithPathsAndCount(header, 0x7FFFFFFF) + block, 1, "(2147483647) passt nicht", 0},
        {"negative count", WithPathsAndCount(header, -5) + block, 1, "(-5) passt nicht", 0},
        {"data cut short", WithPathsAndCount(header, 1) + block.substr(0, 300), 1,
         "Plug-In-Daten Nr. 1 von 1 sind abgeschnitten", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        ConsoleMessageBoxes.clear();
        Project project;
        // Reading from memory gets no file name, so the error text takes it from this field.
        std::strcpy(project.projectFilePath, "C:\\p\\kaputt.qvx");
        EXPECT_EQ(ReadBytes(project, c.bytes), c.result) << c.what;
        // A text does not imply failure: files of a newer version give a warning but still load
        // with result 0.
        if (c.box[0]) {
            EXPECT_NE(ConsoleMessageBoxes.find(c.box), std::string::npos) << c.what << ": " << ConsoleMessageBoxes;
        } else {
            EXPECT_EQ(ConsoleMessageBoxes, "") << c.what;
        }
        if (c.result != 0) {
            // One message, naming the file; nothing of it is kept.
            EXPECT_EQ(ConsoleMessageBoxes.find("Fehler: Ungültige Projektdatei!\n\nC:\\p\\kaputt.qvx\n\n"), 0u)
                << c.what << ": " << ConsoleMessageBoxes;
            // Starting at position 1 skips the heading just checked, so a second error message
            // would be found.
            EXPECT_EQ(ConsoleMessageBoxes.find("Fehler:", 1), std::string::npos) << c.what;
            // The header names the project "a", so an empty name shows that a failure as late as
            // the blocks also discards what was read before.
            EXPECT_STREQ(project.name, "") << c.what;
        }
        // With a count of 3 and one whole block, the first block has been read when the second
        // fails; it must not stay in the project.
        EXPECT_EQ(project.pluginDataCount, c.blocks) << c.what;
    }
}

TEST(ProjectFile, BlocksOfMissingPluginsAreDroppedOnlyWhenTheUserSaysYes) {
    FakePluginHost host;
    ASSERT_TRUE(AddFakePlugin<0>(RunBeforeMake, 0, "Zindrel", ZindrelGuid));
    // One block has no loaded plug-in, one matches through a GUID in lower case, and one is
    // data-only. Just the first may lead to a question.
    const std::string bytes = WithPathsAndCount(HeaderWith("a", 1, 3), 3) +
                              Block("Verloren", "{11111111-1111-1111-1111-111111111111}", true) +
                              Block("Zindrel", "{421a98a2-a185-4292-b551-a1161020f697}", false) +
                              Block("[DataOnly]", "{22222222-2222-2222-2222-222222222222}", true);
    for (bool yes : {true, false}) {
        ConsoleQuestionAnswer = yes;
        ConsoleMessageBoxes.clear();
        Project project;
        ASSERT_EQ(ReadBytes(project, bytes), 0);
        EXPECT_NE(ConsoleMessageBoxes.find("Das Plug-In \"Verloren\" wurde nicht gefunden."), std::string::npos);
        // A yes removes the lost block and leaves 2; a no keeps all 3, so the data are still there
        // if the plug-in returns.
        EXPECT_EQ(project.pluginDataCount, yes ? 2 : 3);
        EXPECT_EQ(project.FindPluginData("{11111111-1111-1111-1111-111111111111}") != nullptr, !yes);
        ASSERT_TRUE(project.FindPluginData(ZindrelGuid));
        EXPECT_EQ(project.FindPluginData(ZindrelGuid)->plugin, FindPluginByGuid(ZindrelGuid));
    }
    ConsoleQuestionAnswer = false;
}

// Nobody answers unattended: the data stay, one warning per plug-in, not
// one question per block.
TEST(ProjectFile, UnattendedEachMissingPluginIsToldOnceAndItsDataStay) {
    FakePluginHost host;
    std::string blocks;
    // Every second block carries data, so blocks of both lengths have to be stepped over correctly
    // and counted together.
    for (int i = 0; i < 300; ++i) blocks += Block("Fehlt", "{ABCDEF11-1111-1111-1111-111111111111}", i % 2 == 0);
    blocks += Block("Auch weg", "{33333333-3333-3333-3333-333333333333}", true);
    // The same plug-in, its GUID in other letters.
    blocks += Block("Fehlt", "{abcdef11-1111-1111-1111-111111111111}", false);
    const std::string bytes = WithPathsAndCount(HeaderWith("a", 1, 3), 302) + blocks;
    TheCommandLineOptions.silent = 1;
    // With the answer set to yes, a question asked in spite of silent mode would drop the blocks
    // and show up in the count below.
    ConsoleQuestionAnswer = true;
    ConsoleMessageBoxes.clear();
    Project project;
    EXPECT_EQ(ReadBytes(project, bytes), 0);
    TheCommandLineOptions.silent = 0;
    ConsoleQuestionAnswer = false;
    // The 301 is the 300 blocks of the loop plus the one whose GUID has lower-case letters.
    // Comparing the whole text also fixes the order, by first appearance, and rules out further
    // messages.
    EXPECT_EQ(ConsoleMessageBoxes,
              "Warnung: Das Plug-In \"Fehlt\" wurde nicht gefunden. Seine Daten (301 Blöcke) bleiben in der "
              "Projekt-Konfiguration; die Übersetzung läuft ohne das Plug-In.\n"
              "Warnung: Das Plug-In \"Auch weg\" wurde nicht gefunden. Seine Daten (ein Block) bleiben in der "
              "Projekt-Konfiguration; die Übersetzung läuft ohne das Plug-In.\n");
    EXPECT_EQ(project.pluginDataCount, 302);
}

TEST(ProjectFile, FieldsWithoutTheirNulAreCutAndTheNameCannotLeaveTheOutputFolder) {
    FakePluginHost host;
    struct Case {
        std::string storedName;
        const char* name;
    };
    const Case cases[] = {
        {std::string(128, 'a'), nullptr},  // no NUL in the field: 127 characters
        {"..\\..\\Windows\\evil", ".._.._Windows_evil"},
        {"../../x", ".._.._x"},
        {"C:\\Temp\\x", "C__Temp_x"},
    };
    for (const Case& c : cases) {
        // The bytes are put together by hand because WithPathsAndCount writes empty paths. The
        // source path fills all 260 bytes, so a reader that looks for a NUL would run on into the
        // output folder.
        std::string bytes = HeaderWith(c.storedName, 1, 3);
        bytes += std::string(260, 's');  // a source path without a NUL
        bytes += "C:\\out\\";
        // The folder text above has 7 characters; the rest pads the field to 260.
        bytes += std::string(260 - 7, '\0');
        bytes += std::string("\1\0\0\0", 4);
        bytes += Block(std::string(36, 'P'), std::string(72, 'G'), false);
        // No loaded plug-in matches the block, and a no to the question keeps it for the checks
        // below.
        ConsoleQuestionAnswer = false;
        Project project;
        ASSERT_EQ(ReadBytes(project, bytes), 0);
        if (c.name) {
            // Backslash, slash and colon each become an underscore while dots stay, so "C:\Temp\x"
            // turns into "C__Temp_x" and ".." is no longer a path step.
            EXPECT_STREQ(project.name, c.name);
        } else {
            EXPECT_EQ(std::string(project.name), std::string(127, 'a'));
        }
        EXPECT_EQ(std::strchr(project.name, '\\'), nullptr) << project.name;
        EXPECT_EQ(std::strchr(project.name, '/'), nullptr) << project.name;
        // One byte of each full field is given up for the NUL: 260 leaves 259 here, and the
        // block's 36 and 72 leave 35 and 71.
        EXPECT_EQ(std::string(project.sourcePath), std::string(259, 's'));
        ASSERT_EQ(project.pluginDataCount, 1);
        PluginDataBlock* block = project.pluginData.first->element;
        EXPECT_EQ(std::string(block->pluginName), std::string(35, 'P'));
        EXPECT_EQ(std::string(block->guid), std::string(71, 'G'));
        // The target is the output folder, the cleaned name and ".cpp" joined, so a separator left
        // in the name would move the file elsewhere.
        EXPECT_EQ(std::string(project.targetPath), std::string("C:\\out\\") + project.name + ".cpp");
    }
}

TEST(ProjectFile, IsProjectFileNeedsAWholeHeader) {
    TempFolder folder;
    // The magic is right, but 104 bytes are fewer than the 146 of a header.
    folder.Write("short.qvx", std::string("QVX\0", 4) + std::string(100, '\0'));
    // A bare header is enough for this check, although reading such a file as a project fails at
    // the source path.
    folder.Write("whole.qvx", HeaderWith("a", 1, 3));
    folder.Write("source.prf", std::string(200, 'x'));
    EXPECT_FALSE(IsProjectFile(folder.File("short.qvx").c_str()));
    EXPECT_TRUE(IsProjectFile(folder.File("whole.qvx").c_str()));
    EXPECT_FALSE(IsProjectFile(folder.File("source.prf").c_str()));
    EXPECT_FALSE(IsProjectFile(folder.File("none.qvx").c_str()));
    // Windows would open the device.
    folder.Write("nul.qvx", HeaderWith("a", 1, 3));
    // The same bytes were accepted as whole.qvx, so the name alone decides here.
    EXPECT_FALSE(IsProjectFile(folder.File("nul.qvx").c_str()));
}

TEST(ProjectFile, ANameWindowsKeepsForADeviceIsRefusedUnopened) {
    TempFolder folder;
    // The content is a complete project that loads under an ordinary name, so the failure can come
    // only from the file name.
    folder.Write("com1.qvx", WithPathsAndCount(HeaderWith("a", 1, 3), 0));
    ConsoleMessageBoxes.clear();
    Project project;
    EXPECT_EQ(project.ReadFromFile(folder.File("com1.qvx").c_str()), 1);
    // The whole text is compared, so a further message, such as one about an unreadable file,
    // would fail the test.
    EXPECT_EQ(ConsoleMessageBoxes,
              "Fehler: " + ReservedDeviceNameText("der Projektdatei") + "\n\n" + folder.File("com1.qvx") + "\n");
}

}  // namespace

}  // namespace project_file_test
