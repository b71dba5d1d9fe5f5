#include "engine/statement_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/text_predicates.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"
#include "engine/ui_services.h"

char* PendingStatementText = nullptr;
char* PendingTrailingComment = nullptr;
StringSubstitutionList* PendingStringList = nullptr;
int32_t PendingLineCount = 0;

namespace {

constexpr size_t MaxStatementLength = StatementBufferSize - 1;
constexpr size_t IncludeMarkerPrefixLength = sizeof IncludeMarkerPrefix - 1;

// The buffer the reader wrote its last statement into, and how many of its
// first bytes that statement took (its NUL counted). Behind those the buffer
// is still zero, so the next statement needs only them cleared, not all
// 32 KB: a statement is a few dozen bytes. Null after ResetStatementReader,
// which a caller runs before it hands in another buffer.
const char* FilledBuffer = nullptr;
size_t FilledLength = 0;

// The bytes of the string in buffer, its NUL counted, at most StatementBufferSize.
size_t StringBytes(const char* buffer) {
    const void* end = std::memchr(buffer, 0, StatementBufferSize);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - buffer) + 1 : StatementBufferSize;
}

// Zeroes the first StatementBufferSize bytes of buffer: all of them for a
// buffer the reader does not know, else those the last statement took, or
// more if the caller made the string in it longer.
void ClearBuffer(char* buffer) {
    size_t length = StatementBufferSize;
    if (buffer == FilledBuffer) {
        length = std::max(FilledLength, StringBytes(buffer));
    }
    std::memset(buffer, 0, length);
    FilledBuffer = buffer;
    FilledLength = 0;
}

void CopyToBuffer(char* buffer, const char* text) {
    size_t length = std::min(std::strlen(text), MaxStatementLength);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    FilledLength = length + 1;
}

// Drops the rest of a split line; the buffer the reader knows stays known.
void DropSplitLine() {
    if (PendingStatementText) FreeString(PendingStatementText);
    if (PendingTrailingComment) FreeString(PendingTrailingComment);
    if (PendingStringList) DeleteStringList(PendingStringList);
    PendingStatementText = nullptr;
    PendingTrailingComment = nullptr;
    PendingStringList = nullptr;
    PendingLineCount = 0;
}

void TrimTrailingBlanks(std::string& text) {
    while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
}

size_t SkipLeadingBlanks(SourceStream& stream) {
    size_t count = 0;
    for (int c = stream.Peek(); c >= 0 && IsBlank(static_cast<unsigned char>(c)); c = stream.Peek()) {
        stream.Get();
        ++count;
    }
    return count;
}

// A continued line that opens with one of these operators gets a blank in
// front, so that "a\" + "and b" does not become "aand b". Looks ahead only.
bool ContinuedOperatorFollows(const SourceStream& stream) {
    if (stream.Remaining() < 4) return false;
    char next[5];
    for (size_t i = 0; i < 4; ++i)
        next[i] = static_cast<char>(ToLowerCp1252(static_cast<unsigned char>(stream.Peek(i))));
    next[4] = '\0';
    return std::strncmp(next, "or ", 3) == 0 || std::strcmp(next, "and ") == 0 || std::strcmp(next, "mod ") == 0;
}

// Reads the physical lines that continue a group already cut, up to the
// first that does not end in a backslash; returns how many it read.
int32_t SkipContinuedLines(SourceStream& stream) {
    int32_t count = 0;
    std::string line;
    do {
        if (stream.AtEnd()) break;
        line.clear();
        stream.AppendRestOfLine(line);
        ++count;
        TrimTrailingBlanks(line);
    } while (!line.empty() && line.back() == '\\');
    return count;
}

// Start of the comment in the part of text from partStart, or npos: the
// first apostrophe or "//" outside a literal.
size_t FindLineComment(const std::string& text, size_t partStart) {
    bool inLiteral = false;
    for (size_t i = partStart; i < text.size(); ++i) {
        if (text[i] == '"') {
            inLiteral = !inLiteral;
        } else if (!inLiteral && (text[i] == '\'' || (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/'))) {
            return i;
        }
    }
    return std::string::npos;
}

// The first "'" or "//" of a text whose literals are placeholders: an
// apostrophe inside a "//" comment is the comment's text ("// it's").
char* FindCommentOpener(char* text) {
    char* apostrophe = std::strchr(text, '\'');
    char* slashes = std::strstr(text, "//");
    if (!apostrophe) return slashes;
    if (!slashes) return apostrophe;
    return std::min(apostrophe, slashes);
}

// Where the line at offset came from, for the user: the file and line named
// by the last include marker line before it, or else its line in the stream.
// The warnings of a pass come in reading order, so the walk goes on from
// where the last one left it; only another text or an earlier offset starts
// it again from the top.
struct SourceLinePosition {
    unsigned long textSerial = 0;
    size_t offset = 0;  // start of the line numbered line
    size_t line = 1;
    size_t markerLine = 0;  // 0: no marker line met yet
    std::string markerFile;
    long markerNumber = 0;
};

std::string DescribeSourceLine(const SourceStream& stream, size_t offset) {
    static SourceLinePosition at;
    const std::string& data = stream.Contents();
    if (at.textSerial != stream.TextSerial() || offset < at.offset) {
        at = SourceLinePosition();
        at.textSerial = stream.TextSerial();
    }
    while (at.offset < offset && at.offset < data.size()) {
        size_t end = data.find('\n', at.offset);
        if (end == std::string::npos) end = data.size();
        if (data.compare(at.offset, IncludeMarkerPrefixLength, IncludeMarkerPrefix) == 0) {
            const size_t nameStart = at.offset + IncludeMarkerPrefixLength;
            const void* found = std::memchr(data.data() + nameStart, '|', end - nameStart);
            const size_t bar = found ? static_cast<size_t>(static_cast<const char*>(found) - data.data()) : end;
            if (bar + 1 < end && data[bar + 1] >= '0' && data[bar + 1] <= '9') {
                at.markerFile.assign(data, nameStart, bar - nameStart);
                at.markerNumber = std::strtol(data.c_str() + bar + 1, nullptr, 10);
                at.markerLine = at.line;
            }
        }
        ++at.line;
        at.offset = end + 1;
    }
    if (at.markerLine == 0) return "in Zeile " + std::to_string(at.line);
    return "in Zeile " + std::to_string(at.markerNumber + static_cast<long>(at.line - at.markerLine)) + " der Datei " +
           at.markerFile;
}

// What the cut of an overlong statement had to mend (see MendCut).
enum class CutMend { None, LiteralClosed, NameLeftOut };

void ReportLongStatement(const SourceStream& stream, size_t groupStart, CutMend mend) {
    std::string text = "Warnung: Eine Anweisung " + DescribeSourceLine(stream, groupStart) + " ist länger als " +
                       std::to_string(MaxStatementLength) + " Zeichen und wurde gekürzt";
    if (mend == CutMend::LiteralClosed) {
        text += ", mitten in einer Zeichenkette; sie endet nun dort.";
    } else if (mend == CutMend::NameLeftOut) {
        text += ", vor einem Namen oder einer Zahl, die der Schnitt sonst geteilt hätte.";
    } else {
        text += ".";
    }
    ReportTranslationWarning(text.c_str());
}

// A "rem" line is a comment to its end, whatever it holds ("REM // x").
bool IsRemLine(const std::string& text) {
    return StartsWithNoCase(text.c_str(), "rem") && (text.size() == 3 || IsBlank(static_cast<unsigned char>(text[3])));
}

// A statement cut inside a string literal would leave it open, and the
// C++ made of it; cut inside a name or a number, it would name another
// one: the literal ends at the cut, the name or number is left out (an
// operator before it then stands alone, which the check reports). text
// holds no comment of the lines before; splitsName: the cut fell between
// two bytes of a name in the code.
CutMend MendCut(std::string& text, bool splitsName) {
    if (InlineCppFlag || IsRemLine(text) || FindLineComment(text, 0) != std::string::npos) return CutMend::None;
    if (std::count(text.begin(), text.end(), '"') % 2 != 0) {
        // Room for the closing quote; when the byte given up is the opening
        // one, the statement ends before the literal.
        if (text.size() == MaxStatementLength) text.pop_back();
        if (std::count(text.begin(), text.end(), '"') % 2 != 0) text.push_back('"');
        return CutMend::LiteralClosed;
    }
    if (!splitsName) return CutMend::None;
    while (!text.empty() && IsIdentifierByte(static_cast<unsigned char>(text.back()), NameKind::Command)) {
        text.pop_back();
    }
    TrimTrailingBlanks(text);
    return CutMend::NameLeftOut;
}

// The bytes that open and close the passes' placeholders and markers.
bool IsMarkerByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0xE7 || byte == 0xF0 || byte == 0xFF;
}

// Bytes the passes use for their markers must not reach them as code: a
// NUL ends the C string (the rest of the statement was lost), 0xE7, 0xF0
// and 0xFF open and close placeholders and markers. A NUL becomes a blank; a
// statement with one of the others outside its literals and comment is
// kept as a comment, not translated. Either way the user is told where.
void GuardMarkerBytes(const SourceStream& stream, size_t groupStart, std::string& text) {
    if (text.find('\0') != std::string::npos) {
        std::replace(text.begin(), text.end(), '\0', ' ');
        const std::string warning = "Warnung: Die Anweisung " + DescribeSourceLine(stream, groupStart) +
                                    " enthält ein Nullbyte; es wurde durch ein Leerzeichen ersetzt.";
        ReportTranslationWarning(warning.c_str());
    }
    // Most statements hold none of the three bytes anywhere.
    if (std::none_of(text.begin(), text.end(), IsMarkerByte)) return;
    // Inline C++ is copied as it stands; a rem line is a comment.
    if (InlineCppFlag || IsRemLine(text)) return;
    const size_t code = std::min(FindLineComment(text, 0), text.size());
    bool inLiteral = false;
    for (size_t i = 0; i < code; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"') inLiteral = !inLiteral;
        if (inLiteral || !IsMarkerByte(text[i])) continue;
        static const char hexDigits[] = "0123456789ABCDEF";
        const std::string byte = std::string("0x") + hexDigits[c >> 4] + hexDigits[c & 15];
        const std::string warning = "Warnung: Die Anweisung " + DescribeSourceLine(stream, groupStart) +
                                    " enthält das Zeichen " + byte +
                                    " außerhalb einer Zeichenkette; sie wird nicht übersetzt, sondern als "
                                    "Kommentar übernommen.";
        ReportTranslationWarning(warning.c_str());
        text.insert(0, "' ");
        return;
    }
}

// A piece of the line with its literals as they stood. The names that
// translators bracket come later, so the piece holds none to resolve.
char* GiveBackLiterals(const char* piece) {
    char* text = RestoreStringLiterals(piece, PendingStringList, false, false);
    return PendingStringList ? MergeStringCalls(text) : text;
}

// Hands out the next statement of the line being split.
void TakeFurtherStatement(char* buffer, int32_t* lines) {
    if (lines) *lines = PendingLineCount;
    char* colon = std::strchr(PendingStatementText, ':');
    if (colon && colon[1] != '\0') {
        *colon = '\0';
        char* piece = GiveBackLiterals(PendingStatementText);
        CopyToBuffer(buffer, piece);
        FreeString(piece);
        size_t restLength = std::strlen(colon + 1);
        std::memmove(PendingStatementText, colon + 1, restLength + 1);
        std::memset(PendingStatementText + restLength, 0, static_cast<size_t>(colon - PendingStatementText) + 1);
        return;
    }
    // The last piece carries the line's comment; its literals are given back
    // too, so the comment reads as it stood in the source.
    std::string last = PendingStatementText;
    if (PendingTrailingComment) last += PendingTrailingComment;
    char* piece = GiveBackLiterals(last.c_str());
    CopyToBuffer(buffer, piece);
    FreeString(piece);
    DropSplitLine();
}

// A "rem" line is a comment to its end, so a directive comment such as
// 'rem QRVTX: <inline_cpp>' stays whole; inline C++ has its own colons
// ("std::string", "a ? b : c").
bool MaySplit(const char* text) {
    return !InlineCppFlag && !StartsWithNoCase(text, "rem ") &&
           std::strncmp(text, IncludeMarkerPrefix, IncludeMarkerPrefixLength) != 0 &&
           std::strchr(text, ':') != nullptr && !StartsWithNoCase(text, "$h ") && !StartsWithNoCase(text, "$u ") &&
           std::strncmp(text, "{$", 2) != 0;
}

}  // namespace

void ResetStatementReader() {
    DropSplitLine();
    FilledBuffer = nullptr;
    FilledLength = 0;
}

void ClearBehindStatement(char* buffer) {
    const size_t used = StringBytes(buffer);
    std::memset(buffer + used, 0, StatementBufferSize - used);
    if (buffer == FilledBuffer) FilledLength = used;
}

// A line group longer than a statement may be is cut to MaxStatementLength
// bytes (its comments counted in); the rest of the group is still read, so
// that it does not come back as statements of its own, and the user is told
// where the statement stands.
int32_t ReadStatement(SourceStream& stream, char* buffer, int32_t* lines) {
    ClearBuffer(buffer);
    if (PendingStatementText) {
        TakeFurtherStatement(buffer, lines);
        return -1;
    }
    if (stream.Failed() || stream.AtEnd()) return 0;

    // Join the physical lines; each line's comment is set aside and the
    // comments are appended in line order at the end.
    std::string text;
    std::string comments;
    int32_t groupLines = 0;
    size_t groupStart = stream.Position();
    bool cut = false;
    bool splitsName = false;  // the cut fell between two bytes of a name in the code
    for (bool first = true;; first = false) {
        if (!first) {
            if (stream.AtEnd()) break;  // a backslash on the last line stays
            text.pop_back();
        }
        size_t indent = SkipLeadingBlanks(stream);
        if (!first && indent > 0 && ContinuedOperatorFollows(stream)) text.push_back(' ');
        size_t partStart = text.size();
        stream.AppendRestOfLine(text);
        ++groupLines;
        if (lines) ++*lines;
        // The limit holds for the line as read: the blanks in front of a
        // comment, dropped below, count.
        bool groupGoesOn = false;
        if (text.size() > MaxStatementLength) {
            std::string whole = text;
            TrimTrailingBlanks(whole);
            groupGoesOn = !whole.empty() && whole.back() == '\\';
            splitsName =
                IsIdentifierByte(static_cast<unsigned char>(text[MaxStatementLength - 1]), NameKind::Command) &&
                IsIdentifierByte(static_cast<unsigned char>(text[MaxStatementLength]), NameKind::Command);
            text.resize(MaxStatementLength);
            cut = true;
        }
        TrimTrailingBlanks(text);
        partStart = std::min(partStart, text.size());

        // A "rem" line keeps its "'" or "//" where it stands: set aside and
        // appended again, it ran into the keyword ("REM// x").
        size_t comment = IsRemLine(text) ? std::string::npos : FindLineComment(text, partStart);
        // A cut behind the comment's start fell into the comment.
        if (comment != std::string::npos) splitsName = false;
        if (comment != std::string::npos) {
            size_t backslash = text.find('\\', partStart);
            if (backslash != std::string::npos && backslash > comment) {
                // A comment does not continue the line.
                if (text.back() == '\\') text.back() = '_';
                break;
            }
            comments.append(text, comment, std::string::npos);
            text.erase(comment);
            TrimTrailingBlanks(text);
        }
        if (cut) {
            // The rest of the group is read, so that it does not come back
            // as statements of its own.
            if (groupGoesOn) {
                const int32_t skipped = SkipContinuedLines(stream);
                groupLines += skipped;
                if (lines) *lines += skipped;
            }
            break;
        }
        if (text.empty() || text.back() != '\\') break;
    }
    const CutMend mend = cut ? MendCut(text, splitsName) : CutMend::None;
    text += comments;
    if (text.size() > MaxStatementLength) {
        text.resize(MaxStatementLength);
        cut = true;
    }
    if (cut) ReportLongStatement(stream, groupStart, mend);
    GuardMarkerBytes(stream, groupStart, text);

    if (!MaySplit(text.c_str())) {
        CopyToBuffer(buffer, text.c_str());
        return 1;
    }
    // Literals become placeholders first, so that a ":" or "'" inside one
    // does not count.
    DropSplitLine();
    PendingStringList = new StringSubstitutionList();
    PendingStatementText = SubstituteStrings(text.c_str(), PendingStringList, false);
    char* comment = FindCommentOpener(PendingStatementText);
    if (comment) {
        PendingTrailingComment = CopyString(comment, 1);
        std::memset(comment, 0, std::strlen(comment));
    }
    if (std::strchr(PendingStatementText, ':')) {
        PendingLineCount = lines ? *lines : groupLines;
        TakeFurtherStatement(buffer, lines);
        return 1;
    }
    DropSplitLine();
    CopyToBuffer(buffer, text.c_str());
    return 1;
}
