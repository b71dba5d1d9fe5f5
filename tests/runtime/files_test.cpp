// File channels and file operations by name, in a folder of their own:
// what is written comes back, failures land in IoResult(), and using a
// channel that is not open or a memory block too small is a run-time error.
#include "runtime_test.h"

#include "pfile.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace files_test {

namespace {

class Files : public RuntimeTest {
public:
    p_string Path(const char* name) const { return p_string((m_dir + "/" + name).c_str()); }

protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        char pattern[] = "/tmp/qvx_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        p_CloseAllFiles();
        FileMode(2);
        std::string command = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
        RuntimeTest::TearDown();
    }
    void WriteFile(const char* name, const std::string& bytes) const {
        FILE* file = fopen(Path(name).Text(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    std::string ReadFile(const char* name) const {
        FILE* file = fopen(Path(name).Text(), "rb");
        if (!file) return "<fehlt>";
        std::string bytes;
        for (int ch; (ch = fgetc(file)) != EOF;) bytes += (char)ch;
        fclose(file);
        return bytes;
    }
    std::string m_dir;
};

TEST_F(Files, BinaryValuesComeBackAsWritten) {
    Assign(1, Path("werte.bin"));
    Rewrite(1);
    PutByte(1, 300);  // only the low byte
    PutWord(1, 0xFFFF);
    PutLong(1, -2);
    PutChar(1, p_string("ab\0c", 4));
    EXPECT_EQ(FilePos(1), 11);
    Close(1);
    EXPECT_EQ(Bytes(FileName(1)), Bytes(Path("werte.bin")));
    EXPECT_EQ(ReadFile("werte.bin"), std::string("\x2C\xFF\xFF\xFE\xFF\xFF\xFF"
                                                 "ab\0c",
                                                 11));
    EXPECT_EQ(FileSize(Path("werte.bin")), 11);

    Reset(1);
    EXPECT_EQ(FileSize(1L), 11);
    EXPECT_EQ(GetByte(1), 0x2C);
    EXPECT_EQ(GetWord(1), 0xFFFF);
    EXPECT_EQ(GetLong(1), -2);
    EXPECT_EQ(EoF(1), 0);
    EXPECT_EQ(Bytes(GetChar(1, 10)), std::string("ab\0c", 4));
    EXPECT_EQ(IoResult(), 100);
    EXPECT_EQ(EoF(1), 1);
    EXPECT_EQ(GetLong(1), 0);
    Seek(1, 3);
    EXPECT_EQ(GetWord(1), 0xFFFE);
    EXPECT_EQ(IoResult(), 0);
    Close(1);
}

TEST_F(Files, PrintAndInputByLines) {
    Assign(2, Path("text.txt"));
    Rewrite(2);
    PrintToFile(2, p_string("Zahl"), 1);
    PrintToFile(2, p_variant(42), 2);
    PrintToFile(2, p_string("ab"), 0);  // a comma: on to the next tab column
    PrintToFile(2, p_string("c"), 2);
    PrintToFile(2, p_variant(2.5), 2);
    PrintToFile(2, p_string(""), 2);
    Close(2);
    EXPECT_EQ(ReadFile("text.txt"), "Zahl42\r\nab      c\r\n2.500000\r\n\r\n");

    WriteFile("text.txt", "Zeile eins\r\n17\n-3.25\r\n\r\nletzte ohne Ende");
    Reset(2);
    p_string line;
    int count = 0;
    double number = 0;
    InputFromFile(2, line);
    EXPECT_EQ(Bytes(line), "Zeile eins");
    InputFromFile(2, count);
    EXPECT_EQ(count, 17);
    InputFromFile(2, number);
    EXPECT_DOUBLE_EQ(number, -3.25);
    InputFromFile(2, line);
    EXPECT_EQ(Bytes(line), "");
    EXPECT_EQ(EoF(2), 0);
    InputFromFile(2, line);
    EXPECT_EQ(Bytes(line), "letzte ohne Ende");
    EXPECT_EQ(IoResult(), 0);
    EXPECT_EQ(EoF(2), 1);
    InputFromFile(2, line);
    EXPECT_EQ(IoResult(), 100);
    Close(2);
}

// Lines around the sizes of the write and read buffers (so the CR of a CR
// LF lands on either side of a buffer's edge), a NUL and a lone CR inside
// a line: PRINT # writes them as they are, INPUT # gives them back the same
// whether the lines end in CR LF or LF and whether the last one ends at all.
// They are read into one variable, as a program's loop does, so that a
// line goes into the room a longer one before it left
TEST_F(Files, LongLinesAndLineEndsReadBackTheSame) {
    std::vector<std::string> lines;
    for (int length : {0, 1, 253, 254, 255, 1022, 1023, 1024, 1025, 2047, 2048, 2049, 100000}) {
        std::string line;
        for (int i = 0; i < length; ++i) line += (char)('a' + i % 26);
        lines.push_back(line);
    }
    lines.push_back(std::string("mit\0NUL und\rCR", 14));

    Assign(1, Path("lang.txt"));
    Rewrite(1);
    std::string written;
    for (const std::string& line : lines) {
        PrintToFile(1, p_ToString(line.data(), (int)line.size()), 2);
        written += line + "\r\n";
    }
    Close(1);
    EXPECT_EQ(ReadFile("lang.txt"), written);

    struct {
        const char* what;
        const char* end;
        bool lastEnds;
    } kinds[] = {{"CR LF", "\r\n", true}, {"LF", "\n", true}, {"ohne Ende der letzten Zeile", "\r\n", false}};
    for (const auto& kind : kinds) {
        std::string bytes;
        for (size_t i = 0; i < lines.size(); ++i) {
            bytes += lines[i];
            if (i + 1 < lines.size() || kind.lastEnds) bytes += kind.end;
        }
        WriteFile("lang.txt", bytes);
        Reset(1);
        p_string line;
        for (const std::string& expected : lines) {
            InputFromFile(1, line);
            EXPECT_EQ(Bytes(line), expected) << kind.what << ", Zeile von " << expected.size() << " Bytes";
            EXPECT_EQ(IoResult(), 0) << kind.what;
        }
        EXPECT_EQ(EoF(1), 1) << kind.what;
        Close(1);
    }
}

// A line read into a string that shares its bytes with another (the
// result of a concatenation) or whose buffer was handed out changes that
// string only
TEST_F(Files, InputIntoASharedStringLeavesTheOtherAlone) {
    WriteFile("zeilen.txt", "eine Zeile, kurz genug\r\nnoch eine\r\nkurz\r\n" + std::string(300, 'z') + "\r\n");
    const std::string built = std::string(40, 'a') + std::string(10, 'b');
    p_string s = p_ToString(std::string(40, 'a').data(), 40);
    for (int i = 0; i < 10; ++i) s = s + _S("b");
    p_string kept = s + _S("c");  // written behind s, into its block
    Assign(1, Path("zeilen.txt"));
    Reset(1);
    InputFromFile(1, s);
    EXPECT_EQ(Bytes(s), "eine Zeile, kurz genug");
    EXPECT_EQ(Bytes(kept), built + "c");
    InputFromFile(1, kept);
    EXPECT_EQ(Bytes(kept), "noch eine");
    EXPECT_EQ(Bytes(s), "eine Zeile, kurz genug");
    const char* handedOut = s.Text();
    EXPECT_EQ(std::string(handedOut), "eine Zeile, kurz genug");
    InputFromFile(1, s);
    EXPECT_EQ(Bytes(s), "kurz");
    EXPECT_EQ(Bytes(s + _S("!")), "kurz!");
    InputFromFile(1, s);
    EXPECT_EQ(Bytes(s), std::string(300, 'z'));
    EXPECT_EQ(Bytes(kept), "noch eine");
    Close(1);
}

TEST_F(Files, AppendAndOpenRWKeepWhatIsThere) {
    WriteFile("a.txt", "alt");
    Assign(3, Path("a.txt"));
    Append(3);
    PutChar(3, "+neu");
    Close(3);
    EXPECT_EQ(ReadFile("a.txt"), "alt+neu");

    OpenRW(3);
    EXPECT_EQ(Bytes(GetChar(3, 3)), "alt");
    PutChar(3, "!");  // a write right after a read
    Seek(3, 0);
    EXPECT_EQ(Bytes(GetChar(3, 8)), "alt!neu");
    Close(3);

    // A file OPENRW does not find is made
    Assign(3, Path("neu.bin"));
    OpenRW(3);
    EXPECT_EQ(IoResult(), 0);
    PutLong(3, 7);
    Close(3);
    EXPECT_EQ(FileSize(Path("neu.bin")), 4);

    // FILEMODE 0 opens for reading only
    FileMode(0);
    OpenRW(3);
    PutByte(3, 1);
    EXPECT_EQ(IoResult(), 105);
    Close(3);
    EXPECT_EQ(FileSize(Path("neu.bin")), 4);
}

TEST_F(Files, FailuresSetIoResult) {
    struct Case {
        const char* what;
        void (*run)(const Files&);
        int result;
    };
    // clang-format off
    const Case cases[] = {
        {"Reset einer fehlenden Datei", [](const Files& f) { Assign(1, f.Path("fehlt.txt")); Reset(1); }, 2},
        {"Rewrite in fehlendem Ordner", [](const Files& f) { Assign(1, f.Path("nix/a.txt")); Rewrite(1); }, 2},
        {"Erase einer fehlenden Datei", [](const Files& f) { Erase(f.Path("fehlt.txt")); }, 2},
        {"Rename einer fehlenden Datei", [](const Files& f) { Rename(f.Path("fehlt"), f.Path("b")); }, 2},
        {"Copy einer fehlenden Datei", [](const Files& f) { Copy(f.Path("fehlt"), f.Path("b")); }, 2},
        {"ChDir in fehlenden Ordner", [](const Files& f) { ChDir(f.Path("fehlt")); }, 2},
        {"RmDir eines fehlenden Ordners", [](const Files& f) { RmDir(f.Path("fehlt")); }, 2},
        {"Lesen aus Rewrite-Datei", [](const Files& f) { Assign(1, f.Path("w.txt")); Rewrite(1); GetByte(1); }, 104},
        {"Schreiben in Reset-Datei",
         [](const Files& f) { Assign(1, f.Path("w.txt")); Rewrite(1); Reset(1); PutByte(1, 1); }, 105},
        {"Reset einer vorhandenen Datei", [](const Files& f) { Assign(1, f.Path("w.txt")); Rewrite(1); Reset(1); }, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        Copy(Path("fehlt"), Path("fehlt"));  // some failure first
        c.run(*this);
        EXPECT_EQ(IoResult(), c.result) << c.what;
        EXPECT_EQ(ReadFile("b"), "<fehlt>") << c.what;
        Close(1);
    }
}

TEST_F(Files, ChannelMisuseIsARuntimeError) {
    struct Case {
        const char* what;
        void (*run)();
        const char* error;
    };
    const Case cases[] = {
        {"Kanal 0", [] { Assign(0, "x"); }, "Ungültige Dateinummer 0"},
        {"Kanal 256", [] { Reset(256); }, "Ungültige Dateinummer 256"},
        {"Lesen ungeöffnet", [] { GetByte(5); }, "#5 ist nicht geöffnet"},
        {"Eof ungeöffnet", [] { EoF(5); }, "#5 ist nicht geöffnet"},
        {"Print ungeöffnet", [] { PrintToFile(6, p_string("x"), 2); }, "#6 ist nicht geöffnet"},
        {"Reset ohne Assign", [] { Reset(7); }, "ASSIGN fehlt"},
    };
    for (const Case& c : cases) EXPECT_NE(ERROR_OF(c.run()).find(c.error), std::string::npos) << c.what;
    // Closing what is not open is no error
    EXPECT_EQ(ERROR_OF(Close(5)), "");
}

TEST_F(Files, BlocksStayInsideTheirMemory) {
    WriteFile("daten.bin", "0123456789");
    p_ptr block;
    Dim(block, 8);
    EXPECT_EQ(BlockRead(Path("daten.bin"), block, 2, 6), 6);
    EXPECT_EQ(Bytes(p_string(block, 2, 6)), "012345");
    EXPECT_NE(ERROR_OF(BlockRead(Path("daten.bin"), block, 4, 6)).find("außerhalb"), std::string::npos);
    EXPECT_EQ(BlockRead(Path("fehlt.bin"), block, 0, 4), 0);
    EXPECT_EQ(IoResult(), 2);

    Assign(4, Path("daten.bin"));
    Reset(4);
    Seek(4, 6);
    EXPECT_EQ(BlockRead(4, block, 0, 8), 4);  // the rest of the file
    EXPECT_EQ(Bytes(p_string(block, 0, 4)), "6789");
    Close(4);

    Assign(4, Path("kopie.bin"));
    Rewrite(4);
    BlockWrite(4, (long)block, 0, 4);
    EXPECT_NE(ERROR_OF(BlockWrite(4, (long)block, 6, 4)).find("außerhalb"), std::string::npos);
    Close(4);
    EXPECT_EQ(ReadFile("kopie.bin"), "6789");
    Dispose(block);
}

TEST_F(Files, FilesAndFoldersByName) {
    WriteFile("a.txt", "Inhalt");
    Copy(Path("a.txt"), Path("b.txt"));
    EXPECT_EQ(IoResult(), 0);
    EXPECT_EQ(ReadFile("b.txt"), "Inhalt");
    Rename(Path("b.txt"), Path("c.txt"));
    EXPECT_EQ(ReadFile("b.txt"), "<fehlt>");
    EXPECT_EQ(ReadFile("c.txt"), "Inhalt");
    Erase(Path("c.txt"));
    EXPECT_EQ(IoResult(), 0);
    MkDir(Path("Archiv"));
    EXPECT_EQ(IoResult(), 0);

    struct Case {
        const char* name;
        int file, folder;
        long size;
    };
    // clang-format off
    const Case cases[] = {
        {"a.txt", 1, 0, 6}, {"c.txt", 0, 0, -1}, {"Archiv", 0, 1, -1}, {"Archiv/", 0, 1, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(Path(c.name)), c.file) << c.name;
        EXPECT_EQ(DirExists(Path(c.name)), c.folder) << c.name;
        EXPECT_EQ(FileSize(Path(c.name)), c.size) << c.name;
    }

    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ChDir(Path("Archiv"));
    EXPECT_EQ(IoResult(), 0);
    Copy("../a.txt", "hier.txt");
    ASSERT_EQ(chdir(before), 0);
    EXPECT_EQ(ReadFile("Archiv/hier.txt"), "Inhalt");
    RmDir(Path("Archiv"));
    EXPECT_NE(IoResult(), 0);  // not empty
}

}  // namespace

namespace {

// FILESTATUS$ reads the attribute bits as letters in a fixed order; bits
// it has no letter for are left out, and a file with none is "N"
TEST(FileStatusLetters, AttributeBitsInTheirOrder) {
    struct Case {
        unsigned long attributes;
        const char* letters;
    };
    // clang-format off
    const Case cases[] = {
        {0x00, "N"}, {0x80, "N"}, {0x20, "A"}, {0x21, "RA"}, {0x10, "D"},
        {0x37, "RHSDA"}, {0x2006, "HS"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Bytes(p_AttributeLetters(c.attributes)), c.letters) << c.attributes;
}

}  // namespace

}  // namespace files_test
