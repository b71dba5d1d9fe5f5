// The function translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "translators/translator_helpers.h"

// function_dispatch.cpp
// The rename head: every callText ("blockread(") that is not the tail of a
// longer name becomes replacement; arguments stay as written. header and
// library (null for none) are registered whenever callText occurs at all.
char* RenameFunctionCalls(const char* line, const char* callText, const char* replacement, const char* header,
                          const char* library);
// The translator that does only that, traced under its own name: one row
// per rename.
#define FUNCTION_RENAME(translator, callText, replacement, header, library)       \
    char* translator(const char* line) {                                          \
        TraceFunction(#translator "()");                                          \
        return RenameFunctionCalls(line, callText, replacement, header, library); \
    }

// The expansion head: every call of callText that is not the tail of a longer
// name is cut into its arguments and replaced, up to and including its ")",
// by what build appends to out. Calls nested in arguments are expanded too.
// A call must be closed and give argumentCount arguments, or at least
// minimum (the rest then are empty; "f()" gives none); otherwise the
// statement comes back unchanged and the user is warned once, naming it.
using CallBuilder = void (*)(const std::string_view* arguments, std::string& out);
char* ExpandFunctionCalls(const char* line, const char* callText, int32_t argumentCount, CallBuilder build);
char* ExpandFunctionCalls(const char* line, const char* callText, int32_t minimum, int32_t argumentCount,
                          CallBuilder build);

// The rename head for calls that must give minimum to maximum (-1: any
// number) arguments: each call becomes replacement with its arguments as
// written, and a call that gives other counts, or is not closed, leaves the
// statement unchanged with one warning, as the expansion head does.
char* RenameCheckedCalls(const char* line, const char* callText, const char* replacement, int32_t minimum,
                         int32_t maximum);
// The translator that does only that, traced under its own name.
#define CHECKED_RENAME(translator, callText, replacement, minimum, maximum)       \
    char* translator(const char* line) {                                          \
        TraceFunction(#translator "()");                                          \
        return RenameCheckedCalls(line, callText, replacement, minimum, maximum); \
    }

// The list head: like the expansion head, but each call is cut into all its
// arguments up to its ")" ("f()" has one empty argument), and build gets
// them all; it returns false for a call that is not the function's (the
// call is passed over as written). A call that is not closed before the
// statement ends, or that has fewer than minimum or more than maximum (-1:
// any number) arguments, is not rewritten: the statement comes back
// unchanged and the user is warned once, naming it.
using CallArguments = std::vector<std::string_view>;
using ListBuilder = bool (*)(const CallArguments& arguments, std::string& out);
char* ExpandFunctionCallLists(const char* line, const char* callText, int32_t minimum, int32_t maximum,
                              ListBuilder build);
// Cuts every argument of the call whose list starts at open (behind its
// "(") and returns where the text behind its ")" starts, or npos when the
// statement ends (or a comment or a stray bracket comes) before the ")".
size_t CutCallArgumentList(const std::string& text, size_t open, CallArguments& arguments);
// The warning of a call left untranslated in line. The call text is kept
// for the statement, so that the import-call pass leaves the call as written
// too instead of taking it for a DLL function.
void ReportUntranslatedCall(const char* line, const char* callText);
// The call texts ("if(") told of since ForgetUntranslatedCalls, which
// TranslateLine calls before each statement.
const std::vector<std::string>& UntranslatedCalls();
void ForgetUntranslatedCalls();
// Some call of callText in line (not behind a name byte) gives count
// arguments, for counts that are neither of a call's forms.
bool HasCallWithArgumentCount(const char* line, const char* callText, size_t count);
// "f()" counts as no argument.
size_t CountGivenArguments(const CallArguments& arguments);
// "," and each argument from number from on, as written.
void AppendArguments(std::string& out, const CallArguments& arguments, size_t from);
// Pieces for builders. operators lists end with null; each operator is
// written with one blank on each side (" + "). The operand is searched with
// its blanks and those of the operators left out, since the assignment pass
// takes the blanks around "+", "-" and "|" away again; a sign that opens the
// operand is no operator.
bool ContainsAnyOperator(std::string_view operand, const char* const* operators);
// The same for an operator whose value is the operand's: outside every
// bracket, or inside the brackets around all of it.
bool ContainsTopLevelOperator(std::string_view operand, const char* const* operators);
// operand, in parentheses when it holds any of operators.
void AppendOperand(std::string& out, std::string_view operand, const char* const* operators);
// A name, number, literal or call (with members and indexes) that a prefix
// such as a cast reaches as a whole.
bool IsSingleOperand(std::string_view text);
// cast ("(HWND)") and argument, which is parenthesised unless it is a single
// operand, so that the cast applies to all of it.
void AppendCastArgument(std::string& out, const char* cast, std::string_view argument);
// open, the first argument under cast (as AppendCastArgument), the others
// as written, close: a Windows call on a handle or a character pointer.
void AppendCastCall(std::string& out, const char* open, const char* cast, const CallArguments& arguments,
                    const char* close);

// Every call text of the eleven group tables, group by group in dispatch
// order, for checks over all of them.
int32_t CountFunctionCallTexts();
const char* GetFunctionCallText(int32_t index);
// The translator of that call text; null past the last.
LineTranslatorFunction GetFunctionCallTranslator(int32_t index);

char* DispatchMathFunctions(const char* line);
char* DispatchStringFunctions(const char* line);
char* DispatchSystemFunctions(const char* line);
char* DispatchMemoryFunctions(const char* line);
char* DispatchParameterFunctions(const char* line);
char* DispatchWindowFunctions(const char* line);
char* DispatchControlFunctions(const char* line);
char* DispatchDialogFunctions(const char* line);
char* DispatchFileFunctions(const char* line);
char* DispatchDatabaseFunctions(const char* line);
char* DispatchCreateFunctions(const char* line);
// For the statement chain, which skips a dispatcher that would only copy
// the statement: the group of pass, one of the eleven above (-1 for any
// other pass), and whether that group's dispatcher would give line back as
// it is (no call of the group occurs in it).
int32_t FunctionGroupOfPass(LineTranslatorFunction pass);
bool FunctionGroupLeavesUnchanged(int32_t group, const char* line);

// blank_removal.cpp
// Joins every built-in function, DEF macro, DEF function and procedure name
// with the "(" behind it, so that translators find "name(".
char* DeleteBlanksAfterFunctions(const char* line);
// These take over text: they return it when name does not occur, otherwise
// free it and return a new string.
char* DeleteBlanksAfterName(char* text, const char* name);
// At the line start only a call whose parenthesised list ends the line is
// joined: "myproc (a+b)*2,c" passes "(a+b)*2" as its first argument.
char* DeleteBlanksAfterProcName(char* text, const char* name);
// Names that are also statement keywords or operators decide per occurrence.
char* DeleteBlanksAfterBYTE(char* text);
char* DeleteBlanksAfterWORD(char* text);
char* DeleteBlanksAfterLONG(char* text);
char* DeleteBlanksAfterFLOAT(char* text);
char* DeleteBlanksAfterAND(char* text);
char* DeleteBlanksAfterOR(char* text);
char* DeleteBlanksAfterIF(char* text);
char* DeleteBlanksAfterASSIGN(char* text);
char* DeleteBlanksAfterTRACKMENU(char* text);

// math_functions.cpp
// Comparisons and arithmetic become inline C++, the rest run-time calls.
char* TranslateEQU(const char* line);
char* TranslateNEQ(const char* line);
char* TranslateGT(const char* line);
char* TranslateLT(const char* line);
char* TranslateADD(const char* line);
char* TranslateSUB(const char* line);
char* TranslateMUL(const char* line);
char* TranslateDIV(const char* line);
char* TranslateDIV_int(const char* line);
char* TranslateMOD(const char* line);
char* TranslateAND(const char* line);
char* TranslateOR(const char* line);
char* TranslateXOR(const char* line);
char* TranslateNOT(const char* line);
char* TranslateINT(const char* line);
char* TranslateABS(const char* line);
char* TranslateSQR(const char* line);
char* TranslateCOT(const char* line);
char* TranslateRND(const char* line);
char* TranslatePOW(const char* line);
char* TranslateSQRT(const char* line);
char* TranslateSIN(const char* line);
char* TranslateCOS(const char* line);
char* TranslateTAN(const char* line);
char* TranslateARCTAN(const char* line);
char* TranslateEXP(const char* line);
char* TranslateLG(const char* line);
char* TranslateLN(const char* line);
char* TranslatePI(const char* line);
char* TranslateROUND(const char* line);
char* TranslateRGB(const char* line);

// memory_functions.cpp
// Addresses and typed reads of memory.
char* TranslateADDR(const char* line);
char* TranslateLONG(const char* line);
char* TranslateWORD(const char* line);
char* TranslateBYTE(const char* line);
char* TranslateSTRING(const char* line);
char* TranslateSTRINGW(const char* line);
char* TranslateCHAR(const char* line);
char* TranslateFLOAT(const char* line);
char* TranslateTESTBIT(const char* line);

// string_functions.cpp
// String operators, conversions and the plain string functions.
char* TranslateLEN(const char* line);
char* TranslateEQU_str(const char* line);
char* TranslateNEQ_str(const char* line);
char* TranslateGT_str(const char* line);
char* TranslateLT_str(const char* line);
char* TranslateADD_str(const char* line);
char* TranslateTRIM(const char* line);
char* TranslateTRANSLATE(const char* line);
char* TranslateUPPER(const char* line);
char* TranslateLOWER(const char* line);
char* TranslateANSITOOEM(const char* line);
char* TranslateOEMTOANSI(const char* line);
char* TranslateBIN(const char* line);
char* TranslateHEX(const char* line);
char* TranslateOCT(const char* line);
char* TranslateLEFT(const char* line);
char* TranslateRIGHT(const char* line);
char* TranslateMID(const char* line);
char* TranslateDEL(const char* line);
char* TranslateSPACE(const char* line);
char* TranslateINS(const char* line);
char* TranslateSUBSTR(const char* line);
char* TranslateMKSTR(const char* line);
char* TranslateINSTR(const char* line);
char* TranslateSTR(const char* line);
char* TranslateCHR(const char* line);
char* TranslateVAL(const char* line);
char* TranslateORD(const char* line);
char* TranslateDTOC(const char* line);
char* TranslateCTOD(const char* line);
char* TranslateFORMAT(const char* line);

// file_functions.cpp
// Files, serial ports and disks, renamed into the file part of the run-time
// library ("pfile.h", plibfile.lib).
char* TranslateBLOCKREAD(const char* line);
char* TranslateOPENCOM(const char* line);
char* TranslateREADCOM(const char* line);
char* TranslateWRITECOM(const char* line);
char* TranslateCLOSECOM(const char* line);
char* TranslateCOMERROR(const char* line);
char* TranslateSETCOM(const char* line);
char* TranslateSETCOMEXT(const char* line);
char* TranslateEOF(const char* line);
char* TranslateFILEPOS(const char* line);
char* TranslateFILESIZE(const char* line);
char* TranslateFILEEXISTS(const char* line);
char* TranslateDIREXISTS(const char* line);
char* TranslateFILESEARCH(const char* line);
char* TranslateFILENAME(const char* line);
char* TranslateFILESTATUS(const char* line);
char* TranslateGETFATTR(const char* line);
char* TranslateGETFDATE(const char* line);
char* TranslateGETFTIME(const char* line);
char* TranslateGETFILESIZE(const char* line);
char* TranslateGETBYTE(const char* line);
char* TranslateGETWORD(const char* line);
char* TranslateGETLONG(const char* line);
char* TranslateGETCHAR(const char* line);
char* TranslateDISKFREE(const char* line);
char* TranslateDISKSIZE(const char* line);
char* TranslateFINDFIRST(const char* line);
char* TranslateFINDNEXT(const char* line);
char* TranslateLONGNAME(const char* line);
char* TranslateSHORTNAME(const char* line);

// database_functions.cpp
// The dBase functions ("pdb.h", plibdb.lib) and sqlinit ("psql.h",
// plibsql.lib), renamed.
char* TranslateSQLINIT(const char* line);
char* TranslateDBAPPENDBLANK(const char* line);
char* TranslateDBCLOSE(const char* line);
char* TranslateDBBROWSE(const char* line);
char* TranslateDBDELETE(const char* line);
char* TranslateDBEDIT(const char* line);
char* TranslateDBFIND(const char* line);
char* TranslateDBGET(const char* line);
char* TranslateDBGETFIELD(const char* line);
char* TranslateDBGETMEMO(const char* line);
char* TranslateDBGO(const char* line);
char* TranslateDBINDEX(const char* line);
char* TranslateDBOPEN(const char* line);
char* TranslateDBPACK(const char* line);
char* TranslateDBPUT(const char* line);
char* TranslateDBPUTFIELD(const char* line);
char* TranslateDBPUTMEMO(const char* line);
char* TranslateDBPUTREC(const char* line);
char* TranslateDBSEEK(const char* line);
char* TranslateDBUNDELETE(const char* line);
char* TranslateDBUSE(const char* line);

// create_functions.cpp
// Control creation, renamed.
char* TranslateCONTROL(const char* line);
char* TranslateCREATEBUTTON(const char* line);
char* TranslateCREATEDEFBUTTON(const char* line);
char* TranslateCREATERADIOBUTTON(const char* line);
char* TranslateCREATECHECKBOX(const char* line);
char* TranslateCREATEGROUPBOX(const char* line);
char* TranslateCREATELISTBOX(const char* line);
char* TranslateCREATESORTEDLISTBOX(const char* line);
char* TranslateCREATECHOICEBOX(const char* line);
char* TranslateCREATEEDIT(const char* line);
char* TranslateCREATEMULTIEDIT(const char* line);
char* TranslateCREATETEXT(const char* line);
char* TranslateCREATEHSCROLL(const char* line);
char* TranslateCREATEVSCROLL(const char* line);
char* TranslateCREATEDIALOG(const char* line);
char* TranslateCREATEEXTDIALOG(const char* line);
char* TranslateCREATEWINDOW(const char* line);
char* TranslateCREATEICON(const char* line);
char* TranslateCREATEFONT(const char* line);

// system_functions.cpp
// Windows, pixels, date and time, the mouse, calls by address, programs and
// system values; "if(" with three arguments.
char* TranslateUSEDLL(const char* line);
char* TranslateWIDTH(const char* line);
char* TranslateHEIGHT(const char* line);
char* TranslateGETPIXEL(const char* line);
char* TranslateGETRVALUE(const char* line);
char* TranslateGETGVALUE(const char* line);
char* TranslateGETBVALUE(const char* line);
char* TranslateGETFOCUS(const char* line);
char* TranslateSETFOCUS(const char* line);
char* TranslateDATE(const char* line);
char* TranslateTIME(const char* line);
char* TranslateFINDWINDOW(const char* line);
char* TranslateSHOWWINDOW(const char* line);
char* TranslateSETACTIVEWINDOW(const char* line);
char* TranslateGETACTIVEWINDOW(const char* line);
char* TranslateDESTROYWINDOW(const char* line);
char* TranslateTAB(const char* line);
char* TranslateWINEXEC(const char* line);
char* TranslateWINEXECWAIT(const char* line);
char* TranslateMEMPOS(const char* line);
char* TranslateGETUSAGE(const char* line);
char* TranslateGETDIR(const char* line);
char* TranslateGETENV(const char* line);
char* TranslateGETCLIP(const char* line);
char* TranslateMENUITEM(const char* line);
char* TranslateMCISEND(const char* line);
char* TranslateMOUSE(const char* line);
char* TranslateTMOUSE(const char* line);
char* TranslateIF_func(const char* line);
char* TranslateGETSCROLLPOS(const char* line);
char* TranslateCALL(const char* line);

// control_functions.cpp
// Dialog controls, the standard dialogs and the keyboard.
char* TranslateGETHANDLE(const char* line);
char* TranslateITEMID(const char* line);
char* TranslateGETACTIVETAB(const char* line);
char* TranslateMESSAGEBOX(const char* line);
char* TranslateGETSTYLE(const char* line);
char* TranslateGETCOUNT(const char* line);
char* TranslateGETLINECOUNT(const char* line);
char* TranslateGETCHECK(const char* line);
char* TranslateGETCURSEL(const char* line);
char* TranslateINSERTSTRING(const char* line);
char* TranslateADDSTRING(const char* line);
char* TranslateADDCHOICE(const char* line);
char* TranslateDELETESTRING(const char* line);
char* TranslateDELETECHOICE(const char* line);
char* TranslateTABCHANGED(const char* line);
char* TranslateGETTEXT(const char* line);
char* TranslateGETLINE(const char* line);
char* TranslateGETSTRING(const char* line);
char* TranslateGETKEY(const char* line);
char* TranslateLOADFILE(const char* line);
char* TranslateSAVEFILE(const char* line);
char* TranslateEDITBOX(const char* line);
char* TranslateLISTBOX(const char* line);
char* TranslateINPUT(const char* line);
char* TranslateCHOOSEDIR(const char* line);
char* TranslateKEYIN(const char* line);
char* TranslateINKEY(const char* line);
char* TranslateISKEY(const char* line);

// dll_calls.cpp
// external(), the window messages and the calls that map onto Windows.
char* TranslateEXTERNAL(const char* line);
char* TranslateSENDMESSAGE(const char* line);
char* TranslatePOSTMESSAGE(const char* line);
char* TranslateSENDKEY(const char* line);
char* TranslateSENDSTRING(const char* line);
char* TranslateSCANKEY(const char* line);
char* TranslateSHELLEXEC(const char* line);
char* TranslateWINERROR(const char* line);
char* TranslateGETEXITCODE(const char* line);
char* TranslateHIWORD(const char* line);
char* TranslateLOWORD(const char* line);
char* TranslateMAKELONG(const char* line);
char* TranslateTRACKMENU(const char* line);
char* TranslateIMPORTDLL(const char* line);
char* TranslateIMPORTFUNC(const char* line);
char* TranslateISUSERMESSAGE(const char* line);
char* TranslateSUBCLASSMESSAGE(const char* line);
char* TranslateSETUANSWER(const char* line);

// list_functions.cpp
// The run-time list, its moves and the list box, tab and button queries.
char* TranslateLIST_dbl(const char* line);
char* TranslateLIST_str(const char* line);
char* TranslateLIST_int(const char* line);
char* TranslateLIST_lng(const char* line);
char* TranslateSELECTSTRING(const char* line);
char* TranslateMOVELISTTOARR(const char* line);
char* TranslateMOVEARRTOLIST(const char* line);
char* TranslateINSERTTAB(const char* line);
char* TranslateLISTBOXITEM(const char* line);
char* TranslateMOVELISTTOCHOICE(const char* line);
char* TranslateMOVELISTTOEDIT(const char* line);
char* TranslateMOVELISTTOHANDLE(const char* line);
char* TranslateMOVELISTTOLIST(const char* line);
char* TranslateMOVEHANDLETOLIST(const char* line);
char* TranslateMOVELISTTOMEM(const char* line);
char* TranslateMOVELISTTOSTR(const char* line);
char* TranslateMOVESTRTOLIST(const char* line);
char* TranslateGETSELCOUNT(const char* line);
char* TranslateGETSTATE(const char* line);
char* TranslateCLICKED(const char* line);

// type_functions.cpp
// Size, type and class of a variable, the procedure's and the program's
// parameters, the double and single reads.
char* TranslateDOUBLE(const char* line);
char* TranslateSINGLE(const char* line);
char* TranslatePAR(const char* line);
char* TranslatePTYPE(const char* line);
char* TranslateSIZEOF(const char* line);
char* TranslateTYPEOF(const char* line);
char* TranslateCLASSOF(const char* line);
char* TranslatePARAM_int(const char* line);
char* TranslatePARAM_lng(const char* line);
char* TranslatePARAM_dbl(const char* line);
char* TranslatePARAM_str(const char* line);

// variadic_functions.cpp
// An operation and any number of values: set, get, ftp, smtp, rtf, db,
// toolbar, treeview, imagelist, htmlwin, trayicon, create and ogl.
char* TranslateSET(const char* line);
char* TranslateGET(const char* line);
char* TranslateFTP(const char* line);
char* TranslateSMTP(const char* line);
char* TranslateRTF(const char* line);
char* TranslateDB(const char* line);
char* TranslateTOOLBAR(const char* line);
char* TranslateTREEVIEW(const char* line);
char* TranslateIMAGELIST(const char* line);
char* TranslateHTMLWIN(const char* line);
char* TranslateTRAYICON(const char* line);
char* TranslateCREATE(const char* line);
char* TranslateOGL(const char* line);

// numeric_constants.cpp
// The pass: leading zeros, DEF constants, octal, binary and hexadecimal
// numbers, then stand-alone zeros as "0L". The steps keep their line too.
char* TranslateConstants(const char* line);
char* RemoveLeadingZeros(const char* line);
// Adds the prefixed names of DEF constant statements to ConstantNames.
char* TranslateDEFConstants(const char* line);
char* TranslateOctConstants(const char* line);
char* TranslateBinConstants(const char* line);
char* TranslateHexConstants(const char* line);
char* TranslateZeroConstants(const char* line);
// The C++ name of a DEF constant ("&max" -> "L_MAX"); name is kept.
char* MakeDEFConstantName(const char* name);

// call_sites.cpp
// One argument of a call into a DLL: a lone literal as a character pointer
// (LpStringMarker), an expression that starts with a literal as the address
// of its string, anything else as a long.
void AppendDllArgument(std::string& out, std::string_view argument);
// "," and the count of the arguments from number from on, then each of them
// as a DLL argument.
void AppendDllArguments(std::string& out, const CallArguments& arguments, size_t from);
char* TranslateMacroCalls(const char* line);
char* TranslateExtFuncCalls(const char* line);
char* TranslateImportCalls(const char* line);

// comments.cpp
// "rem" in any letter case followed by a blank.
bool StartsWithRemKeyword(const char* text);
// Every comment form as a "//" comment; reads directive comments on the way.
char* TranslateComments(const char* line);
// Sets or clears the directive switches named in a directive comment. Cuts
// text in place; expects it lower-cased with single blanks.
void ParseCommentDirective(char* text);

// object_functions.cpp
// new, procaddr (both also in pass 1), iconcount, intersect and the
// remaining renames.
char* TranslatePROCADDR(const char* line);
char* TranslateICONCOUNT(const char* line);
char* TranslateNEW(const char* line);
char* TranslateINTERSECT(const char* line);
char* TranslateREADINI(const char* line);
char* TranslateASSIGN_fn(const char* line);
char* TranslateDOWNLOADFILE(const char* line);
char* TranslateINP(const char* line);
char* TranslateINPB(const char* line);
char* TranslateENCODE64(const char* line);
char* TranslateDECODE64(const char* line);
char* TranslateNEWMETAFILE(const char* line);
char* TranslateCLOSEMETAFILE(const char* line);
char* TranslateEXTSTRING(const char* line);
char* TranslateSETBIT(const char* line);
char* TranslateCHOOSECOLOR(const char* line);
char* TranslatePWD(const char* line);
char* TranslateMATCH(const char* line);
char* TranslateEXPLODE(const char* line);
char* TranslateNEARLY(const char* line);
char* TranslateRANGE(const char* line);
char* TranslateBETWEEN(const char* line);
char* TranslateJOY(const char* line);

// dll_numbering.cpp
// The slot of a function of USER32, KERNEL32, GDI32 (dll names one literal)
// or OpenGL (dll null, the name starts with "gl" or "wgl") in g_Externals,
// handed out by first use in pass 2; -1 for any other call.
int GetDllFunctionIndex(const char* dll, const char* function);
