// Files, directories, serial ports and disks: renames into the file part of
// the run-time library, each registering its header and library.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/needed_files.h"
#include "engine/heap_strings.h"

namespace {

char* RenameFileCalls(const char* line, const char* callText, const char* replacement) {
    return RenameFunctionCalls(line, callText, replacement, "\"pfile.h\"", "plibfile.lib");
}

}  // namespace

char* TranslateBLOCKREAD(const char* line) {
    TraceFunction("TranslateBLOCKREAD()");
    return RenameFileCalls(line, "blockread(", "BlockRead(");
}

char* TranslateOPENCOM(const char* line) {
    TraceFunction("TranslateOPENCOM()");
    return RenameFileCalls(line, "opencom(", "OpenCom(");
}

char* TranslateREADCOM(const char* line) {
    TraceFunction("TranslateREADCOM()");
    return RenameFileCalls(line, "readcom$(", "ReadCom(");
}

char* TranslateWRITECOM(const char* line) {
    TraceFunction("TranslateWRITECOM()");
    return RenameFileCalls(line, "writecom(", "WriteCom(");
}

char* TranslateCLOSECOM(const char* line) {
    TraceFunction("TranslateCLOSECOM()");
    return RenameFileCalls(line, "closecom(", "CloseCom(");
}

char* TranslateCOMERROR(const char* line) {
    TraceFunction("TranslateCOMERROR()");
    return RenameFileCalls(line, "comerror(", "ComError(");
}

char* TranslateSETCOM(const char* line) {
    TraceFunction("TranslateSETCOM()");
    return RenameFileCalls(line, "setcom(", "SetCom(");
}

char* TranslateSETCOMEXT(const char* line) {
    TraceFunction("TranslateSETCOMEXT()");
    return RenameFileCalls(line, "setcomext(", "SetComExt(");
}

// The dispatcher runs it only for lines holding "eof(", so it registers the
// pair without looking again.
char* TranslateEOF(const char* line) {
    TraceFunction("TranslateEOF()");
    AddNeededHeader("\"pfile.h\"");
    AddNeededLib("plibfile.lib");
    return ReplaceUnlessPrecededBy(CopyString(line, 4), FunctionIdentifierCharacters, "eof(", "EoF(");
}

char* TranslateFILEPOS(const char* line) {
    TraceFunction("TranslateFILEPOS()");
    return RenameFileCalls(line, "filepos(", "FilePos(");
}

// The next six once gave up on the whole line when its first call was the
// tail of a longer name ("myfileexists(a) & fileexists(b)"); the later call
// then reached the import pass. Like every rename they now translate each
// call that stands alone.
char* TranslateFILESIZE(const char* line) {
    TraceFunction("TranslateFILESIZE()");
    return RenameFileCalls(line, "filesize(", "FileSize(");
}

char* TranslateFILEEXISTS(const char* line) {
    TraceFunction("TranslateFILEEXISTS()");
    return RenameFileCalls(line, "fileexists(", "FileExists(");
}

char* TranslateDIREXISTS(const char* line) {
    TraceFunction("TranslateDIREXISTS()");
    return RenameFileCalls(line, "direxists(", "DirExists(");
}

char* TranslateFILESEARCH(const char* line) {
    TraceFunction("TranslateFILESEARCH()");
    return RenameFileCalls(line, "filesearch$(", "FileSearch(");
}

char* TranslateFILENAME(const char* line) {
    TraceFunction("TranslateFILENAME()");
    return RenameFileCalls(line, "filename$(", "FileName(");
}

char* TranslateFILESTATUS(const char* line) {
    TraceFunction("TranslateFILESTATUS()");
    return RenameFileCalls(line, "filestatus$(", "FileStatus(");
}

char* TranslateGETFATTR(const char* line) {
    TraceFunction("TranslateGETFATTR()");
    return RenameFileCalls(line, "getfattr(", "GetFileAttributes_prf(");
}

char* TranslateGETFDATE(const char* line) {
    TraceFunction("TranslateGETFDATE()");
    return RenameFileCalls(line, "getfdate$(", "GetFileDate_prf(");
}

char* TranslateGETFTIME(const char* line) {
    TraceFunction("TranslateGETFTIME()");
    return RenameFileCalls(line, "getftime$(", "GetFileTime_prf(");
}

char* TranslateGETFILESIZE(const char* line) {
    TraceFunction("TranslateGETFILESIZE()");
    return RenameFileCalls(line, "getfilesize(", "GetFileSize_prf(");
}

char* TranslateGETBYTE(const char* line) {
    TraceFunction("TranslateGETBYTE()");
    return RenameFileCalls(line, "getbyte(", "GetByte(");
}

char* TranslateGETWORD(const char* line) {
    TraceFunction("TranslateGETWORD()");
    return RenameFileCalls(line, "getword(", "GetWord(");
}

char* TranslateGETLONG(const char* line) {
    TraceFunction("TranslateGETLONG()");
    return RenameFileCalls(line, "getlong(", "GetLong(");
}

char* TranslateGETCHAR(const char* line) {
    TraceFunction("TranslateGETCHAR()");
    return RenameFileCalls(line, "getchar$(", "GetChar(");
}

char* TranslateDISKFREE(const char* line) {
    TraceFunction("TranslateDISKFREE()");
    return RenameFileCalls(line, "diskfree(", "DiskFree(");
}

char* TranslateDISKSIZE(const char* line) {
    TraceFunction("TranslateDISKSIZE()");
    return RenameFileCalls(line, "disksize(", "DiskSize(");
}

char* TranslateFINDFIRST(const char* line) {
    TraceFunction("TranslateFINDFIRST()");
    return RenameFileCalls(line, "findfirst$(", "FindFirst(");
}

char* TranslateFINDNEXT(const char* line) {
    TraceFunction("TranslateFINDNEXT()");
    return RenameFileCalls(line, "findnext$(", "FindNext(");
}

char* TranslateLONGNAME(const char* line) {
    TraceFunction("TranslateLONGNAME()");
    return RenameFileCalls(line, "longname$(", "LongName(");
}

char* TranslateSHORTNAME(const char* line) {
    TraceFunction("TranslateSHORTNAME()");
    return RenameFileCalls(line, "shortname$(", "ShortName(");
}
