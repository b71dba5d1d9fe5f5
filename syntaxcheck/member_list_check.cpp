// The member check of a CLASS or STRUCT line: a name declared twice, the
// members of its parents (walked in turn, recursively) included, gets E41;
// a parent that derives from itself gets E42 and ends that branch.
//
// Each type's walk is kept for the rest of the check, so that a structure
// derived from the one before does not walk its whole ancestry again (a
// chain of n such structures walked n² names). The names of a walk are a
// treap over their numbers with path copying: a child's set starts as its
// parent's without a copy and pays O(log n) per name of its own; the nodes
// that only the walk being made can see are changed in place. A kept walk
// stands for walking the type again where that gives the same messages:
// - it met no circle (no E42), and so no type that is open around it. A
//   type whose walk meets a circle is walked wherever it is met, as its
//   messages depend on the types open there.
// - where the names so far and the kept ones have none in common (the
//   smaller set looked up in the larger), its messages follow as they are;
//   otherwise its steps (its names and parents' walks, as met) are gone
//   through again, each parent's walk taken in at once where it does not
//   clash. A walk gone through so holds a name that is reported.
// ClassDefinitions and the type names are collected in pass 1 and only read
// in pass 2, so what is kept holds for the whole check.

#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/symbol_tables.h"
#include "syntaxcheck/check_text.h"
#include "syntaxcheck/syntax_check_engine.h"

namespace {

// The messages of a kept walk in order: each part one message (an error
// code and the number of its argument), or all those of a list before.
struct MessagePart {
    int32_t list = -1;  // a list's index, or -1 for a message of its own
    int32_t code = 0;
    int32_t argument = 0;
};
struct MessageList {
    std::vector<MessagePart> parts;
};

// What a walk met, in order, to go through it again where its names clash
// with those before it: a name, or the kept walk of a parent.
struct Step {
    int32_t name = 0;
    int32_t walk = -1;  // set: the parent's walk
};

// The walk of a type that meets no circle: its names, how many, its
// messages (-1: none) and its steps.
struct KeptWalk {
    int32_t names = 0;
    int32_t count = 0;
    int32_t messages = -1;
    std::vector<Step> steps;
};

// A walk being made. The line's own walk reports at once; a type's walk
// keeps its messages and, until it meets a circle, its steps.
struct Walk {
    int32_t owner = 0;  // the nodes it may change in place are marked with it
    bool reports = false;
    int32_t names = 0;
    int32_t count = 0;
    std::vector<MessagePart> parts;
    std::vector<Step> steps;
    bool circular = false;
};

// A treap node. Node 0 is the empty set; the nodes of the line's own walk
// have negative numbers and go with the line.
struct NameNode {
    int32_t name = 0;
    int32_t children[2] = {0, 0};  // the smaller names, the greater ones
    int32_t owner = 0;
};

// A bijection of the name numbers: no two names share a priority.
uint32_t Priority(int32_t name) {
    uint32_t x = static_cast<uint32_t>(name) * 0x9E3779B1u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    return x;
}

class MemberWalks {
public:
    // Everything goes, its memory too.
    void Forget() { *this = MemberWalks(); }

    void CheckLine(const std::string& memberList) {
        Push(std::string(), memberList, true);
        frames_.back().walk = NewWalk(true);
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            if (frame.next == frame.items.size()) {
                Finish();
            } else {
                Meet(frame.items[frame.next++]);
            }
        }
        lineNodes_.resize(1);
    }

private:
    // A member list being walked. The open lists stand on a stack of their
    // own, not of calls: a chain of bases 100,000 deep is open at once.
    struct Frame {
        std::string type;  // the type whose list it is; empty for the line
        std::vector<std::string> items;
        size_t next = 0;
        size_t target = 0;  // the frame whose walk takes its names
        Walk walk;          // its own walk, where target is itself
    };

    Walk NewWalk(bool reports) {
        Walk walk;
        walk.owner = ++owners_;
        walk.reports = reports;
        return walk;
    }

    static bool Records(const Walk& walk) { return !walk.reports && !walk.circular; }

    // The list of type (open from now) walked next, into a walk of its own
    // (own) or into the walk of the frame on top.
    void Push(const std::string& type, const std::string& memberList, bool own) {
        std::string list = memberList;
        if (TheSyntaxCheckEngine && TheSyntaxCheckEngine->Input().resolveHeaderReference) {
            list = TakeString(TheSyntaxCheckEngine->Input().resolveHeaderReference(MakeHeapString(list, 4)));
        }
        Frame frame;
        frame.type = type;
        frame.items = ArgumentItems(list.c_str(), false);
        frame.target = own ? frames_.size() : frames_.back().target;
        if (own) frame.walk = NewWalk(false);
        if (!type.empty()) open_.insert(type);
        frames_.push_back(std::move(frame));
    }

    // One member of the list on top.
    void Meet(std::string member) {
        Walk& walk = frames_[frames_.back().target].walk;
        if (FindUserTypeName(member.c_str())) {
            const auto definition = ClassDefinitions.find(member);
            if (definition != ClassDefinitions.end()) {
                if (open_.count(member)) {
                    walk.circular = true;
                    walk.steps.clear();
                    Report(walk, 42, Number(member));
                    return;
                }
                // Its name follows when its list has been walked.
                if (EnterType(member, definition->second, walk)) return;
            }
        } else if (!member.empty() && std::strchr("%&!$#)", member.back())) {
            member = member.substr(0, member.find('('));
        }
        AddMember(walk, member);
    }

    void AddMember(Walk& walk, const std::string& member) {
        if (!member.empty() && member.back() == '@') return;
        const int32_t name = Number(member);
        if (Records(walk)) walk.steps.push_back(Step{name, -1});
        AddName(walk, name);
    }

    // The kept walk of type taken in, or its list pushed (true): into a walk
    // of its own, or, for a type whose walk meets a circle, into walk, as
    // its messages depend on the types open around it.
    bool EnterType(const std::string& type, const std::string& definition, Walk& walk) {
        const auto kept = kept_.find(type);
        if (kept == kept_.end()) {
            Push(type, definition, !circular_.count(type));
            return true;
        }
        if (Records(walk)) walk.steps.push_back(Step{0, kept->second});
        TakeIn(walk, kept->second);
        return false;
    }

    // The list on top is walked: its own walk is kept and taken in, or, where
    // it met a circle, taken in as it is or walked again for the place.
    void Finish() {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (!frame.type.empty()) open_.erase(frame.type);
        if (frames_.empty()) return;
        Walk& walk = frames_[frames_.back().target].walk;
        if (frame.target == frames_.size() && !frame.walk.circular) {
            const int32_t made = Keep(frame.walk);
            kept_.emplace(frame.type, made);
            if (Records(walk)) walk.steps.push_back(Step{0, made});
            TakeIn(walk, made);
        } else if (frame.target == frames_.size()) {
            circular_.insert(frame.type);
            if (!TakeInCircular(walk, frame.walk)) {
                Push(frame.type, ClassDefinitions.find(frame.type)->second, false);
                return;
            }
        }
        AddMember(walk, frame.type);
    }

    // The kept walk added to walk: at once where their names do not clash,
    // else step by step, each parent's walk again at once where it can be.
    void TakeIn(Walk& walk, int32_t taken) {
        if (Append(walk, taken)) return;
        std::vector<std::pair<int32_t, size_t>> open{{taken, 0}};  // walks gone through, the next step of each
        while (!open.empty()) {
            const int32_t through = open.back().first;
            const size_t at = open.back().second++;
            if (at == walks_[through].steps.size()) {
                open.pop_back();
                continue;
            }
            const Step step = walks_[through].steps[at];
            if (step.walk < 0) {
                AddName(walk, step.name);
            } else if (!Append(walk, step.walk)) {
                open.emplace_back(step.walk, 0);
            }
        }
    }

    // The kept walk's names and messages added to walk; false, with walk
    // unchanged, when their names clash.
    bool Append(Walk& walk, int32_t taken) {
        if (!MergeNames(walk, walks_[taken].names, walks_[taken].count)) return false;
        const int32_t messages = walks_[taken].messages;
        if (messages >= 0 && walk.reports) {
            ReportAll(messages);
        } else if (messages >= 0) {
            walk.parts.push_back(MessagePart{messages, 0, 0});
        }
        return true;
    }

    // A walk that met a circle, made just now for this place, added to walk;
    // false, with walk unchanged, where their names clash.
    bool TakeInCircular(Walk& walk, Walk& own) {
        if (!MergeNames(walk, own.names, own.count)) return false;
        for (const MessagePart& part : own.parts) {
            if (!walk.reports) {
                walk.parts.push_back(part);
            } else if (part.list >= 0) {
                ReportAll(part.list);
            } else {
                ReportCurrentError(part.code, names_[part.argument - 1]->c_str());
            }
        }
        walk.circular = true;
        walk.steps.clear();
        return true;
    }

    void Report(Walk& walk, int32_t code, int32_t argument) {
        if (walk.reports) {
            ReportCurrentError(code, names_[argument - 1]->c_str());
        } else {
            walk.parts.push_back(MessagePart{-1, code, argument});
        }
    }

    void ReportAll(int32_t list) {
        std::vector<std::pair<int32_t, size_t>> stack{{list, 0}};
        while (!stack.empty()) {
            const MessageList& messages = lists_[stack.back().first];
            const size_t at = stack.back().second++;
            if (at == messages.parts.size()) {
                stack.pop_back();
            } else if (messages.parts[at].list >= 0) {
                stack.emplace_back(messages.parts[at].list, 0);
            } else {
                ReportCurrentError(messages.parts[at].code, names_[messages.parts[at].argument - 1]->c_str());
            }
        }
    }

    void AddName(Walk& walk, int32_t name) {
        if (Contains(walk.names, name)) {
            Report(walk, 41, name);
            return;
        }
        walk.names = Insert(walk.names, name, walk);
        ++walk.count;
    }

    // The set names (of count names) added to walk's; false, with walk
    // unchanged, when the two have a name in common.
    bool MergeNames(Walk& walk, int32_t names, int32_t count) {
        if (walk.count == 0) {
            walk.names = names;
            walk.count = count;
            return true;
        }
        if (count == 0) return true;
        const bool otherLarger = count >= walk.count;
        const std::vector<int32_t> smaller = NamesOf(otherLarger ? walk.names : names);
        int32_t merged = otherLarger ? names : walk.names;
        for (int32_t name : smaller) {
            if (Contains(merged, name)) return false;
        }
        for (int32_t name : smaller) merged = Insert(merged, name, walk);
        walk.names = merged;
        walk.count += count;
        return true;
    }

    // The walk made kept; returns its index.
    int32_t Keep(Walk& walk) {
        KeptWalk kept;
        kept.names = walk.names;
        kept.count = walk.count;
        kept.steps = std::move(walk.steps);
        if (walk.parts.size() == 1 && walk.parts[0].list >= 0) {
            kept.messages = walk.parts[0].list;
        } else if (!walk.parts.empty()) {
            kept.messages = static_cast<int32_t>(lists_.size());
            lists_.push_back(MessageList{std::move(walk.parts)});
        }
        walks_.push_back(std::move(kept));
        return static_cast<int32_t>(walks_.size() - 1);
    }

    // The number of a name, from 1.
    int32_t Number(const std::string& name) {
        const auto found = numbers_.emplace(name, static_cast<int32_t>(numbers_.size() + 1));
        if (found.second) names_.push_back(&found.first->first);
        return found.first->second;
    }

    const NameNode& At(int32_t node) const { return node > 0 ? nodes_[node] : lineNodes_[-node]; }
    NameNode& At(int32_t node) { return node > 0 ? nodes_[node] : lineNodes_[-node]; }

    bool Contains(int32_t node, int32_t name) const {
        while (node != 0) {
            const NameNode& at = At(node);
            if (name == at.name) return true;
            node = at.children[name > at.name];
        }
        return false;
    }

    std::vector<int32_t> NamesOf(int32_t root) const {
        std::vector<int32_t> names;
        std::vector<int32_t> stack;
        if (root != 0) stack.push_back(root);
        while (!stack.empty()) {
            const NameNode& at = At(stack.back());
            stack.pop_back();
            names.push_back(at.name);
            for (int32_t child : at.children) {
                if (child != 0) stack.push_back(child);
            }
        }
        return names;
    }

    int32_t NewNode(NameNode node, const Walk& walk) {
        node.owner = walk.owner;
        std::vector<NameNode>& arena = walk.reports ? lineNodes_ : nodes_;
        arena.push_back(node);
        const int32_t number = static_cast<int32_t>(arena.size() - 1);
        return walk.reports ? -number : number;
    }

    // The set node with name added (name is not in it); the nodes on the way
    // that walk may not change are copied.
    int32_t Insert(int32_t node, int32_t name, const Walk& walk) {
        if (node == 0) return NewNode(NameNode{name, {0, 0}, 0}, walk);
        if ((node < 0) != walk.reports || At(node).owner != walk.owner) node = NewNode(NameNode(At(node)), walk);
        const int side = name > At(node).name;
        const int32_t child = Insert(At(node).children[side], name, walk);
        At(node).children[side] = child;
        if (Priority(At(child).name) <= Priority(At(node).name)) return node;
        // The child rises above the node.
        At(node).children[side] = At(child).children[1 - side];
        At(child).children[1 - side] = node;
        return child;
    }

    std::vector<NameNode> nodes_{NameNode()};
    std::vector<NameNode> lineNodes_{NameNode()};
    std::unordered_map<std::string, int32_t> numbers_;
    std::vector<const std::string*> names_;  // by number - 1
    std::vector<KeptWalk> walks_;
    std::vector<MessageList> lists_;
    std::unordered_map<std::string, int32_t> kept_;  // type -> its walk
    std::unordered_set<std::string> circular_;       // types whose walks meet a circle
    std::set<std::string> open_;                     // the types whose lists are being walked
    std::vector<Frame> frames_;
    int32_t owners_ = 0;
};

MemberWalks TheMemberWalks;

}  // namespace

void CheckMemberList(const std::string& memberList) { TheMemberWalks.CheckLine(memberList); }

void ForgetMemberWalks() { TheMemberWalks.Forget(); }
