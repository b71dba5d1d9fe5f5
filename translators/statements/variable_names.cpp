// Variable names: an XProfan name carries its type in its last character;
// the generated C++ name starts with a type letter, capitalises the name and
// spells out the characters C++ does not allow. Struct and class members
// become accessor macros, array elements typed element reads.

#include "translators/statements/statement_translators.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"

namespace {

const char SuffixCharacters[] = "%&!$#";
const char ArrayNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_!%&$#?";
const char ReservedNames[] =
    "g_ParamStack,g_MainParamStack,g_dList,g_sList,g_nList,g_lList,g_hParentMenu,"
    "int,long,double,p_string";
const char SelfObject[] = "g_This";

char TypeLetter(char suffix) {
    switch (suffix) {
    case '!': return 'd';
    case '#': return 'p';
    case '$': return 's';
    case '&': return 'l';
    default: return 'n';
    }
}

// The C++ type an array element of this suffix is read as.
const char* ElementType(char suffix) {
    switch (suffix) {
    case '&': return "long";
    case '!': return "double";
    case '$': return "p_string";
    case '#': return "p_ptr";
    default: return "int";
    }
}

const char* MemberMacro(const std::string& member) {
    switch (member.empty() ? '\0' : member.back()) {
    case '!': return "_DM";
    case '#': return "_MM";
    case '$': return "_SM";
    case '&': return "_LM";
    default: return "_IM";
    }
}

bool InProceduresSection() {
    return TheTranslationEngine &&
           TheTranslationEngine->GetSection() == static_cast<uint32_t>(OutputSection::Procedures);
}

// Inside a procedure a leading-dot member with no WITH block refers to the
// procedure's own object, for the duration of one call only.
class SelfPrefixScope {
public:
    explicit SelfPrefixScope(bool inProcedure) {
        if (inProcedure && CurrentWithPrefix[0] == '\0') {
            std::strcpy(CurrentWithPrefix, SelfObject);
            active_ = true;
        }
    }
    ~SelfPrefixScope() {
        if (active_) CurrentWithPrefix[0] = '\0';
    }
    SelfPrefixScope(const SelfPrefixScope&) = delete;
    SelfPrefixScope& operator=(const SelfPrefixScope&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
};

// The dot that separates the object from its member: the first one that has
// no "]" behind it, stepping over dots inside index groups.
size_t FindMemberDot(const std::string& work) {
    size_t dot = work.find('.');
    while (dot != std::string::npos) {
        size_t bracket = work.find(']', dot + 1);
        if (bracket == std::string::npos) break;
        dot = work.find('.', bracket + 1);
    }
    return dot;
}

void CapitaliseAfterTypeLetter(std::string& text) {
    if (text.size() > 1 && text[1] >= 'a' && text[1] <= 'z') text[1] = static_cast<char>(text[1] - 'a' + 'A');
}

// The spelling of a character C++ does not allow in a name; null for the
// others. No spelling holds a character spelled itself, so one pass gives
// what replacing them one kind after the other gave.
const char* SpellingOf(char c) {
    switch (c) {
    case '.': return "_";
    case '?': return "_Qst_";
    case '%': return "_Int_";
    case '&': return "_Lng_";
    case '!': return "_Dbl_";
    case '$': return "_Str_";
    case '#': return "_Ptr_";
    default: return nullptr;
    }
}

// Before the first "[": dots become "_" and the suffix characters are spelled
// out; the index group keeps its own text.
void SpellOutSuffixes(std::string& text) {
    const size_t cut = std::min(text.find('['), text.size());
    size_t first = 0;
    while (first < cut && !SpellingOf(text[first])) ++first;
    if (first == cut) return;
    std::string spelled(text, 0, first);
    spelled.reserve(text.size() + 16);
    for (size_t at = first; at < cut; ++at) {
        if (const char* spelling = SpellingOf(text[at])) {
            spelled += spelling;
        } else {
            spelled += text[at];
        }
    }
    spelled.append(text, cut, std::string::npos);
    text.swap(spelled);
}

}  // namespace

const char* GetTypeCode(char typeLetter) {
    switch (typeLetter) {
    case 'n':
    case 'l': return "1";
    case 'd': return "2";
    case 's': return "3";
    default: return "";
    }
}

const char* GetTypeName(char typeLetter) {
    switch (typeLetter) {
    case 'd': return "double";
    case 'l':
    case 'n': return "long";
    case 's': return "p_string";
    default: return "int";
    }
}

bool IsArrayName(const char* text) {
    size_t length = std::strlen(text);
    if (length <= 2 || std::strcmp(text + length - 2, "[]") != 0) return false;
    for (size_t i = 0; i + 2 < length; ++i) {
        if (!std::strchr(ArrayNameCharacters, text[i])) return false;
    }
    return true;
}

bool IsReservedName(const char* text) { return std::strstr(ReservedNames, text) != nullptr; }

char* DecorateVariableName(const char* name, bool declaring, bool indexed, bool noPointerWrap) {
    if (!std::strpbrk(name, SuffixCharacters)) return CopyString(name, 4);

    const bool inProcedure = InProceduresSection();
    SelfPrefixScope selfPrefix(inProcedure);
    const std::string original = name;
    std::string work = original;

    // Member split.
    bool memberAccess = false;
    bool self = false;
    std::string member;
    size_t dot = FindMemberDot(work);
    if (dot != std::string::npos) {
        char before = dot > 0 ? work[dot - 1] : '\0';
        bool leadingDotInObject = dot == 0 && CurrentWithPrefix[0] != '\0';
        if (before == '#' || before == ']' || leadingDotInObject) {
            memberAccess = true;
            member = work.substr(dot + 1);
            work = dot == 0 ? std::string(CurrentWithPrefix) : work.substr(0, dot);
            self = selfPrefix.active() && work == SelfObject;
        }
    }

    // Type character: the suffix, or the one in front of the index group.
    const size_t bracket = work.find('[');
    bool hasIndex = bracket != std::string::npos && (indexed || (!work.empty() && work.back() == ']'));
    char suffix = work.empty() ? '\0' : work.back();
    if (hasIndex) suffix = bracket > 0 ? work[bracket - 1] : '\0';

    bool wrap = false;
    if (suffix == '#' && !memberAccess && !declaring && !noPointerWrap) {
        wrap = original.find('[') != std::string::npos || FindObjectVariableName(name) != nullptr || inProcedure;
    }

    if (declaring && inProcedure) ProcedureDeclaredVariables[OutermostProcedureName].insert(original);

    std::string result;
    if (self) {
        result = SelfObject;
    } else if (!hasIndex) {
        result = std::string(1, TypeLetter(suffix)) + work;
        CapitaliseAfterTypeLetter(result);
        result.pop_back();
    } else {
        std::string text = std::string(1, TypeLetter(suffix)) + work;
        CapitaliseAfterTypeLetter(text);
        size_t cut = bracket + 1;
        std::string index = text.substr(cut + 1);
        std::string head = text.substr(0, cut);
        if (head.size() > 1) head.pop_back();
        std::string array = head.substr(0, 1) + "A" + head.substr(1) + "[" + index;
        if (declaring || (!index.empty() && index[0] == ']')) {
            result = array;
        } else {
            result = std::string("(*(") + ElementType(suffix) + "*)" + array + ")";
        }
    }

    if (memberAccess) {
        for (size_t mark = member.find('!'); mark != std::string::npos && mark + 1 < member.size();
             mark = member.find('!')) {
            member.replace(mark, 1, "_HAS_");
        }
        // Only a look-up: a member no definition declares gets number 0.
        auto found = MemberNameMap.find(member);
        const MemberUseRecord* record = found == MemberNameMap.end() ? nullptr : found->second;
        std::string base = result;
        result = MemberMacro(member);
        if (record && record->useCount == 1 && record->fixedOffset != -1) {
            result += "I(" + base + "," + std::to_string(record->memberNumber) + "," +
                      std::to_string(record->fixedOffset) + ")";
        } else {
            result += "(" + base + "," + std::to_string(record ? record->memberNumber : 0) + ")";
        }
    }

    SpellOutSuffixes(result);

    if (wrap) {
        result = "_P(" + result + ")";
        AddNeededHeader("\"pobject.h\"");
    }
    return MakeHeapString(result);
}

std::string DecoratedArrayName(std::string_view array) {
    std::string name = TakeString(DecorateVariableName(std::string(array).c_str(), true, false, false));
    name.resize(std::min(name.size(), name.find('[')));
    return name;
}
