// The regular-expression matcher: a pattern is parsed into a small tree,
// the tree is compiled into a Thompson program, and the program runs as a
// Pike VM: all threads advance together over the subject, one byte at a
// time, in the priority order a backtracking matcher would try them. A thread
// that reaches a state already taken at the same position by a thread of
// higher priority is dropped; that keeps the time at O(program x subject),
// and it also ends a loop whose body matched nothing (such an iteration never
// counts, so `(a*)*` and `(|a)*` cannot spin).
//
// Choices where the classic syntax leaves room:
// - `^` and `$` are the start and the end of the subject, wherever they stand.
// - `.` and negated brackets match every byte but NUL (which ends a subject).
// - Stacked repetitions (`a**`, `a+?`) repeat the repetition.
// - An empty pattern, an empty group and an empty branch match the empty text.
// - A range whose end lies below its start (`[z-a]`) is an error.
#include "engine/regexp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/byte_set.h"
#include "engine/diagnostic_hooks.h"

namespace {

// Deeper group nesting is refused: the parser and the compiler recurse per
// level, and no real pattern comes near it.
constexpr int MaxGroupDepth = 200;

enum class NodeKind { Empty, Byte, Set, Any, SubjectStart, SubjectEnd, Concat, Alternate, Repeat };

struct Node {
    NodeKind kind = NodeKind::Empty;
    unsigned char byte = 0;
    int set = 0;                // index into the program's sets
    bool atLeastOnce = false;   // Repeat: "+" (else "*" or "?")
    bool unbounded = false;     // Repeat: "*" or "+"
    std::vector<int> children;  // Concat, Alternate; Repeat has one
};

class Parser {
public:
    Parser(const char* pattern, std::vector<ByteSet>& sets)
        : at_(reinterpret_cast<const unsigned char*>(pattern)), sets_(sets) {}

    // The root node, or -1 with Error() set.
    int Parse() {
        int root = ParseAlternation();
        if (root >= 0 && *at_ == ')') return Fail("Regulärer Ausdruck: \")\" ohne \"(\"");
        return root;
    }
    const char* Error() const { return error_; }
    const std::vector<Node>& Nodes() const { return nodes_; }

private:
    int Fail(const char* message) {
        if (!error_) error_ = message;
        return -1;
    }
    int Add(NodeKind kind) {
        Node node;
        node.kind = kind;
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }

    int ParseAlternation() {
        int first = ParseConcatenation();
        if (first < 0 || *at_ != '|') return first;
        int alternation = Add(NodeKind::Alternate);
        nodes_[alternation].children.push_back(first);
        while (*at_ == '|') {
            ++at_;
            int branch = ParseConcatenation();
            if (branch < 0) return -1;
            nodes_[alternation].children.push_back(branch);
        }
        return alternation;
    }

    int ParseConcatenation() {
        std::vector<int> items;
        while (*at_ != 0 && *at_ != '|' && *at_ != ')') {
            int item = ParseAtom();
            if (item < 0) return -1;
            item = ParseRepetitions(item);
            items.push_back(item);
        }
        if (items.empty()) return Add(NodeKind::Empty);
        if (items.size() == 1) return items[0];
        int concatenation = Add(NodeKind::Concat);
        nodes_[concatenation].children = std::move(items);
        return concatenation;
    }

    // Folds a run of "*", "+", "?" into one repetition: the tree stays flat
    // however many are stacked.
    int ParseRepetitions(int item) {
        int repeat = -1;
        while (*at_ == '*' || *at_ == '+' || *at_ == '?') {
            bool atLeastOnce = *at_ == '+';
            bool unbounded = *at_ != '?';
            ++at_;
            if (repeat < 0) {
                repeat = Add(NodeKind::Repeat);
                nodes_[repeat].children.push_back(item);
                nodes_[repeat].atLeastOnce = atLeastOnce;
                nodes_[repeat].unbounded = unbounded;
            } else {
                nodes_[repeat].atLeastOnce = nodes_[repeat].atLeastOnce && atLeastOnce;
                nodes_[repeat].unbounded = nodes_[repeat].unbounded || unbounded;
            }
        }
        return repeat < 0 ? item : repeat;
    }

    int ParseAtom() {
        unsigned char c = *at_;
        switch (c) {
        case '(': {
            if (++depth_ > MaxGroupDepth) return Fail("Regulärer Ausdruck: Klammern zu tief verschachtelt");
            ++at_;
            int inner = ParseAlternation();
            if (inner < 0) return -1;
            if (*at_ != ')') return Fail("Regulärer Ausdruck: \"(\" ohne \")\"");
            ++at_;
            --depth_;
            return inner;
        }
        case '*':
        case '+':
        case '?': return Fail("Regulärer Ausdruck: \"*\", \"+\" oder \"?\" ohne Operand");
        case '[': ++at_; return ParseBracket();
        case '.': ++at_; return Add(NodeKind::Any);
        case '^': ++at_; return Add(NodeKind::SubjectStart);
        case '$': ++at_; return Add(NodeKind::SubjectEnd);
        case '\\':
            if (at_[1] == 0) return Fail("Regulärer Ausdruck: \"\\\" am Ende");
            c = at_[1];
            at_ += 2;
            break;
        default: ++at_; break;
        }
        int node = Add(NodeKind::Byte);
        nodes_[node].byte = c;
        return node;
    }

    // After the "[". A backslash is an ordinary member here; "]" right after
    // "[" or "[^" is a member, and so is "-" first or last.
    int ParseBracket() {
        ByteSet members;
        bool negated = *at_ == '^';
        if (negated) ++at_;
        if (*at_ == ']' || *at_ == '-') members.Add(*at_++);
        while (*at_ != ']') {
            if (*at_ == 0) return Fail("Regulärer Ausdruck: \"[\" ohne \"]\"");
            unsigned char first = *at_++;
            if (*at_ == '-' && at_[1] != ']' && at_[1] != 0) {
                unsigned char last = at_[1];
                at_ += 2;
                if (last < first) return Fail("Regulärer Ausdruck: ungültiger Bereich in \"[ ]\"");
                for (int b = first; b <= last; ++b) members.Add(static_cast<unsigned char>(b));
            } else {
                members.Add(first);
            }
        }
        ++at_;
        ByteSet set;
        for (int b = 1; b < 256; ++b) {
            unsigned char byte = static_cast<unsigned char>(b);
            if (members.Has(byte) != negated) set.Add(byte);
        }
        sets_.push_back(set);
        int node = Add(NodeKind::Set);
        nodes_[node].set = static_cast<int>(sets_.size()) - 1;
        return node;
    }

    const unsigned char* at_;
    std::vector<ByteSet>& sets_;
    std::vector<Node> nodes_;
    const char* error_ = nullptr;
    int depth_ = 0;
};

enum class Op : uint8_t { Byte, Set, Any, Split, Jump, SubjectStart, SubjectEnd, Match };

struct Instruction {
    Op op;
    unsigned char byte;
    int x;  // Split: preferred target; Jump: target; Set: set index
    int y;  // Split: the other target
};

class Compiler {
public:
    Compiler(const std::vector<Node>& nodes, std::vector<Instruction>& code) : nodes_(nodes), code_(code) {}

    void Emit(int index) {
        const Node& node = nodes_[index];
        switch (node.kind) {
        case NodeKind::Empty: break;
        case NodeKind::Byte: Add(Op::Byte, 0, 0, node.byte); break;
        case NodeKind::Set: Add(Op::Set, node.set, 0); break;
        case NodeKind::Any: Add(Op::Any, 0, 0); break;
        case NodeKind::SubjectStart: Add(Op::SubjectStart, 0, 0); break;
        case NodeKind::SubjectEnd: Add(Op::SubjectEnd, 0, 0); break;
        case NodeKind::Concat:
            for (int child : node.children) Emit(child);
            break;
        case NodeKind::Alternate: {
            std::vector<int> jumps;
            for (size_t i = 0; i + 1 < node.children.size(); ++i) {
                int split = Add(Op::Split, Here() + 1, 0);
                Emit(node.children[i]);
                jumps.push_back(Add(Op::Jump, 0, 0));
                code_[split].y = Here();
            }
            Emit(node.children.back());
            for (int jump : jumps) code_[jump].x = Here();
            break;
        }
        case NodeKind::Repeat: EmitRepeat(node); break;
        }
    }

private:
    int Here() const { return static_cast<int>(code_.size()); }
    int Add(Op op, int x, int y, unsigned char byte = 0) {
        code_.push_back(Instruction{op, byte, x, y});
        return Here() - 1;
    }

    void EmitRepeat(const Node& node) {
        int body = node.children[0];
        if (node.atLeastOnce && node.unbounded) {  // x+
            int start = Here();
            Emit(body);
            Add(Op::Split, start, Here() + 1);
        } else if (node.unbounded) {  // x*
            int split = Add(Op::Split, Here() + 1, 0);
            Emit(body);
            Add(Op::Jump, split, 0);
            code_[split].y = Here();
        } else if (!node.atLeastOnce) {  // x?
            int split = Add(Op::Split, Here() + 1, 0);
            Emit(body);
            code_[split].y = Here();
        } else {
            Emit(body);
        }
    }

    const std::vector<Node>& nodes_;
    std::vector<Instruction>& code_;
};

struct Thread {
    int pc;
    size_t start;  // where the thread's match began
};

}  // namespace

struct RegExpProgram {
    std::vector<Instruction> code;
    std::vector<ByteSet> sets;
    // Bytes that can begin a match; only used when no match can be empty.
    ByteSet firstBytes;
    bool canSkip = false;
    // Scratch of the executions, sized once for this program.
    std::vector<Thread> current, next;
    std::vector<uint32_t> marks;
    std::vector<int> pending;
    uint32_t generation = 0;
    // Span of the last successful execution.
    const char* matchStart = nullptr;
    const char* matchEnd = nullptr;
};

namespace {

// What the program can consume first, found by walking the empty moves from
// the entry. A match that may be empty (reaching Match or the subject end)
// rules out skipping ahead.
void FindFirstBytes(RegExpProgram& program) {
    std::vector<bool> seen(program.code.size());
    std::vector<int> pending{0};
    ByteSet first;
    while (!pending.empty()) {
        int pc = pending.back();
        pending.pop_back();
        if (seen[pc]) continue;
        seen[pc] = true;
        const Instruction& in = program.code[pc];
        switch (in.op) {
        case Op::Byte: first.Add(in.byte); break;
        case Op::Set:
            for (int w = 0; w < 8; ++w) first.bits[w] |= program.sets[in.x].bits[w];
            break;
        case Op::Any:
            for (int b = 1; b < 256; ++b) first.Add(static_cast<unsigned char>(b));
            break;
        case Op::Split:
            pending.push_back(in.y);
            pending.push_back(in.x);
            break;
        case Op::Jump: pending.push_back(in.x); break;
        case Op::SubjectStart: pending.push_back(pc + 1); break;
        case Op::SubjectEnd:
        case Op::Match: return;
        }
    }
    program.firstBytes = first;
    program.canSkip = true;
}

uint32_t NextGeneration(RegExpProgram& program) {
    if (++program.generation == 0) {
        std::fill(program.marks.begin(), program.marks.end(), 0u);
        program.generation = 1;
    }
    return program.generation;
}

// Follows the empty moves from pc at subject position pos and appends the
// threads that wait on a byte (or have matched) to list, in priority order.
// An explicit stack keeps the depth off the C++ stack.
void AddThread(RegExpProgram& program, std::vector<Thread>& list, int pc, size_t start, const unsigned char* subject,
               size_t pos) {
    std::vector<int>& pending = program.pending;
    const uint32_t generation = program.generation;
    pending.push_back(pc);
    while (!pending.empty()) {
        pc = pending.back();
        pending.pop_back();
        if (program.marks[pc] == generation) continue;
        program.marks[pc] = generation;
        const Instruction& in = program.code[pc];
        switch (in.op) {
        case Op::Jump: pending.push_back(in.x); break;
        case Op::Split:
            pending.push_back(in.y);
            pending.push_back(in.x);
            break;
        case Op::SubjectStart:
            if (pos == 0) pending.push_back(pc + 1);
            break;
        case Op::SubjectEnd:
            if (subject[pos] == 0) pending.push_back(pc + 1);
            break;
        default: list.push_back(Thread{pc, start}); break;
        }
    }
}

size_t SkipToFirstByte(const RegExpProgram& program, const unsigned char* subject, size_t pos) {
    while (subject[pos] != 0 && !program.firstBytes.Has(subject[pos])) ++pos;
    return pos;
}

}  // namespace

RegExpProgram* CompileRegExp(const char* pattern) {
    if (!pattern) {
        RegExpErrorHook("Regulärer Ausdruck fehlt");
        return nullptr;
    }
    std::vector<ByteSet> sets;
    Parser parser(pattern, sets);
    int root = parser.Parse();
    if (root < 0) {
        // Everything here is owned by locals, so a handler that throws
        // leaves nothing behind.
        RegExpErrorHook(parser.Error());
        return nullptr;
    }
    RegExpProgram* program = new RegExpProgram;
    program->sets = std::move(sets);
    Compiler(parser.Nodes(), program->code).Emit(root);
    program->code.push_back(Instruction{Op::Match, 0, 0, 0});
    FindFirstBytes(*program);
    size_t size = program->code.size();
    program->current.reserve(size);
    program->next.reserve(size);
    program->marks.assign(size, 0u);
    program->pending.reserve(2 * size + 2);
    return program;
}

void FreeRegExp(RegExpProgram* program) { delete program; }

bool ExecuteRegExp(RegExpProgram* program, const char* subject) {
    if (!program || !subject) return false;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(subject);
    std::vector<Thread>& current = program->current;
    std::vector<Thread>& next = program->next;
    current.clear();
    bool matched = false;
    size_t matchStart = 0, matchEnd = 0;
    NextGeneration(*program);
    for (size_t pos = 0;; ++pos) {
        if (!matched) {
            if (current.empty() && program->canSkip) {
                size_t skipped = SkipToFirstByte(*program, s, pos);
                if (s[skipped] == 0) break;
                if (skipped != pos) {
                    pos = skipped;
                    NextGeneration(*program);
                }
            }
            // A new start has the lowest priority of all threads.
            AddThread(*program, current, 0, pos, s, pos);
        }
        if (current.empty()) {
            if (matched || s[pos] == 0) break;
            NextGeneration(*program);
            continue;
        }
        const unsigned char c = s[pos];
        NextGeneration(*program);
        next.clear();
        for (const Thread& t : current) {
            const Instruction& in = program->code[t.pc];
            bool advance = false;
            switch (in.op) {
            case Op::Byte: advance = c == in.byte; break;
            case Op::Set: advance = program->sets[in.x].Has(c); break;
            case Op::Any: advance = c != 0; break;
            case Op::Match:
                matched = true;
                matchStart = t.start;
                matchEnd = pos;
                break;
            default: break;
            }
            // Threads behind a match have lower priority: they are cut off.
            if (in.op == Op::Match) break;
            if (advance) AddThread(*program, next, t.pc + 1, t.start, s, pos + 1);
        }
        if (c == 0) break;
        current.swap(next);
    }
    if (!matched) return false;
    program->matchStart = subject + matchStart;
    program->matchEnd = subject + matchEnd;
    return true;
}

const char* RegExpMatchStart(const RegExpProgram* program) { return program ? program->matchStart : nullptr; }

const char* RegExpMatchEnd(const RegExpProgram* program) { return program ? program->matchEnd : nullptr; }
