#include "translators/statements/class_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/text_predicates.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"
#include "engine/ui_services.h"
#include "translators/statements/statement_translators.h"

void OpenTypeChain::Push(const std::string& name) {
    first_.emplace(name, order_.size());
    order_.push_back(name);
}

void OpenTypeChain::Pop() {
    const auto first = first_.find(order_.back());
    if (first->second == order_.size() - 1) first_.erase(first);
    order_.pop_back();
}

std::vector<std::string> OpenTypeChain::From(const std::string& name) const {
    const auto first = first_.find(name);
    if (first == first_.end()) return {};
    return std::vector<std::string>(order_.begin() + static_cast<std::ptrdiff_t>(first->second), order_.end());
}

namespace {

// class.dat lines are read with this limit, terminator included.
constexpr int ClassFileLineLimit = 2048;
// Marks a member that embeds another structure ("name\xA7(size)").
constexpr unsigned char EmbeddedMark = 0xA7;
constexpr int32_t LargestSize = 0x7FFFFFFF;

// Calls visit with each line of class.dat (without its line end) until it
// returns false. The rest of an over-long line is no line of its own.
template <typename Visit>
void ForEachClassFileLine(Visit visit) {
    FILE* file = std::fopen(ProgramFilePath("data\\class.dat").c_str(), "rb");
    if (!file) return;
    char line[ClassFileLineLimit];
    bool continuation = false;
    while (std::fgets(line, sizeof line, file)) {
        const bool complete = std::strchr(line, '\n') != nullptr || std::feof(file);
        const bool skip = continuation;
        continuation = !complete;
        if (skip) continue;
        size_t length = std::strlen(line);
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
        line[length] = '\0';
        if (!visit(line)) break;
    }
    std::fclose(file);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToLowerCp1252(static_cast<unsigned char>(a[i])) != ToLowerCp1252(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// StructCatalogue's entries by name and the room of its buffer, for the
// StructCatalogue it was made for: a long list of definitions would
// otherwise search and copy the whole catalogue for each. An entry starts at
// the start or behind a ":" or "/"; its name runs to the first ";", ":" or
// "/" behind that, and only a name ended by ";" is one. Names holding one of
// those bytes are looked for the slow way.
struct CatalogueIndex {
    const char* text = nullptr;  // the StructCatalogue described (null: none)
    size_t length = 0;
    size_t room = 0;                                  // bytes of its buffer when it was made here, else 0
    std::unordered_map<std::string, size_t> entries;  // name -> its first entry
};
CatalogueIndex TheCatalogueIndex;

bool IsCatalogueSeparator(char c) { return c == ':' || c == '/' || c == ';'; }

void IndexEntriesFrom(CatalogueIndex& index, size_t from) {
    const char* text = index.text;
    for (size_t start = from; start < index.length;) {
        size_t end = start;
        while (end < index.length && !IsCatalogueSeparator(text[end])) ++end;
        if (end < index.length && text[end] == ';' && end > start)
            index.entries.emplace(std::string(text + start, end - start), start);
        // The next possible start is behind the next ":" or "/".
        size_t next = end;
        while (next < index.length && text[next] != ':' && text[next] != '/') ++next;
        start = next + 1;
    }
}

// The index of the current StructCatalogue, made again when the catalogue
// was replaced.
const CatalogueIndex& CurrentCatalogueIndex() {
    CatalogueIndex& index = TheCatalogueIndex;
    if (index.text && index.text == StructCatalogue) return index;
    index = CatalogueIndex();
    index.text = StructCatalogue;
    index.length = StructCatalogue ? std::strlen(StructCatalogue) : 0;
    IndexEntriesFrom(index, 0);
    return index;
}

std::string_view Catalogue() {
    const CatalogueIndex& index = CurrentCatalogueIndex();
    return index.text ? std::string_view(index.text, index.length) : std::string_view();
}

// The first entry of name the slow way: every occurrence is tried.
size_t SearchCatalogueEntry(std::string_view catalogue, const char* name) {
    const size_t length = std::strlen(name);
    for (size_t at = catalogue.find(name); at != std::string_view::npos; at = catalogue.find(name, at + 1)) {
        const bool starts = at == 0 || catalogue[at - 1] == ':' || catalogue[at - 1] == '/';
        if (starts && at + length < catalogue.size() && catalogue[at + length] == ';') return at;
    }
    return std::string::npos;
}

// Length of the member item at p, up to the next ",", ";" or ":" outside
// brackets; a stray closing bracket belongs to the item, so that every walk
// moves on and no byte is lost.
int32_t WholeItemLength(const char* p) {
    int32_t length = GetMemberItemLength(p);
    while (p[length] && p[length] != ',' && p[length] != ';' && p[length] != ':') {
        ++length;
        length += GetMemberItemLength(p + length);
    }
    return length;
}

// The non-empty items of a member list.
template <typename Visit>
void ForEachMemberItem(std::string_view members, Visit visit) {
    const std::string text(members);
    const char* p = text.c_str();
    while (*p) {
        const int32_t length = WholeItemLength(p);
        const std::string_view item(p, static_cast<size_t>(length));
        p += length;
        if (!item.empty()) visit(item);
        if (*p) ++p;
    }
}

// The name an item is known by: without one leading "#", "+" or "-" and
// without a parameter list.
std::string_view ItemName(std::string_view item) {
    if (!item.empty() && (item[0] == '#' || item[0] == '+' || item[0] == '-')) item.remove_prefix(1);
    const size_t paren = item.find('(');
    return paren == std::string_view::npos ? item : item.substr(0, paren);
}

// The decimal number at the start of the text after the item's "(" (0
// without one).
int32_t SizeInParentheses(std::string_view item) {
    const size_t paren = item.find('(');
    if (paren == std::string_view::npos) return 0;
    int64_t n = 0;
    for (size_t i = paren + 1; i < item.size() && item[i] >= '0' && item[i] <= '9'; ++i) {
        n = n * 10 + (item[i] - '0');
        if (n > LargestSize) return LargestSize;
    }
    return static_cast<int32_t>(n);
}

int32_t AddSizes(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > LargestSize ? LargestSize : static_cast<int32_t>(sum);
}

using SizeCache = std::map<std::string, int32_t>;

int32_t StructSize(const std::string& name, OpenTypeChain& visiting, SizeCache& cache);

// Bytes of one item: by the last character of its name; an embedded
// structure's mark counts 0 in the offsets and 4 in a structure's size.
int32_t ItemSize(std::string_view item, bool forOffsets, OpenTypeChain& visiting, SizeCache& cache) {
    const std::string_view name = ItemName(item);
    if (name.empty()) return 4;
    const bool sized = item.find('(') != std::string_view::npos;
    switch (static_cast<unsigned char>(name.back())) {
    case '!': return 8;
    case '%': return 2;
    case '&': return 4;
    case '@': return 4;
    case '#': return sized ? SizeInParentheses(item) : 0;
    case '$': return sized ? AddSizes(SizeInParentheses(item), 1) : 1;
    case EmbeddedMark: return forOffsets ? 0 : 4;
    default: break;
    }
    const std::string typeName(name);
    if (FindUserTypeName(typeName.c_str())) return StructSize(typeName, visiting, cache);
    return 4;
}

int32_t StructSize(const std::string& name, OpenTypeChain& visiting, SizeCache& cache) {
    if (visiting.Contains(name)) {
        ReportSelfReferringType(name.c_str(), false, visiting.From(name));
        return 0;
    }
    const auto known = cache.find(name);
    if (known != cache.end()) return known->second;
    std::string members;
    if (!GetCatalogueMembers(name.c_str(), members)) return 0;
    visiting.Push(name);
    int32_t size = 0;
    ForEachMemberItem(members,
                      [&](std::string_view item) { size = AddSizes(size, ItemSize(item, false, visiting, cache)); });
    visiting.Pop();
    cache[name] = size;
    return size;
}

// Types already reported as referring to themselves.
std::set<std::string> ReportedTypes;

// Built-in classes whose definitions are being translated.
std::vector<std::string> ImportsInProgress;

struct ImportScope {
    explicit ImportScope(const std::string& name) { ImportsInProgress.push_back(name); }
    ~ImportScope() { ImportsInProgress.pop_back(); }
};

// The class.dat definition of typeName, trimmed and in lower case like a
// source line; empty when there is none.
std::string ReadClassDefinition(const char* typeName) {
    std::string definition;
    ForEachClassFileLine([&](char* line) {
        char* colon = std::strchr(line, ':');
        if (!colon || !EqualsNoCase(std::string_view(line, colon - line), typeName)) return true;
        definition = TrimmedBlanks(colon + 1);
        LowerCaseCp1252(definition.data());
        return false;
    });
    return definition;
}

std::string UpperHex(int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(number));
    return text;
}

// The member number of key; a key pass 1 never counted gets a new one, so
// that no two members share a number.
int32_t MemberNumber(const std::string& key) {
    auto found = MemberNameMap.find(key);
    if (found != MemberNameMap.end()) return found->second->memberNumber;
    MemberNameMap[key] = new MemberUseRecord{MemberNumberCounter, 1, -1};
    return MemberNumberCounter++;
}

// The class-data code of one item (without a leading "-").
std::string CodeItem(const std::string& item) {
    if (item.empty()) return item;
    if (const ClassRecord* type = FindClassRecord(item.c_str(), -1)) return std::to_string(type->typeNumber);
    const unsigned char last = static_cast<unsigned char>(item.back());
    if (last == '!' || last == '%' || last == '&') {
        const char letter = last == '!' ? 'd' : last == '%' ? 'n' : 'l';
        return letter + UpperHex(MemberNumber(item));
    }
    const size_t paren = item.find('(');
    if (last == ')' && paren != std::string::npos && paren > 0) {
        const std::string name = item.substr(0, paren);
        const std::string parameters = item.substr(paren + 1, item.size() - paren - 2);
        char letter = 0;
        switch (static_cast<unsigned char>(name.back())) {
        case EmbeddedMark: letter = 'o'; break;
        case '#': letter = 'p'; break;
        case '$': letter = 's'; break;
        // Sized members of the other types keep their type letter.
        case '!': letter = 'd'; break;
        case '%': letter = 'n'; break;
        case '&': letter = 'l'; break;
        default: break;
        }
        if (letter) return letter + UpperHex(MemberNumber(name)) + "+" + parameters;
        return item;
    }
    if (last == '@') return "l0";
    return item;
}

// The type from reaches target through the types its entry names (its
// base and members that name a type defined later).
bool TypeLeadsTo(const std::string& from, const std::string& target, std::set<std::string>& seen) {
    if (!seen.insert(from).second) return false;
    std::string members;
    if (!GetCatalogueMembers(from.c_str(), members)) return false;
    bool found = false;
    ForEachMemberItem(members, [&](std::string_view item) {
        if (found) return;
        const std::string name(ItemName(item));
        if (!FindClassRecord(name.c_str(), -1)) return;
        found = name == target || TypeLeadsTo(name, target, seen);
    });
    return found;
}

// The types an entry names that are types themselves (its base and members
// that name a type defined later), the steps TypeLeadsTo takes.
std::vector<std::string> NamedTypes(const std::string& type) {
    std::vector<std::string> named;
    std::string members;
    if (!GetCatalogueMembers(type.c_str(), members)) return named;
    ForEachMemberItem(members, [&](std::string_view item) {
        std::string name(ItemName(item));
        if (FindClassRecord(name.c_str(), -1)) named.push_back(std::move(name));
    });
    return named;
}

// Whether a type leads back to the entry that names it, for every item of
// the catalogue: the strongly connected components of the types (Tarjan's,
// iterative, as a chain of bases may be long) are found once, each type
// visited once, so a long derivation is not walked again for each entry.
class TypeCircles {
public:
    // TypeLeadsTo(from, target) where target's entry names from.
    bool LeadsBack(const std::string& from, const std::string& target) {
        if (!Names(target, from)) {
            std::set<std::string> seen;
            return TypeLeadsTo(from, target, seen);
        }
        return ComponentOf(from) == ComponentOf(target);
    }

private:
    struct Node {
        std::vector<std::string> named;
        int32_t index = -1;
        int32_t lowLink = 0;
        int32_t component = -1;
        bool onStack = false;
    };

    Node& NodeOf(const std::string& type) {
        auto found = nodes_.find(type);
        if (found == nodes_.end()) {
            found = nodes_.emplace(type, Node()).first;
            found->second.named = NamedTypes(type);
        }
        return found->second;
    }
    bool Names(const std::string& type, const std::string& named) {
        for (const std::string& name : NodeOf(type).named)
            if (name == named) return true;
        return false;
    }
    int32_t ComponentOf(const std::string& type) {
        if (NodeOf(type).component == -1) Visit(type);
        return NodeOf(type).component;
    }
    void Visit(const std::string& root) {
        struct Frame {
            std::string type;
            size_t next;
        };
        std::vector<Frame> frames;
        const auto open = [&](const std::string& type) {
            Node& node = NodeOf(type);
            node.index = node.lowLink = nextIndex_++;
            node.onStack = true;
            stack_.push_back(type);
            frames.push_back(Frame{type, 0});
        };
        open(root);
        while (!frames.empty()) {
            Frame& frame = frames.back();
            Node& node = NodeOf(frame.type);
            if (frame.next < node.named.size()) {
                const std::string next = node.named[frame.next++];
                Node& child = NodeOf(next);
                if (child.index == -1) {
                    open(next);
                } else if (child.onStack) {
                    node.lowLink = std::min(node.lowLink, child.index);
                }
                continue;
            }
            if (node.lowLink == node.index) {
                for (;;) {
                    const std::string member = stack_.back();
                    stack_.pop_back();
                    Node& inComponent = NodeOf(member);
                    inComponent.onStack = false;
                    inComponent.component = nextComponent_;
                    if (member == frame.type) break;
                }
                ++nextComponent_;
            }
            const int32_t lowLink = node.lowLink;
            frames.pop_back();
            if (!frames.empty()) {
                Node& parent = NodeOf(frames.back().type);
                parent.lowLink = std::min(parent.lowLink, lowLink);
            }
        }
    }

    std::unordered_map<std::string, Node> nodes_;
    std::vector<std::string> stack_;
    int32_t nextIndex_ = 0;
    int32_t nextComponent_ = 0;
};

}  // namespace

std::string ProgramFilePath(const char* relative) {
    std::string path = ProgramDirectory;
    const bool forwardSlashes = path.find('/') != std::string::npos && path.find('\\') == std::string::npos;
    const char separator = forwardSlashes ? '/' : '\\';
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += separator;
    for (const char* c = relative; *c; ++c) path += *c == '\\' ? separator : *c;
    return path;
}

void LoadBuiltinClassNames() {
    TraceFunction("LoadBuiltinClassNames()");
    ForEachClassFileLine([](char* line) {
        if (char* colon = std::strchr(line, ':')) {
            *colon = '\0';
            if (line[0]) AddUniqueString(BuiltinClassNames, BuiltinClassNamesCount, line);
        }
        return true;
    });
}

void ClearBuiltinClassNames() { ClearStrings(BuiltinClassNames, BuiltinClassNamesCount); }

void ResetClassData(ResetPoint point) {
    // The catalogue is replaced at every reset.
    ForgetCatalogueIndex();
    if (point == ResetPoint::NewTranslation) LoadBuiltinClassNames();
    if (point == ResetPoint::TranslationDone) ClearBuiltinClassNames();
}

size_t FindCatalogueEntry(const char* name) {
    if (!name[0]) return std::string::npos;
    if (std::strpbrk(name, ":/;")) return SearchCatalogueEntry(Catalogue(), name);
    const CatalogueIndex& index = CurrentCatalogueIndex();
    const auto found = index.entries.find(name);
    return found == index.entries.end() ? std::string::npos : found->second;
}

void StoreCatalogueEntry(const std::string& typeName, const std::string& expanded, bool isClass, bool* replaced) {
    const std::string_view catalogue = Catalogue();
    const size_t entry = FindCatalogueEntry(typeName.c_str());
    if (entry != std::string::npos) {
        const size_t begin = entry + typeName.size() + 1;
        size_t end = catalogue.find(':', begin);
        if (end == std::string::npos) end = catalogue.size();
        const std::string updated =
            std::string(catalogue.substr(0, begin)) + expanded + std::string(catalogue.substr(end));
        if (replaced) *replaced = true;
        FreeString(StructCatalogue);
        StructCatalogue = CopyString(updated.c_str(), 4);
        // The new string may lie where the old one did.
        ForgetCatalogueIndex();
        return;
    }
    // A new entry goes behind the others, in the room of the buffer while
    // there is some: the catalogue grows without being copied each time.
    const std::string added = (isClass ? "/" : "") + typeName + ";" + expanded + ":";
    CatalogueIndex& index = TheCatalogueIndex;
    // Behind a catalogue that does not end an entry, a name may run into
    // the new one: everything is indexed again.
    size_t from = index.length;
    if (from > 0 && index.text[from - 1] != ':' && index.text[from - 1] != '/') {
        index.entries.clear();
        from = 0;
    }
    if (index.length + added.size() + 1 > index.room) {
        const size_t room = std::max<size_t>(2 * (index.length + added.size() + 1), 256);
        char* grown = AllocateString(room);
        if (index.length > 0) std::memcpy(grown, index.text, index.length);
        FreeString(StructCatalogue);
        StructCatalogue = grown;
        index.text = grown;
        index.room = room;
    }
    std::memcpy(StructCatalogue + index.length, added.data(), added.size());
    index.length += added.size();
    StructCatalogue[index.length] = '\0';
    IndexEntriesFrom(index, from);
}

void ForgetCatalogueIndex() { TheCatalogueIndex = CatalogueIndex(); }

bool GetCatalogueMembers(const char* name, std::string& members) {
    const size_t entry = FindCatalogueEntry(name);
    if (entry == std::string::npos) return false;
    const std::string_view catalogue = Catalogue();
    const size_t begin = entry + std::strlen(name) + 1;
    size_t end = catalogue.find(':', begin);
    if (end == std::string_view::npos) end = catalogue.size();
    members = catalogue.substr(begin, end - begin);
    return true;
}

void ReportSelfReferringType(const char* typeName, bool derived, const std::vector<std::string>& circle) {
    // Pass 2 meets the definitions pass 1 has reported already.
    if (InTranslatePass()) return;
    // Every type of a circle counts as told of.
    bool known = ReportedTypes.count(typeName) > 0;
    for (const std::string& type : circle) known = known || ReportedTypes.count(type) > 0;
    ReportedTypes.insert(typeName);
    ReportedTypes.insert(circle.begin(), circle.end());
    if (known) return;
    char text[512];
    if (derived) {
        std::snprintf(text, sizeof text,
                      "Warnung: Die Struktur oder Klasse \"%.300s\" ist von sich selbst abgeleitet "
                      "(direkt oder über andere Klassen). Diese Ableitung wird nicht beachtet.",
                      typeName);
    } else {
        std::snprintf(text, sizeof text,
                      "Warnung: Die Struktur oder Klasse \"%.300s\" enthält sich selbst (direkt oder "
                      "über andere Strukturen). Dieser Verweis wird nicht beachtet.",
                      typeName);
    }
    ReportTranslationWarning(text);
}

void ForgetReportedTypes() { ReportedTypes.clear(); }

void ImportClassDefinition(const char* typeName, SectionStream* classes, TranslationEngineState* engine) {
    TraceFunction("ImportClassDefinition()");
    if (!typeName || !*typeName) return;
    if (FindCatalogueEntry(typeName) != std::string::npos) return;
    for (size_t i = 0; i < ImportsInProgress.size(); ++i) {
        if (EqualsNoCase(ImportsInProgress[i], typeName)) {
            ReportSelfReferringType(typeName, false,
                                    std::vector<std::string>(ImportsInProgress.begin() + i, ImportsInProgress.end()));
            return;
        }
    }
    const std::string definition = ReadClassDefinition(typeName);
    if (definition.empty()) return;

    // The definition's translator switches the section for the statement it
    // believes it translates; the import is no statement, so all goes back.
    const uint32_t savedSection = engine ? engine->currentSection : 1;
    const uint8_t savedRestoreMain = RestoreMainSectionFlag;
    const uint8_t savedRestoreProcedures = RestoreProceduresSectionFlag;
    const uint8_t savedTranslated = LineTranslatedFlag;
    char* translated;
    {
        ImportScope scope(typeName);
        translated = StartsWithNoCase(definition, "class ") ? TranslateCLASS(definition.c_str())
                                                            : TranslateSTRUCT(definition.c_str());
    }
    const HeapString finished(AddBlanks(translated));
    if (classes && !StartsWith(finished.get(), DeletedLineMarker)) classes->WriteLine(finished.get());
    RestoreMainSectionFlag = savedRestoreMain;
    RestoreProceduresSectionFlag = savedRestoreProcedures;
    LineTranslatedFlag = savedTranslated;
    if (engine) engine->SetSection(savedSection);
}

int32_t GetStructSize(const char* name) {
    TraceFunction("GetStructSize()");
    if (!name) return 0;
    OpenTypeChain visiting;
    SizeCache cache;
    return StructSize(name, visiting, cache);
}

void CalculateMemberOffsets() {
    TraceFunction("CalculateMemberOffsets()");
    if (Catalogue().empty()) return;
    TraceMessage("Berechne feste Attribut-Offsets...");
    // One walk over the catalogue: the offset of every item name within its
    // entry, the first entry holding the name winning.
    std::map<std::string, int32_t> firstOffsets;
    OpenTypeChain visiting;
    SizeCache cache;
    const std::string catalogue(Catalogue());
    size_t at = 0;
    while (at < catalogue.size()) {
        const size_t semicolon = catalogue.find(';', at);
        if (semicolon == std::string::npos) break;
        size_t end = catalogue.find(':', semicolon + 1);
        if (end == std::string::npos) end = catalogue.size();
        int32_t offset = 0;
        ForEachMemberItem(std::string_view(catalogue).substr(semicolon + 1, end - semicolon - 1),
                          [&](std::string_view item) {
                              firstOffsets.emplace(std::string(ItemName(item)), offset);
                              offset = AddSizes(offset, ItemSize(item, true, visiting, cache));
                          });
        at = end + 1;
    }
    for (auto& entry : MemberNameMap) {
        MemberUseRecord* record = entry.second;
        if (!record || record->useCount != 1) continue;
        const auto found = firstOffsets.find(entry.first);
        if (found != firstOffsets.end()) record->fixedOffset = found->second;
    }
    TraceMessage(" ok.\n");
}

void ParseClassData() {
    TraceFunction("ParseClassData()");
    if (Catalogue().empty()) return;
    TraceMessage("Formatiere Klassen-Informationen...");
    char* work = CopyString(StructCatalogue, 4);
    if (work[0] == '+' || work[0] == '#') work = DeleteLeft(work, 1);
    work = RemoveAll(work, "+");
    work = ReplaceAll(work, ",#", ",");
    work = ReplaceAll(work, ";#", ";");

    std::string data;
    std::string entryType;
    TypeCircles circles;
    const char* p = work;
    while (*p) {
        const int32_t length = WholeItemLength(p);
        std::string item(p, static_cast<size_t>(length));
        p += length;
        const char separator = *p;
        // An empty item ends the walk only at the end of the text: an entry
        // without members must not hide the entries behind it.
        if (item.empty() && !separator) break;
        if (separator) ++p;
        if (separator == ';') {
            entryType = item[0] == '/' ? item.substr(1) : item;
            data += item + ';';
            continue;
        }
        const bool hidden = !item.empty() && item[0] == '-';
        if (hidden) item.erase(0, 1);
        // A type that leads back to its own entry (pass 1 has told the user)
        // would make the run-time go round in circles: it is left out.
        if (FindClassRecord(item.c_str(), -1) && (item == entryType || circles.LeadsBack(item, entryType))) {
            if (separator == ':' && !data.empty() && data.back() == ',')
                data.back() = ':';
            else if (separator == ':')
                data += ':';
            continue;
        }
        if (hidden) data += '-';
        data += CodeItem(item);
        if (separator) data += separator;
    }
    FreeString(work);
    char* result = CopyString(data.c_str(), 4);
    FreeString(StructCatalogue);
    StructCatalogue = result;
    ForgetCatalogueIndex();
    TraceMessage(" ok.\n");
}
