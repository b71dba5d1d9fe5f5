#include "engine/scanners.h"

#include <cstddef>
#include <cstring>

#include "engine/heap_strings.h"

namespace {

using Byte = unsigned char;

Byte ByteAt(const char* text, ptrdiff_t index) { return static_cast<Byte>(text[index]); }

bool IsInSet(const char* set, Byte c) {
    if (!set || c == 0) return false;
    for (; *set; ++set) {
        if (static_cast<Byte>(*set) == c) return true;
    }
    return false;
}

// The length up to a "//" whose second "/" is at index i: the comment and
// the spaces directly before it are not counted.
int32_t LengthBeforeComment(const char* text, ptrdiff_t i) {
    ptrdiff_t end = i - 1;
    while (end > 0 && text[end - 1] == ' ') --end;
    return static_cast<int32_t>(end);
}

// The forward scan shared by arguments and member items. separators end the
// item at bracket depth 0; "(" and "[" open, ")" and "]" close, any with any.
int32_t ScanItem(const char* text, const char* separators, Byte stopChar) {
    int32_t depth = 0;
    for (ptrdiff_t i = 0;; ++i) {
        const Byte c = ByteAt(text, i);
        if (depth == 0 && IsInSet(separators, c)) return static_cast<int32_t>(i);
        if (c == 0) {
            if (i > 0 && text[i - 1] == ' ') return static_cast<int32_t>(i - 1);
            return static_cast<int32_t>(i);
        }
        if (stopChar != 0 && c == stopChar && depth == 0 && i > 0) return static_cast<int32_t>(i);
        if (c == '/' && i > 0 && text[i - 1] == '/') return LengthBeforeComment(text, i);
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            if (depth == 0) return static_cast<int32_t>(i);
            --depth;
        }
    }
}

// ">" stops an operand just as "<" does: otherwise 'a>b' or the right side
// of '<>' would swallow the comparison. Callers that allow comparisons inside
// an operand list both "<" and ">" in allowedChars.
const char kOperandStops[] = " +-*/&|=<>,^;:\\";

bool EndsOperand(Byte c, int32_t depth, const char* allowedChars) {
    return depth == 0 && IsInSet(kOperandStops, c) && !IsInSet(allowedChars, c);
}

int32_t OperandLengthRightwards(const char* position, const char* allowedChars) {
    int32_t depth = 0;
    for (ptrdiff_t i = 0;; ++i) {
        const Byte c = ByteAt(position, i);
        if (c == 0) return static_cast<int32_t>(i);
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return static_cast<int32_t>(i);
            --depth;
        } else if (EndsOperand(c, depth, allowedChars)) {
            return static_cast<int32_t>(i);
        }
        if (c == '/' && i > 0 && position[i - 1] == '/') return LengthBeforeComment(position, i);
    }
}

}  // namespace

// Every byte down to textStart is tested, the one at textStart too: an
// operand that begins the text ends there, and a "(" or a blank at the start
// still ends it before.
int32_t OperandLengthLeftwards(const char* position, const char* textStart, const char* allowedChars,
                               const char* skipFrom, const char* skipTo, int32_t* depthLeft) {
    int32_t depth = 0;
    int32_t length = 0;
    for (ptrdiff_t i = position - textStart; i >= 0; --i) {
        if (skipTo && textStart + i + 1 == skipTo && skipFrom >= textStart) {
            // A span the caller knows to leave the depth as it finds it.
            length += static_cast<int32_t>(skipTo - skipFrom);
            i = skipFrom - textStart;
            continue;
        }
        const Byte c = ByteAt(textStart, i);
        if (c == 0) break;
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (depth == 0) break;
            --depth;
        } else if (EndsOperand(c, depth, allowedChars)) {
            break;
        }
        ++length;
    }
    if (depthLeft) *depthLeft = depth;
    return length;
}

int32_t GetArgumentLength(const char* text, char stopChar) {
    return ScanItem(text, ",;\n", static_cast<Byte>(stopChar));
}

int32_t GetArgumentLengthBackwards(const char* text) {
    char* reversed = CopyString(text, 4);
    const size_t length = std::strlen(reversed);
    for (size_t i = 0, j = length; i + 1 < j; ++i, --j) {
        const char c = reversed[i];
        reversed[i] = reversed[j - 1];
        reversed[j - 1] = c;
    }
    const int32_t result = GetArgumentLength(reversed, 0);
    FreeString(reversed);
    return result;
}

int32_t GetMemberItemLength(const char* text) { return ScanItem(text, ",;:", 0); }

int32_t GetOperandLength(const char* position, const char* textStart, int32_t direction, const char* allowedChars) {
    if (direction == 1) return OperandLengthRightwards(position, allowedChars);
    if (direction == -1 && position >= textStart) {
        return OperandLengthLeftwards(position, textStart, allowedChars, nullptr, nullptr, nullptr);
    }
    return 0;
}

int32_t CountArguments(const char* text) {
    int32_t count = 0;
    for (;;) {
        const int32_t length = GetArgumentLength(text, 0);
        if (length == 0) break;
        ++count;
        // Only a separator leads to a further argument. The end of the text
        // (an unclosed call), a closing bracket and a "//" comment end the
        // list, so the scan never steps past the NUL or into a comment.
        const char next = text[length];
        if (next != ',' && next != ';' && next != '\n') break;
        text += length + 1;
    }
    return count;
}
