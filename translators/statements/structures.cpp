// STRUCT and CLASS definitions: each registers its type in StructCatalogue,
// the symbol tables and ClassParentMap, counts its members' uses in pass 1,
// and becomes one P_CLASS( line of the classes section.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/scanners.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "engine/ui_services.h"
#include "translators/functions/function_translators.h"
#include "translators/statements/class_data.h"
#include "translators/statements/statement_translators.h"

namespace {

// Marks a member that embeds another structure ("name\xA7(size)").
constexpr char EmbeddedMemberMark = '\xA7';

bool IsBuiltinType(const std::string& name) { return FindBuiltinClassName(name.c_str()) != nullptr; }

bool IsKnownType(const std::string& name) { return FindUserTypeName(name.c_str()) || IsBuiltinType(name); }

// The items of a member list as the expansion cuts them: at "," (or ";")
// outside brackets; a stray closing bracket stays in its item.
std::vector<std::string> SplitMembers(std::string_view members) {
    std::vector<std::string> items;
    const std::string text(members);
    const char* p = text.c_str();
    while (*p) {
        int32_t length = GetArgumentLength(p, 0);
        while (p[length] && p[length] != ',' && p[length] != ';') {
            ++length;
            length += GetArgumentLength(p + length, 0);
        }
        items.emplace_back(TrimmedBlanks(std::string_view(p, static_cast<size_t>(length))));
        p += length;
        if (*p) ++p;
    }
    return items;
}

std::string FirstMember(std::string_view members) {
    const std::vector<std::string> items = SplitMembers(members);
    return items.empty() ? std::string() : items.front();
}

// The types whose member lists are being expanded.
OpenTypeChain ExpansionChain;

struct ExpansionScope {
    explicit ExpansionScope(const std::string& name) { ExpansionChain.Push(name); }
    ~ExpansionScope() { ExpansionChain.Pop(); }
};

// The expanded member list of a known type's entry, each item with a
// leading ","; false when the type has no entry or refers to itself.
bool ExpandTypeMembers(const std::string& type, std::string& expanded) {
    if (ExpansionChain.Contains(type)) {
        ReportSelfReferringType(type.c_str(), false, ExpansionChain.From(type));
        return false;
    }
    if (IsBuiltinType(type)) ImportClassDefinition(type.c_str(), Pass2ClassesStream(), TheTranslationEngine);
    std::string members;
    if (!GetCatalogueMembers(type.c_str(), members)) return false;
    ExpansionScope scope(type);
    bool first = false;
    expanded = TakeString(ExpandStructMembers(members.c_str(), &first));
    return true;
}

// How many entries of ClassParentMap name a parent numbered no lower than
// the type itself, counted for a map of size entries; only UpdateClassParent
// adds entries, and a map of another size is counted again.
struct UpwardParentLinks {
    size_t size = 0;
    size_t upward = 0;
};
UpwardParentLinks ParentLinks;

size_t UpwardLinkCount() {
    if (ParentLinks.size != ClassParentMap.size()) {
        ParentLinks = UpwardParentLinks{ClassParentMap.size(), 0};
        for (const auto& link : ClassParentMap)
            if (link.second >= link.first) ++ParentLinks.upward;
    }
    return ParentLinks.upward;
}

void EraseClassParent(int32_t own) {
    const size_t upward = UpwardLinkCount();
    const auto link = ClassParentMap.find(own);
    if (link == ClassParentMap.end()) return;
    ParentLinks.upward = upward - (link->second >= link->first ? 1 : 0);
    ClassParentMap.erase(link);
    ParentLinks.size = ClassParentMap.size();
}

void SetClassParent(int32_t own, int32_t parent) {
    EraseClassParent(own);
    ClassParentMap[own] = parent;
    if (parent >= own) ++ParentLinks.upward;
    ParentLinks.size = ClassParentMap.size();
}

// The parent chain from start reaches target (bounded: the map holds no
// cycle, but a walk must end even if it did); chain gets the names met.
bool ParentChainReaches(int32_t start, int32_t target, std::vector<std::string>& chain) {
    // While every parent is numbered lower than its type, the numbers fall
    // along the chain: a target above start is never met, and a long
    // derivation is not walked for each definition.
    if (target > start && UpwardLinkCount() == 0) return false;
    int32_t current = start;
    for (size_t steps = 0; steps <= ClassParentMap.size(); ++steps) {
        if (const ClassRecord* record = FindClassRecord(nullptr, current)) chain.push_back(record->name);
        if (current == target) return true;
        const auto parent = ClassParentMap.find(current);
        if (parent == ClassParentMap.end()) return false;
        current = parent->second;
    }
    return true;
}

// The parent entry of the type numbered own: the type named first, when
// that one is defined already in this pass (so both passes agree) and the
// derivation does not lead back to the type itself.
void UpdateClassParent(const std::string& name, int32_t own, const std::string& firstMember) {
    const ClassRecord* parent = firstMember.empty() ? nullptr : FindClassRecord(firstMember.c_str(), -1);
    if (!parent || FindCatalogueEntry(firstMember.c_str()) == std::string::npos) {
        EraseClassParent(own);
        return;
    }
    std::vector<std::string> chain;
    if (ParentChainReaches(parent->typeNumber, own, chain)) {
        ReportSelfReferringType(name.c_str(), true, chain);
        EraseClassParent(own);
        return;
    }
    SetClassParent(own, parent->typeNumber);
}

char* TranslateDefinition(const char* line, const char* keyword, bool isClass) {
    const char* found = std::strstr(line, keyword);
    if (!found) return CopyString(line, 4);
    if (found != line && IsIdentifierByte(static_cast<unsigned char>(found[-1]), NameKind::Command))
        return CopyString(line, 4);

    // A new pass starts with an empty catalogue: what earlier passes
    // reported is no longer of interest.
    if (!StructCatalogue || !*StructCatalogue) ForgetReportedTypes();

    HeapString work(CopyString(line, 4));
    work.Reset(RemoveBlanksAround(work.Release(), ","));
    work.Reset(RemoveBlanksAround(work.Release(), "="));
    // Without a name the keyword's blank went with the blanks before "=".
    const char* keywordAt = std::strstr(work.get(), keyword);
    std::string prefix;
    std::string name;
    std::string members;
    if (keywordAt) {
        prefix.assign(work.get(), static_cast<size_t>(keywordAt - work.get()));
        const char* nameAt = keywordAt + std::strlen(keyword);
        const int32_t nameLength = GetArgumentLength(nameAt, '=');
        name = TrimmedBlanks(std::string_view(nameAt, static_cast<size_t>(nameLength)));
        if (nameAt[nameLength] == '=') members = nameAt + nameLength + 1;
    }
    // Pass 1 still has a "//" comment on the line.
    const size_t comment = members.find("//");
    if (comment != std::string::npos) members.erase(comment);
    members = TrimmedBlanks(members);

    LineTranslatedFlag = 1;
    AddNeededHeader("\"pobject.h\"");
    if (name.empty()) {
        if (!InTranslatePass()) {
            ReportTranslationWarning(isClass ? "Warnung: Eine CLASS-Definition ohne Namen wird übergangen."
                                             : "Warnung: Eine STRUCT-Definition ohne Namen wird übergangen.");
        }
        return CopyString(DeletedLineMarker, 4);
    }

    AddUserTypeName(name.c_str());
    const std::string firstMember = FirstMember(members);
    if (!firstMember.empty() && IsBuiltinType(firstMember))
        ImportClassDefinition(firstMember.c_str(), Pass2ClassesStream(), TheTranslationEngine);

    bool replaced = false;
    RegisterStructDefinition(name.c_str(), members.c_str(), &replaced, isClass);

    // The number is taken after the imports above, which number their own
    // types first; a redefinition keeps the number of the first one.
    int32_t own = ClassNumberCounter;
    if (replaced) {
        if (const ClassRecord* record = FindClassRecord(name.c_str(), -1)) own = record->typeNumber;
    } else {
        AddClassRecord(name.c_str(), own);
    }
    UpdateClassParent(name, own, firstMember);
    if (!InTranslatePass()) RecordMethodsDefinedBefore(name.c_str());
    if (replaced) return CopyString(DeletedLineMarker, 4);

    const std::string tag = TakeString(MakeClassTag(name.c_str()));
    const std::string result = prefix + "P_CLASS(" + std::to_string(ClassNumberCounter) + "," + tag + ")";
    ++ClassNumberCounter;
    if (TranslationEngineState* engine = TheTranslationEngine) {
        if (engine->currentSection == static_cast<uint32_t>(OutputSection::Procedures))
            RestoreProceduresSectionFlag = 1;
        else
            RestoreMainSectionFlag = 1;
        engine->SetSection(static_cast<uint32_t>(OutputSection::Classes));
    }
    return CopyString(result.c_str(), 4);
}

}  // namespace

char* MakeClassTag(const char* typeName) {
    char* tag = CopyString((std::string("_class_") + typeName).c_str(), 4);
    static const char* const Replacements[][2] = {
        {"%", "_Int_"}, {"&", "_Lng_"}, {"$", "_Str_"}, {"!", "_Dbl_"}, {"#", "_Ptr_"},
        {"?", "_Qst_"}, {".", "_"},     {"-", "_"},     {"+", "_"},
    };
    for (const auto& replacement : Replacements) tag = ReplaceAll(tag, replacement[0], replacement[1]);
    for (char* c = tag; *c; ++c) *c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(*c)));
    return tag;
}

char* ExpandStructMembers(const char* members, bool* first) {
    std::string out;
    for (const std::string& item : SplitMembers(members ? members : "")) {
        if (item.empty()) continue;
        const std::string separator = *first ? "" : ",";
        if (IsKnownType(item)) {
            if (*first) {
                out += item;  // the base type
                *first = false;
                continue;
            }
            std::string expanded;
            if (ExpandTypeMembers(item, expanded)) out += expanded;
            continue;
        }
        const size_t bang = item.find('!');
        if (bang != std::string::npos && bang + 1 < item.size() && IsKnownType(item.substr(bang + 1))) {
            const std::string type = item.substr(bang + 1);
            std::string expanded;
            if (!ExpandTypeMembers(type, expanded)) continue;  // left out
            const std::string memberName = item.substr(0, bang);
            std::string embedded = separator + memberName + EmbeddedMemberMark;
            embedded += "(" + std::to_string(GetStructSize(type.c_str())) + ")";
            for (const std::string& m : SplitMembers(expanded)) {
                if (m.empty() || m.back() == '@') continue;
                embedded += "," + memberName + "_HAS_" + m;
            }
            out += embedded;
            *first = false;
            continue;
        }
        out += separator + item;
        *first = false;
    }
    return CopyString(out.c_str(), 4);
}

void CountStructMemberUses(const char* expandedMembers) {
    HeapString work(CopyString(expandedMembers ? expandedMembers : "", 4));
    if (work.get()[0] == '+' || work.get()[0] == '#') work.Reset(DeleteLeft(work.Release(), 1));
    work.Reset(RemoveAll(work.Release(), "+"));
    work.Reset(ReplaceAll(work.Release(), ",#", ","));
    work.Reset(ReplaceAll(work.Release(), ";#", ";"));
    const char* p = work.get();
    while (*p) {
        const int32_t length = GetMemberItemLength(p);
        std::string item(p, static_cast<size_t>(length));
        p += length;
        if (*p) ++p;
        if (!item.empty() && item[0] == '-') item.erase(0, 1);
        if (item.empty()) continue;
        std::string key;
        const char last = item.back();
        if (last == '!' || last == '%' || last == '&') {
            key = item;
        } else if (last == ')') {
            key = item.substr(0, item.find('('));
        } else {
            continue;
        }
        auto known = MemberNameMap.find(key);
        if (known != MemberNameMap.end()) {
            ++known->second->useCount;
        } else {
            MemberNameMap[key] = new MemberUseRecord{MemberNumberCounter++, 1, -1};
        }
    }
}

void RegisterStructDefinition(const char* typeName, const char* members, bool* replaced, bool isClass) {
    const std::string name = typeName;
    std::string expanded;
    {
        // The type being defined is open too: a member naming it again would
        // contain the type in itself.
        ExpansionScope scope(name);
        bool first = true;
        expanded = TakeString(ExpandStructMembers(members, &first));
    }
    if (!InTranslatePass()) {
        std::string counted = expanded;
        const std::string base = FirstMember(expanded);
        if (!base.empty() && FindUserTypeName(base.c_str())) {
            const size_t comma = counted.find(',', base.size());
            counted = comma == std::string::npos ? std::string() : counted.substr(comma + 1);
        }
        CountStructMemberUses(counted.c_str());
    }
    StoreCatalogueEntry(name, expanded, isClass, replaced);
}

char* TranslateSTRUCT(const char* line) {
    TraceFunction("TranslateSTRUCT()");
    return TranslateDefinition(line, "struct ", false);
}

char* TranslateCLASS(const char* line) {
    TraceFunction("TranslateCLASS()");
    return TranslateDefinition(line, "class ", true);
}
