// The typed DIM and LIST statements of the run-time lists, and CLEAR.

#include "translators/statements/statement_translators.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "engine/translation_state.h"
#include "translators/functions/function_translators.h"

namespace {

// A typed DIM or LIST needs a name, a number or a suffix character right
// after its keyword.
const char SizeStartCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_!%&$#?";

// Describes one typed DIM, from which TranslateTypedDim writes an allocation of the matching
// run-time list and, for plain numbers, a second statement that zeroes it. The keyword ends in a
// blank and its length is skipped to reach the size.
struct TypedDim {
    const char* keyword;
    const char* list;
    const char* elementType;
    int elementSize;  // 0: the elements construct themselves, nothing to zero
};

// The TranslateDIM functions pick their row by fixed index, so the order double, string, int, long
// must stay. The sizes are written as literal bytes into the generated memset and must fit the
// element type on the target, where long has 4 bytes.
const TypedDim TypedDims[] = {
    {"dim! ", "g_dList", "double", 8},
    {"dim$ ", "g_sList", "p_string", 0},
    {"dim% ", "g_nList", "int", 4},
    {"dim& ", "g_lList", "long", 4},
};

// "dim% 10" becomes "g_nList = new int[_L(10)+1]" and, on a second line,
// "memset((void*)g_nList,0,(_L(10)+1)*4)". The extra element makes index 10 itself valid.
char* TranslateTypedDim(const char* line, const TypedDim& dim) {
    const char* hit = FindKeywordAtWordStart(line, dim.keyword);
    if (!hit) return CopyString(line, 4);
    const char* size = hit + std::strlen(dim.keyword);
    // strchr also finds the terminating zero of its string, so a line ending right after the
    // keyword needs the separate test.
    if (!std::strchr(SizeStartCharacters, *size) || *size == '\0') return CopyString(line, 4);

    const std::string n(size, static_cast<size_t>(GetArgumentLength(size, 0)));
    std::string out(line, hit);
    out += std::string(dim.list) + " = new " + dim.elementType + "[_L(" + n + ")+1]";
    // p_string elements are set up by their constructor; zeroing their bytes afterwards would
    // overwrite that state.
    if (dim.elementSize > 0) {
        out += std::string("\nmemset((void*)") + dim.list + ",0,(_L(" + n + ")+1)*" + std::to_string(dim.elementSize) +
               ")";
        AddNeededHeader("<memory.h>");
    }
    out += size + n.size();
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

struct TypedList {
    const char* keyword;
    const char* pattern;  // the statement must assign something
    const char* list;
};

// The dollar sign is escaped because a bare one is the end anchor in a regular expression. \xA0 is
// the no-break space of code page 1252. TranslateLIST functions choose rows by fixed index here
// too.
const TypedList TypedLists[] = {
    {"list! ", "list![ \t\xA0]+.+=.+", "g_dList"},
    {"list$ ", "list\\$[ \t\xA0]+.+=.+", "g_sList"},
    {"list% ", "list%[ \t\xA0]+.+=.+", "g_nList"},
    {"list& ", "list&[ \t\xA0]+.+=.+", "g_lList"},
};

// "list% 3 = 7" becomes "g_nList[_L(3)] = 7". The blank before "=" is trimmed from the index and
// reappears behind the bracket, because the rest is copied from the trimmed end.
char* TranslateTypedList(const char* line, const TypedList& list) {
    if (!MatchRegExp(line, list.pattern)) return CopyString(line, 4);
    const char* hit = FindKeywordAtWordStart(line, list.keyword);
    if (!hit) return CopyString(line, 4);
    const char* index = hit + std::strlen(list.keyword);
    size_t length = static_cast<size_t>(GetArgumentLength(index, '='));
    while (length > 0 && IsBlank(static_cast<unsigned char>(index[length - 1]))) --length;

    std::string out(line, hit);
    out += std::string(list.list) + "[_L(" + std::string(index, length) + ")]";
    out += index + length;
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

// The groups of CLEAR, in the order they are written.
enum ClearGroup { ClearInts, ClearLongs, ClearDoubles, ClearStrings, ClearPointers, ClearArrays, ClearGroupCount };

ClearGroup ScalarGroupOf(const std::string& decorated) {
    // Tested before the switch, which sees only the first character and would put "_P(x)" among
    // the integers.
    if (decorated.size() >= 2 && decorated[0] == '_' && (decorated[1] == 'P' || decorated[1] == 'p')) {
        return ClearPointers;
    }
    switch (decorated.empty() ? '\0' : decorated[0]) {
    case 'd': return ClearDoubles;
    case 'l': return ClearLongs;
    case 'p': return ClearPointers;
    case 's': return ClearStrings;
    default: return ClearInts;
    }
}

std::string DecorateListItem(const std::string& item, bool declaring) {
    std::string result = TakeString(DecorateVariableName(item.c_str(), declaring, false, false));
    return result;
}

// The memory variable a "_P(x)" wrapper reads through.
std::string Unwrapped(const std::string& name) {
    // The length test demands at least one character inside: "_P(ab)" has 6 characters and yields
    // the 2 from position 3, while "_P()" stays as it is.
    if (name.size() > 4 && name.compare(0, 3, "_P(") == 0 && name.back() == ')') {
        return name.substr(3, name.size() - 4);
    }
    return name;
}

}  // namespace

// Drops each run of blanks, but keeps one blank between two identifier characters so that words do
// not merge. "a  b , c" becomes "a b,c" with a count of 3. The count pointer may be null.
char* RemoveBlanksBetweenNonWords(const char* text, int32_t* removed) {
    std::string out;
    int32_t count = 0;
    for (const char* p = text; *p; ++p) {
        if (!IsBlank(static_cast<unsigned char>(*p))) {
            out += *p;
            continue;
        }
        const char* next = p;
        while (IsBlank(static_cast<unsigned char>(*next))) ++next;
        const bool betweenWords = !out.empty() &&
                                  IsIdentifierByte(static_cast<unsigned char>(out.back()), NameKind::Command) &&
                                  IsIdentifierByte(static_cast<unsigned char>(*next), NameKind::Command);
        count += static_cast<int32_t>(next - p) - (betweenWords ? 1 : 0);
        if (betweenWords) out += ' ';
        // The loop's own increment then lands on the first character after the run.
        p = next - 1;
    }
    if (removed) *removed = count;
    return MakeHeapString(out);
}

char* TranslateDIM_dbl(const char* line) {
    TraceFunction("TranslateDIM_dbl()");
    return TranslateTypedDim(line, TypedDims[0]);
}

char* TranslateDIM_str(const char* line) {
    TraceFunction("TranslateDIM_str()");
    return TranslateTypedDim(line, TypedDims[1]);
}

char* TranslateDIM_int(const char* line) {
    TraceFunction("TranslateDIM_int()");
    return TranslateTypedDim(line, TypedDims[2]);
}

char* TranslateDIM_lng(const char* line) {
    TraceFunction("TranslateDIM_lng()");
    return TranslateTypedDim(line, TypedDims[3]);
}

char* TranslateLIST_dbl_cmd(const char* line) {
    TraceFunction("TranslateLIST_dbl_cmd()");
    return TranslateTypedList(line, TypedLists[0]);
}

char* TranslateLIST_str_cmd(const char* line) {
    TraceFunction("TranslateLIST_str_cmd()");
    return TranslateTypedList(line, TypedLists[1]);
}

char* TranslateLIST_int_cmd(const char* line) {
    TraceFunction("TranslateLIST_int_cmd()");
    return TranslateTypedList(line, TypedLists[2]);
}

char* TranslateLIST_lng_cmd(const char* line) {
    TraceFunction("TranslateLIST_lng_cmd()");
    return TranslateTypedList(line, TypedLists[3]);
}

// Sorts the items into groups by their decorated names and writes the groups in enum order, so the
// output need not follow the order in the source.
char* TranslateCLEAR(const char* line) {
    TraceFunction("TranslateCLEAR()");
    if (!FindKeywordAtWordStart(line, "clear ")) return CopyString(line, 4);

    char* normalised = CopyString(line, 4);
    // Blanks in front of the keyword stay: they part it from the text before.
    normalised = RemoveBlanksAfter(normalised, "clear ");
    // Turns "a [ ]" into "a[]", the form the array test below compares with.
    for (const char* token : {",", "[", "]"}) normalised = RemoveBlanksAround(normalised, token);
    const HeapString work(normalised);
    const char* keyword = std::strstr(work.get(), "clear ");
    if (!keyword) return CopyString(line, 4);  // the keyword's blank went with a bracket: "clear [..."
    std::string out(static_cast<const char*>(work.get()), keyword);
    const HeapString items(RemoveAll(CopyString(keyword, 4), "clear "));
    int32_t blankCount = 0;
    const HeapString compactText(RemoveBlanksBetweenNonWords(items.get(), &blankCount));
    const char* compact = compactText.get();

    std::vector<std::string> groups[ClearGroupCount];
    // There is no step in the loop head: each round moves past one item and its comma. Empty
    // items, as in "a,,b", are skipped.
    for (const char* p = compact; *p;) {
        const int32_t length = GetArgumentLength(p, 0);
        if (length > 0) {
            const std::string item(p, static_cast<size_t>(length));
            if (item.size() >= 2 && item.compare(item.size() - 2, 2, "[]") == 0) {
                groups[ClearArrays].push_back(DecorateListItem(item, true));
            } else {
                const std::string decorated = DecorateListItem(item, false);
                groups[ScalarGroupOf(decorated)].push_back(decorated);
            }
        }
        p += length;
        if (*p == ',') {
            ++p;
        } else if (length == 0) {
            // Nothing was consumed, so going on would repeat this position forever.
            break;  // a stray closing bracket: nothing more to clear
        }
    }

    // Indexed by ClearGroup, so the entries must match its first three values. All names of a
    // group share one chained assignment ending in this zero.
    static const char* const ChainedZeros[] = {" 0\n", " 0L\n", " 0.0\n"};
    for (int group = ClearInts; group <= ClearDoubles; ++group) {
        if (groups[group].empty()) continue;
        for (const std::string& name : groups[group]) out += name + DeclarationAssignMarker;
        out += ChainedZeros[group];
    }
    if (!groups[ClearGroup::ClearStrings].empty()) {
        for (const std::string& name : groups[ClearGroup::ClearStrings]) {
            out += name + DeclarationAssignMarker + "_S(\"\")\n";
        }
        out += "\n";
    }
    if (!groups[ClearPointers].empty()) {
        // Clear gets the memory variable itself, so "_P(x)" is written as "Clear(x)".
        for (const std::string& name : groups[ClearPointers]) out += "Clear(" + Unwrapped(name) + ")\n";
        AddNeededHeader("<malloc.h>");
        AddNeededHeader("<memory.h>");
    }
    for (const std::string& name : groups[ClearArrays]) {
        out += "ClearArray(" + name.substr(0, name.find('[')) + ")\n";
    }

    // The last statement goes without a line end, so the blanks removed from the item list can be
    // put back at its end.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    out.append(static_cast<size_t>(blankCount), ' ');
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}
