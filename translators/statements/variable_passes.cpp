// The variable pass of the line chain: every XProfan variable of a statement
// becomes its C++ name. One pass per type suffix finds the variables that end
// in it and measures each name backwards from the suffix; file channels are
// hidden first, array index groups become element calls last.
//
// The passes walk the line with a cursor instead of recursing on the rest, so
// that no input makes them recurse per byte or come back to the same place.

#include "translators/statements/statement_translators.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/scanners.h"
#include "engine/symbol_tables.h"

namespace {

// A suffix character directly behind one of these is no suffix.
const char NoSuffixAfter[] = "()[], ";
// Keeps a blank between an operator word and a bracket while the blanks
// around brackets go; and those around "&", which the operator blanks do not
// put back: 'n%[1] & 6' must stay a bit operation for the operator pass.
const char OrGuard[] = "\xFF_or_\x01";
const char AndGuard[] = "\xFF_and_\x01";
const char ModGuard[] = "\xFF_mod_\x01";
const char BitAndGuard[] = "\xFF_bitand_\x01";
const char FileChannelGuard[] = "\x01\x02_#_\x03\x04";

bool IsStopCharacter(char c) {
    static const ByteSet Stops("\xFF[ ]()+-*/^<>=|,;:\\");
    return Stops.Has(static_cast<unsigned char>(c));
}

std::string DecorateName(const std::string& name, bool indexed, bool noPointerWrap) {
    return TakeString(DecorateVariableName(name.c_str(), false, indexed, noPointerWrap));
}

char* GuardOperators(char* text) {
    text = ReplaceAll(text, " or ", OrGuard);
    text = ReplaceAll(text, " and ", AndGuard);
    text = ReplaceAll(text, " & ", BitAndGuard);
    return ReplaceAll(text, " mod ", ModGuard);
}

char* UnguardOperators(char* text) {
    text = ReplaceAll(text, OrGuard, " or ");
    text = ReplaceAll(text, AndGuard, " and ");
    text = ReplaceAll(text, BitAndGuard, " & ");
    return ReplaceAll(text, ModGuard, " mod ");
}

// No blanks directly before or after "[" and "]", except where an operator
// word needs its blank.
char* RemoveBracketBlanks(char* text) {
    text = GuardOperators(text);
    text = RemoveBlanksAround(text, "[");
    text = RemoveBlanksAround(text, "]");
    return UnguardOperators(text);
}

// One member of the per-type family: its suffix and how it differs from the
// integer pass.
struct TypePass {
    const char* traceName;
    char suffix;
    bool normalise;     // blanks around brackets removed first
    bool pointerRules;  // member chains and the no-wrap marker of "#"
    bool stringRules;   // listboxitem$ and string members passed by value
};

// The suffix to look at first: for "#" a member chain "p#.q#" is taken at its
// last "#", so that the whole chain is one reference.
size_t ChooseSuffix(const std::string& text, size_t from, const TypePass& pass) {
    size_t first = text.find(pass.suffix, from);
    if (first == std::string::npos || !pass.pointerRules || text[first + 1] != '.') return first;
    size_t next = text.find(pass.suffix, first + 1);
    return next == std::string::npos ? first : next;
}

bool StandsAsSuffix(const std::string& text, size_t segmentStart, size_t position) {
    if (position == segmentStart) return false;
    if (std::strchr(NoSuffixAfter, text[position - 1])) return false;
    return !IsIdentifierByte(static_cast<unsigned char>(text[position + 1]), NameKind::Function);
}

std::string DecorateReference(const std::string& text, size_t start, std::string reference, bool indexed,
                              const TypePass& pass) {
    if (pass.stringRules && reference == "listboxitem$") return "listboxitem";
    bool noPointerWrap = false;
    if (pass.pointerRules && reference.find(NoPointerWrapMarker) != std::string::npos) {
        reference = TakeString(RemoveAll(MakeHeapString(reference), NoPointerWrapMarker));
        noPointerWrap = true;
    }
    std::string result = DecorateName(reference, indexed, noPointerWrap);
    if (pass.stringRules && result.compare(0, 3, "_SM") == 0) {
        bool byValue = (start >= 3 && text.compare(start - 3, 3, "PV(") == 0) ||
                       (start >= 5 && text.compare(start - 5, 3, "PV_") == 0);
        if (byValue) result = "_S(" + result + ")";
    }
    return result;
}

// The lengths of the index groups inside the one measured last, as
// MeasureBrackets gives them, so that groups nested thousands deep are
// walked once: a reference decorated around its group (DecorateAroundGroup)
// leaves the group's text as it is and only moves it.
class NestedGroups {
public:
    // MeasureBrackets at text[at], a "["; closed tells whether a "]" ends it.
    size_t Measure(const std::string& text, size_t at, bool* closed) {
        lastAt_ = at;
        if (at > from_ && at < to_ && lengths_[at - origin_] != 0) {
            lastLength_ = static_cast<size_t>(std::abs(lengths_[at - origin_]));
        } else {
            Walk(text, at);
            lastLength_ = static_cast<size_t>(std::abs(lengths_[0]));
        }
        *closed = lengths_[at - origin_] > 0;
        return lastLength_;
    }
    // The group measured last now stands at movedTo, the text around it changed.
    void Moved(size_t movedTo) {
        origin_ = origin_ + movedTo - lastAt_;
        from_ = movedTo;
        to_ = movedTo + lastLength_;
    }
    void Forget() { from_ = to_ = 0; }

private:
    // Each "[" from at to the end of its group: its length, negative where
    // nothing closes it.
    void Walk(const std::string& text, size_t at) {
        lengths_.assign(1, 0);
        origin_ = from_ = at;
        std::vector<size_t> open;
        size_t i = at;
        for (; i < text.size() && text[i] != '\0'; ++i) {
            if (lengths_.size() <= i - at) lengths_.resize(i - at + 1, 0);
            if (text[i] == '[') {
                open.push_back(i);
            } else if (text[i] == ']' && !open.empty()) {
                lengths_[open.back() - at] = static_cast<int32_t>(i - open.back() + 1);
                open.pop_back();
                if (open.empty()) break;
            }
        }
        for (size_t unclosed : open) lengths_[unclosed - at] = -static_cast<int32_t>(i - unclosed);
        to_ = at + lengths_.size();
    }

    std::vector<int32_t> lengths_;  // by offset from origin_
    size_t origin_ = 0;
    size_t from_ = 0, to_ = 0;  // where the lengths hold: inside the group moved last
    size_t lastAt_ = 0, lastLength_ = 0;
};

// The decoration of an indexed reference whose index group stands in the
// text from group (its "[") to end, made around the group: the text before
// and the text after it, the group itself left where it is. False where the
// group could change the decoration: an empty one, one nothing closes, a
// member chain or the pointer pass's rules.
bool DecorateAroundGroup(const std::string& text, size_t start, size_t group, size_t end, bool closed,
                         const TypePass& pass, std::string* before, std::string* after) {
    if (!closed || pass.pointerRules || end - group <= 2) return false;
    if (std::string_view(text).substr(start, group - start).find('.') != std::string_view::npos) return false;
    const std::string decorated = DecorateReference(text, start, text.substr(start, group - start) + "[0]", true, pass);
    const size_t open = decorated.find('[');
    if (open == std::string::npos || decorated.compare(open, 3, "[0]") != 0) return false;
    *before = decorated.substr(0, open + 1);
    *after = decorated.substr(open + 3);
    return true;
}

char* RunTypePass(const char* line, const TypePass& pass) {
    TraceFunction(pass.traceName);
    if (!std::strchr(line, pass.suffix)) return CopyString(line, 4);

    std::string text = pass.normalise ? TakeString(RemoveBracketBlanks(CopyString(line, 4))) : line;
    // segment: where the text the scan stands in begins (names are never
    // measured across it); scanFrom: no suffix character lies between the
    // two.
    size_t segment = 0;
    size_t scanFrom = 0;
    bool changed = false;
    NestedGroups groups;
    for (;;) {
        const size_t position = ChooseSuffix(text, scanFrom, pass);
        if (position == std::string::npos) break;

        const int32_t back = StandsAsSuffix(text, segment, position)
                                 ? MeasureNameBackwards(text.c_str() + position, text.c_str() + segment, false)
                                 : -1;
        if (back <= 0) {
            // Not a variable: a suffix-like character in another role, a
            // function name before "(", or a suffix with no name in front.
            if (back < 0 && text.find(pass.suffix, position + 1) == std::string::npos) {
                if (!changed) return CopyString(line, 4);
                break;
            }
            changed = true;
            segment = scanFrom = position + 1;
            continue;
        }

        const bool indexed = text[position + 1] == '[';
        const size_t start = position - static_cast<size_t>(back);
        const size_t group = position + 1;
        size_t end = group;
        bool closed = false;
        if (indexed) end += groups.Measure(text, group, &closed);
        std::string before, after;
        if (indexed && DecorateAroundGroup(text, start, group, end, closed, pass, &before, &after)) {
            text.insert(end, after);
            text.replace(start, group + 1 - start, before);
            groups.Moved(start + before.size() - 1);
        } else {
            std::string replacement = DecorateReference(text, start, text.substr(start, end - start), indexed, pass);
            text.replace(start, end - start, replacement);
            groups.Forget();
        }
        changed = true;

        // The replacement holds suffix characters only in its index group,
        // which the scan takes next; a member chain of "#" may have left its
        // object behind, so that pass looks again from the segment.
        scanFrom = pass.pointerRules ? segment : start;
        size_t next = text.find(pass.suffix, scanFrom);
        if (next == std::string::npos) break;
        if (text[next + 1] == '(') segment = scanFrom = next + 2;
    }
    return MakeHeapString(text);
}

const TypePass IntegerPass = {"TranslateIntegers()", '%', true, false, false};
const TypePass LongIntPass = {"TranslateLongInts()", '&', true, false, false};
const TypePass DoublePass = {"TranslateDoubles()", '!', true, false, false};
const TypePass StringPass = {"TranslateStrings()", '$', true, false, true};
const TypePass PointerPass = {"TranslatePointers()", '#', false, true, false};

// "print # 1" becomes "print #1".
std::string JoinFileChannels(const char* line) {
    std::string text = TakeString(ReplaceAll(CopyString(line, 4), " #", FileChannelGuard));
    const size_t guardLength = std::strlen(FileChannelGuard);
    for (size_t at = text.find(FileChannelGuard); at != std::string::npos;
         at = text.find(FileChannelGuard, at + guardLength)) {
        size_t blanks = at + guardLength;
        while (blanks < text.size() && IsBlank(static_cast<unsigned char>(text[blanks]))) ++blanks;
        text.erase(at + guardLength, blanks - at - guardLength);
    }
    return TakeString(ReplaceAll(MakeHeapString(text), FileChannelGuard, " #"));
}

// The arguments of an index group joined by ",": each ";" and line break
// between two arguments becomes ",". The scan of GetArgumentLength read
// byte by byte, so that a group's text is scanned as it is written and an
// enclosing group need not scan it again: a bracket opens, a closing one
// that closes nothing ends an argument (and is kept), and so does the
// second "/" of "//".
class ArgumentJoiner {
public:
    // The byte to write for c, which stands in the group at depth 0 from
    // the joiner's view.
    char Feed(char c) {
        const char before = last_;
        last_ = c;
        if (depth_ == 0 && (c == ';' || c == '\n')) return ',';
        if (c == '/' && before == '/') {
            // An enclosing scan is reset here too, whatever its depth.
            disturbed_ = true;
            depth_ = 0;
        } else if (c == '(' || c == '[') {
            ++depth_;
        } else if (c == ')' || c == ']') {
            if (depth_ == 0) {
                disturbed_ = true;
            } else {
                --depth_;
            }
        }
        return c;
    }
    // After a group's text written between a bracket pair, whether every
    // byte of it stays inside the pair for any enclosing scan: that scan
    // changes nothing in it and leaves it at the depth it entered with.
    bool Enclosed() const { return !disturbed_ && depth_ == 0; }

private:
    int32_t depth_ = 0;
    bool disturbed_ = false;
    char last_ = '\0';
};

// For each "[", the position of its matching "]", or the end of the text.
std::vector<size_t> MatchBrackets(const std::string& text) {
    std::vector<size_t> match(text.size(), text.size());
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            open.push_back(i);
        } else if (text[i] == ']' && !open.empty()) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    return match;
}

bool BeginsWithStruct(const char* line) {
    static const char Keyword[] = "struct ";
    for (size_t i = 0; Keyword[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\0') return false;
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(Keyword[i])) return false;
    }
    return true;
}

}  // namespace

int32_t MeasureNameBackwards(const char* position, const char* textStart, bool noChain) {
    if (position[0] == '\0' || position[1] == '(') return 0;
    int32_t total = 0;
    const char* end = position;  // the characters in front of end are measured
    for (;;) {
        const char* start = end;
        while (start > textStart && !IsStopCharacter(start[-1])) --start;
        total += static_cast<int32_t>(end - start);
        if (noChain || start == end || *start != '.' || start == textStart || start[-1] != ']') break;

        // "a#[i].b%": the member goes on through the index group in front;
        // a "]" that closes nothing ends the reference at the dot.
        const char* open = start - 1;
        int depth = 0;
        for (;;) {
            if (*open == ']')
                ++depth;
            else if (*open == '[' && --depth == 0)
                break;
            if (open == textStart) break;
            --open;
        }
        if (*open != '[' || depth != 0) break;
        total += static_cast<int32_t>(start - open);
        if (open == textStart || IsStopCharacter(open[-1])) break;
        end = open - 1;
        total += 1;  // the character in front of the "[" belongs to the reference
    }
    return total;
}

int32_t MeasureBrackets(const char* text) {
    if (*text != '[') return 0;
    int depth = 0;
    const char* read = text;
    for (; *read; ++read) {
        if (*read == '[') {
            ++depth;
        } else if (*read == ']' && --depth == 0) {
            return static_cast<int32_t>(read - text + 1);
        }
    }
    return static_cast<int32_t>(read - text);
}

char* TranslateIntegers(const char* line) { return RunTypePass(line, IntegerPass); }
char* TranslateLongInts(const char* line) { return RunTypePass(line, LongIntPass); }
char* TranslateDoubles(const char* line) { return RunTypePass(line, DoublePass); }
char* TranslateStrings(const char* line) { return RunTypePass(line, StringPass); }
char* TranslatePointers(const char* line) { return RunTypePass(line, PointerPass); }

char* TranslateFileVars(const char* line) {
    TraceFunction("TranslateFileVars()");
    if (!std::strchr(line, '#')) return CopyString(line, 4);

    std::string text = JoinFileChannels(line);
    bool changed = false;
    size_t scanFrom = 0;
    for (;;) {
        const size_t hash = text.find('#', scanFrom);
        if (hash == std::string::npos) break;
        if (!IsIdentifierByte(static_cast<unsigned char>(text[hash + 1]), NameKind::Function)) {
            // The "#" of a variable ('a# = b#'): left for the pointer pass.
            if (text.find('#', hash + 1) == std::string::npos) {
                if (!changed) return CopyString(line, 4);
                break;
            }
            changed = true;
            scanFrom = hash + 1;
            continue;
        }
        size_t runEnd = hash + 1;
        while (IsIdentifierByte(static_cast<unsigned char>(text[runEnd]), NameKind::Function)) ++runEnd;
        const std::string decorated = DecorateName(text.substr(hash, runEnd - hash), false, false);
        const char* marker = FindDeclaredVariableName(decorated.c_str()) ? DeclaredHashMarker : FileChannelMarker;
        text.replace(hash, 1, marker);
        changed = true;
        scanFrom = hash + std::strlen(marker);
    }
    return ReplaceAll(MakeHeapString(text), DeclaredHashMarker, "#");
}

char* TranslateBrackets(const char* line) {
    TraceFunction("TranslateBrackets()");
    if (BeginsWithStruct(line) || !std::strchr(line, '[')) return CopyString(line, 4);

    char* normalised = RemoveBlanksAround(CopyString(line, 4), ",");
    const std::string text = TakeString(RemoveBracketBlanks(normalised));
    const std::vector<size_t> match = MatchBrackets(text);

    // One frame per open index group (the outermost frame is the line), so
    // that deep nesting costs heap, not stack. All groups write into one
    // output, each from where its text begins: copying a closed group into
    // its parent made deep nesting quadratic.
    struct Frame {
        size_t segment;  // names are measured back to here
        size_t read;
        size_t end;
        bool elements;  // becomes an elem() call; else keeps its bracket
        size_t begin;   // the group's text starts here in out
        ArgumentJoiner joiner;
    };
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    const std::string elementOpen = std::string(ArrowMarker) + "elem(";
    std::vector<Frame> frames;
    frames.push_back({0, 0, text.size(), false, 0, ArgumentJoiner()});
    // Text of the line at the frame's own level into out; the joiner reads
    // every group's text, and an index group's comes out joined.
    auto write = [&out](Frame& frame, size_t from, size_t to, const std::string& source) {
        for (size_t i = from; i < to; ++i) {
            const char c = frame.joiner.Feed(source[i]);
            out += frame.elements ? c : source[i];
        }
    };
    for (;;) {
        Frame& frame = frames.back();
        const size_t open = text.find('[', frame.read);
        if (open == std::string::npos || open >= frame.end) {
            if (frames.size() == 1) {
                out.append(text, frame.read, frame.end - frame.read);
                break;
            }
            write(frame, frame.read, frame.end, text);
            const Frame group = frames.back();
            frames.pop_back();
            Frame& parent = frames.back();
            const size_t opening = group.begin - (group.elements ? elementOpen.size() : 1);
            size_t contentStart = group.begin;
            char closing = '\0';
            if (group.end < text.size()) {
                const bool empty = out.size() == group.begin;
                if (group.elements && empty) {
                    // An empty group keeps its brackets.
                    out.resize(opening);
                    out += "[";
                    contentStart = out.size();
                }
                closing = group.elements && !empty ? ')' : ']';
                out += closing;
            }
            if (frames.size() > 1) {
                if (closing && group.joiner.Enclosed()) {
                    // The parent's scan stays inside the pair: only the pair counts.
                    for (size_t i = opening; i < contentStart; ++i) parent.joiner.Feed(out[i]);
                    parent.joiner.Feed(closing);
                } else {
                    for (size_t i = opening; i < out.size(); ++i) {
                        const char c = parent.joiner.Feed(out[i]);
                        if (parent.elements) out[i] = c;
                    }
                }
            }
            parent.read = parent.segment = group.end < text.size() ? group.end + 1 : group.end;
            continue;
        }
        if (frames.size() == 1) {
            out.append(text, frame.read, open - frame.read);
        } else {
            write(frame, frame.read, open, text);
        }
        // No name in front of the "[" (line start, an operator, a closing
        // parenthesis): the brackets stay as they are.
        bool reserved = true;
        if (open > frame.segment && !IsStopCharacter(text[open - 1])) {
            const char* last = text.c_str() + open - 1;
            const int32_t length = MeasureNameBackwards(last, text.c_str() + frame.segment, false);
            const std::string name(last - length, static_cast<size_t>(length) + 1);
            reserved = IsReservedName(name.c_str());
        }
        const size_t close = match[open];
        // A "[" that nothing closes is no index group: it stays open.
        const bool elements = !reserved && close < text.size();
        out += elements ? elementOpen : std::string("[");
        frames.push_back({open + 1, open + 1, close, elements, out.size(), ArgumentJoiner()});
    }
    return MakeHeapString(out);
}

char* TranslateVariables(const char* line) {
    // clang-format off
    static const DispatchEntry Steps[] = {
        {"#", TranslateFileVars}, {"%", TranslateIntegers}, {"&", TranslateLongInts},
        {"!", TranslateDoubles},  {"$", TranslateStrings},  {"#", TranslatePointers},
        {"[", TranslateBrackets},
    };
    // clang-format on
    static const DispatchIndex Index(Steps);
    return RunDispatchTable(line, Index);
}
