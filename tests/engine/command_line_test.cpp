#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "engine/file_helpers.h"
#include "engine/settings.h"

namespace command_line_test {

namespace {

// The flags that are set, as the options that set them, in a fixed order.
std::string SetFlags() {
    const CommandLineOptions& o = TheCommandLineOptions;
    // clang-format off
    struct Flag { uint8_t value; const char* option; };
    const Flag flags[] = {
        {o.useOutputAsDefault, "-c"}, {o.wait, "-wait"},       {o.noMake, "-nomake"},
        {o.noCheck, "-nocheck"},      {o.noGotoWarning, "-goto"}, {o.echo, "-echo"},
        {o.silent, "-silent"},        {o.noEscape, "-noescape"}, {o.noEmbeddedSql, "-noemsql"},
        {o.noTxt, "-notxt"},          {o.closeAfterBuild, "-close"}, {o.showHelp, "-h"},
    };
    // clang-format on
    std::string text;
    for (const Flag& flag : flags) {
        EXPECT_LE(flag.value, 1) << flag.option;
        if (flag.value) text += text.empty() ? flag.option : std::string(" ") + flag.option;
    }
    return text;
}

struct Parsed {
    std::string source, output, project, copyTo, flags;
    bool hasCopyTo;
    std::string refused;  // the option whose value was dropped
    std::string error;    // CommandLineError
};

Parsed Parse(const std::string& commandLine, const char* startDirectory) {
    std::strcpy(StartDirectory, startDirectory);
    std::vector<char> text(commandLine.begin(), commandLine.end());
    text.push_back('\0');
    char source[CommandLinePathSize], output[CommandLinePathSize], project[CommandLinePathSize];
    std::memset(source, 'x', sizeof source);  // stale text must not survive
    std::memset(output, 'x', sizeof output);
    std::memset(project, 'x', sizeof project);
    ParseCommandLine(text.data(), source, output, project);
    Parsed parsed{source,
                  output,
                  project,
                  "",
                  SetFlags(),
                  TheCommandLineOptions.copyToFolder != nullptr,
                  CommandLineRefusedOption,
                  CommandLineError};
    if (parsed.hasCopyTo) parsed.copyTo = TheCommandLineOptions.copyToFolder;
    FreeSettings();
    StartDirectory[0] = '\0';
    return parsed;
}

struct Case {
    const char* commandLine;
    const char* start;
    const char* source;
    const char* output;
    const char* project;
    const char* copyTo;  // null: no -d folder
    const char* flags;
};

void CheckCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        Parsed parsed = Parse(c.commandLine, c.start);
        SCOPED_TRACE(std::string("command line: ") + c.commandLine);
        EXPECT_EQ(parsed.source, c.source);
        EXPECT_EQ(parsed.output, c.output);
        EXPECT_EQ(parsed.project, c.project);
        EXPECT_EQ(parsed.hasCopyTo, c.copyTo != nullptr);
        if (c.copyTo) {
            EXPECT_EQ(parsed.copyTo, c.copyTo);
        }
        EXPECT_EQ(parsed.flags, c.flags);
    }
}

TEST(ParseCommandLine, TokensValuesAndQuotes) {
    // clang-format off
    const Case cases[] = {
        {"", "", "", "", "", nullptr, ""},
        {"-f \"C:\\Meine Programme\\test.prf\" -nocheck", "", "C:\\Meine Programme\\test.prf", "", "", nullptr,
         "-nocheck"},
        // The blanks inside quotes stay as typed.
        {"-o \"C:\\a  b\\c\" -h", "", "", "C:\\a  b\\c", "", nullptr, "-h"},
        {"-p C:\\\"my\"proj.qvx", "", "", "", "C:\\myproj.qvx", nullptr, ""},
        // An unclosed quote runs to the end of the line.
        {"-d \"C:\\out", "", "", "", "", "C:\\out", ""},
        {"-f \" -h", "", " -h", "", "", nullptr, ""},
        {"-d \"C:\\my out\" -wait", "", "", "", "", "C:\\my out", "-wait"},
        // An option where a value belongs is that option; the value is
        // missing (a fault of the command line). Anything else is a value.
        {"-f -nocheck", "", "", "", "", nullptr, "-nocheck"},
        {"-d -wait -close", "", "", "", "", nullptr, "-wait -close"},
        {"-f -x.prf", "", "-x.prf", "", "", nullptr, ""},
        // A second source or project is refused (a fault of the command
        // line); the other values: the last wins. A value option at the end
        // changes nothing (and is a fault).
        {"-f a.prf -f b.prf", "", "a.prf", "", "", nullptr, ""},
        // Both kept: start-up opens the project and leaves the source.
        {"-p a.qvx -f b.prf", "", "b.prf", "", "a.qvx", nullptr, ""},
        {"-d C:\\one -d C:\\two", "", "", "", "", "C:\\two", ""},
        {"-o C:\\x -o", "", "", "C:\\x", "", nullptr, ""},
        {"-h -f", "", "", "", "", nullptr, "-h"},
        // Whole tokens, case-sensitive; unknown ones set nothing (and are a
        // fault of the command line).
        {"-F x.prf", "", "", "", "", nullptr, ""},
        {"-nochecks -NOCHECK -no check", "", "", "", "", nullptr, ""},
        {"foo -silent bar.prf", "", "", "", "", nullptr, "-silent"},
        // Runs of blanks separate once; tabs do not separate.
        {"   -wait     -close   ", "", "", "", "", nullptr, "-wait -close"},
        {"-nocheck\t-silent", "", "", "", "", nullptr, ""},
        {"-f\tx.prf -echo", "", "", "", "", nullptr, "-echo"},
        {"-c -wait -nomake -nocheck -goto -echo -silent -noescape -noemsql -notxt -close -h", "", "", "", "",
         nullptr, "-c -wait -nomake -nocheck -goto -echo -silent -noescape -noemsql -notxt -close -h"},
    };
    // clang-format on
    CheckCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ParseCommandLine, NamesTheFirstFaultOfTheCommandLine) {
    struct Fault {
        std::string in;
        const char* error;  // "" none
    };
    const Fault cases[] = {
        {"-f a.prf -o C:\\out -silent -close", ""},
        {"", ""},
        {"-F x.prf", "Unbekannte Option: -F"},
        {"-f a.prf -Silent", "Unbekannte Option: -Silent"},
        {"foo -silent bar.prf", "Unbekannte Option: foo"},
        {"-nocheck\t-silent", "Unbekannte Option: -nocheck\t-silent"},
        {"-f", "Nach der Option -f fehlt ihr Wert."},
        {"-silent -close -p", "Nach der Option -p fehlt ihr Wert."},
        {"-f -silent -close", "Nach der Option -f fehlt ihr Wert."},
        {"-o -f a.prf", "Nach der Option -o fehlt ihr Wert."},
        {"-f a.prf -f b.prf", "Die Option -f ist mehrfach angegeben."},
        {"-p a.qvx -p a.qvx", "Die Option -p ist mehrfach angegeben."},
        // The project is opened and the source left alone.
        {"-f a.prf -p b.qvx", ""},
        {"-p b.qvx -f a.prf -f c.prf", "Die Option -f ist mehrfach angegeben."},
        // -close with nothing to build would end at once with 0.
        {"-silent -close",
         "Nichts zu \xFC"
         "bersetzen: -close braucht eine Quelldatei (-f) oder ein Projekt (-p)."},
        {"-close -o C:\\out",
         "Nichts zu \xFC"
         "bersetzen: -close braucht eine Quelldatei (-f) oder ein Projekt (-p)."},
        {"-silent -o C:\\out", ""},
        {"-h -silent -close", ""},
        {"-p a.qvx -close", ""},
        {"-f C:\\" + std::string(CommandLinePathSize, 'a') + " -X", "Der Pfad nach der Option -f ist zu lang."},
        {"-f a.prf " + std::string(300, 'z'), nullptr},
        // A character the code page lacks (start-up marks it): the name is
        // refused as such, whichever value holds it, the mark shown as "?".
        {"-f \"C:\\q\\\x01\x01\x01\x01.prf\" -silent",
         "Der Name \"C:\\q\\????.prf\" enth\xE4lt Zeichen, die Windows in der Codepage 1252 nicht darstellen kann."},
        {"-f C:\\a.prf -o C:\\p\x01pka",
         "Der Name \"C:\\p?pka\" enth\xE4lt Zeichen, die Windows in der Codepage 1252 nicht darstellen kann."},
        {"-p \x01.qvx",
         "Der Name \"?.qvx\" enth\xE4lt Zeichen, die Windows in der Codepage 1252 nicht darstellen kann."},
        {"-\x01", "Unbekannte Option: -?"},
    };
    for (const Fault& c : cases) {
        Parsed parsed = Parse(c.in, "");
        if (c.error) {
            EXPECT_EQ(parsed.error, c.error) << c.in;
        } else {
            // A long unknown token is named, cut to fit the message.
            EXPECT_EQ(parsed.error, "Unbekannte Option: " + std::string(100, 'z')) << c.in;
        }
    }
}

TEST(ParseCommandLine, RelativeValuesHangOffTheStartFolder) {
    // A start folder that exists nowhere, so the long form (real under
    // Windows) keeps every component as written.
    const char* start = "C:\\Qvx-Start\\Ann\\Projekte";
    // clang-format off
    const Case cases[] = {
        {"-f test.prf", start, "C:\\Qvx-Start\\Ann\\Projekte\\test.prf", "", "", nullptr, ""},
        {"-o ..\\out", start, "", "C:\\Qvx-Start\\Ann\\out", "", nullptr, ""},
        {"-p \\proj\\a.qvx", start, "", "", "C:\\proj\\a.qvx", nullptr, ""},
        {"-d \".\\fertig\\bin\"", start, "", "", "", "C:\\Qvx-Start\\Ann\\Projekte\\fertig\\bin", ""},
        {"-f D:\\src\\x.prf -o \\\\srv\\share\\out", start, "D:\\src\\x.prf", "\\\\srv\\share\\out", "", nullptr,
         ""},
        // Without a start folder the values stay as typed.
        {"-f test.prf", "", "test.prf", "", "", nullptr, ""},
    };
    // clang-format on
    CheckCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ParseCommandLine, DropsAValueThatDoesNotFitRatherThanCuttingIt) {
    std::string tooLong = "C:\\" + std::string(CommandLinePathSize, 'a') + ".prf";
    std::string fits = "C:\\" + std::string(CommandLinePathSize - 4, 'a');

    Parsed parsed = Parse("-o C:\\out -o " + tooLong + " -p " + tooLong + " -h", "");
    EXPECT_EQ(parsed.source, "");
    EXPECT_EQ(parsed.output, "C:\\out");
    EXPECT_EQ(parsed.project, "");
    EXPECT_EQ(parsed.flags, "-h");
    EXPECT_EQ(parsed.refused, "-p");

    // Start-up names the dropped option to the user; a value that fits
    // leaves nothing to report.
    struct Refusal {
        std::string commandLine;
        const char* refused;
    };
    const Refusal refusals[] = {
        {"-f " + tooLong, "-f"},
        {"-o " + tooLong + " -f C:\\a.prf", "-o"},
        {"-d " + tooLong + tooLong, "-d"},
        {"-o C:\\out -p " + fits, ""},
        {"-f", ""},
    };
    for (const Refusal& r : refusals) EXPECT_EQ(Parse(r.commandLine, "").refused, r.refused) << r.commandLine;

    EXPECT_EQ(Parse("-p " + fits, "").project, fits);
    // Resolving against the start folder can make a value too long.
    EXPECT_EQ(Parse("-p " + fits.substr(3), "C:\\Users").project, "");
    EXPECT_FALSE(Parse("-d " + tooLong + tooLong, "").hasCopyTo);
}

TEST(ParseCommandLine, ClearsWhatAnEarlierParseLeft) {
    Parse("-nocheck -d C:\\x", "");
    char text[] = "-wait";
    char source[CommandLinePathSize], output[CommandLinePathSize], project[CommandLinePathSize];
    ParseCommandLine(text, source, output, project);
    EXPECT_EQ(SetFlags(), "-wait");
    EXPECT_EQ(TheCommandLineOptions.copyToFolder, nullptr);
    FreeSettings();
}

TEST(MakeAbsolutePath, ResolvesAgainstTheBase) {
    // clang-format off
    struct PathCase { const char* base; const char* path; const char* out; };
    const PathCase cases[] = {
        {"C:\\a\\b", "x.prf", "C:\\a\\b\\x.prf"},
        {"C:\\a\\b\\", "x.prf", "C:\\a\\b\\x.prf"},
        {"C:\\", "x.prf", "C:\\x.prf"},
        {"C:\\a\\b", ".\\x\\.\\y", "C:\\a\\b\\x\\y"},
        {"C:\\a\\b", "..\\x", "C:\\a\\x"},
        {"C:\\a\\b", "../x/y.prf", "C:\\a\\x\\y.prf"},
        {"C:\\a\\b", "..\\..\\..\\..\\x", "C:\\x"},
        {"C:\\a\\b", "..", "C:\\a"},
        {"C:\\a", "..", "C:\\"},
        {"C:\\a\\b", ".", "C:\\a\\b"},
        {"C:\\a\\b", "out\\", "C:\\a\\b\\out\\"},
        {"C:\\a\\b", "\\x.prf", "C:\\x.prf"},
        {"\\\\srv\\share\\dir", "..\\..\\x", "\\\\srv\\share\\x"},
        {"\\\\srv\\share\\dir", "\\x", "\\\\srv\\share\\x"},
        // ".." never climbs above a share, a bare server or a drive.
        {"\\\\srv\\share", "..\\..", "\\\\srv\\share\\"},
        {"\\\\srv", "..\\x", "\\\\srv\\x"},
        {"\\\\", "..", "\\\\"},
        {"C:", "..\\x", "C:\\x"},
        {"\\", "..\\x", "\\x"},
        // Already absolute, or relative to another drive: kept.
        {"C:\\a", "D:\\x", "D:\\x"},
        {"C:\\a", "D:x", "D:x"},
        {"C:\\a", "\\\\srv\\share\\x", "\\\\srv\\share\\x"},
        {"", "x.prf", "x.prf"},
        {"C:\\a", "", ""},
    };
    // clang-format on
    for (const PathCase& c : cases) {
        char out[64];
        EXPECT_TRUE(MakeAbsolutePath(c.base, c.path, out, sizeof out)) << c.base << " + " << c.path;
        EXPECT_STREQ(out, c.out) << c.base << " + " << c.path;
    }
    char small[8];
    EXPECT_FALSE(MakeAbsolutePath("C:\\ab", "de", small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_TRUE(MakeAbsolutePath("C:\\ab", "d", small, sizeof small));
    EXPECT_STREQ(small, "C:\\ab\\d");
}

TEST(GetLongPathFormStandIn, CopiesThePathAsItIsWhenItFits) {
    char out[8];
    EXPECT_TRUE(GetLongPathForm("C:\\a\\b", out, sizeof out));
    EXPECT_STREQ(out, "C:\\a\\b");
    EXPECT_FALSE(GetLongPathForm("C:\\abcdef", out, sizeof out));
    EXPECT_STREQ(out, "");
}

// Counts the flushes, so we see that every line reaches the log on its own.
class PieceRecorder : public std::stringbuf {
public:
    std::vector<std::string> pieces;

protected:
    int sync() override {
        pieces.push_back(str());
        str(std::string());
        return 0;
    }
};

TEST(PrintCommandLineHelp, WritesTheOptionListLineByLine) {
    PieceRecorder recorder;
    std::ostream stream(&recorder);
    PrintCommandLineHelp(stream);

    const std::vector<std::string>& pieces = recorder.pieces;
    ASSERT_EQ(pieces.size(), 19u);
    EXPECT_EQ(pieces[0], "\n");
    EXPECT_EQ(pieces[1],
              "\xDC"
              "bersicht der Quorvantix-Kommandozeilen-Optionen:\n");
    EXPECT_EQ(pieces[2], "\n");
    EXPECT_EQ(pieces[3], "-h             : Diese Liste ausgeben\n");
    EXPECT_EQ(pieces[5],
              "-o [Pfad]      : \xDC"
              "bersetzung in Ordner [Pfad] ausgeben\n");
    EXPECT_EQ(pieces[6],
              "-p [Datei]     : Projekt [Datei] \xF6"
              "ffnen\n");
    EXPECT_EQ(pieces[11],
              "-nocheck       : Syntax-Check \xFC"
              "berspringen (nicht empfohlen!)\n");
    EXPECT_EQ(pieces[18], "-close         : Quorvantix nach Build-Vorgang direkt beenden\n");

    // Every option the parser knows appears once, in the list's order.
    // clang-format off
    const char* const order[] = {"-h", "-f", "-o", "-p", "-c", "-d", "-wait", "-nomake",
                                 "-nocheck", "-goto", "-echo", "-silent", "-noescape",
                                 "-noemsql", "-notxt", "-close"};
    // clang-format on
    for (size_t i = 0; i < 16; ++i) {
        const std::string& line = pieces[3 + i];
        ASSERT_GE(line.size(), 18u);
        EXPECT_EQ(line.substr(15, 2), ": ") << line;
        EXPECT_EQ(line.substr(0, line.find_first_of(" ")), order[i]) << line;
    }
}

}  // namespace

}  // namespace command_line_test
