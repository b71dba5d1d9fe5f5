/*
 * Writes the fixed and collected pieces of the generated C++ file: info block, switches, includes,
 * prototypes, code sections, lookup tables, exports and a library list. The Append functions add
 * their tables to a section stream, so they have to run before that section is written out; the
 * Write functions go straight to the target. What they print comes largely from the shared symbol
 * tables, counters and settings, which therefore have to be complete by then. Section lines still
 * carry markers, and the two stream writers resolve these while adding semicolons, and in one case
 * indentation.
 */
#include "driver/target_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/text_predicates.h"
#include "engine/text_streams.h"
#include "driver/translation_engine.h"
#include "engine/translation_state.h"
#include "translators/statements/statement_translators.h"

namespace {

// The file-name part of a full path.
const char* FileNamePart(const char* path) {
    // The result points into path, so it lives no longer than path does. A path that ends in a
    // separator gives an empty name.
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') name = c + 1;
    return name;
}

void WriteIndent(TextFileWriter& target, int depth) {
    // One shared run of blanks serves each depth: depth 3 writes its first 12 characters. Depths
    // above MaxIndentDepth are cut to it, so the write stays within the string, and zero or
    // negative depths write nothing.
    static const std::string deepest(4 * MaxIndentDepth, ' ');
    if (depth > 0) target.Write(deepest.c_str(), 4 * static_cast<size_t>(std::min(depth, MaxIndentDepth)));
}

// A deleted line yields only its "//" comment, unindented.
void WriteDeletedLine(TextFileWriter& target, const std::string& line) {
    size_t comment = line.find("//");
    // Without a comment nothing is written, not even an empty line.
    if (comment != std::string::npos) target.WriteLine(line.c_str() + comment);
}

// The C++ form of a procedure name.
std::string CppName(const char* name) { return TakeString(ReplaceTypeSuffixes(CopyString(name, 4))); }

}  // namespace

// The method table holds the methods that exist, ordered by method and
// class, ended by a row of -1: a program of many classes with few methods
// each has no table of every method for every class.
void AppendClassTables(SectionStream& classes) {
    const int32_t classCount = ClassRecordsCount;
    const int32_t methodCount = ClassMethodsCount;
    // Without classes neither table is emitted; with classes but no methods only the constructor
    // table is.
    if (classCount <= 0) return;
    if (methodCount > 0) {
        // The first record of a method and class is the one called.
        std::map<std::pair<int32_t, int32_t>, const char*> rows;
        PointerListIterator<ClassMethodRecord> records(ClassMethods);
        while (const ClassMethodRecord* method = records.Next()) {
            // Numbers outside the current counts and records without a procedure name get no row.
            if (method->methodNumber < 0 || method->methodNumber >= methodCount || method->classTypeNumber < 0 ||
                method->classTypeNumber >= classCount || !method->procedureName)
                continue;
            // emplace keeps an existing key, so the first record wins. Records (2,0) A, (0,1) B,
            // (2,0) C give the rows 0,1 B and 2,0 A. The map holds the records' own name pointers,
            // which is enough because the rows are written before the function returns.
            rows.emplace(std::make_pair(method->methodNumber, method->classTypeNumber), method->procedureName);
        }
        classes.WriteLine(" ");
        classes.WriteLine("p_method g_Methods[] =");
        classes.WriteLine("{");
        for (const auto& row : rows) {
            classes.WriteLine(("    { " + std::to_string(row.first.first) + "," + std::to_string(row.first.second) +
                               ",(p_ptr)" + row.second + " },")
                                  .c_str());
        }
        classes.WriteLine("    { -1,-1,0L }");
        classes.WriteLine("};");
    }
    classes.WriteLine(" ");
    classes.WriteLine(("p_ptr g_Constructors[" + std::to_string(classCount) + "] =").c_str());
    classes.WriteLine("{");
    // The position in this table is the class number, so a class without a constructor still needs
    // its 0L row. If a record is not found the loop stops early, and C++ fills the rest of the
    // sized array with nulls.
    for (int32_t c = 0; c < classCount; ++c) {
        ClassRecord* record = FindClassRecord(nullptr, c);
        if (!record) break;
        // A constructor is the method named like its class: class "foo" is looked up as
        // "Proc_foo_foo".
        const std::string constructor = std::string("Proc_") + record->name + "_" + record->name;
        std::string row = "    ";
        row += FindClassMethod(nullptr, constructor.c_str()) ? "(p_ptr)" + constructor : "0L";
        if (c != classCount - 1) row += ",";
        classes.WriteLine(row.c_str());
    }
    classes.WriteLine("};");
}

void AppendExternalsTable(SectionStream& globals) {
    // C++ has no arrays of length zero, so an empty map must emit no declaration.
    if (DllFunctionIndexMap.empty()) return;
    globals.WriteLine("");
    globals.WriteLine(("long g_Externals[" + std::to_string(DllFunctionIndexMap.size()) + "];").c_str());
}

// Both paths may be null and then print as an empty name. Only the file-name parts are written, so
// the generated file does not show the directories.
void WriteInfoBlockToFile(TextFileWriter& target, const char* targetPath, const char* sourcePath) {
    TraceFunction("WriteInfoBlockToFile()");
    static const char* const Weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char date[64] = "";
    // The names come from the tables above, so the text does not depend on the locale. "%3d" pads
    // the day: 5 follows the month as two blanks and a digit. If localtime fails, date stays empty
    // and an empty line is written.
    if (local)
        std::snprintf(date, sizeof date, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", Weekdays[local->tm_wday % 7],
                      Months[local->tm_mon % 12], local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec,
                      1900 + local->tm_year);
    target.WriteLine("/*");
    target.WriteLine(FileNamePart(targetPath ? targetPath : ""));
    target.WriteLine("");
    target.Write("Generiert von Quorvantix aus ");
    target.WriteLine(FileNamePart(sourcePath ? sourcePath : ""));
    target.WriteLine(date);
    target.WriteLine("*/");
    target.WriteLine("");
}

void WriteSwitchesToFile(TextFileWriter& target) {
    TraceFunction("WriteSwitchesToFile()");
    if (UseOldAddresses) target.WriteLine("#define OLD_STRING_ADDRESSES");
    if (UseOldMessageMode) target.WriteLine("#define OLD_MESSAGE_MODE");
    if (UseTrueColorOn) target.WriteLine("#define TRUE_COLOR_DEFAULT");
    if (UseFloatDiskFreeSize) target.WriteLine("#define FLOAT_DISK_FREE_SIZE");
    // The engine pointer is tested first, so without an engine the switch is simply left out.
    if (TheTranslationEngine && TheTranslationEngine->dllMode) target.WriteLine("#define ST_CALLS_ONLY");
    target.WriteLine((std::string("#define g_sProfVer _S(\"") + ProfanVersion + "\")").c_str());
    // Without a catalogue neither CLASS_DATA nor NUM_CLASSES is defined.
    if (StructCatalogue && *StructCatalogue) {
        const int32_t classCount = ClassRecordsCount;
        std::string data = StructCatalogue;
        target.WriteLine("");
        if (classCount > 1) {
            // One quoted entry per line, the lines joined by backslashes.
            data.pop_back();
            // The last character was dropped as the ":" behind the final entry; the closing ";"
            // below stands in for it. "A:B:" becomes "A:B", then the literals "A;" and "B;" on
            // lines of their own, which the compiler joins to "A;B;". The backslashes keep both
            // lines inside the macro.
            ReplaceEveryIn(data, ":", ";\" \\\n\"");
            target.WriteLine(("#define CLASS_DATA \\\n\"" + data + ";\"").c_str());
            target.WriteLine("");
        } else {
            // Here the final ":" stays and turns into the closing ";", so "A:" gives "A;", the
            // same form as above.
            ReplaceEveryIn(data, ":", ";");
            target.WriteLine(("#define CLASS_DATA  \"" + data + "\"").c_str());
        }
        target.WriteLine(("#define NUM_CLASSES " + std::to_string(classCount)).c_str());
    }
    target.WriteLine("");
}

void WriteHeadersToFile(TextFileWriter& target) {
    TraceFunction("WriteHeadersToFile()");
    // System headers first, then the run-time headers; anything else is no
    // include operand.
    for (char opening : {'<', '"'}) {
        PointerListIterator<char> headers(NeededHeaders);
        while (const char* header = headers.Next()) {
            // Entries are stored with their delimiters, so the first character tells the group and
            // the entry can be written as it is. Each group keeps the list's order.
            if (header[0] != opening) continue;
            target.Write("#include ");
            target.WriteLine(header);
        }
        target.WriteLine("");
    }
}

void WritePrototypesToFile(TextFileWriter& target) {
    TraceFunction("WritePrototypesToFile()");
    // A name defined more than once also has its "_Copy" functions, which
    // the definitions after the first become; they are declared with it.
    auto writeWithCopies = [&target](const std::string& head, const std::string& name, const char* tail,
                                     int32_t definitions) {
        // Three definitions of a name declare Name, Name_Copy1 and Name_Copy2; a count of 0 or 1
        // declares the plain name alone.
        target.WriteLine((head + name + tail).c_str());
        for (int32_t copy = 1; copy < definitions; ++copy)
            target.WriteLine((head + name + "_Copy" + std::to_string(copy) + tail).c_str());
    };
    if (ProcedureNamesCount > 0) {
        PointerListIterator<char> names(ProcedureNames);
        while (const char* name = names.Next())
            writeWithCopies("p_variant Proc_", CppName(name), "(int n, ...);", GetProcedureDefinitionCount(name));
        target.WriteLine("");
    }
    if (SubProceduresCount > 0) {
        PointerListIterator<SubProcedureRecord> records(SubProcedures);
        while (const SubProcedureRecord* record = records.Next())
            writeWithCopies("p_variant SubProc_", CppName(record->name), "(void);", record->copyCounter);
        target.WriteLine("");
    }
    if (ErrorProcCount > 0) {
        writeWithCopies("p_variant ", "Proc_ErrorProc", "(void);", ErrorProcCount);
        target.WriteLine("");
        // The initialiser takes the function's address, so its prototype has to stand above it.
        // The pointer is defined in either case, as NULL when there is no such procedure.
        target.WriteLine("LPVOID g_lpErrorProc = (LPVOID)Proc_ErrorProc;");
    } else {
        target.WriteLine("LPVOID g_lpErrorProc = NULL;");
    }
    target.WriteLine("");
    if (SubClassProcCount > 0) {
        writeWithCopies("LRESULT ", "Proc_SubClassProc", "(void);", SubClassProcCount);
        target.WriteLine("");
        target.WriteLine("LPVOID g_lpSubClassProc = (LPVOID)Proc_SubClassProc;");
    } else {
        target.WriteLine("LPVOID g_lpSubClassProc = NULL;");
    }
    target.WriteLine("");
}

// Indentation follows lines that begin with a brace: "}" lowers the depth before its line is
// written, "{" raises it afterwards. The lines "{", "a", "}" thus get 0, 4 and 0 blanks. A brace
// further along a line does not count.
void WriteRawStreamToFile(const SectionStream& section, TextFileWriter& target) {
    TraceFunction("WriteRawStreamToFile()");
    if (section.IsEmpty()) return;
    target.WriteLine("");
    int depth = 0;
    bool lastBlank = false;
    size_t position = 0;
    std::string line;
    while (section.ReadLine(position, line)) {
        // Deleted lines leave lastBlank alone, so separators on both sides of one still collapse
        // into a single empty line.
        if (StartsWith(line, DeletedLineMarker)) {
            WriteDeletedLine(target, line);
            continue;
        }
        // Raw lines lose their marker and get the current indentation, but no semicolon, and their
        // braces do not change the depth.
        if (StartsWith(line, RawLineMarker)) {
            WriteIndent(target, depth);
            target.WriteLine(line.c_str() + std::strlen(RawLineMarker));
            continue;
        }
        if (line[0] == '}') --depth;
        if (line == " ") {
            // Runs of separator lines collapse to one empty line.
            if (!lastBlank) target.WriteLine("");
            lastBlank = true;
            continue;
        }
        // Preprocessor lines start in the first column at any depth.
        if (line[0] != '#') WriteIndent(target, depth);
        // AddSemicolon returns a new heap string, which is freed here once written.
        char* terminated = AddSemicolon(line.c_str());
        target.WriteLine(terminated);
        FreeString(terminated);
        lastBlank = false;
        if (line[0] == '{') ++depth;
    }
    target.WriteLine("");
}

// Both limits are exclusive: a section of exactly LargeMainProcedureLines lines gets nothing, and
// one of exactly HugeMainProcedureLines lines still gets "Og". GCC takes the attribute from this
// extra declaration, which therefore belongs before the definition. Clang defines __GNUC__ too,
// hence the second test in the emitted condition.
void WriteMainProcedureOptions(const SectionStream& main, TextFileWriter& target) {
    const std::string& text = main.Text();
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (lines <= LargeMainProcedureLines) return;
    target.WriteLine("");
    target.WriteLine("#if defined(__GNUC__) && !defined(__clang__)");
    target.Write("__attribute__((optimize(\"");
    target.Write(lines > HugeMainProcedureLines ? "O0" : "Og");
    target.WriteLine("\"))) DWORD WINAPI ProfanThreadProc(LPVOID lpParams);");
    target.WriteLine("#endif");
}

void WriteClassStreamToFile(const SectionStream& section, TextFileWriter& target) {
    TraceFunction("WriteClassStreamToFile()");
    if (section.IsEmpty()) return;
    target.WriteLine("");
    size_t position = 0;
    std::string line;
    while (section.ReadLine(position, line)) {
        if (StartsWith(line, DeletedLineMarker)) {
            WriteDeletedLine(target, line);
        } else if (StartsWith(line, "P_CL")) {
            // The semicolon has to go in front of a trailing comment, or it would become part of
            // it.
            size_t comment = line.find("//", 1);
            if (comment == std::string::npos) {
                target.WriteLine((line + ";").c_str());
            } else {
                std::string code = line.substr(0, comment);
                while (!code.empty() && IsBlank(static_cast<unsigned char>(code.back()))) code.pop_back();
                // The rest starts at the comment's second slash, and the literal supplies the
                // first: "P_CLx  // note" becomes "P_CLx; // note".
                target.WriteLine((code + "; /" + line.substr(comment + 1)).c_str());
            }
        } else {
            // Other lines go out unchanged, with no indentation or semicolon added.
            target.WriteLine(line.c_str());
        }
    }
    target.WriteLine("");
}

// The first string of a pair is compared with a record's ownerName, the second forms the names of
// the emitted variables. Each kind gets its table and counter even if no sub-procedure belongs to
// it.
void WriteSubProcTablesToFile(TextFileWriter& target) {
    // clang-format off
    static const char* const Kinds[][2] = {
        {"create", "Create"}, {"toolbar", "Toolbar"},   {"rtf", "Rtf"},
        {"set", "Set"},       {"get", "Get"},           {"ftp", "Ftp"},
        {"smtp", "Smtp"},     {"ogl", "Ogl"},           {"db", "Db"},
        {"treeview", "Treeview"}, {"imagelist", "Imagelist"}, {"htmlwin", "Htmlwin"},
        {"trayicon", "Trayicon"},
    };
    // clang-format on
    for (const auto& kind : Kinds) WriteSubProcTableToFile(target, kind[0], kind[1]);
}

void WriteSubProcTableToFile(TextFileWriter& target, const char* kind, const char* Kind) {
    target.WriteLine((std::string("p_subproc_data g_") + Kind + "Procs[] =").c_str());
    target.Write("{");
    int32_t rows = 0;
    PointerListIterator<SubProcedureRecord> records(SubProcedures);
    while (const SubProcedureRecord* record = records.Next()) {
        // The comparison is exact, including case; records without an owner appear in no table.
        if (!record->ownerName || std::strcmp(record->ownerName, kind) != 0) continue;
        // The table shows the part behind the first dot: "create.box" is listed as "box", and a
        // name without a dot as "---".
        const char* dot = std::strchr(record->name, '.');
        // The comma leads each row but the first, so the loop need not know which row is the last.
        std::string row = rows > 0 ? "," : "";
        row += "\n    p_subproc_data(\"";
        row += dot ? dot + 1 : "---";
        row += "\", SubProc_" + CppName(record->name) + ")";
        target.Write(row.c_str());
        ++rows;
    }
    // An array declared with [] needs at least one initialiser, so an empty table gets a
    // placeholder row. rows stays 0, and the emitted counter tells readers to ignore it.
    if (rows == 0) target.Write("\n    p_subproc_data(\"\", NULL)");
    target.WriteLine("\n};");
    target.WriteLine("");
    target.WriteLine((std::string("int g_n") + Kind + "Procs = " + std::to_string(rows) + ";").c_str());
    target.WriteLine("");
}

// Emits one C-linkage wrapper for each exported procedure, which passes its long parameters on to
// the variadic Proc_ function.
void WriteExportsToFile(TextFileWriter& target) {
    if (DllProceduresCount <= 0) return;
    target.WriteLine("");
    PointerListIterator<DllProcedureRecord> records(DllProcedures);
    while (const DllProcedureRecord* record = records.Next()) {
        const std::string name = CppName(record->name);
        const int32_t count = record->parameterCount;
        std::string parameters, arguments;
        // With two parameters this builds "long l1, long l2" and ", PV(l1), PV(l2)". The arguments
        // begin with a comma because the count always precedes them: Proc_name(2, PV(l1), PV(l2)).
        // Without parameters the call is Proc_name(0).
        for (int32_t i = 1; i <= count; ++i) {
            if (i > 1) parameters += ", ";
            parameters += "long l" + std::to_string(i);
            arguments += ", PV(l" + std::to_string(i) + ")";
        }
        if (count <= 0) parameters = "void";
        target.WriteLine(("extern \"C\" QRVTX_EXPORT long __stdcall " + name + "(" + parameters + ")").c_str());
        target.WriteLine("{");
        target.WriteLine(("    Proc_" + name + "(" + std::to_string(count) + arguments + ");").c_str());
        // The wrapper drops the call's own return value and hands back the first slot of
        // g_MainParamStack.
        target.WriteLine("    return g_MainParamStack[0L];");
        target.WriteLine("}");
        target.WriteLine("");
    }
}

// The list is written as a C++ comment, so it informs the reader but links nothing by itself.
void WriteNeededLibsToFile(TextFileWriter& target) {
    TraceFunction("WriteNeededLibsToFile()");
    target.WriteLine("/*");
    target.WriteLine(" *  Benötigte Bibliotheken:");
    target.WriteLine(" *  ------------------------");
    PointerListIterator<char> libraries(NeededLibs);
    while (const char* library = libraries.Next()) {
        target.Write(" *  ");
        target.WriteLine(library);
    }
    target.WriteLine(" *");
    target.WriteLine(" */");
}
