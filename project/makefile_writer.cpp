// Makefile and make.bat from the template of the compiler kind. Folders the
// user chose are escaped for the program that reads them (make's "$" and
// "#", below; "%" in make.bat for the command interpreter) and the templates
// quote them, so blanks and the interpreter's operators stay text; the
// project name holds none of these characters (Project::MakeName).
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_helpers.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/text_streams.h"
#include "driver/translation_engine.h"
#include "project/gui_services.h"
#include "project/include_expansion.h"
#include "project/precompiled_headers.h"
#include "project/project.h"
#include "project/project_platform.h"
#include "project/project_text.h"

namespace {

const char* SectionMarkerOf(int32_t kind) {
    switch (kind) {
    case MSVC: return "[[_MSVC_]]";
    case DEVCPP4: return "[[_DEVCPP4_]]";
    case BCC:
    case TRBCC: return "[[_BCC_]]";
    case DEVCPP5: return "[[_DEVCPP5_]]";
    default: return "[[_DEVCPP4_]]";
    }
}

std::string WithSeparator(std::string path, const std::string& separator) {
    std::string result;
    for (char c : path) {
        if (c == '/' || c == '\\')
            result += separator;
        else
            result += c;
    }
    return result;
}

// The text between "!XXXTPL<" and the first ">".
std::string DefinitionOf(const std::string& line) {
    size_t close = line.find('>', 8);
    return line.substr(8, close == std::string::npos ? std::string::npos : close - 8);
}

struct MakefileTemplate {
    bool sectionFound = false;
    bool started = false;
    bool hasCommand = false;
    bool hasIncludeTemplate = false;
    bool hasLibraryTemplate = false;
    std::string includeTemplate;
    std::string libraryTemplate;
    std::string commandTemplate;
    std::vector<std::string> body;
};

void ReadTemplate(FILE* file, const char* marker, MakefileTemplate& t) {
    std::string line;
    while (ReadSourceLine(file, line)) {
        if (!t.sectionFound) {
            t.sectionFound = line == marker;
        } else if (!t.started) {
            if (line == "[[_START_]]") {
                t.started = true;
            } else if (line.compare(0, 8, "!INCTPL<") == 0) {
                t.includeTemplate = DefinitionOf(line);
                t.hasIncludeTemplate = true;
            } else if (line.compare(0, 8, "!LIBTPL<") == 0) {
                t.libraryTemplate = DefinitionOf(line);
                t.hasLibraryTemplate = true;
            } else if (line.compare(0, 8, "!CMDTPL<") == 0) {
                t.commandTemplate = DefinitionOf(line);
                t.hasCommand = true;
            }
        } else {
            if (line == "[[_STOP_]]") return;
            t.body.push_back(line);
        }
    }
}

// ?INCS? or ?LIBS?: the template once per folder of the list.
std::string FolderText(const char* list, const std::string& pattern, const char* placeholder,
                       const std::string& separator, const std::string& doubled) {
    std::string folders = WithSeparator(WithoutQuotes(list), separator);
    std::string text;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(';', start);
        if (end == std::string::npos) end = folders.size();
        std::string piece = folders.substr(start, end - start);
        if (!piece.empty()) {
            std::string one = ReplaceEvery(pattern, placeholder, piece);
            one = ReplaceEvery(one, "?|?", separator);
            text += ReplaceEvery(one, "?||?", doubled);
        }
        start = end + 1;
    }
    return text;
}

// The program make.bat's command calls through the folder placeholder
// ("?PATH??|?make.exe"), with folder in its place; "" for a command that
// calls its make by name only (found on the PATH).
std::string MakeProgramOf(const std::string& command, const std::string& folder, const std::string& separator) {
    const size_t at = command.find("?PATH?");
    if (at == std::string::npos) return std::string();
    const size_t tail = at + std::strlen("?PATH?");
    const size_t end = command.find_first_of("\" ", tail);
    return ReplaceEvery(folder + command.substr(tail, end == std::string::npos ? end : end - tail), "?|?", separator);
}

std::string AdvancedFolder(const char* path, const std::string& separator) {
    std::string folder = WithoutQuotes(path);
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return WithSeparator(folder, separator);
}

// "#" made text with the escape character of a make: one before it, and the
// run of escape characters right before it doubled, since make pairs them
// there (2n+1 of them and "#" read as n and "#").
std::string EscapedHash(const std::string& value, char escape) {
    std::string result;
    size_t run = 0;
    for (char c : value) {
        if (c == '#') {
            result.append(run + 1, escape);
        }
        run = c == escape ? run + 1 : 0;
        result += c;
    }
    return result;
}

// A value as make must read it to see the text. Every make reads "$$" as
// "$". GNU make (Dev-C++) starts a comment at "#" outside recipes, where
// "\#" is the character; in a recipe line (after a tab) "#" goes to the
// command as it is. nmake drops a "^" before any character and reads "^#"
// and "^^" as the characters, in every line. Borland's make is left at "$$":
// its rules for "#" are not at hand here.
std::string EscapedForMake(const std::string& value, int32_t kind, bool recipeLine) {
    std::string text = ReplaceEvery(value, "$", "$$");
    if (kind == MSVC) return ReplaceEvery(ReplaceEvery(text, "^", "^^"), "#", "^#");
    if ((kind == DEVCPP4 || kind == DEVCPP5) && !recipeLine) return EscapedHash(text, '\\');
    return text;
}

}  // namespace

const char* Project::ProgramExtension() const {
    return TheTranslationEngine->dllMode ? "dll" : screenSaver ? "scr" : "exe";
}

void Project::GenerateMakefile() {
    BeginStep("Generiere Makefile...", true, false);
    headerPrecompile = HeaderPrecompile();
    const bool dll = TheTranslationEngine->dllMode != 0;
    const std::string separator = DirectorySeparator == 1 ? "\\" : "/";
    const std::string doubled = DirectorySeparator == 1 ? "\\\\" : "/";
    const char* extension = ProgramExtension();
    const std::string compilerFolder = WithSeparator(CompilerPath, separator);
    const std::string advancedCompiler = AdvancedFolder(AdvancedCompilerPaths.CompilerPath, separator);
    const std::string advancedLinker = AdvancedFolder(AdvancedCompilerPaths.LinkerPath, separator);
    std::string progDir;
    if (copyToEnabled) {
        progDir = WithSeparator(copyToFolder, separator);
        if (progDir.size() < separator.size() ||
            progDir.compare(progDir.size() - separator.size(), separator.size(), separator) != 0) {
            progDir += separator;
        }
    }

    std::string compilerExe;
    std::string linkerExe;
    const bool advanced = UseAdvancedSettings != 0;
    if (Compiler == MSVC) {
        compilerExe = advanced ? advancedCompiler + separator + "cl.exe" : "cl.exe";
        linkerExe = advanced ? advancedLinker + separator + "link.exe" : "link.exe";
    } else if (Compiler == BCC || Compiler == TRBCC) {
        compilerExe = advanced ? advancedCompiler + separator + "bcc32.exe"
                               : compilerFolder + separator + "bin" + separator + "bcc32.exe";
        linkerExe = advanced ? advancedLinker + separator + "ilink32.exe"
                             : compilerFolder + separator + "bin" + separator + "ilink32.exe";
    } else {
        compilerExe = advanced ? advancedCompiler + separator + "g++.exe"
                               : compilerFolder + separator + "bin" + separator + "g++.exe";
    }

    std::string runtimeLibraries;
    for (PointerListNode<char>* node = NeededLibs.last; node; node = node->prev) {
        runtimeLibraries += "\"." + separator + "lib" + separator + node->element + "\" ";
    }

    const std::string templatePath =
        std::string(ProgramDirectory) + (dll ? "\\data\\mftpldll.dat" : "\\data\\mftpl.dat");
    FILE* input = OpenFile(templatePath.c_str(), "rb");
    if (!input) {
        FailOnFile("Die Makefile-Vorlage konnte nicht gelesen werden:", templatePath.c_str());
        return;
    }
    MakefileTemplate t;
    ReadTemplate(input, SectionMarkerOf(Compiler), t);
    std::fclose(input);
    const bool wantIncludes = advanced && AdvancedCompilerPaths.IncludePaths && AdvancedCompilerPaths.IncludePaths[0];
    const bool wantLibraries = advanced && AdvancedCompilerPaths.LibraryPaths && AdvancedCompilerPaths.LibraryPaths[0];
    // A damaged template would give a Makefile that only fails in make.
    const std::string section = SectionMarkerOf(Compiler);
    std::string damage;
    if (!t.sectionFound || !t.started || !t.hasCommand) {
        damage = "enthält keinen vollständigen Abschnitt " + section + " (mit !CMDTPL<...> und [[_START_]])";
    } else if (t.body.empty()) {
        damage = "enthält im Abschnitt " + section + " keine Zeilen für das Makefile";
    } else if (wantIncludes && !t.hasIncludeTemplate) {
        damage = "enthält im Abschnitt " + section +
                 " keine Vorlage !INCTPL<...> für die Include-Ordner der erweiterten Einstellungen";
    } else if (wantLibraries && !t.hasLibraryTemplate) {
        damage = "enthält im Abschnitt " + section +
                 " keine Vorlage !LIBTPL<...> für die Bibliotheks-Ordner der erweiterten Einstellungen";
    }
    if (!damage.empty()) {
        FailOnFile(("Die Makefile-Vorlage " + damage + "; sie ist beschädigt:").c_str(), templatePath.c_str());
        return;
    }
    const std::string includes =
        wantIncludes ? FolderText(AdvancedCompilerPaths.IncludePaths, t.includeTemplate, "?INC?", separator, doubled)
                     : std::string();
    const std::string libraries =
        wantLibraries ? FolderText(AdvancedCompilerPaths.LibraryPaths, t.libraryTemplate, "?LIB?", separator, doubled)
                      : std::string();

    struct Placeholder {
        const char* name;
        std::string value;
        bool escaped;  // a value the user chose
    };
    const Placeholder placeholders[] = {
        {"?|?", separator, false},
        {"?||?", doubled, false},
        {"?NAME?", name, true},
        {"?EXT?", extension, false},
        {"?CCPATH?", compilerFolder, true},
        {"?CCEXE?", compilerExe, true},
        {"?LINKEXE?", linkerExe, true},
        {"?INCS?", includes, true},
        {"?LIBS?", libraries, true},
        {"?PLIBS?", runtimeLibraries, false},
        {"?PROGDIR?", progDir, true},
    };
    std::string makefile = std::string("# Makefile für ") + name + "\n# Automatisch generiert durch Quorvantix\n\n";
    for (std::string line : t.body) {
        const bool recipeLine = !line.empty() && line[0] == '\t';
        for (const Placeholder& p : placeholders) {
            if (line.find(p.name) == std::string::npos) continue;
            line = ReplaceEvery(line, p.name, p.escaped ? EscapedForMake(p.value, Compiler, recipeLine) : p.value);
        }
        makefile += line + "\n";
    }
    if (Compiler == DEVCPP5) {
        // The Dev-C++ 5 sections put the compiler folder's qvx on the
        // include path: its headers are made with the compiles' own flags.
        const std::string qvx = "?CCPATH??|?qvx";
        std::string flags = MakefileVariable(t.body, "CXXFLAGS");
        if (flags.find(qvx) != std::string::npos) {
            for (const Placeholder& p : placeholders) flags = ReplaceEvery(flags, p.name, p.value);
            const std::string include = std::string(ProgramDirectory) + "\\include";
            headerPrecompile = {
                compilerExe,  flags,       compilerFolder + separator + "qvx", include + "\\runtime_headers.h", include,
                templatePath, outputFolder};
        }
    }

    // The command interpreter expands %NAME% even between double quotes: a
    // folder's "%" is doubled, the template's own are its business.
    std::string command = t.commandTemplate;
    const std::string makeFolder =
        advanced && !advancedCompiler.empty() ? advancedCompiler : compilerFolder + separator + "bin";
    compilerPrograms.clear();
    for (const std::string& program : {MakeProgramOf(command, makeFolder, separator), compilerExe, linkerExe}) {
        // A bare name (cl.exe) is looked up on the PATH by the system.
        if (program.find_first_of("\\/") != std::string::npos) compilerPrograms.push_back(program);
    }
    if (advanced && !advancedCompiler.empty()) {
        command = ReplaceEvery(command, "?PATH?", ReplaceEvery(advancedCompiler, "%", "%%"));
    } else {
        command = ReplaceEvery(command, "?PATH?", "?PATH??|?bin");
        command = ReplaceEvery(command, "?PATH?", ReplaceEvery(compilerFolder, "%", "%%"));
    }
    command = ReplaceEvery(command, "?|?", separator);
    std::string makeBat;
    if (!ToBatchFileText("@ " + command + "\n@ echo Finished.\n", makeBat)) {
        FailOnFile(
            "Der Compiler-Ordner enthält ein Zeichen, das die Eingabeaufforderung nicht lesen kann "
            "(make.bat könnte ihn nicht aufrufen):",
            (advanced && !advancedCompiler.empty() ? advancedCompiler : compilerFolder).c_str());
        return;
    }

    const std::pair<std::string, const std::string*> files[] = {
        {std::string(outputFolder) + "Makefile", &makefile},
        {std::string(outputFolder) + "make.bat", &makeBat},
    };
    for (const auto& file : files) {
        TextFileWriter out;
        if (out.Adopt(OpenFile(file.first.c_str(), "wb"))) out.Write(file.second->c_str());
        if (!out.Close()) {
            RemoveFile(file.first.c_str());
            FailOnFile("Die Datei konnte nicht geschrieben werden:", file.first.c_str());
            return;
        }
        FlushFileToDisk(file.first.c_str());
    }
    EndBusy(true, true);
    PumpMessages();
    buildStep = 10;
}

std::string Project::MissingCompilerProgram() const {
    for (const std::string& program : compilerPrograms) {
        if (PathExists(program.c_str(), false)) continue;
        const size_t slash = program.find_last_of("\\/");
        return "Der Compiler wurde nicht gefunden: Im Ordner " + program.substr(0, slash) + " fehlt " +
               program.substr(slash + 1) +
               ". make.bat wurde nicht gestartet. Den Compiler-Ordner stellen Sie unter \"Optionen\" - "
               "\"Compiler-Einstellungen\" ein.";
    }
    return std::string();
}
