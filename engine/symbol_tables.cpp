/*
 * Stores the names and small records gathered about a program in linked lists that own their text,
 * with hash, trie and sorted indexes beside them for fast look-up. The lists and their counters
 * are the shared state. An index holds pointers into them, compares its size with the list's
 * counter before use, and is built again when the two differ. Adding copies the text and drops a
 * duplicate, and removing takes an entry out of its indexes before freeing it. ResetSymbolTables
 * empties the tables, in part for a second pass or in full.
 */
#include "engine/symbol_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/pointer_list.h"
#include "engine/settings.h"

// --- Name table primitives ---

void AddUniqueString(NameList& list, int& count, const char* name) {
    // A null name and one already stored are both ignored, so the counter rises only when an entry
    // was really appended.
    if (!name || FindString(list, count, name)) return;
    list.Append(CopyString(name, 2));
    ++count;
}

// Scans the list in order and compares bytes, so case matters. The result is the table's own copy,
// not the argument, and it is valid until that entry is removed.
char* FindString(const NameList& list, int count, const char* name) {
    if (count == 0 || !name) return nullptr;
    PointerListIterator<char> it(list);
    while (char* stored = it.Next()) {
        if (std::strcmp(stored, name) == 0) return stored;
    }
    return nullptr;
}

// Returns how many names are left. 0 therefore means either that the name was not found or that
// the last one has just gone.
int RemoveString(NameList& list, int& count, const char* name) {
    char* stored = FindString(list, count, name);
    if (!stored) return 0;
    list.Remove(stored);
    FreeString(stored);
    return --count;
}

// --- Indexed name lists ---

namespace {

// A list changed behind its index's back (say, emptied with ClearStrings)
// must not leave the index pointing at freed names.
void SyncIndex(const NameList& list, int count, NameIndex& index) {
    // Only the sizes are compared. An outside change that leaves the count as it was, such as one
    // name swapped for another, is not noticed here.
    if (index.size() == static_cast<size_t>(count)) return;
    index.clear();
    PointerListIterator<char> it(list);
    while (char* stored = it.Next()) index.emplace(stored, stored);
}

}  // namespace

// Does the work of AddUniqueString with a hash look-up in place of the scan. SyncIndex has to run
// before the duplicate test, or a stale index could answer for names that are no longer in the
// list.
void AddIndexedString(NameList& list, int& count, NameIndex& index, const char* name) {
    if (!name) return;
    SyncIndex(list, count, index);
    if (index.count(name)) return;
    char* stored = CopyString(name, 2);
    list.Append(stored);
    ++count;
    // The key is a view of the stored copy, not of the caller's text, so it stays valid as long as
    // the list entry does.
    index.emplace(stored, stored);
}

// Finding may rebuild the index, which is why the index is not const here while the list is. A
// null name or an empty table is answered without touching it.
char* FindIndexedString(const NameList& list, int count, NameIndex& index, const char* name) {
    if (count == 0 || !name) return nullptr;
    SyncIndex(list, count, index);
    auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

int RemoveIndexedString(NameList& list, int& count, NameIndex& index, const char* name) {
    char* stored = FindIndexedString(list, count, index, name);
    if (!stored) return 0;
    // The index entry goes first because its key is a view of the text that FreeString releases
    // below. Nothing reads name after the look-up, so a caller may pass the stored pointer itself.
    index.erase(std::string_view(stored));
    list.Remove(stored);
    FreeString(stored);
    return --count;
}

void ClearIndexedStrings(NameList& list, int& count, NameIndex& index) {
    // Emptied before the list for the same reason: its keys look into the names that are about to
    // be freed.
    index.clear();
    ClearStrings(list, count);
}

// --- Name tables ---

#define QVX_NAME_TABLE(Table, Singular)                                                                             \
    NameList Table;                                                                                                 \
    int Table##Count = 0;                                                                                           \
    static NameIndex Table##Index;                                                                                  \
    void Add##Singular(const char* name) { AddIndexedString(Table, Table##Count, Table##Index, name); }             \
    char* Find##Singular(const char* name) { return FindIndexedString(Table, Table##Count, Table##Index, name); }   \
    int Remove##Singular(const char* name) { return RemoveIndexedString(Table, Table##Count, Table##Index, name); } \
    void Clear##Table() { ClearIndexedStrings(Table, Table##Count, Table##Index); }

// Each use defines a list, its counter, a private index and the four functions Add, Find, Remove
// and Clear over them. DeclaredArrayNames, for example, gets AddDeclaredArrayName,
// FindDeclaredArrayName, RemoveDeclaredArrayName and ClearDeclaredArrayNames.
QVX_NAME_TABLE(DeclaredArrayNames, DeclaredArrayName)
QVX_NAME_TABLE(UserTypeNames, UserTypeName)
QVX_NAME_TABLE(ConstantNames, ConstantName)
QVX_NAME_TABLE(DefNames, DefName)
QVX_NAME_TABLE(ProcAddrNames, ProcAddrName)
QVX_NAME_TABLE(DeclaredVariableNames, DeclaredVariableName)
QVX_NAME_TABLE(ObjectVariableNames, ObjectVariableName)

#undef QVX_NAME_TABLE

NameList ProcedureNames;
int ProcedureNamesCount = 0;
static NameIndex ProcedureNamesIndex;
// Kept apart from the name list: a name can be listed without a count here, and
// RemoveProcedureName leaves its count in place. Clearing the counts does not touch the names.
std::map<std::string, int32_t> ProcedureDefinitionCounts;

namespace {

// Names spelt backwards in a trie, each under a key (the name itself, or its
// lower-case form): a walk from an end position towards the start of the
// text meets exactly the names whose key ends there, and stops at the first
// byte that no key has at that distance from its end, so a long name costs
// nothing where the text does not end like it. Every end of every statement
// starts a walk: the root's children are an array, the other edges one flat
// table (a node per edge of a hash map missed the cache at nearly every step
// of a long source). Names of one key hang in a chain at its node.
class ReversedNameTrie {
public:
    // Leaves only the root, node 0, with no names. The stored names are not read here, so this may
    // run after they have been freed.
    void Clear() {
        std::fill(std::begin(rootChildren_), std::end(rootChildren_), 0);
        slots_.assign(InitialSlots, Slot{});
        edgeCount_ = 0;
        firstEntry_.assign(1, -1);
        entries_.clear();
    }
    // Keeps the pointer, not a copy, so the name has to outlive its entry. A name whose key is
    // already present goes to the end of that node's chain, which keeps names of one key in the
    // order they were added.
    void Add(std::string_view key, const char* name) {
        const int32_t node = Node(key, true);
        entries_.push_back(Entry{name, -1});
        // Taken after Node and push_back, since both can grow a vector and move the element that a
        // pointer taken earlier would refer to.
        int32_t* link = &firstEntry_[node];
        while (*link != -1) link = &entries_[*link].next;
        *link = static_cast<int32_t>(entries_.size() - 1);
    }
    // Only unlinks the name from its chain. The nodes, edges and the Entry itself stay until
    // Clear, so a later walk may pass through nodes that hold no names.
    void Remove(std::string_view key, const char* name) {
        const int32_t node = Node(key, false);
        if (node < 0) return;
        for (int32_t* link = &firstEntry_[node]; *link != -1; link = &entries_[*link].next) {
            // Compares pointers, not text, so that of several names sharing one key just the given
            // one is taken out.
            if (entries_[*link].name == name) {
                *link = entries_[*link].next;
                return;
            }
        }
    }
    // Calls visit(start, stored name) for each name whose key equals
    // text[start, end); the empty key only with withEmpty.
    template <typename Visit>
    void WalkBack(const char* text, size_t end, bool withEmpty, Visit visit) const {
        // The empty key has no bytes to follow and so hangs at the root. Its start equals its end.
        if (withEmpty) VisitNames(0, end, visit);
        if (end == 0) return;
        // Example: with text "abc", end 3 and the key "bc", the root's child over 'c' is met at
        // position 2 and its child over 'b' at position 1, where the name is visited with start 1.
        // The next step looks for 'a', finds no child and stops.
        int32_t node = rootChildren_[static_cast<unsigned char>(text[end - 1])];
        for (size_t position = end - 1;; --position) {
            // 0 can stand for "no child" because the root is never the child of another node.
            if (node == 0) return;
            VisitNames(node, position, visit);
            // Has to come before the next step, which would otherwise read the byte in front of
            // the text.
            if (position == 0) return;
            node = Child(node, text[position - 1]);
        }
    }

private:
    static constexpr size_t InitialSlots = 64;
    // Cannot clash with a real key: node numbers are non-negative 32-bit values, so a key made by
    // Key stays below 2 to the power of 40.
    static constexpr uint64_t EmptyKey = ~uint64_t{0};
    struct Slot {
        uint64_t key = EmptyKey;
        int32_t child = 0;
    };
    struct Entry {
        const char* name;
        int32_t next;  // the next name of the same key, or -1
    };

    template <typename Visit>
    void VisitNames(int32_t node, size_t start, Visit& visit) const {
        for (int32_t entry = firstEntry_[node]; entry != -1; entry = entries_[entry].next)
            visit(start, entries_[entry].name);
    }
    // The byte takes the low 8 bits and the node the bits above, so different pairs give different
    // keys. Node 3 over 'a' (97) gives 3 * 256 + 97 = 865. The cast to unsigned char keeps a byte
    // above 127 from spreading its sign into the node part.
    static uint64_t Key(int32_t node, char c) {
        return static_cast<uint64_t>(node) << 8 | static_cast<unsigned char>(c);
    }
    size_t SlotOf(uint64_t key) const {
        // The mask works as a remainder only while the number of slots is a power of two. It
        // starts at 64 and is only ever doubled.
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    // The child of node (not the root) over c, or 0.
    int32_t Child(int32_t node, char c) const {
        const uint64_t key = Key(node, c);
        // Linear probing from the hashed slot, wrapping at the end. Edges are not removed one by
        // one, so the first empty slot proves that the key is absent.
        for (size_t slot = SlotOf(key);; slot = (slot + 1) & (slots_.size() - 1)) {
            if (slots_[slot].key == key) return slots_[slot].child;
            if (slots_[slot].key == EmptyKey) return 0;
        }
    }
    void AddEdge(int32_t node, char c, int32_t child) {
        // The root's edges live in the array and are not counted in edgeCount_, which measures the
        // load of the flat table alone.
        if (node == 0) {
            rootChildren_[static_cast<unsigned char>(c)] = child;
            return;
        }
        // At most half full, so a probe soon meets an empty slot.
        if (2 * (edgeCount_ + 1) > slots_.size()) {
            // With 64 slots the 32nd edge still fits (2 * 32 is not above 64), and the 33rd
            // doubles the table to 128. After the swap slots_ is the new empty table, and each old
            // edge is placed afresh because the wider mask may send it to another slot.
            std::vector<Slot> old(slots_.size() * 2);
            old.swap(slots_);
            for (const Slot& kept : old) {
                if (kept.key != EmptyKey) Place(kept);
            }
        }
        Place(Slot{Key(node, c), child});
        ++edgeCount_;
    }
    // Does not look for an equal key. Callers pass an edge that is not in the table yet: Node adds
    // one only after its look-up failed, and growing moves each edge once.
    void Place(const Slot& edge) {
        size_t slot = SlotOf(edge.key);
        while (slots_[slot].key != EmptyKey) slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = edge;
    }
    // The node of key; -1 when absent and not to be made.
    int32_t Node(std::string_view key, bool make) {
        // Follows the key from its last byte to its first. Adding "ab" to an empty trie makes node
        // 1 for 'b' and node 2 for 'a' below it; adding "cb" then reuses node 1 and makes node 3
        // for 'c'. An empty key yields the root.
        int32_t node = 0;
        for (size_t i = key.size(); i > 0; --i) {
            const char c = key[i - 1];
            const int32_t next = node == 0 ? rootChildren_[static_cast<unsigned char>(c)] : Child(node, c);
            if (next != 0) {
                node = next;
                continue;
            }
            if (!make) return -1;
            // Nodes are numbered by their place in firstEntry_, so the number has to be read
            // before the push_back that creates the node.
            const int32_t child = static_cast<int32_t>(firstEntry_.size());
            firstEntry_.push_back(-1);
            AddEdge(node, c, child);
            node = child;
        }
        return node;
    }

    int32_t rootChildren_[256] = {};
    std::vector<Slot> slots_ = std::vector<Slot>(InitialSlots);  // (node, byte) -> child
    size_t edgeCount_ = 0;
    std::vector<int32_t> firstEntry_{-1};  // per node: its first name, or -1
    std::vector<Entry> entries_;
};

// The names of one table in a ReversedNameTrie with each stored name's place
// in the table; places only grow, so the names left after a removal keep
// their order.
class OrderedNameIndex {
public:
    explicit OrderedNameIndex(bool lowerCaseKeys) : lowerCaseKeys_(lowerCaseKeys) {}

    size_t Size() const { return orders_.size(); }
    void Clear() {
        orders_.clear();
        nextOrder_ = 0;
        trie_.Clear();
        sorted_.clear();
    }
    // Names are told apart by pointer here, so adding the same stored pointer twice does nothing.
    // Two copies of equal text would both enter the trie; the callers pass one copy for each name.
    void Add(const char* stored) {
        if (!orders_.emplace(stored, nextOrder_).second) return;
        ++nextOrder_;
        trie_.Add(KeyOf(stored), stored);
        sorted_.emplace(stored, stored);
    }
    // Must be called while the text is still alive, because the trie key and the key of sorted_
    // are both read from it.
    void Remove(const char* stored) {
        if (orders_.erase(stored) == 0) return;
        trie_.Remove(KeyOf(stored), stored);
        sorted_.erase(stored);
    }
    // The stored names that start with prefix, in the table's order.
    std::vector<NameHit> FindStartingWith(std::string_view prefix) const {
        std::vector<NameHit> hits;
        // Names sharing a prefix stand side by side in byte order, so the scan starts at the first
        // name not below the prefix and ends at the first that does not begin with it. With "Ab",
        // "Abc" and "B" stored, "Ab" gives the first two. Case counts here even when the trie has
        // lower-case keys, and an empty prefix gives every name.
        for (auto it = sorted_.lower_bound(prefix); it != sorted_.end() && it->first.substr(0, prefix.size()) == prefix;
             ++it)
            hits.push_back({orders_.at(it->second), it->second});
        // The scan delivers byte order, while callers get the order in which the names entered the
        // table.
        std::sort(hits.begin(), hits.end(), [](const NameHit& a, const NameHit& b) { return a.order < b.order; });
        return hits;
    }
    // A list changed behind the index's back is indexed again.
    void Sync(const NameList& list, int count) {
        // As in SyncIndex, only the count is compared. Indexing again numbers the places from 0 in
        // list order, and Clear reads none of the old names, which may already be freed.
        if (orders_.size() == static_cast<size_t>(count)) return;
        Clear();
        PointerListIterator<char> it(list);
        while (char* stored = it.Next()) Add(stored);
    }
    std::vector<NameHit> Find(const char* text, const std::vector<size_t>& ends, bool withEmpty,
                              const std::function<bool(size_t start)>& startAccepted) const {
        // Walks back from each end and keeps the names whose start is accepted. Each end must lie
        // within the text. The result is in table order, not in the order of positions in the
        // text.
        std::vector<NameHit> hits;
        for (size_t end : ends) {
            trie_.WalkBack(text, end, withEmpty, [&](size_t start, const char* name) {
                if (startAccepted(start)) hits.push_back({orders_.at(name), name});
            });
        }
        std::sort(hits.begin(), hits.end(), [](const NameHit& a, const NameHit& b) { return a.order < b.order; });
        // A name that ends at several of the given positions was pushed once for each. Equal
        // places are neighbours after the sort, so one hit per name is left.
        hits.erase(std::unique(hits.begin(), hits.end(),
                               [](const NameHit& a, const NameHit& b) { return a.order == b.order; }),
                   hits.end());
        return hits;
    }

private:
    // Changes byte for byte, so the key is as long as the name and the start found by a walk is
    // right for the stored spelling too.
    std::string KeyOf(const char* stored) const {
        std::string key = stored;
        if (lowerCaseKeys_) {
            for (char& c : key) c = static_cast<char>(ToLowerCp1252(static_cast<unsigned char>(c)));
        }
        return key;
    }

    bool lowerCaseKeys_;
    // The place of each stored name, keyed by its address. It holds the same names as trie_ and
    // sorted_, so the look-ups with at() find an entry for whatever those two deliver.
    std::unordered_map<const char*, int64_t> orders_;
    int64_t nextOrder_ = 0;
    ReversedNameTrie trie_;
    std::map<std::string_view, const char*> sorted_;  // the stored names in byte order
};

OrderedNameIndex ProcedureNameIndex(false);
// The line a macro is looked for in is lower case; the macros are stored in
// capitals.
OrderedNameIndex MacroNameIndex(true);
OrderedNameIndex ExternalFunctionNameIndex(false);

// Brings both indexes of the procedure names up to date. Called before a change to the list, so
// that one name can then be added or removed without a full rebuild.
void SyncProcedureNameOrders() {
    SyncIndex(ProcedureNames, ProcedureNamesCount, ProcedureNamesIndex);
    ProcedureNameIndex.Sync(ProcedureNames, ProcedureNamesCount);
}

}  // namespace

// The tables whose names a statement looks for where they end keep an
// OrderedNameIndex beside their look-up index.
#define QVX_ORDERED_NAME_TABLE(Table, Singular)                                                                   \
    NameList Table;                                                                                               \
    int Table##Count = 0;                                                                                         \
    static NameIndex Table##Index;                                                                                \
    void Add##Singular(const char* name) {                                                                        \
        Singular##Index.Sync(Table, Table##Count);                                                                \
        AddIndexedString(Table, Table##Count, Table##Index, name);                                                \
        if (char* stored = Find##Singular(name)) Singular##Index.Add(stored);                                     \
    }                                                                                                             \
    char* Find##Singular(const char* name) { return FindIndexedString(Table, Table##Count, Table##Index, name); } \
    int Remove##Singular(const char* name) {                                                                      \
        Singular##Index.Sync(Table, Table##Count);                                                                \
        if (char* stored = Find##Singular(name)) Singular##Index.Remove(stored);                                  \
        return RemoveIndexedString(Table, Table##Count, Table##Index, name);                                      \
    }                                                                                                             \
    void Clear##Table() {                                                                                         \
        ClearIndexedStrings(Table, Table##Count, Table##Index);                                                   \
        Singular##Index.Clear();                                                                                  \
    }                                                                                                             \
    std::vector<NameHit> Find##Table##EndingAt(const char* text, const std::vector<size_t>& ends) {               \
        if (Table##Count == 0) return {};                                                                         \
        Singular##Index.Sync(Table, Table##Count);                                                                \
        return Singular##Index.Find(text, ends, true, [](size_t) { return true; });                               \
    }

// Add syncs the ordered index before the list grows, so only the new name has to be entered.
// Remove takes the name out of that index before its text is freed. A macro stored as "MAX_PATH"
// is found where the text has "max_path", and the hit carries the stored spelling. An empty name,
// if stored, is reported whenever an end is given.
QVX_ORDERED_NAME_TABLE(MacroNames, MacroName)
QVX_ORDERED_NAME_TABLE(ExternalFunctionNames, ExternalFunctionName)

#undef QVX_ORDERED_NAME_TABLE

void AddProcedureName(const char* name, bool countDefinition) {
    if (!name) return;
    SyncProcedureNameOrders();
    // A known name is not stored again, but its definition is still counted below: two calls with
    // countDefinition set leave one name with the count 2.
    if (!FindProcedureName(name)) {
        AddIndexedString(ProcedureNames, ProcedureNamesCount, ProcedureNamesIndex, name);
        ProcedureNameIndex.Add(FindProcedureName(name));
    }
    if (countDefinition) ++ProcedureDefinitionCounts[name];
}

char* FindProcedureName(const char* name) {
    return FindIndexedString(ProcedureNames, ProcedureNamesCount, ProcedureNamesIndex, name);
}

int RemoveProcedureName(const char* name) {
    SyncProcedureNameOrders();
    // Must precede the removal below, which frees the text this index still reads.
    if (char* stored = FindProcedureName(name)) ProcedureNameIndex.Remove(stored);
    return RemoveIndexedString(ProcedureNames, ProcedureNamesCount, ProcedureNamesIndex, name);
}

void ClearProcedureNames() {
    ClearIndexedStrings(ProcedureNames, ProcedureNamesCount, ProcedureNamesIndex);
    ProcedureDefinitionCounts.clear();
    ProcedureNameIndex.Clear();
}

std::vector<ProcedureNameHit> FindProcedureNamesEndingAt(const char* text, const std::vector<size_t>& ends,
                                                         const std::function<bool(size_t start)>& startAccepted) {
    // Unlike the macro and external function tables, an empty procedure name is not reported here,
    // since the index is asked without it.
    if (ProcedureNamesCount == 0) return {};
    SyncProcedureNameOrders();
    return ProcedureNameIndex.Find(text, ends, false, startAccepted);
}

// The prefix must not be null, and its case has to match. The hits come in the order the
// procedures were added.
std::vector<NameHit> FindProcedureNamesStartingWith(const char* prefix) {
    if (ProcedureNamesCount == 0) return {};
    SyncProcedureNameOrders();
    return ProcedureNameIndex.FindStartingWith(prefix);
}

int32_t GetProcedureDefinitionCount(const char* name) {
    if (!name) return 0;
    // Uses find, not the subscript operator, so that asking about an unknown name does not add an
    // entry for it.
    auto found = ProcedureDefinitionCounts.find(name);
    return found == ProcedureDefinitionCounts.end() ? 0 : found->second;
}

void ClearProcedureDefinitionCounts() { ProcedureDefinitionCounts.clear(); }

NameList BuiltinClassNames;
int BuiltinClassNamesCount = 0;

// Goes through the plain scan of FindString, as this list has no index beside it.
char* FindBuiltinClassName(const char* name) { return FindString(BuiltinClassNames, BuiltinClassNamesCount, name); }

// --- Record tables ---

namespace {

// The records of one key value in insertion order, so that the first record
// of a bucket is the first record of the whole table with that value.
template <typename Key, typename Record>
class PartIndex {
public:
    void Add(const Key& key, Record* record) { buckets[key].push_back(record); }
    // Quietly does nothing when the key or the record is not there. The other records of the
    // bucket keep their order, so the next oldest becomes the first match.
    void Remove(const Key& key, Record* record) {
        auto bucket = buckets.find(key);
        if (bucket == buckets.end()) return;
        auto& records = bucket->second;
        auto stored = std::find(records.begin(), records.end(), record);
        if (stored != records.end()) records.erase(stored);
        // An empty bucket is dropped, so Find returns either null or a bucket with at least one
        // record. The callers that take front() without a check depend on this.
        if (records.empty()) buckets.erase(bucket);
    }
    const std::vector<Record*>* Find(const Key& key) const {
        auto bucket = buckets.find(key);
        return bucket == buckets.end() ? nullptr : &bucket->second;
    }
    void Clear() { buckets.clear(); }

private:
    std::unordered_map<Key, std::vector<Record*>> buckets;
};

// Name buckets own their keys: several records share one, and the record
// that brought it may be removed first.
template <typename Record>
using NamePart = PartIndex<std::string, Record>;
template <typename Record>
using NumberPart = PartIndex<int32_t, Record>;

// The first record matching a key of two parts, either of which may be unset.
// Scans the shorter bucket; both are in insertion order.
template <typename Record, typename Key1, typename Key2, typename Match1, typename Match2>
Record* FindFirst(const PartIndex<Key1, Record>& index1, bool has1, const Key1& key1, Match1 matches1,
                  const PartIndex<Key2, Record>& index2, bool has2, const Key2& key2, Match2 matches2) {
    // With neither part given there is no match, rather than the first record of the table.
    if (!has1 && !has2) return nullptr;
    const std::vector<Record*>* bucket1 = has1 ? index1.Find(key1) : nullptr;
    const std::vector<Record*>* bucket2 = has2 ? index2.Find(key2) : nullptr;
    // A given key without a bucket rules out a match, whatever the other part holds.
    if ((has1 && !bucket1) || (has2 && !bucket2)) return nullptr;
    if (!has2) return bucket1->front();
    if (!has1) return bucket2->front();
    // A match lies in both buckets, so either scan meets the same first record. With 2 records in
    // the first and 40 in the second, only the 2 are tested, against the second key.
    if (bucket1->size() <= bucket2->size()) {
        for (Record* record : *bucket1)
            if (matches2(record)) return record;
    } else {
        for (Record* record : *bucket2)
            if (matches1(record)) return record;
    }
    return nullptr;
}

// Records may hold null strings (an export name, say).
void FreeIfSet(char* text) {
    if (text) FreeString(text);
}

// Only stored may be null here. FindFirst runs these tests only when both keys were given, so name
// is set by then.
bool NameEquals(const char* stored, const char* name) { return stored && std::strcmp(stored, name) == 0; }

template <typename Record>
void FreeRecordNodes(PointerList<Record>& list, int& count, void (*freeRecord)(Record*)) {
    // Frees records and nodes in one pass, reading next before the node is deleted. The part
    // indexes are not touched and would keep dangling pointers, so each caller clears them as
    // well.
    PointerListNode<Record>* node = list.first;
    while (node) {
        PointerListNode<Record>* next = node->next;
        freeRecord(node->element);
        delete node;
        node = next;
    }
    list.first = list.last = nullptr;
    list.count = 0;
    count = 0;
}

}  // namespace

// ArrayDimensions

PointerList<ArrayDimensionsRecord> ArrayDimensions;
int ArrayDimensionsCount = 0;
static NamePart<ArrayDimensionsRecord> ArrayDimensionsByName;

static void FreeArrayDimensionsRecord(ArrayDimensionsRecord* record) {
    FreeIfSet(record->name);
    delete record;
}

void AddArrayDimensions(const char* name, int32_t dimensionCount) {
    InsertArrayDimensionsRecord(new ArrayDimensionsRecord{name ? CopyString(name, 2) : nullptr, dimensionCount});
}

// Takes ownership of the record in every case: it is either linked into the table or freed at
// once, so a caller must not use it afterwards without finding it again. The first entry wins:
// after "A" with 1 dimension, adding "A" with 2 changes nothing.
void InsertArrayDimensionsRecord(ArrayDimensionsRecord* record) {
    if (!record->name || FindArrayDimensions(record->name)) {
        FreeArrayDimensionsRecord(record);
        return;
    }
    ArrayDimensions.Append(record);
    ++ArrayDimensionsCount;
    ArrayDimensionsByName.Add(record->name, record);
}

ArrayDimensionsRecord* FindArrayDimensions(const char* name) {
    // The null test is needed because the look-up builds a std::string from name.
    if (ArrayDimensionsCount == 0 || !name) return nullptr;
    const auto* bucket = ArrayDimensionsByName.Find(name);
    return bucket ? bucket->front() : nullptr;
}

int RemoveArrayDimensionsRecord(const char* name) {
    ArrayDimensionsRecord* record = FindArrayDimensions(name);
    if (!record) return 0;
    // The record leaves the index and the list before it is freed, since both steps still need it
    // and the first reads its name.
    ArrayDimensionsByName.Remove(record->name, record);
    ArrayDimensions.Remove(record);
    FreeArrayDimensionsRecord(record);
    return --ArrayDimensionsCount;
}

void ClearArrayDimensions() {
    ArrayDimensionsByName.Clear();
    FreeRecordNodes(ArrayDimensions, ArrayDimensionsCount, FreeArrayDimensionsRecord);
}

// ClassRecords

PointerList<ClassRecord> ClassRecords;
int ClassRecordsCount = 0;
static NamePart<ClassRecord> ClassRecordsByName;
static NumberPart<ClassRecord> ClassRecordsByNumber;

static void FreeClassRecord(ClassRecord* record) {
    FreeIfSet(record->name);
    delete record;
}

void AddClassRecord(const char* name, int32_t typeNumber) {
    InsertClassRecord(new ClassRecord{name ? CopyString(name, 4) : nullptr, typeNumber});
}

void InsertClassRecord(ClassRecord* record) {
    // A null name or the number -1 counts as not given in this test. A record without a name and
    // with number 5 is therefore dropped when some record already has number 5, while one name
    // with two different numbers makes two records.
    if (FindClassRecord(record->name, record->typeNumber)) {
        FreeClassRecord(record);
        return;
    }
    ClassRecords.Append(record);
    ++ClassRecordsCount;
    if (record->name) ClassRecordsByName.Add(record->name, record);
    // The number -1 is filed too, but a search treats it as not given, so such a record is reached
    // through its name.
    ClassRecordsByNumber.Add(record->typeNumber, record);
}

// Either part may be left open, with a null name or the number -1. The result is the oldest record
// that matches the parts given, or null when both are open.
ClassRecord* FindClassRecord(const char* name, int32_t typeNumber) {
    if (ClassRecordsCount == 0) return nullptr;
    return FindFirst(
        ClassRecordsByName, name != nullptr, std::string(name ? name : ""),
        [&](ClassRecord* r) { return NameEquals(r->name, name); }, ClassRecordsByNumber, typeNumber != -1, typeNumber,
        [&](ClassRecord* r) { return r->typeNumber == typeNumber; });
}

// Removes one record per call, the oldest match. With -1 as the number, other records of the same
// name stay.
int RemoveClassRecord(const char* name, int32_t typeNumber) {
    ClassRecord* record = FindClassRecord(name, typeNumber);
    if (!record) return 0;
    if (record->name) ClassRecordsByName.Remove(record->name, record);
    ClassRecordsByNumber.Remove(record->typeNumber, record);
    ClassRecords.Remove(record);
    FreeClassRecord(record);
    return --ClassRecordsCount;
}

void ClearClassRecords() {
    ClassRecordsByName.Clear();
    ClassRecordsByNumber.Clear();
    FreeRecordNodes(ClassRecords, ClassRecordsCount, FreeClassRecord);
}

// ClassMethods

PointerList<ClassMethodRecord> ClassMethods;
int ClassMethodsCount = 0;
// One index for each field a search can use. A record is filed under its names only where they are
// set, and under both numbers in every case; removal has to mirror this exactly.
static NamePart<ClassMethodRecord> ClassMethodsByMethodName;
static NamePart<ClassMethodRecord> ClassMethodsByProcedureName;
static NumberPart<ClassMethodRecord> ClassMethodsByMethodNumber;
static NumberPart<ClassMethodRecord> ClassMethodsByClassNumber;

static void FreeClassMethodRecord(ClassMethodRecord* record) {
    FreeIfSet(record->methodName);
    FreeIfSet(record->procedureName);
    delete record;
}

void AddClassMethod(const char* methodName, const char* procedureName, int32_t methodNumber, int32_t classTypeNumber) {
    InsertClassMethodRecord(new ClassMethodRecord{methodName ? CopyString(methodName, 4) : nullptr,
                                                  procedureName ? CopyString(procedureName, 4) : nullptr, methodNumber,
                                                  classTypeNumber});
}

// Each method name, the first record's copy, in the order of the first
// records; made again when the records it was made for changed otherwise.
static OrderedNameIndex MethodNameIndex(false);
// The number of records MethodNameIndex was last made for. It is compared with ClassMethodsCount,
// and -1, which no count can equal, forces a rebuild.
static int MethodNameIndexRecords = -1;

static void SyncMethodNameIndex() {
    if (MethodNameIndexRecords == ClassMethodsCount) return;
    MethodNameIndex.Clear();
    std::unordered_set<std::string_view> named;
    PointerListIterator<ClassMethodRecord> records(ClassMethods);
    while (const ClassMethodRecord* record = records.Next()) {
        // Several classes may share a method name. Only the first copy is indexed, because the
        // index tells names apart by address and would report each further copy as a separate hit.
        if (record->methodName && named.insert(record->methodName).second) MethodNameIndex.Add(record->methodName);
    }
    MethodNameIndexRecords = ClassMethodsCount;
}

void InsertClassMethodRecord(ClassMethodRecord* record) {
    // Only the two names are compared. A record that repeats both is dropped even if its numbers
    // differ.
    if (FindClassMethod(record->methodName, record->procedureName)) {
        FreeClassMethodRecord(record);
        return;
    }
    // Has to run before the record is appended, so that the index describes the old records and
    // needs at most this one name more.
    SyncMethodNameIndex();
    // Asked before the record is filed below; afterwards its own entry would make the name look
    // known and it would not be indexed.
    if (record->methodName && !ClassMethodsByMethodName.Find(record->methodName))
        MethodNameIndex.Add(record->methodName);
    ClassMethods.Append(record);
    ++ClassMethodsCount;
    // Marks the index as current, which saves SyncMethodNameIndex a rebuild after each insertion.
    MethodNameIndexRecords = ClassMethodsCount;
    if (record->methodName) ClassMethodsByMethodName.Add(record->methodName, record);
    if (record->procedureName) ClassMethodsByProcedureName.Add(record->procedureName, record);
    ClassMethodsByMethodNumber.Add(record->methodNumber, record);
    ClassMethodsByClassNumber.Add(record->classTypeNumber, record);
}

ClassMethodRecord* FindClassMethod(const char* methodName, const char* procedureName) {
    if (ClassMethodsCount == 0) return nullptr;
    return FindFirst(
        ClassMethodsByMethodName, methodName != nullptr, std::string(methodName ? methodName : ""),
        [&](ClassMethodRecord* r) { return NameEquals(r->methodName, methodName); }, ClassMethodsByProcedureName,
        procedureName != nullptr, std::string(procedureName ? procedureName : ""),
        [&](ClassMethodRecord* r) { return NameEquals(r->procedureName, procedureName); });
}

// The numbers are not kept unique by insertion, so several records may match and the oldest is
// returned. -1 leaves a part open.
ClassMethodRecord* FindClassMethodByNumber(int32_t methodNumber, int32_t classTypeNumber) {
    if (ClassMethodsCount == 0) return nullptr;
    return FindFirst(
        ClassMethodsByMethodNumber, methodNumber != -1, methodNumber,
        [&](ClassMethodRecord* r) { return r->methodNumber == methodNumber; }, ClassMethodsByClassNumber,
        classTypeNumber != -1, classTypeNumber,
        [&](ClassMethodRecord* r) { return r->classTypeNumber == classTypeNumber; });
}

int RemoveClassMethodRecord(const char* methodName, const char* procedureName) {
    ClassMethodRecord* record = FindClassMethod(methodName, procedureName);
    if (!record) return 0;
    if (record->methodName) ClassMethodsByMethodName.Remove(record->methodName, record);
    if (record->procedureName) ClassMethodsByProcedureName.Remove(record->procedureName, record);
    ClassMethodsByMethodNumber.Remove(record->methodNumber, record);
    ClassMethodsByClassNumber.Remove(record->classTypeNumber, record);
    ClassMethods.Remove(record);
    // MethodNameIndex may still point at the name freed here. Its users call SyncMethodNameIndex
    // first, which empties it without reading the old names.
    FreeClassMethodRecord(record);
    // The first record of a name may have gone.
    MethodNameIndexRecords = -1;
    return --ClassMethodsCount;
}

std::vector<NameHit> FindMethodNamesEndingAt(const char* text, const std::vector<size_t>& ends,
                                             const std::function<bool(size_t start)>& startAccepted) {
    if (ClassMethodsCount == 0) return {};
    // Needed here because a removal leaves the index out of date until the next use.
    SyncMethodNameIndex();
    return MethodNameIndex.Find(text, ends, true, startAccepted);
}

void ClearClassMethods() {
    ClassMethodsByMethodName.Clear();
    ClassMethodsByProcedureName.Clear();
    ClassMethodsByMethodNumber.Clear();
    ClassMethodsByClassNumber.Clear();
    FreeRecordNodes(ClassMethods, ClassMethodsCount, FreeClassMethodRecord);
    MethodNameIndex.Clear();
    // Agrees with the record count of 0, so the empty index counts as current.
    MethodNameIndexRecords = 0;
}

// DllProcedures

PointerList<DllProcedureRecord> DllProcedures;
int DllProceduresCount = 0;
static NamePart<DllProcedureRecord> DllProceduresByName;
static NumberPart<DllProcedureRecord> DllProceduresByParameterCount;

static void FreeDllProcedureRecord(DllProcedureRecord* record) {
    FreeIfSet(record->name);
    FreeIfSet(record->exportName);
    delete record;
}

void AddDllProcedure(const char* name, int32_t parameterCount, const char* exportName) {
    InsertDllProcedureRecord(new DllProcedureRecord{name ? CopyString(name, 4) : nullptr,
                                                    exportName ? CopyString(exportName, 4) : nullptr, parameterCount});
}

void InsertDllProcedureRecord(DllProcedureRecord* record) {
    // Name and parameter count together identify a procedure; the export name is not compared.
    // "Beep" with 2 and with 3 parameters are two records, while a second "Beep" with 2 is dropped
    // along with its export name.
    if (FindDllProcedure(record->name, record->parameterCount)) {
        FreeDllProcedureRecord(record);
        return;
    }
    DllProcedures.Append(record);
    ++DllProceduresCount;
    if (record->name) DllProceduresByName.Add(record->name, record);
    DllProceduresByParameterCount.Add(record->parameterCount, record);
}

// A parameter count of -1 accepts any number of parameters and gives the oldest record of that
// name. A null name searches by the count alone.
DllProcedureRecord* FindDllProcedure(const char* name, int32_t parameterCount) {
    if (DllProceduresCount == 0) return nullptr;
    return FindFirst(
        DllProceduresByName, name != nullptr, std::string(name ? name : ""),
        [&](DllProcedureRecord* r) { return NameEquals(r->name, name); }, DllProceduresByParameterCount,
        parameterCount != -1, parameterCount,
        [&](DllProcedureRecord* r) { return r->parameterCount == parameterCount; });
}

int RemoveDllProcedureRecord(const char* name, int32_t parameterCount) {
    DllProcedureRecord* record = FindDllProcedure(name, parameterCount);
    if (!record) return 0;
    if (record->name) DllProceduresByName.Remove(record->name, record);
    DllProceduresByParameterCount.Remove(record->parameterCount, record);
    DllProcedures.Remove(record);
    FreeDllProcedureRecord(record);
    return --DllProceduresCount;
}

void ClearDllProcedures() {
    DllProceduresByName.Clear();
    DllProceduresByParameterCount.Clear();
    FreeRecordNodes(DllProcedures, DllProceduresCount, FreeDllProcedureRecord);
}

// SubProcedures

PointerList<SubProcedureRecord> SubProcedures;
int SubProceduresCount = 0;
static NamePart<SubProcedureRecord> SubProceduresByName;

static void FreeSubProcedureRecord(SubProcedureRecord* record) {
    FreeIfSet(record->name);
    FreeIfSet(record->ownerName);
    delete record;
}

void AddSubProcedure(const char* name, const char* ownerName) {
    InsertSubProcedureRecord(new SubProcedureRecord{name ? CopyString(name, 4) : nullptr,
                                                    ownerName ? CopyString(ownerName, 4) : nullptr, 1});
}

void InsertSubProcedureRecord(SubProcedureRecord* record) {
    // The owner plays no part in the test, so a name met again under another owner keeps the first
    // one. A record without a name could not be found again and is freed.
    if (!record->name || FindSubProcedure(record->name)) {
        FreeSubProcedureRecord(record);
        return;
    }
    SubProcedures.Append(record);
    ++SubProceduresCount;
    SubProceduresByName.Add(record->name, record);
}

SubProcedureRecord* FindSubProcedure(const char* name) {
    if (SubProceduresCount == 0 || !name) return nullptr;
    const auto* bucket = SubProceduresByName.Find(name);
    return bucket ? bucket->front() : nullptr;
}

int RemoveSubProcedureRecord(const char* name) {
    SubProcedureRecord* record = FindSubProcedure(name);
    if (!record) return 0;
    SubProceduresByName.Remove(record->name, record);
    SubProcedures.Remove(record);
    FreeSubProcedureRecord(record);
    return --SubProceduresCount;
}

void ClearSubProcedures() {
    SubProceduresByName.Clear();
    FreeRecordNodes(SubProcedures, SubProceduresCount, FreeSubProcedureRecord);
}

// --- Global declaration counts ---

std::map<std::string, int32_t> GlobalDeclarationCounts;

void CountGlobalDeclaration(const char* name) {
    // Counting happens only while MakeAllGlobal is set; otherwise the map is left as it is.
    if (!MakeAllGlobal || !name) return;
    ++GlobalDeclarationCounts[name];
}

int32_t GetGlobalDeclarationCount(const char* name) {
    if (!MakeAllGlobal || !name) return 0;
    // The subscript adds an entry of 0 for a name not counted before, so the map may also hold
    // names that were merely asked about.
    return GlobalDeclarationCounts[name];
}

void ClearGlobalDeclarationCounts() { GlobalDeclarationCounts.clear(); }

// The second pass drops only declared variables, definition counts, def names and declared arrays,
// and keeps what else was gathered, such as procedure names, classes and constants.
// BuiltinClassNames is left alone in both cases.
void ResetSymbolTables(ResetPoint point) {
    if (point == ResetPoint::SecondPass) {
        ClearDeclaredVariableNames();
        ClearProcedureDefinitionCounts();
        ClearDefNames();
        ClearDeclaredArrayNames();
        return;
    }
    ClearClassRecords();
    ClearUserTypeNames();
    // Clears the definition counts too, which is why the full reset does not list them separately.
    ClearProcedureNames();
    ClearSubProcedures();
    ClearProcAddrNames();
    ClearClassMethods();
    ClearDllProcedures();
    ClearMacroNames();
    ClearArrayDimensions();
    ClearDeclaredArrayNames();
    ClearConstantNames();
    ClearExternalFunctionNames();
    ClearDeclaredVariableNames();
    ClearObjectVariableNames();
    ClearDefNames();
    ClearGlobalDeclarationCounts();
}
