// Files, directories, serial ports and disks: renames into the file part of
// the run-time library, each registering its header and library.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/needed_files.h"
#include "engine/heap_strings.h"

namespace {

constexpr const char* File = "\"pfile.h\"";
constexpr const char* FileLib = "plibfile.lib";

}  // namespace

FUNCTION_RENAME(TranslateBLOCKREAD, "blockread(", "BlockRead(", File, FileLib)
FUNCTION_RENAME(TranslateOPENCOM, "opencom(", "OpenCom(", File, FileLib)
FUNCTION_RENAME(TranslateREADCOM, "readcom$(", "ReadCom(", File, FileLib)
FUNCTION_RENAME(TranslateWRITECOM, "writecom(", "WriteCom(", File, FileLib)
FUNCTION_RENAME(TranslateCLOSECOM, "closecom(", "CloseCom(", File, FileLib)
FUNCTION_RENAME(TranslateCOMERROR, "comerror(", "ComError(", File, FileLib)
FUNCTION_RENAME(TranslateSETCOM, "setcom(", "SetCom(", File, FileLib)
FUNCTION_RENAME(TranslateSETCOMEXT, "setcomext(", "SetComExt(", File, FileLib)

// The dispatcher runs it only for lines holding "eof(", so it registers the
// pair without looking again.
char* TranslateEOF(const char* line) {
    TraceFunction("TranslateEOF()");
    AddNeededHeader("\"pfile.h\"");
    AddNeededLib("plibfile.lib");
    return ReplaceUnlessPrecededBy(CopyString(line, 4), FunctionIdentifierCharacters, "eof(", "EoF(");
}

FUNCTION_RENAME(TranslateFILEPOS, "filepos(", "FilePos(", File, FileLib)

// The next six once gave up on the whole line when its first call was the
// tail of a longer name ("myfileexists(a) & fileexists(b)"); the later call
// then reached the import pass. Like every rename they now translate each
// call that stands alone.
FUNCTION_RENAME(TranslateFILESIZE, "filesize(", "FileSize(", File, FileLib)
FUNCTION_RENAME(TranslateFILEEXISTS, "fileexists(", "FileExists(", File, FileLib)
FUNCTION_RENAME(TranslateDIREXISTS, "direxists(", "DirExists(", File, FileLib)
FUNCTION_RENAME(TranslateFILESEARCH, "filesearch$(", "FileSearch(", File, FileLib)
FUNCTION_RENAME(TranslateFILENAME, "filename$(", "FileName(", File, FileLib)
FUNCTION_RENAME(TranslateFILESTATUS, "filestatus$(", "FileStatus(", File, FileLib)
FUNCTION_RENAME(TranslateGETFATTR, "getfattr(", "GetFileAttributes_prf(", File, FileLib)
FUNCTION_RENAME(TranslateGETFDATE, "getfdate$(", "GetFileDate_prf(", File, FileLib)
FUNCTION_RENAME(TranslateGETFTIME, "getftime$(", "GetFileTime_prf(", File, FileLib)
FUNCTION_RENAME(TranslateGETFILESIZE, "getfilesize(", "GetFileSize_prf(", File, FileLib)
FUNCTION_RENAME(TranslateGETBYTE, "getbyte(", "GetByte(", File, FileLib)
FUNCTION_RENAME(TranslateGETWORD, "getword(", "GetWord(", File, FileLib)
FUNCTION_RENAME(TranslateGETLONG, "getlong(", "GetLong(", File, FileLib)
FUNCTION_RENAME(TranslateGETCHAR, "getchar$(", "GetChar(", File, FileLib)
FUNCTION_RENAME(TranslateDISKFREE, "diskfree(", "DiskFree(", File, FileLib)
FUNCTION_RENAME(TranslateDISKSIZE, "disksize(", "DiskSize(", File, FileLib)
FUNCTION_RENAME(TranslateFINDFIRST, "findfirst$(", "FindFirst(", File, FileLib)
FUNCTION_RENAME(TranslateFINDNEXT, "findnext$(", "FindNext(", File, FileLib)
FUNCTION_RENAME(TranslateLONGNAME, "longname$(", "LongName(", File, FileLib)
FUNCTION_RENAME(TranslateSHORTNAME, "shortname$(", "ShortName(", File, FileLib)
