// The command translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in. A translator that handles its statement sets
// LineTranslatedFlag; one that does not returns an unchanged copy.
// command_arguments.h holds what they share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "translators/translator_helpers.h"

// directive_lines.cpp
// "$" directive lines: a comment, DeletedLineMarker for "$dll" (which
// switches the translation to a DLL), or a copy.
char* PreprocessDirectiveLine(const char* line);

// The ten keyword lists, each in the file of its family. TranslateLine runs
// them at fixed places of its chain; all but the declaration list copy a
// statement that an earlier translator has handled. Each list's entries are
// readable as data too, for checks over every keyword.
using CommandKeyword = DispatchEntry;  // one row: keyword and translator
struct CommandKeywordList {
    const char* name;
    const CommandKeyword* entries;
    size_t count;
};
extern const CommandKeywordList DeclarationKeywordList, WindowKeywordList, ControlKeywordList, FileKeywordList,
    MenuKeywordList, WaitKeywordList, GraphicsKeywordList, DatabaseKeywordList, TextKeywordList, MiscKeywordList;
// For the statement chain, which skips a dispatcher that would only copy
// the statement: the list of pass, the dispatcher of one of the nine lists
// that copy a handled statement (-1 for any other pass), and whether that
// dispatcher would give line back as it is (the statement is handled, or no
// keyword of the list occurs in it).
int32_t CommandListOfPass(LineTranslatorFunction pass);
bool CommandListLeavesUnchanged(int32_t list, const char* line);

// declaration_commands.cpp
char* DispatchDeclarationCommands(const char* line);

// with_blocks.cpp
// Both set LineTranslatedFlag and return DeletedLineMarker for their statements.
char* TranslateWITH(const char* line);
char* TranslateENDWITH(const char* line);

// array_commands.cpp
char* TranslateSETSIZE(const char* line);
char* TranslateMAT(const char* line);

// control_commands.cpp
char* DispatchControlCommands(const char* line);
char* TranslateADDFILES(const char* line);
char* TranslateADDFONTS(const char* line);
char* TranslateADDWINDOWS(const char* line);
char* TranslateADDSTRING_cmd(const char* line);
char* TranslateLISTBOXITEM_cmd(const char* line);
char* TranslateCLEARLIST(const char* line);
char* TranslateSETSTYLE(const char* line);
char* TranslateSETCHECK(const char* line);
char* TranslateSETTEXT(const char* line);
char* TranslateSETFONT(const char* line);
char* TranslateSETSCROLLRANGE(const char* line);
char* TranslateSETSCROLLPOS(const char* line);

// wait_commands.cpp
char* DispatchWaitCommands(const char* line);
// "waitinput t" becomes three calls: a timer set to t, the wait, the timer
// killed; the others take no argument.
char* TranslateWAITINPUT(const char* line);
char* TranslateWAITKEY(const char* line);
char* TranslateWAITSCAN(const char* line);
char* TranslateWAITMOUSE(const char* line);
char* TranslateGETMESSAGE(const char* line);
char* TranslateWAITEND(const char* line);

// graphics_commands.cpp (drawing, picture, printing and painting)
char* DispatchGraphicsCommands(const char* line);
// A bare "cls" becomes Cls() without setting LineTranslatedFlag.
char* TranslateDELETEOBJECT(const char* line);
char* TranslateORIENTATION(const char* line);
char* TranslateSETTRUECOLOR(const char* line);
char* TranslateSETPIXEL(const char* line);
char* TranslateCHARSET(const char* line);
char* TranslateMOVETO(const char* line);
char* TranslateLINE(const char* line);
char* TranslateLINETO(const char* line);
char* TranslateTEXTCOLOR(const char* line);
char* TranslateUSEBRUSH(const char* line);
char* TranslateUSEPEN(const char* line);
char* TranslateUSEFONT(const char* line);
char* TranslateFILL(const char* line);
char* TranslateSCREEN(const char* line);
char* TranslateCLS(const char* line);
char* TranslateMCLS(const char* line);
char* TranslateDRAWTEXT(const char* line);
char* TranslateRECTANGLE(const char* line);
char* TranslateROUNDRECT(const char* line);
char* TranslateELLIPSE(const char* line);
char* TranslateARC(const char* line);
char* TranslatePIE(const char* line);
char* TranslateCHORD(const char* line);

// picture_commands.cpp
// A bare "screencopy" becomes ScreenCopy() without setting the flag.
char* TranslateDRAWICON(const char* line);
char* TranslateDRAWSYSICON(const char* line);
char* TranslateDRAWEXTICON(const char* line);
char* TranslateDRAWLIBICON(const char* line);
char* TranslateCLIPLOADBMP(const char* line);
char* TranslateMLOADBMP(const char* line);
char* TranslateLOADBMP(const char* line);
char* TranslateLOADSIZEDBMP(const char* line);
char* TranslateDRAWPIC(const char* line);
char* TranslateDRAWSIZEDPIC(const char* line);
char* TranslateWINCOPY(const char* line);
char* TranslateSAVEBMP(const char* line);
char* TranslateSAVEBMPTOCLIP(const char* line);
char* TranslateMCOPYBMP(const char* line);
char* TranslateMCOPYSIZEDBMP(const char* line);
char* TranslateCOPYBMP(const char* line);
char* TranslateCOPYSIZEDBMP(const char* line);
char* TranslateCOPYBMPTOMEM(const char* line);
char* TranslateDRAWEXTBMP(const char* line);
char* TranslateDRAWSIZEDEXTBMP(const char* line);
char* TranslateSCREENCOPY(const char* line);
char* TranslateCOPYPIC(const char* line);
char* TranslateCOPYSIZEDPIC(const char* line);
char* TranslateSAVEPIC(const char* line);
char* TranslatePLAYMETAFILE(const char* line);

// printing_commands.cpp
// Bare "repaint" and "startprint" leave the flag alone.
char* TranslateSTARTPAINT(const char* line);
char* TranslateENDPAINT(const char* line);
char* TranslateREPAINT(const char* line);
char* TranslateSETAUTOPAINT(const char* line);
char* TranslateSTARTPRINT(const char* line);
char* TranslateNEXTPAGE(const char* line);
char* TranslateENDPRINT(const char* line);

// window_commands.cpp
char* DispatchWindowCommands(const char* line);
char* TranslateSHOWMAX(const char* line);
char* TranslateSHOWMIN(const char* line);
char* TranslateSHOWNORMAL(const char* line);
char* TranslateWINDOWTITLE(const char* line);
char* TranslateWINDOWSTYLE(const char* line);
char* TranslateENABLEWINDOW(const char* line);
char* TranslateSETCLOSEMSG(const char* line);
char* TranslateSETDIALOGFONT(const char* line);
char* TranslateUSERMESSAGES(const char* line);
char* TranslateWINDOW(const char* line);
char* TranslateSETWINDOWPOS(const char* line);
char* TranslateSUBCLASS(const char* line);

// menu_commands.cpp
char* DispatchMenuCommands(const char* line);
char* TranslateENABLEMENU(const char* line);
char* TranslateCHECKMENU(const char* line);
char* TranslateREMOVEMENU(const char* line);
char* TranslateINSERTMENU(const char* line);
char* TranslateSETMENUITEM(const char* line);
char* TranslatePOPUP(const char* line);
char* TranslateSUBPOPUP(const char* line);
char* TranslateENDSUB(const char* line);
char* TranslateCREATEMENU(const char* line);
char* TranslateAPPENDMENU(const char* line);
char* TranslateAPPENDMENUBAR(const char* line);
char* TranslateTRACKMENU_cmd(const char* line);
char* TranslateSEPARATOR(const char* line);
char* TranslateADDHOTKEY(const char* line);

// database_commands.cpp
char* DispatchDatabaseCommands(const char* line);
// SQLEXEC brackets an SQL text holding a literal with SqlTextOpen and
// SqlTextClose, for the host-variable binding.
char* TranslateSQLDONE(const char* line);
char* TranslateSQLEXEC(const char* line);
char* TranslateSQLSETNULL(const char* line);
char* TranslateSQLSETDEL(const char* line);
char* TranslateDBSETMEMOWIDTH(const char* line);
char* TranslateDBCREATE(const char* line);
char* TranslateDBCREATEINDEX(const char* line);

// file_commands.cpp
char* DispatchFileCommands(const char* line);
char* TranslateASSIGN(const char* line);
char* TranslateAPPEND(const char* line);
char* TranslateOPENRW(const char* line);
char* TranslateCLOSERW(const char* line);
char* TranslateRESET(const char* line);
char* TranslateREWRITE(const char* line);
char* TranslateCLOSE(const char* line);
char* TranslateSEEK(const char* line);
char* TranslateFILEMODE(const char* line);
char* TranslateSETFATTR(const char* line);
char* TranslateBLOCKWRITE(const char* line);
char* TranslatePUTBYTE(const char* line);
char* TranslatePUTWORD(const char* line);
char* TranslatePUTLONG(const char* line);
char* TranslatePUTCHAR(const char* line);
char* TranslateERASE(const char* line);
char* TranslateRENAME(const char* line);
char* TranslateREADTEXT(const char* line);
char* TranslateMKDIR(const char* line);
char* TranslateCHDIR(const char* line);
char* TranslateRMDIR(const char* line);
char* TranslateOUTP(const char* line);
char* TranslateOUTPB(const char* line);
char* TranslateWRITEINI(const char* line);
char* TranslateCOPY(const char* line);

// text_commands.cpp
char* DispatchTextCommands(const char* line);
// PRINT writes one call per item, INPUT reads one variable; both go to a
// file when their first argument is a channel. The bare "print" (an empty
// line) leaves LineTranslatedFlag clear.
char* TranslateDECIMALS(const char* line);
char* TranslateFONT(const char* line);
char* TranslateLOCATE(const char* line);
char* TranslateCOLOR(const char* line);
char* TranslateNUMWIDTH(const char* line);
char* TranslateSTRWIDTH(const char* line);
char* TranslateINPUT_cmd(const char* line);
char* TranslatePRINT(const char* line);
char* TranslateTBOX(const char* line);

// misc_commands.cpp
char* DispatchMiscCommands(const char* line);
// Drop the statement (DeletedLineMarker) when it holds the keyword as a
// word; the generated program has no tracing.
char* TranslateTRACEON(const char* line);
char* TranslateTRACEOFF(const char* line);
// The bare END leaves LineTranslatedFlag clear for a CASE head before it;
// SLEEP reads the engine's DLL mode, PLAYSOUND the selected compiler.
char* TranslateBEEP(const char* line);
char* TranslateSOUND(const char* line);
char* TranslateMUSIC(const char* line);
char* TranslatePLAY(const char* line);
char* TranslatePLAYSOUND(const char* line);
char* TranslateSETTIMER(const char* line);
char* TranslateKILLTIMER(const char* line);
char* TranslateEND(const char* line);
char* TranslatePROGEND(const char* line);
char* TranslateSLEEP(const char* line);
char* TranslateRANDOMIZE(const char* line);
char* TranslateFREEDLL(const char* line);
char* TranslateMESSAGEBOX_cmd(const char* line);
char* TranslateCLEARCLIP(const char* line);
char* TranslateSHOWCURSOR(const char* line);
char* TranslateSETERRORLEVEL(const char* line);
char* TranslateEXITWINDOWS(const char* line);
char* TranslatePUTCLIP(const char* line);
char* TranslateWINHELP(const char* line);
char* TranslateUSEICON(const char* line);
char* TranslateUSECURSOR(const char* line);
char* TranslateUSEEXTCURSOR(const char* line);
char* TranslateUSEEXTMENU(const char* line);
char* TranslateDDELINK(const char* line);
char* TranslateDDEEXECUTE(const char* line);
char* TranslateDDETERMINATE(const char* line);
char* TranslateRUN(const char* line);
char* TranslateSHELL(const char* line);
char* TranslatePASSWORD(const char* line);
char* TranslateSETLFN(const char* line);
char* TranslateDEBUGOUT(const char* line);
char* TranslateLOGOUT(const char* line);
char* TranslateERROR(const char* line);
char* TranslateSETENV(const char* line);
