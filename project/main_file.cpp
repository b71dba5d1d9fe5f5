// PrfMain.cpp from its template, the run-time headers, libraries and the
// resource file copied from the folders beside the program, and the .def
// and .inc files of a DLL.
#include "project/main_file.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/cp1252.h"
#include "engine/file_helpers.h"
#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"
#include "driver/translation_engine.h"
#include "project/gui_services.h"
#include "project/include_expansion.h"
#include "project/project.h"
#include "project/project_platform.h"
#include "translators/statements/statement_translators.h"

// The order matters: LibraryCalls walks the table forwards for start-up and backwards from index 8
// for clean-up, so that loop's first index has to change along with the array size.
const RuntimeLibrary RuntimeLibraries[9] = {
    {"plibgdi.lib", "pgdi_InitLib();", "pgdi_CleanUp();", "pgdi.h"},
    {"plibtxt.lib", "ptext_InitLib();", "ptext_CleanUp();", "ptext.h"},
    {"plibfile.lib", "pfile_InitLib();", "pfile_CleanUp();", "pfile.h"},
    {"plibdb.lib", "pdb_InitLib();", "pdb_CleanUp();", "pdb.h"},
    {"plibftp.lib", "pftp_InitLib();", "pftp_CleanUp();", "pftp.h"},
    {"plibsmtp.lib", "psmtp_InitLib();", "psmtp_CleanUp();", "psmtp.h"},
    {"plibsql.lib", "psql_InitLib();", "psql_CleanUp();", "psql.h"},
    {"plibdde.lib", "pdde_InitLib();", "pdde_CleanUp();", "pdde.h"},
    {"plibgl.lib", "pgl_InitLib();", "pgl_CleanUp();", "pgl.h"},
};

namespace {

const char* const BaseHeaders[] = {"pbase.h", "pstring.h", "parray.h", "pwin.h"};
// pobject.h is the one header here without a library: neither OptionalLibraries nor
// RuntimeLibraries has an entry for it, so it brings no start-up or clean-up call.
const char* const OptionalHeaders[] = {"ptext.h", "pgdi.h",  "pfile.h", "pdb.h",     "pdde.h",
                                       "pftp.h",  "psmtp.h", "psql.h",  "pobject.h", "pgl.h"};
const char* const BaseLibraries[] = {"plibbase.lib", "plibstr.lib", "plibwin.lib"};
// clang-format off
const char* const OptionalLibraries[] = {"plibtxt.lib", "plibgdi.lib",  "plibfile.lib",
                                         "plibdb.lib",  "plibdde.lib",  "plibftp.lib",
                                         "plibsmtp.lib", "plibsql.lib", "plibgl.lib"};
// clang-format on

// The lines of the PrfMain.cpp templates that the build fills in.
const char IncludeHeadersMarker[] = "/* {INCLUDE_QRVTX_HEADERS_HERE} */";
const char InitLibrariesMarker[] = "/* {INIT_QRVTX_LIBS_HERE} */";
const char CleanUpLibrariesMarker[] = "/* {CLEAN_UP_QRVTX_LIBS_HERE} */";
const char EndOfTemplateMarker[] = "/* {EOF} */";

// Equal lengths turn the prefix test into a test of the whole text.
bool EqualsNoCase(const std::string& text, const char* other) {
    return text.size() == std::strlen(other) && StartsWithNoCase(text.c_str(), other);
}

std::string ProgramFile(const char* relative) { return std::string(ProgramDirectory) + "\\" + relative; }

// The start-up or clean-up calls of PrfMain.cpp, one per line, indented.
std::string LibraryCalls(bool init, bool dll, const std::string& indent) {
    std::string text;
    auto add = [&](const char* call) { text += indent + call + "\n"; };
    if (init) {
        add(dll ? "pbase_InitLib(true);" : "pbase_InitLib();");
        add("pstring_InitLib();");
        add(dll ? "pwin_InitLib(true);" : "pwin_InitLib();");
        for (const RuntimeLibrary& library : RuntimeLibraries) {
            if (FindNeededLib(library.library)) add(library.initCall);
        }
    } else {
        // Clean-up runs in reverse, so a library goes down before those started ahead of it. With
        // plibgdi.lib and plibdb.lib needed, start-up gives pbase, pstring, pwin, pgdi, pdb and
        // clean-up gives pdb, pgdi, pwin, pstring, pbase.
        for (int i = 8; i >= 0; --i) {
            if (FindNeededLib(RuntimeLibraries[i].library)) add(RuntimeLibraries[i].cleanUpCall);
        }
        add(dll ? "pwin_CleanUp(true);" : "pwin_CleanUp();");
        add("pstring_CleanUp();");
        add(dll ? "pbase_CleanUp(true);" : "pbase_CleanUp();");
    }
    return text;
}

// Works on a heap copy, so the record keeps its name; the pointer that ReplaceTypeSuffixes returns
// is freed once its text is in result. The .def and the .inc file both take their names from here
// and so agree.
std::string ProcedureCName(const DllProcedureRecord& record) {
    char* name = ReplaceTypeSuffixes(CopyString(record.name, 8));
    std::string result = name;
    FreeString(name);
    return result;
}

// A copy that failed leaves no piece of its file behind; a full disk is
// named, as it is no fault of the file.
void FailOnCopy(Project& project, const char* message, const std::string& from, const std::string& to) {
    // Asked before RemoveFile, since a further file operation could change the error state the
    // answer depends on.
    const bool full = FailedForFullDisk();
    RemoveFile(to.c_str());
    if (!full) {
        project.FailOnFile(message, from.c_str());
        return;
    }
    const std::string text = "Das Laufwerk " + DiskOf(to.c_str()) + " ist voll. " + message;
    project.FailOnFile(text.c_str(), from.c_str());
}

}  // namespace

// Lists the files whether or not the current program needs them, with all three resource
// extensions although CopyResourceFile writes one per build. The names have to match the target
// paths built by CopyHeaderFile, CopyLibraryFile and CopyResourceFile.
std::vector<std::string> RunTimeOutputFiles() {
    std::vector<std::string> files;
    for (const char* header : BaseHeaders) files.push_back(header);
    for (const char* header : OptionalHeaders) files.push_back(header);
    for (const char* library : BaseLibraries) files.push_back(std::string("lib\\") + library);
    for (const char* library : OptionalLibraries) files.push_back(std::string("lib\\") + library);
    for (const char* extension : {"o", "obj", "res"}) files.push_back(std::string("res\\resource.") + extension);
    return files;
}

const char* LibraryFolderOf(int32_t kind) {
    switch (kind) {
    case MSVC: return "msvc";
    case BCC: return "bcc";
    case DEVCPP5: return "devcpp5";
    case TRBCC: return "trbcc";
    // DEVCPP4 has no case of its own and lands here, as would an unknown kind.
    default: return "devcpp4";
    }
}

bool CopyHeaderFile(const char* file, const char* folder) {
    // The folder is joined to the file name as it stands, so it has to end in a separator;
    // CopyLibraryFile expects the same.
    std::string from = ProgramFile("include\\") + file;
    return CopyFileReplacing(from.c_str(), (std::string(folder) + file).c_str());
}

bool CopyLibraryFile(const char* file, const char* folder, int32_t kind) {
    std::string from = ProgramFile("lib\\") + LibraryFolderOf(kind) + "\\" + file;
    return CopyFileReplacing(from.c_str(), (std::string(folder) + "lib\\" + file).c_str());
}

// Uses the same marker tests as the writing loop in CreateMainFile: the header marker has to fill
// its line, the other two may stand anywhere in theirs. A change to one place has to be made in
// the other, or a template could pass here and still lose its calls.
std::string MainTemplateDamage(const std::vector<std::string>& lines) {
    bool includes = false, init = false, cleanUp = false, text = false;
    for (const std::string& line : lines) {
        // Markers behind the end line don't count, because CreateMainFile stops copying there.
        if (EqualsNoCase(line, EndOfTemplateMarker)) break;
        if (line.find_first_not_of(" \t") != std::string::npos) text = true;
        if (EqualsNoCase(line, IncludeHeadersMarker)) includes = true;
        if (line.find(InitLibrariesMarker) != std::string::npos) init = true;
        if (line.find(CleanUpLibrariesMarker) != std::string::npos) cleanUp = true;
    }
    if (!text) return "sie ist leer";
    std::string missing;
    for (const auto& marker :
         {std::make_pair(includes, IncludeHeadersMarker), std::make_pair(init, InitLibrariesMarker),
          std::make_pair(cleanUp, CleanUpLibrariesMarker)}) {
        if (marker.first) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(marker.second);
    }
    if (missing.empty()) return std::string();
    // The missing markers are joined with ", " and hold no comma themselves, so a comma means two
    // or more and picks the plural wording.
    return "ihr fehlt " + std::string(missing.find(',') == std::string::npos ? "die Zeile " : "jede der Zeilen ") +
           missing;
}

// Runs in two stages: the template is read and checked in memory, and only then is the output
// opened. Opening with "wb" empties an older PrfMain.cpp, so a template that fails the check
// leaves that file as it was.
void Project::CreateMainFile() {
    buildStep = 6;
    const bool dll = TheTranslationEngine->dllMode != 0;
    const std::string templatePath = ProgramFile(dll ? "data\\dllmain.dat" : "data\\prfmain.dat");
    const std::string mainPath = std::string(outputFolder) + "PrfMain.cpp";
    BeginStep("Erstelle PrfMain.cpp...", true, false);
    // The whole template first: a damaged one makes no PrfMain.cpp, which
    // would only fail in the compiler.
    FILE* input = OpenFile(templatePath.c_str(), "rb");
    std::vector<std::string> lines;
    std::string line;
    while (input && ReadSourceLine(input, line)) lines.push_back(line);
    // The loop may have ended at a read error instead of the end of the file; ferror tells the two
    // apart and has to be asked before fclose.
    const bool unreadable = !input || std::ferror(input);
    if (input) std::fclose(input);
    if (unreadable) {
        FailOnFile("Die Vorlage für PrfMain.cpp konnte nicht gelesen werden:", templatePath.c_str());
        return;
    }
    const std::string damage = MainTemplateDamage(lines);
    if (!damage.empty()) {
        FailOnFile(
            ("Die Vorlage für PrfMain.cpp ist beschädigt (" + damage + "); Quorvantix muss neu installiert werden:")
                .c_str(),
            templatePath.c_str());
        return;
    }
    TextFileWriter out;
    if (!out.Adopt(OpenFile(mainPath.c_str(), "wb"))) {
        FailOnFile("Die Datei konnte nicht geschrieben werden:", mainPath.c_str());
        return;
    }
    for (const std::string& templateLine : lines) {
        size_t marker;
        if (EqualsNoCase(templateLine, IncludeHeadersMarker)) {
            PointerListIterator<char> headers(NeededHeaders);
            while (const char* header = headers.Next()) {
                // The entries carry their own delimiters, so "pgdi.h" is written with its quotes
                // straight after #include. Entries in angle brackets are left out here.
                if (header[0] == '<') continue;
                out.Write("#include ");
                out.Write(header);
                out.Write("\n");
            }
        } else if ((marker = templateLine.find(InitLibrariesMarker)) != std::string::npos) {
            // The marker's column becomes the indentation: a marker behind four characters puts
            // four blanks before each call. The calls replace the whole template line and bring
            // their own line feeds, so none is added.
            out.Write(LibraryCalls(true, dll, std::string(marker, ' ')).c_str());
        } else if ((marker = templateLine.find(CleanUpLibrariesMarker)) != std::string::npos) {
            out.Write(LibraryCalls(false, dll, std::string(marker, ' ')).c_str());
        } else if (EqualsNoCase(templateLine, EndOfTemplateMarker)) {
            break;
        } else {
            out.Write(templateLine.c_str(), templateLine.size());
            out.Write("\n");
        }
    }
    // The writes above are not checked one by one; a failure is acted on here, and the incomplete
    // file is removed before the message.
    if (!out.Close()) {
        RemoveFile(mainPath.c_str());
        FailOnFile("Die Datei konnte nicht vollständig geschrieben werden:", mainPath.c_str());
        return;
    }
    FlushFileToDisk(mainPath.c_str());
    EndBusy(true, true);
    PumpMessages();
}

void Project::CopyHeaders() {
    BeginStep("Kopiere Header...", true, false);
    auto copy = [&](const char* header) {
        // Once writeFailed is set, the remaining headers are skipped without another message.
        if (writeFailed || CopyHeaderFile(header, outputFolder)) return;
        FailOnCopy(*this, "Die Header-Datei konnte nicht kopiert werden:", ProgramFile("include\\") + header,
                   std::string(outputFolder) + header);
    };
    for (const char* header : BaseHeaders) copy(header);
    for (const char* header : OptionalHeaders) {
        // NeededHeaders holds such names with their quotes, so the lookup needs them too, while
        // the copy takes the bare file name.
        if (FindNeededHeader(("\"" + std::string(header) + "\"").c_str())) copy(header);
    }
    EndBusy(true, true);
}

void Project::CopyLibraries() {
    BeginStep("Kopiere Bibliotheken...", true, false);
    auto copy = [&](const char* library) {
        // The compiler kind picks the source folder only. The target is "lib\" for every kind, so
        // a build with another compiler replaces the libraries of the same name.
        if (writeFailed || CopyLibraryFile(library, outputFolder, Compiler)) return;
        FailOnCopy(*this, "Die Bibliothek konnte nicht kopiert werden:",
                   ProgramFile("lib\\") + LibraryFolderOf(Compiler) + "\\" + library,
                   std::string(outputFolder) + "lib\\" + library);
    };
    for (const char* library : BaseLibraries) copy(library);
    for (const char* library : OptionalLibraries) {
        if (FindNeededLib(library)) copy(library);
    }
    EndBusy(true, true);
}

// MSVC and the Dev-C++ kinds share one source file and differ only in the target's extension; the
// two Borland kinds have their own. UseXProfanResource puts an "x" before the source name, as in
// xresb.dat, and leaves the target name alone.
bool Project::CopyResourceFile() {
    const char* file = "resmd.dat";
    const char* extension = "o";
    if (Compiler == MSVC) {
        extension = "obj";
    } else if (Compiler == BCC || Compiler == TRBCC) {
        file = "resb.dat";
        extension = "res";
    }
    const std::string from = ProgramFile("data\\") + (UseXProfanResource ? "x" : "") + file;
    const std::string to = std::string(outputFolder) + "res\\resource." + extension;
    if (CopyFileReplacing(from.c_str(), to.c_str())) return true;
    FailOnCopy(*this, "Die Ressourcen-Datei konnte nicht kopiert werden:", from, to);
    return false;
}

// The left side is the exported name, the right side the symbol as the compiler kind decorates it,
// with four bytes counted per parameter. For a procedure Foo with two parameters and no
// exportName, MSVC gets "_Foo@8 = _Foo@8", Borland "_Foo@8 = Foo" and Dev-C++ "_Foo@8 = Foo@8".
std::string DllDefinitionText(int32_t kind) {
    std::string text = "EXPORTS\n";
    PointerListIterator<DllProcedureRecord> records(DllProcedures);
    while (const DllProcedureRecord* record = records.Next()) {
        const std::string name = ProcedureCName(*record);
        const std::string size = std::to_string(record->parameterCount * 4);
        text += "\t";
        text += record->exportName ? std::string(record->exportName) : "_" + name + "@" + size;
        text += " = ";
        if (kind == MSVC) text += "_";
        text += name;
        if (kind != BCC && kind != TRBCC) text += "@" + size;
        text += "\n";
    }
    return text;
}

// The quoted name has to equal the left side in DllDefinitionText, or a caller would ask the DLL
// for a name it doesn't export. Foo with two parameters in project Demo gives DEF Foo(2)
// !"Demo.dll","_Foo@8".
std::string DllIncludeText(const char* projectName) {
    std::string text;
    PointerListIterator<DllProcedureRecord> records(DllProcedures);
    while (const DllProcedureRecord* record = records.Next()) {
        const std::string name = ProcedureCName(*record);
        text += "DEF " + name + "(" + std::to_string(record->parameterCount) + ") !\"" + projectName + ".dll\",";
        if (record->exportName) {
            text += "\"" + std::string(record->exportName) + "\"";
        } else {
            text += "\"_" + name + "@" + std::to_string(record->parameterCount * 4) + "\"";
        }
        text += "\n";
    }
    return text;
}

void Project::CreateDllFiles() {
    BeginStep("Erstelle weitere Dateien...", true, false);
    // Both texts are built before either file is opened. A failure at the .def file ends the
    // method before the .inc file is begun.
    const std::pair<std::string, std::string> files[] = {
        {std::string(outputFolder) + name + ".def", DllDefinitionText(Compiler)},
        {std::string(outputFolder) + name + ".inc", DllIncludeText(name)},
    };
    for (const auto& file : files) {
        TextFileWriter out;
        if (out.Adopt(OpenFile(file.first.c_str(), "wb"))) out.Write(file.second.c_str());
        if (!out.Close()) {
            RemoveFile(file.first.c_str());
            FailOnFile("Die Datei konnte nicht geschrieben werden:", file.first.c_str());
            return;
        }
    }
    EndBusy(true, true);
}
