// File commands: channels opened, positioned, written and closed, INI
// entries, files copied, renamed and erased, directories, I/O ports.

#include "translators/commands/command_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "translators/commands/command_arguments.h"
#include "translators/statements/statement_translators.h"

namespace {

// Turns file, INI, directory and port commands into calls of the run-time library.
// DispatchFileCommands runs a statement against FileKeywords; the matching translator hands the
// line, its own name for the trace and one constant record to TranslateTracedCall. All differences
// between the commands therefore lie in the records: how the arguments are split, what call is
// written and which header and library it brings in. The translators hold no state and make no
// decisions of their own, so a change to a command's output belongs in its record.
constexpr const char* File = "\"pfile.h\"";
// Header and library belong together: a record that names File also names FileLib, so the
// generated program can both compile and link the call.
constexpr const char* FileLib = "plibfile.lib";

// Each "a" takes one argument, and the arguments keep their order: "assign h,n" gives Assign(h,n).
// A template with more placeholders than pattern characters would have nothing to fill the rest.
const CommandCall AssignCall = {"assign ", "aa", "Assign(%1,%2)", File, FileLib};
const CommandCall AppendCall = {"append ", "a", "Append(%1)", File, FileLib};
const CommandCall OpenRWCall = {"openrw ", "a", "OpenRW(%1)", File, FileLib};
// The blank that ends each keyword matters here: "close " does not occur in "closerw h", so the
// two commands stay apart.
const CommandCall CloseRWCall = {"closerw ", "a", "CloseRW(%1)", File, FileLib};
const CommandCall ResetCall = {"reset ", "a", "Reset(%1)", File, FileLib};
const CommandCall RewriteCall = {"rewrite ", "a", "Rewrite(%1)", File, FileLib};
const CommandCall CloseCall = {"close ", "a", "Close(%1)", File, FileLib};
const CommandCall SeekCall = {"seek ", "aa", "Seek(%1,%2)", File, FileLib};
const CommandCall FileModeCall = {"filemode ", "a", "FileMode(%1)", File, FileLib};
// The suffix keeps the call apart from the Windows function SetFileAttributes; without it the
// generated code would call Windows directly and bypass the run-time library.
const CommandCall SetFAttrCall = {"setfattr ", "aa", "SetFileAttributes_prf(%1,%2)", File, FileLib};
// The longest plain argument list in this group: four arguments, passed on in the order written.
const CommandCall BlockWriteCall = {"blockwrite ", "aaaa", "BlockWrite(%1,%2,%3,%4)", File, FileLib};
const CommandCall PutByteCall = {"putbyte ", "aa", "PutByte(%1,%2)", File, FileLib};
const CommandCall PutWordCall = {"putword ", "aa", "PutWord(%1,%2)", File, FileLib};
const CommandCall PutLongCall = {"putlong ", "aa", "PutLong(%1,%2)", File, FileLib};
// C++ names are case-sensitive, so PutChar with its two arguments does not clash with the C
// library's putchar, which takes one.
const CommandCall PutCharCall = {"putchar ", "aa", "PutChar(%1,%2)", File, FileLib};
const CommandCall EraseCall = {"erase ", "a", "Erase(%1)", File, FileLib};
const CommandCall RenameCall = {"rename ", "aa", "Rename(%1,%2)", File, FileLib};
const CommandCall ReadTextCall = {"readtext ", "aa", "ReadText(%1,%2)", File, FileLib};
const CommandCall MkDirCall = {"mkdir ", "a", "MkDir(%1)", File, FileLib};
const CommandCall ChDirCall = {"chdir ", "a", "ChDir(%1)", File, FileLib};
const CommandCall RmDirCall = {"rmdir ", "a", "RmDir(%1)", File, FileLib};
// The port functions are part of the base run-time library.
const CommandCall OutpCall = {"outp ", "aa", "Outp_prf(%1,%2)", nullptr, nullptr};
// Null header and library here too, so a program that uses only port commands does not pull in the
// file module.
const CommandCall OutpbCall = {"outpb ", "aa", "Outpb_prf(%1,%2)", nullptr, nullptr};
// "writeini f,s,k = v" and "copy a > b": the list runs before the operator
// passes, so "=" and ">" stand as written.
const CommandCall WriteIniCall = {"writeini ", "aa=a", "WriteIni(%1,%2,%3,%4)", File, FileLib};
// The ">" stands for the first argument together with the sign that ends it, so two characters
// still fill two placeholders: "copy a > b" gives Copy(a,b), and the sign itself is dropped.
const CommandCall CopyCall = {"copy ", ">a", "Copy(%1,%2)", File, FileLib};

// clang-format off
const CommandKeyword FileKeywords[] = {
    {"assign ", TranslateASSIGN},       {"append ", TranslateAPPEND},
    {"openrw ", TranslateOPENRW},       {"closerw ", TranslateCLOSERW},
    {"reset ", TranslateRESET},         {"rewrite ", TranslateREWRITE},
    {"close ", TranslateCLOSE},         {"seek ", TranslateSEEK},
    {"filemode ", TranslateFILEMODE},   {"setfattr ", TranslateSETFATTR},
    {"blockwrite ", TranslateBLOCKWRITE}, {"putbyte ", TranslatePUTBYTE},
    {"putword ", TranslatePUTWORD},     {"putlong ", TranslatePUTLONG},
    {"putchar ", TranslatePUTCHAR},     {"erase ", TranslateERASE},
    {"rename ", TranslateRENAME},       {"readtext ", TranslateREADTEXT},
    {"mkdir ", TranslateMKDIR},         {"chdir ", TranslateCHDIR},
    {"rmdir ", TranslateRMDIR},         {"outp ", TranslateOUTP},
    {"outpb ", TranslateOUTPB},         {"writeini ", TranslateWRITEINI},
    {"copy ", TranslateCOPY},
};
// clang-format on

}  // namespace

// The entry count comes from the array's size, so a new row needs no edit here. A new command
// needs a record, a translator that uses it and a row in FileKeywords.
const CommandKeywordList FileKeywordList = {"DispatchFileCommands", FileKeywords,
                                            sizeof FileKeywords / sizeof FileKeywords[0]};

// The true makes the run heed LineTranslatedFlag, which the declaration list, passing false, never
// reads.
char* DispatchFileCommands(const char* line) { return RunCommandKeywordList(line, FileKeywords, true); }

// The quoted name only labels the trace; the record alone decides the output. When copying one of
// these translators, change both, or the trace will name the wrong command.
char* TranslateASSIGN(const char* line) { return TranslateTracedCall("TranslateASSIGN()", line, AssignCall); }
char* TranslateAPPEND(const char* line) { return TranslateTracedCall("TranslateAPPEND()", line, AppendCall); }
char* TranslateOPENRW(const char* line) { return TranslateTracedCall("TranslateOPENRW()", line, OpenRWCall); }
char* TranslateCLOSERW(const char* line) { return TranslateTracedCall("TranslateCLOSERW()", line, CloseRWCall); }
char* TranslateRESET(const char* line) { return TranslateTracedCall("TranslateRESET()", line, ResetCall); }
char* TranslateREWRITE(const char* line) { return TranslateTracedCall("TranslateREWRITE()", line, RewriteCall); }
char* TranslateCLOSE(const char* line) { return TranslateTracedCall("TranslateCLOSE()", line, CloseCall); }
char* TranslateSEEK(const char* line) { return TranslateTracedCall("TranslateSEEK()", line, SeekCall); }
char* TranslateFILEMODE(const char* line) { return TranslateTracedCall("TranslateFILEMODE()", line, FileModeCall); }
char* TranslateSETFATTR(const char* line) { return TranslateTracedCall("TranslateSETFATTR()", line, SetFAttrCall); }
char* TranslateBLOCKWRITE(const char* line) {
    return TranslateTracedCall("TranslateBLOCKWRITE()", line, BlockWriteCall);
}
char* TranslatePUTBYTE(const char* line) { return TranslateTracedCall("TranslatePUTBYTE()", line, PutByteCall); }
char* TranslatePUTWORD(const char* line) { return TranslateTracedCall("TranslatePUTWORD()", line, PutWordCall); }
char* TranslatePUTLONG(const char* line) { return TranslateTracedCall("TranslatePUTLONG()", line, PutLongCall); }
char* TranslatePUTCHAR(const char* line) { return TranslateTracedCall("TranslatePUTCHAR()", line, PutCharCall); }
char* TranslateERASE(const char* line) { return TranslateTracedCall("TranslateERASE()", line, EraseCall); }
char* TranslateRENAME(const char* line) { return TranslateTracedCall("TranslateRENAME()", line, RenameCall); }
char* TranslateREADTEXT(const char* line) { return TranslateTracedCall("TranslateREADTEXT()", line, ReadTextCall); }
char* TranslateMKDIR(const char* line) { return TranslateTracedCall("TranslateMKDIR()", line, MkDirCall); }
char* TranslateCHDIR(const char* line) { return TranslateTracedCall("TranslateCHDIR()", line, ChDirCall); }
char* TranslateRMDIR(const char* line) { return TranslateTracedCall("TranslateRMDIR()", line, RmDirCall); }
char* TranslateOUTP(const char* line) { return TranslateTracedCall("TranslateOUTP()", line, OutpCall); }
char* TranslateOUTPB(const char* line) { return TranslateTracedCall("TranslateOUTPB()", line, OutpbCall); }
// The pattern "aa=a" splits the first two arguments at commas and the third at the equals sign:
// "writeini f,s,k = v" gives WriteIni(f,s,k,v).
char* TranslateWRITEINI(const char* line) { return TranslateTracedCall("TranslateWRITEINI()", line, WriteIniCall); }
// Relies on the ">" still being in the line; once an operator pass had rewritten it, the pattern
// could no longer find where the source name ends.
char* TranslateCOPY(const char* line) { return TranslateTracedCall("TranslateCOPY()", line, CopyCall); }
