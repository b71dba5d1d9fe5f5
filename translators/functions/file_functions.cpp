// Files, directories, serial ports and disks: renames into the file part of
// the run-time library, each registering its header and library.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/needed_files.h"
#include "engine/heap_strings.h"

namespace {

constexpr const char* FileHeader = "\"pfile.h\"";
constexpr const char* FileLibrary = "plibfile.lib";

}  // namespace

FUNCTION_RENAME(TranslateBLOCKREAD, "blockread(", "BlockRead(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateOPENCOM, "opencom(", "OpenCom(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateREADCOM, "readcom$(", "ReadCom(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateWRITECOM, "writecom(", "WriteCom(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateCLOSECOM, "closecom(", "CloseCom(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateCOMERROR, "comerror(", "ComError(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateSETCOM, "setcom(", "SetCom(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateSETCOMEXT, "setcomext(", "SetComExt(", FileHeader, FileLibrary)

// The dispatcher runs it only for lines holding "eof(", so it registers the
// pair without looking again.
char* TranslateEOF(const char* line) {
    TraceFunction("TranslateEOF()");
    AddNeededHeader("\"pfile.h\"");
    AddNeededLib("plibfile.lib");
    return ReplaceUnlessPrecededBy(CopyString(line, 4), FunctionIdentifierCharacters, "eof(", "EoF(");
}

FUNCTION_RENAME(TranslateFILEPOS, "filepos(", "FilePos(", FileHeader, FileLibrary)

// The next six once gave up on the whole line when its first call was the
// tail of a longer name ("myfileexists(a) & fileexists(b)"); the later call
// then reached the import pass. Like every rename they now translate each
// call that stands alone.
FUNCTION_RENAME(TranslateFILESIZE, "filesize(", "FileSize(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateFILEEXISTS, "fileexists(", "FileExists(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateDIREXISTS, "direxists(", "DirExists(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateFILESEARCH, "filesearch$(", "FileSearch(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateFILENAME, "filename$(", "FileName(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateFILESTATUS, "filestatus$(", "FileStatus(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateGETFATTR, "getfattr(", "GetFileAttributes_prf(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateGETFDATE, "getfdate$(", "GetFileDate_prf(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateGETFTIME, "getftime$(", "GetFileTime_prf(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateGETFILESIZE, "getfilesize(", "GetFileSize_prf(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateGETBYTE, "getbyte(", "GetByte(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateGETWORD, "getword(", "GetWord(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateGETLONG, "getlong(", "GetLong(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateGETCHAR, "getchar$(", "GetChar(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateDISKFREE, "diskfree(", "DiskFree(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateDISKSIZE, "disksize(", "DiskSize(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateFINDFIRST, "findfirst$(", "FindFirst(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateFINDNEXT, "findnext$(", "FindNext(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateLONGNAME, "longname$(", "LongName(", FileHeader, FileLibrary)
FUNCTION_RENAME(TranslateSHORTNAME, "shortname$(", "ShortName(", FileHeader, FileLibrary)
