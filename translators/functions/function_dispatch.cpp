// The two heads that every function translator is built on, the pieces their
// generated text is made of, and the eleven group dispatchers with their
// tables.

#include "translators/functions/function_translators.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "engine/scanners.h"
#include "translators/statements/statement_translators.h"

// Finds calls in a statement by their text and rewrites them. RenameFunctionCalls exchanges only
// name and bracket, while the Expand functions and RenameCheckedCalls go through
// ExpandCheckedCalls, which cuts out the arguments, checks their number and lets a builder write
// the new call. The tables pair call texts with translators; each group dispatcher passes its
// table to RunFunctionGroup, which runs it through one shared family where a group's number is its
// place in FunctionGroups. Calls that fail the check collect in UntranslatedCallTexts until
// ForgetUntranslatedCalls empties it.
char* RenameFunctionCalls(const char* line, const char* callText, const char* replacement, const char* header,
                          const char* library) {
    char* text = CopyString(line, 4);
    // Header and library are registered only past this test, so a program that does not use the
    // call does not pull them in. A nullptr for either means there is nothing to register.
    if (!std::strstr(line, callText)) return text;
    if (header) AddNeededHeader(header);
    if (library) AddNeededLib(library);
    // A match behind a name character is the tail of a longer name and must stay: for eof( the
    // text myeof(n) is left alone.
    return ReplaceUnlessPrecededBy(text, FunctionIdentifierCharacters, callText, replacement);
}

namespace {

// Call texts that failed the check, each once and in the order of their first failure. The list
// outlives the single statement.
std::vector<std::string> UntranslatedCallTexts;

}  // namespace

// Hands out the live list, not a copy: later reports add to it and ForgetUntranslatedCalls empties
// it under the caller's reference.
const std::vector<std::string>& UntranslatedCalls() { return UntranslatedCallTexts; }

void ForgetUntranslatedCalls() { UntranslatedCallTexts.clear(); }

// Lists the call text once but warns on every report, so two faulty statements with the same
// function give two warnings and one entry.
void ReportUntranslatedCall(const char* line, const char* callText) {
    if (std::find(UntranslatedCallTexts.begin(), UntranslatedCallTexts.end(), callText) ==
        UntranslatedCallTexts.end()) {
        UntranslatedCallTexts.emplace_back(callText);
    }
    // The call text brings its own opening bracket, so the text after it only has to close it:
    // "mid$(" reads "mid$(): " in the message.
    const std::string lead = std::string("Unvollständiger oder falscher Aufruf von ") + callText + "): ";
    ReportStatementWarning(lead.c_str(), line, " bleibt unübersetzt.");
}

namespace {

// "f(a,,b)": an argument left out before others would leave a cast or a
// macro of nothing in the call. An empty last argument passes nothing.
bool LeavesInnerArgumentEmpty(const CallArguments& arguments) {
    // Writing i + 1 < size() rather than i < size() - 1 keeps an empty list from wrapping around.
    // (a,,b) gives true; (a,) and a single empty argument give false.
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i].empty()) return true;
    }
    return false;
}

// The loop of both heads. Each expansion searches work from its start again,
// so calls nested in arguments are found too; done is final: a call text
// behind a name character, or a call that build declines, is passed over by
// moving it there up to and including its first byte. A call not closed
// before the statement ends, with fewer than minimum or more than maximum
// arguments, or with an empty argument before others, gives the statement
// back unchanged, with one warning.
template <typename Build>
char* ExpandCheckedCalls(const char* line, const char* callText, size_t minimum, size_t maximum, Build build) {
    // Lines without the call text leave here, before any string is built.
    if (!std::strstr(line, callText)) return CopyString(line, 4);
    const size_t callLength = std::strlen(callText);
    CallArguments arguments;
    std::string done;
    // At the head of each round, done followed by work is the whole statement, and only work is
    // searched.
    std::string work = line;
    // The search restarts at the front because an expansion may carry further calls in its
    // arguments. It ends only if build does not itself write the call text as a call that stands
    // alone; otherwise each round would find a new one.
    for (size_t call = work.find(callText); call != std::string::npos; call = work.find(callText)) {
        if (call > 0 && IsIdentifierByte(static_cast<unsigned char>(work[call - 1]), NameKind::Function)) {
            // Moving one byte past the match start is enough to keep it from being found again,
            // while calls in its arguments stay searchable. With eof( and "myeof(n)+eof(m)", done
            // becomes "mye", work becomes "of(n)+eof(m)", and the next match is the second call.
            done.append(work, 0, call + 1);
            work.erase(0, call + 1);
            continue;
        }
        // rest is the position behind the closing bracket, or npos if the call is never closed;
        // arguments is refilled in each round.
        const size_t rest = CutCallArgumentList(work, call + callLength, arguments);
        const size_t count = CountGivenArguments(arguments);
        if (rest == std::string::npos || count < minimum || count > maximum || LeavesInnerArgumentEmpty(arguments)) {
            ReportUntranslatedCall(line, callText);
            // Copies the original line, not work, so calls already expanded in earlier rounds are
            // dropped as well and no half-translated statement gets out.
            return CopyString(line, 4);
        }
        // The new text starts with what stands before the call, so build must only append to it.
        std::string expanded(work, 0, call);
        // A build that declines may have written part of its output already; that is lost with
        // expanded, and work still holds the call as it was.
        if (!build(arguments, expanded)) {
            done.append(work, 0, call + 1);
            work.erase(0, call + 1);
            continue;
        }
        expanded.append(work, rest, std::string::npos);
        work.swap(expanded);
    }
    // What is left in work holds no further match and follows the parts that were passed over.
    done += work;
    return MakeHeapString(done);
}

}  // namespace

char* ExpandFunctionCalls(const char* line, const char* callText, int32_t minimum, int32_t argumentCount,
                          CallBuilder build) {
    // A negative count means zero here, unlike the maximum of the list heads, where it means no
    // limit.
    const size_t count = argumentCount < 0 ? 0 : static_cast<size_t>(argumentCount);
    return ExpandCheckedCalls(line, callText, minimum < 0 ? 0 : static_cast<size_t>(minimum), count,
                              [&](CallArguments& arguments, std::string& out) {
                                  // Arguments the call may leave out are empty; a call
                                  // without any is still one empty argument.
                                  arguments.resize(count < 1 ? 1 : count);
                                  // The builder gets a bare pointer and reads fixed positions,
                                  // which the resize makes valid. With a minimum of 1 and a count
                                  // of 3, f(a) arrives as a and two empty arguments. The check
                                  // before has ruled out more than count, so nothing given is cut
                                  // off.
                                  build(arguments.data(), out);
                                  return true;
                              });
}

// The same number as minimum and maximum: no argument may be left out.
char* ExpandFunctionCalls(const char* line, const char* callText, int32_t argumentCount, CallBuilder build) {
    return ExpandFunctionCalls(line, callText, argumentCount, argumentCount, build);
}

char* RenameCheckedCalls(const char* line, const char* callText, const char* replacement, int32_t minimum,
                         int32_t maximum) {
    // A negative maximum becomes SIZE_MAX, which no argument count exceeds.
    return ExpandCheckedCalls(line, callText, minimum < 0 ? 0 : static_cast<size_t>(minimum),
                              maximum < 0 ? SIZE_MAX : static_cast<size_t>(maximum),
                              [&](CallArguments& arguments, std::string& out) {
                                  // The replacement must end with its own opening bracket.
                                  // arguments[0] exists even for a call without arguments, where
                                  // it is empty, so f() becomes the replacement and a closing
                                  // bracket.
                                  out += replacement;
                                  out += arguments[0];
                                  AppendArguments(out, arguments, 1);
                                  out += ')';
                                  return true;
                              });
}

// open is the position just behind the call's opening bracket. Returns the position behind the
// closing one, or npos if the text ends or breaks off first; arguments then holds only the pieces
// cut so far. For "f(a,b)+1" and open 2 it cuts a and b and returns 6, the place of the plus.
size_t CutCallArgumentList(const std::string& text, size_t open, CallArguments& arguments) {
    arguments.clear();
    const char* start = text.c_str();
    for (size_t position = open;;) {
        // The length may be zero: "f()" yields one empty argument, and "f(a,)" yields a and an
        // empty one.
        const size_t length = static_cast<size_t>(GetArgumentLength(start + position, 0));
        arguments.emplace_back(start + position, length);
        const size_t end = position + length;
        if (start[end] == ')') return end + 1;
        if (!IsArgumentSeparator(start[end])) return std::string::npos;
        position = end + 1;
    }
}

// Only asks and changes nothing: a call that is not closed is skipped here without a warning,
// while the expanding heads report it.
bool HasCallWithArgumentCount(const char* line, const char* callText, size_t count) {
    const std::string text = line;
    const size_t callLength = std::strlen(callText);
    CallArguments arguments;
    // Going on one byte behind the last match, not behind its closing bracket, also reaches calls
    // nested in the arguments.
    for (size_t call = text.find(callText); call != std::string::npos; call = text.find(callText, call + 1)) {
        if (call > 0 && IsIdentifierByte(static_cast<unsigned char>(text[call - 1]), NameKind::Function)) continue;
        if (CutCallArgumentList(text, call + callLength, arguments) == std::string::npos) continue;
        if (CountGivenArguments(arguments) == count) return true;
    }
    return false;
}

// Cutting leaves f() with one empty argument, which must count as none or a call without arguments
// would pass a minimum of 1. Beyond that case empty arguments count: f(a,) has two.
size_t CountGivenArguments(const CallArguments& arguments) {
    if (arguments.size() == 1 && arguments[0].empty()) return 0;
    return arguments.size();
}

// Here the builder sees the list just as it was cut, without filling up, so it must check size()
// before reading optional arguments. It may return false to leave a single call as it stands while
// the others are still translated.
char* ExpandFunctionCallLists(const char* line, const char* callText, int32_t minimum, int32_t maximum,
                              ListBuilder build) {
    return ExpandCheckedCalls(line, callText, minimum < 0 ? 0 : static_cast<size_t>(minimum),
                              maximum < 0 ? SIZE_MAX : static_cast<size_t>(maximum),
                              [&](CallArguments& arguments, std::string& out) { return build(arguments, out); });
}

// Puts a comma before each argument, so the caller must have written the one in front. From 1, the
// list a, b, c adds ",b,c"; a from at or past the end adds nothing.
void AppendArguments(std::string& out, const CallArguments& arguments, size_t from) {
    for (size_t i = from; i < arguments.size(); ++i) {
        out += ',';
        out += arguments[i];
    }
}

namespace {

// Operand and operator are both packed this way before they are compared, so the blanks around
// either do not matter: "a + b" is searched as "a+b". Tabs are kept.
std::string WithoutSpaces(std::string_view text) {
    std::string packed;
    for (char c : text) {
        if (c != ' ') packed += c;
    }
    return packed;
}

// The operand without its blanks; a call of div& that the math group has
// yet to translate holds no "&".
std::string PackedOperand(std::string_view operand) {
    std::string packed = WithoutSpaces(operand);
    for (size_t at = packed.find("div&("); at != std::string::npos; at = packed.find("div&(", at)) {
        // Takes out the "&" at offset 3, so that div&(a,b) is searched as div(a,b) and its suffix
        // is not mistaken for an operator.
        packed.erase(at + 3, 1);
    }
    return packed;
}

bool HoldsAnyOperator(const std::string& packed, const char* const* operators) {
    // A sign at the very front belongs to the operand and is skipped: with "-" in the list, "-a"
    // holds no operator, but "-a-b" does, at its second minus.
    const size_t from = !packed.empty() && (packed[0] == '-' || packed[0] == '+') ? 1 : 0;
    for (; *operators; ++operators) {
        if (packed.find(WithoutSpaces(*operators), from) != std::string::npos) return true;
    }
    return false;
}

// Whether the bracket at open closes at the end of text
bool BracketsAll(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(' || text[i] == '[') ++depth;
        // The first return to depth 0 decides. "(a+b)" closes at its last byte and gives true;
        // "(a)+(b)" closes after the first a and gives false, so its outer brackets are no pair.
        if ((text[i] == ')' || text[i] == ']') && --depth == 0) return i + 1 == text.size();
    }
    return false;
}

}  // namespace

// Looks inside brackets too, so f(a+b) counts as holding "+". ContainsTopLevelOperator is the one
// that tells the two apart.
bool ContainsAnyOperator(std::string_view operand, const char* const* operators) {
    return HoldsAnyOperator(PackedOperand(operand), operators);
}

bool ContainsTopLevelOperator(std::string_view operand, const char* const* operators) {
    std::string packed = PackedOperand(operand);
    // Takes off pairs that enclose the whole operand, as often as they occur: "((a+b))" is judged
    // as "a+b", while "(a)+(b)" keeps its brackets.
    while (packed.size() > 1 && packed[0] == '(' && BracketsAll(packed, 0))
        packed = packed.substr(1, packed.size() - 2);
    // What stands outside every bracket, a bracketed part as one operand
    std::string outside;
    int depth = 0;
    for (char c : packed) {
        if (c == '(' || c == '[') {
            // The 0 holds the place of the bracketed part. "(a)-b" becomes "0-b", where the minus
            // is found; without the 0 it would be "-b", and HoldsAnyOperator would skip the minus
            // as a sign.
            if (depth++ == 0) outside += '0';
        } else if (c == ')' || c == ']') {
            // A closing bracket without a partner must not take depth below zero, since the text
            // behind it would then no longer count as outside.
            if (depth > 0) --depth;
        } else if (depth == 0) {
            outside += c;
        }
    }
    return HoldsAnyOperator(outside, operators);
}

// Brackets the operand if an operator stands anywhere in it, even inside its own brackets: f(a+b)
// becomes (f(a+b)), which changes no value. The operand goes out with its blanks; only the test
// works on packed text.
void AppendOperand(std::string& out, std::string_view operand, const char* const* operators) {
    if (ContainsAnyOperator(operand, operators)) {
        out += '(';
        out += operand;
        out += ')';
    } else {
        out += operand;
    }
}

namespace {

// Bytes that may stand in an operand outside brackets: name characters, the
// dot of a member, and the bytes of markers and literal placeholders.
bool IsOperandByte(unsigned char c) {
    return IsIdentifierByte(c, NameKind::Function) || c == '.' || c >= 0x80 || (c >= 0x01 && c <= 0x03);
}

}  // namespace

// Tells whether a cast in front would cover the whole text. Bytes inside brackets are not looked
// at, so f(a+b) and x[i+1].y pass, while a+b and -a fail. Empty text passes as well.
bool IsSingleOperand(std::string_view text) {
    int depth = 0;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            // A bracket that closes before one has opened means the text was not cut at the bounds
            // of an operand.
            if (--depth < 0) return false;
        } else if (depth == 0 && !IsOperandByte(c)) {
            return false;
        }
    }
    return depth == 0;
}

// A C cast binds tighter than a binary operator, so (LPARAM)a+b would convert only a; such an
// argument is written as (LPARAM)(a+b). Calls, indexes and members bind tighter than the cast and
// need no brackets.
void AppendCastArgument(std::string& out, const char* cast, std::string_view argument) {
    out += cast;
    if (IsSingleOperand(argument)) {
        out += argument;
    } else {
        out += '(';
        out += argument;
        out += ')';
    }
}

// Casts the first argument alone and needs at least that one. open brings the name with its
// bracket and close the end of the call: "F(", "(HWND)", the list h, x and ")" give F((HWND)h,x).
void AppendCastCall(std::string& out, const char* open, const char* cast, const CallArguments& arguments,
                    const char* close) {
    out += open;
    AppendCastArgument(out, cast, arguments[0]);
    AppendArguments(out, arguments, 1);
    out += close;
}

namespace {

// The group tables, each in the order its translators run and ending with
// {nullptr, nullptr}. Every name here must also be known to the blank
// removal (blank_removal.cpp).

// clang-format off
const DispatchEntry MathFunctions[] = {
    {"or(", TranslateOR},
    {"xor(", TranslateXOR},
    {"and(", TranslateAND},
    {"equ(", TranslateEQU},
    {"neq(", TranslateNEQ},
    {"gt(", TranslateGT},
    {"lt(", TranslateLT},
    {"add(", TranslateADD},
    {"sub(", TranslateSUB},
    {"mul(", TranslateMUL},
    {"div(", TranslateDIV},
    {"div&(", TranslateDIV_int},
    {"mod(", TranslateMOD},
    {"not(", TranslateNOT},
    {"pow(", TranslatePOW},
    {"sqr(", TranslateSQR},
    {"sqrt(", TranslateSQRT},
    {"arctan(", TranslateARCTAN},
    {"sin(", TranslateSIN},
    {"cos(", TranslateCOS},
    {"tan(", TranslateTAN},
    {"cot(", TranslateCOT},
    {"abs(", TranslateABS},
    {"pi()", TranslatePI},
    {"exp(", TranslateEXP},
    {"lg(", TranslateLG},
    {"ln(", TranslateLN},
    {"int(", TranslateINT},
    {"rnd(", TranslateRND},
    {"round(", TranslateROUND},
    {"if(", TranslateIF_func},
    {"nearly(", TranslateNEARLY},
    {"between(", TranslateBETWEEN},
    {"range(", TranslateRANGE},
    {nullptr, nullptr},
};
// clang-format on

const DispatchEntry StringFunctions[] = {
    {"len(", TranslateLEN},
    {"equ$(", TranslateEQU_str},
    {"neq$(", TranslateNEQ_str},
    {"gt$(", TranslateGT_str},
    {"lt$(", TranslateLT_str},
    {"add$(", TranslateADD_str},
    {"trim$(", TranslateTRIM},
    {"translate$(", TranslateTRANSLATE},
    {"upper$(", TranslateUPPER},
    {"lower$(", TranslateLOWER},
    {"ansitooem$(", TranslateANSITOOEM},
    {"oemtoansi$(", TranslateOEMTOANSI},
    {"bin$(", TranslateBIN},
    {"hex$(", TranslateHEX},
    {"oct$(", TranslateOCT},
    {"left$(", TranslateLEFT},
    {"right$(", TranslateRIGHT},
    {"mid$(", TranslateMID},
    {"del$(", TranslateDEL},
    {"space$(", TranslateSPACE},
    {"ins$(", TranslateINS},
    {"substr$(", TranslateSUBSTR},
    {"mkstr$(", TranslateMKSTR},
    {"instr(", TranslateINSTR},
    {"str$(", TranslateSTR},
    {"chr$(", TranslateCHR},
    {"val(", TranslateVAL},
    {"ord(", TranslateORD},
    {"dtoc$(", TranslateDTOC},
    {"ctod$(", TranslateCTOD},
    {"format$(", TranslateFORMAT},
    {"pwd$(", TranslatePWD},
    {"match$(", TranslateMATCH},
    {"explode(", TranslateEXPLODE},
    {nullptr, nullptr},
};

// The text in a row must match the one its translator searches for, as "external(" does here and
// in TranslateEXTERNAL. With another spelling the translator would run on lines in which it finds
// nothing to do.
const DispatchEntry SystemFunctions[] = {
    {"rgb(", TranslateRGB},
    {"call(", TranslateCALL},
    {"external(", TranslateEXTERNAL},
    {"procaddr(", TranslatePROCADDR},
    {"mempos(", TranslateMEMPOS},
    {"tab(", TranslateTAB},
    {"testbit(", TranslateTESTBIT},
    {"messagebox(", TranslateMESSAGEBOX},
    {"usedll(", TranslateUSEDLL},
    {"winexec(", TranslateWINEXEC},
    {"winexecwait(", TranslateWINEXECWAIT},
    {"shellexec(", TranslateSHELLEXEC},
    {"blockread(", TranslateBLOCKREAD},
    {"getpixel(", TranslateGETPIXEL},
    {"getrvalue(", TranslateGETRVALUE},
    {"getgvalue(", TranslateGETGVALUE},
    {"getbvalue(", TranslateGETBVALUE},
    {"date$(", TranslateDATE},
    {"time$(", TranslateTIME},
    {"mouse(", TranslateMOUSE},
    {"tmouse(", TranslateTMOUSE},
    {"diskfree(", TranslateDISKFREE},
    {"disksize(", TranslateDISKSIZE},
    {"getusage(", TranslateGETUSAGE},
    {"getclip$(", TranslateGETCLIP},
    {"getkey$(", TranslateGETKEY},
    {"getdir$(", TranslateGETDIR},
    {"getenv$(", TranslateGETENV},
    {"mcisend$(", TranslateMCISEND},
    {"keyin(", TranslateKEYIN},
    {"inkey$(", TranslateINKEY},
    {"iskey(", TranslateISKEY},
    {"extstring$(", TranslateEXTSTRING},
    {"par$(", TranslatePAR},
    {"iconcount(", TranslateICONCOUNT},
    {"setbit(", TranslateSETBIT},
    {"scankey(", TranslateSCANKEY},
    {"sendkey(", TranslateSENDKEY},
    {"sendstring(", TranslateSENDSTRING},
    {"set(", TranslateSET},
    {"get(", TranslateGET},
    {"ftp(", TranslateFTP},
    {"smtp(", TranslateSMTP},
    {"rtf(", TranslateRTF},
    {"joy(", TranslateJOY},
    {"ogl(", TranslateOGL},
    {"winerror$(", TranslateWINERROR},
    {"hiword(", TranslateHIWORD},
    {"loword(", TranslateLOWORD},
    {"makelong(", TranslateMAKELONG},
    {"getexitcode(", TranslateGETEXITCODE},
    {"encode64(", TranslateENCODE64},
    {"decode64(", TranslateDECODE64},
    {"intersect(", TranslateINTERSECT},
    {"trackmenu(", TranslateTRACKMENU},
    {"trayicon(", TranslateTRAYICON},
    {"importdll(", TranslateIMPORTDLL},
    {"importfunc(", TranslateIMPORTFUNC},
    {"newmetafile(", TranslateNEWMETAFILE},
    {"closemetafile(", TranslateCLOSEMETAFILE},
    {nullptr, nullptr},
};

// A type suffix stands before the bracket, so each form of list is a call text of its own and
// needs its own row.
const DispatchEntry MemoryFunctions[] = {
    {"addr(", TranslateADDR},
    {"long(", TranslateLONG},
    {"word(", TranslateWORD},
    {"byte(", TranslateBYTE},
    {"string$(", TranslateSTRING},
    {"stringw$(", TranslateSTRINGW},
    {"char$(", TranslateCHAR},
    {"float(", TranslateFLOAT},
    {"list!(", TranslateLIST_dbl},
    {"list$(", TranslateLIST_str},
    {"list%(", TranslateLIST_int},
    {"list&(", TranslateLIST_lng},
    {"double(", TranslateDOUBLE},
    {"single(", TranslateSINGLE},
    {"sizeof(", TranslateSIZEOF},
    {"typeof(", TranslateTYPEOF},
    {"classof(", TranslateCLASSOF},
    {"new(", TranslateNEW},
    {"movelisttoarr(", TranslateMOVELISTTOARR},
    {"movearrtolist(", TranslateMOVEARRTOLIST},
    {nullptr, nullptr},
};

// clang-format off
const DispatchEntry ParameterFunctions[] = {
    {"%(", TranslatePARAM_int},
    {"&(", TranslatePARAM_lng},
    {"!(", TranslatePARAM_dbl},
    {"$(", TranslatePARAM_str},
    {"ptype$(", TranslatePTYPE},
    {nullptr, nullptr},
};
// clang-format on

const DispatchEntry WindowFunctions[] = {
    {"showwindow(", TranslateSHOWWINDOW},
    {"findwindow(", TranslateFINDWINDOW},
    {"width(", TranslateWIDTH},
    {"height(", TranslateHEIGHT},
    {"getfocus(", TranslateGETFOCUS},
    {"getscrollpos(", TranslateGETSCROLLPOS},
    {"setfocus(", TranslateSETFOCUS},
    {"getactivewindow(", TranslateGETACTIVEWINDOW},
    {"setactivewindow(", TranslateSETACTIVEWINDOW},
    {"destroywindow(", TranslateDESTROYWINDOW},
    {"menuitem(", TranslateMENUITEM},
    {"clicked(", TranslateCLICKED},
    {"sendmessage(", TranslateSENDMESSAGE},
    {"postmessage(", TranslatePOSTMESSAGE},
    {"isusermessage(", TranslateISUSERMESSAGE},
    {"setuanswer(", TranslateSETUANSWER},
    {"subclassmessage(", TranslateSUBCLASSMESSAGE},
    {nullptr, nullptr},
};

// Rows are also numbered across the groups for GetFunctionCallText, so a row added or removed here
// shifts the index of those behind it, in this table and in the later groups.
const DispatchEntry ControlFunctions[] = {
    {"addstring(", TranslateADDSTRING},
    {"addchoice(", TranslateADDCHOICE},
    {"deletestring(", TranslateDELETESTRING},
    {"deletechoice(", TranslateDELETECHOICE},
    {"insertstring(", TranslateINSERTSTRING},
    {"selectstring(", TranslateSELECTSTRING},
    {"gethandle(", TranslateGETHANDLE},
    {"itemid(", TranslateITEMID},
    {"tabchanged(", TranslateTABCHANGED},
    {"gettext$(", TranslateGETTEXT},
    {"getstyle(", TranslateGETSTYLE},
    {"getstate(", TranslateGETSTATE},
    {"getcount(", TranslateGETCOUNT},
    {"getselcount(", TranslateGETSELCOUNT},
    {"getlinecount(", TranslateGETLINECOUNT},
    {"getcheck(", TranslateGETCHECK},
    {"getcursel(", TranslateGETCURSEL},
    {"getactivetab(", TranslateGETACTIVETAB},
    {"getline$(", TranslateGETLINE},
    {"getstring$(", TranslateGETSTRING},
    {"inserttab(", TranslateINSERTTAB},
    {"listboxitem$(", TranslateLISTBOXITEM},
    {"movelisttochoice(", TranslateMOVELISTTOCHOICE},
    {"movelisttoedit(", TranslateMOVELISTTOEDIT},
    {"movelisttolist(", TranslateMOVELISTTOLIST},
    {"movelisttohandle(", TranslateMOVELISTTOHANDLE},
    {"movehandletolist(", TranslateMOVEHANDLETOLIST},
    {"movelisttomem(", TranslateMOVELISTTOMEM},
    {"movelisttostr$(", TranslateMOVELISTTOSTR},
    {"movestrtolist(", TranslateMOVESTRTOLIST},
    {"toolbar(", TranslateTOOLBAR},
    {"treeview(", TranslateTREEVIEW},
    {"imagelist(", TranslateIMAGELIST},
    {"htmlwin(", TranslateHTMLWIN},
    {nullptr, nullptr},
};

// clang-format off
const DispatchEntry DialogFunctions[] = {
    {"loadfile$(", TranslateLOADFILE},
    {"savefile$(", TranslateSAVEFILE},
    {"choosedir$(", TranslateCHOOSEDIR},
    {"input$(", TranslateINPUT},
    {"editbox(", TranslateEDITBOX},
    {"listbox$(", TranslateLISTBOX},
    {"choosecolor(", TranslateCHOOSECOLOR},
    {nullptr, nullptr},
};
// clang-format on

const DispatchEntry FileFunctions[] = {
    {"opencom(", TranslateOPENCOM},
    {"readcom$(", TranslateREADCOM},
    {"writecom(", TranslateWRITECOM},
    {"closecom(", TranslateCLOSECOM},
    {"setcom(", TranslateSETCOM},
    {"setcomext(", TranslateSETCOMEXT},
    {"comerror(", TranslateCOMERROR},
    {"eof(", TranslateEOF},
    {"filepos(", TranslateFILEPOS},
    {"filesize(", TranslateFILESIZE},
    {"fileexists(", TranslateFILEEXISTS},
    {"direxists(", TranslateDIREXISTS},
    {"filesearch$(", TranslateFILESEARCH},
    {"filename$(", TranslateFILENAME},
    {"filestatus$(", TranslateFILESTATUS},
    {"getfattr(", TranslateGETFATTR},
    {"getfdate$(", TranslateGETFDATE},
    {"getftime$(", TranslateGETFTIME},
    {"getfilesize(", TranslateGETFILESIZE},
    {"getbyte(", TranslateGETBYTE},
    {"getword(", TranslateGETWORD},
    {"getlong(", TranslateGETLONG},
    {"getchar$(", TranslateGETCHAR},
    {"findfirst$(", TranslateFINDFIRST},
    {"findnext$(", TranslateFINDNEXT},
    {"longname$(", TranslateLONGNAME},
    {"shortname$(", TranslateSHORTNAME},
    {"inp(", TranslateINP},
    {"inpb(", TranslateINPB},
    {"readini$(", TranslateREADINI},
    {"assign(", TranslateASSIGN_fn},
    {"downloadfile(", TranslateDOWNLOADFILE},
    {nullptr, nullptr},
};

// The bracket makes the short texts distinct: "db(" does not occur in "dbopen(", nor "dbput(" in
// "dbputrec(".
const DispatchEntry DatabaseFunctions[] = {
    {"sqlinit(", TranslateSQLINIT},
    {"dbappendblank(", TranslateDBAPPENDBLANK},
    {"dbclose(", TranslateDBCLOSE},
    {"dbbrowse(", TranslateDBBROWSE},
    {"dbdelete(", TranslateDBDELETE},
    {"dbedit(", TranslateDBEDIT},
    {"dbfind(", TranslateDBFIND},
    {"dbget$(", TranslateDBGET},
    {"dbgetfield$(", TranslateDBGETFIELD},
    {"dbgetmemo(", TranslateDBGETMEMO},
    {"dbgo(", TranslateDBGO},
    {"dbindex(", TranslateDBINDEX},
    {"dbopen(", TranslateDBOPEN},
    {"dbpack(", TranslateDBPACK},
    {"dbput(", TranslateDBPUT},
    {"dbputfield(", TranslateDBPUTFIELD},
    {"dbputmemo(", TranslateDBPUTMEMO},
    {"dbputrec(", TranslateDBPUTREC},
    {"dbseek(", TranslateDBSEEK},
    {"dbundelete(", TranslateDBUNDELETE},
    {"dbuse(", TranslateDBUSE},
    {"db(", TranslateDB},
    {nullptr, nullptr},
};

const DispatchEntry CreateFunctions[] = {
    {"control(", TranslateCONTROL},
    {"create(", TranslateCREATE},
    {"createbutton(", TranslateCREATEBUTTON},
    {"createdefbutton(", TranslateCREATEDEFBUTTON},
    {"createradiobutton(", TranslateCREATERADIOBUTTON},
    {"createcheckbox(", TranslateCREATECHECKBOX},
    {"creategroupbox(", TranslateCREATEGROUPBOX},
    {"createlistbox(", TranslateCREATELISTBOX},
    {"createsortedlistbox(", TranslateCREATESORTEDLISTBOX},
    {"createchoicebox(", TranslateCREATECHOICEBOX},
    {"createedit(", TranslateCREATEEDIT},
    {"createmultiedit(", TranslateCREATEMULTIEDIT},
    {"createtext(", TranslateCREATETEXT},
    {"createhscroll(", TranslateCREATEHSCROLL},
    {"createvscroll(", TranslateCREATEVSCROLL},
    {"createdialog(", TranslateCREATEDIALOG},
    {"createextdialog(", TranslateCREATEEXTDIALOG},
    {"createwindow(", TranslateCREATEWINDOW},
    {"createicon(", TranslateCREATEICON},
    {"createfont(", TranslateCREATEFONT},
    {nullptr, nullptr},
};

// clang-format off
const DispatchEntry* const FunctionGroups[] = {
    MathFunctions,     StringFunctions, SystemFunctions,   MemoryFunctions,
    ParameterFunctions, WindowFunctions, ControlFunctions, DialogFunctions,
    FileFunctions,     DatabaseFunctions, CreateFunctions,
};
// clang-format on

// The groups in one family, built on first use; a group's last row ends it.
const DispatchFamily& FunctionGroupFamily() {
    static const DispatchFamily Family = [] {
        std::vector<DispatchFamily::Table> tables;
        // The order of adding sets the group numbers, from 0 for MathFunctions to 10 for
        // CreateFunctions. SIZE_MAX sets no row limit, so the nullptr row must be there to end the
        // table.
        for (const DispatchEntry* group : FunctionGroups) tables.push_back({group, SIZE_MAX});
        return DispatchFamily(tables);
    }();
    return Family;
}

char* RunFunctionGroup(const char* line, const DispatchEntry* table) {
    // Each call text in the tables holds an opening bracket, so a line without one cannot match
    // and is copied at once.
    if (!std::strchr(line, '(')) return CopyString(line, 4);
    const DispatchFamily& family = FunctionGroupFamily();
    // Searches with the same SIZE_MAX the family was built with. A table that is not in the family
    // gives a negative number and is run by itself below.
    const int32_t group = family.Find(table, SIZE_MAX);
    if (group >= 0) return family.Run(line, static_cast<size_t>(group));
    return RunDispatchTable(line, table, SIZE_MAX);
}

}  // namespace

// Counts the rows of all groups without their end rows; valid indexes for the two Get functions
// below run from 0 to one less than this.
int32_t CountFunctionCallTexts() {
    int32_t count = 0;
    for (const DispatchEntry* table : FunctionGroups) {
        for (const DispatchEntry* entry = table; entry->test; ++entry) ++count;
    }
    return count;
}

namespace {

// Counts index down across the groups as if they were one table. MathFunctions has 34 rows, so 33
// is "range(" and 34 is "len(", the first string function. An index past the last row gives
// nullptr.
const DispatchEntry* FindFunctionCallEntry(int32_t index) {
    for (const DispatchEntry* table : FunctionGroups) {
        for (const DispatchEntry* entry = table; entry->test; ++entry) {
            if (index-- == 0) return entry;
        }
    }
    return nullptr;
}

}  // namespace

// Returns the table's own string literal, which the caller must not free; nullptr if there is no
// such row.
const char* GetFunctionCallText(int32_t index) {
    const DispatchEntry* entry = FindFunctionCallEntry(index);
    return entry ? entry->test : nullptr;
}

// The same index gives the translator that belongs to the text from GetFunctionCallText.
LineTranslatorFunction GetFunctionCallTranslator(int32_t index) {
    const DispatchEntry* entry = FindFunctionCallEntry(index);
    return entry ? entry->translate : nullptr;
}

// The address of each of these dispatchers also identifies its group in FunctionGroupOfPass, so a
// new group needs a table, a dispatcher and an entry in both lists.
char* DispatchMathFunctions(const char* line) { return RunFunctionGroup(line, MathFunctions); }

char* DispatchStringFunctions(const char* line) { return RunFunctionGroup(line, StringFunctions); }

char* DispatchSystemFunctions(const char* line) { return RunFunctionGroup(line, SystemFunctions); }

char* DispatchMemoryFunctions(const char* line) { return RunFunctionGroup(line, MemoryFunctions); }

char* DispatchParameterFunctions(const char* line) { return RunFunctionGroup(line, ParameterFunctions); }

char* DispatchWindowFunctions(const char* line) { return RunFunctionGroup(line, WindowFunctions); }

char* DispatchControlFunctions(const char* line) { return RunFunctionGroup(line, ControlFunctions); }

char* DispatchDialogFunctions(const char* line) { return RunFunctionGroup(line, DialogFunctions); }

char* DispatchFileFunctions(const char* line) { return RunFunctionGroup(line, FileFunctions); }

char* DispatchDatabaseFunctions(const char* line) { return RunFunctionGroup(line, DatabaseFunctions); }

char* DispatchCreateFunctions(const char* line) { return RunFunctionGroup(line, CreateFunctions); }

// Compares function addresses and returns the number the group has in the family, or -1 for a pass
// that is not one of the group dispatchers.
int32_t FunctionGroupOfPass(LineTranslatorFunction pass) {
    // In FunctionGroups order, which is the family's.
    const LineTranslatorFunction Dispatchers[] = {
        DispatchMathFunctions,      DispatchStringFunctions,   DispatchSystemFunctions,  DispatchMemoryFunctions,
        DispatchParameterFunctions, DispatchWindowFunctions,   DispatchControlFunctions, DispatchDialogFunctions,
        DispatchFileFunctions,      DispatchDatabaseFunctions, DispatchCreateFunctions,
    };
    // Stops the build if a group is added to one list only. It compares just the lengths: two
    // entries in a different order would compile and give a pass the number of another group.
    static_assert(std::size(Dispatchers) == std::size(FunctionGroups));
    for (size_t group = 0; group < std::size(Dispatchers); ++group) {
        if (Dispatchers[group] == pass) return static_cast<int32_t>(group);
    }
    return -1;
}

// Lets a caller learn, without running the group, that it has nothing to translate in this line.
// group must be a number from FunctionGroupOfPass other than -1, which the cast to size_t would
// turn into a huge index.
bool FunctionGroupLeavesUnchanged(int32_t group, const char* line) {
    return !std::strchr(line, '(') || FunctionGroupFamily().FindsNothing(line, static_cast<size_t>(group));
}
