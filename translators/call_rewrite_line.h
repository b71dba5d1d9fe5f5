// A line that a call pass rewrites from left to right, one call at a time,
// each call's arguments wrapped and the rest of the line searched again from
// just behind the call's name. What lies behind the cursor is final. The
// bytes ahead are kept reversed, so that a rewrite changes only their front,
// and the ")" that rewrites add at the end of an unclosed line are counted,
// not written. Each byte ahead knows where an argument scan starting there
// stops, so a call left open does not read the line to its end again for
// every level of nesting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CallRewriteLine {
public:
    explicit CallRewriteLine(std::string_view line);

    const std::string& Behind() const { return behind_; }
    size_t AheadSize() const { return bytes_.size() + closers_; }
    // The byte k places ahead of the cursor, '\0' at the end of the line.
    char Ahead(size_t k) const;
    // The bytes ahead that are written out: beyond them only ")" follow.
    size_t WrittenAhead() const { return bytes_.size(); }
    // The first written byte ahead at or after k that starts text, or npos.
    size_t FindAhead(std::string_view text, size_t k) const;

    // GetArgumentLength(..., 0) of the text k places ahead.
    size_t ArgumentLength(size_t k) const;

    struct Argument {
        size_t start;
        size_t length;
    };
    struct CallList {
        std::vector<Argument> arguments;
        size_t rest;  // where the line goes on behind the list and its ")"
    };
    // The arguments of a list starting k ahead as the call passes cut them:
    // up to an empty one, each followed by a "," (or ";" when semicolons
    // separate), then one ")" taken if it is there.
    CallList CutList(size_t k, bool semicolons) const;
    // Whether the list's last argument reaches the counted ")" or the end
    // and only a ")" follows it: it can then stay where it is.
    bool LastArgumentStays(const CallList& list) const;

    // Whether the line can be rewritten this way: a "//" would end an
    // argument scan at any depth.
    static bool Takes(std::string_view line) { return line.find("//") == std::string_view::npos; }

    // Moves the next n bytes behind the cursor.
    void Advance(size_t n);
    void AppendBehind(std::string_view text) { behind_ += text; }
    // Removes the next n written bytes ahead and returns them.
    std::string Take(size_t n);
    // Puts text in front of the bytes ahead.
    void PutAhead(std::string_view text);
    // Adds n ")" at the end, or takes away n of those counted there.
    void AddClosers(size_t n) { closers_ += n; }
    void RemoveCloser() { --closers_; }
    size_t Closers() const { return closers_; }

    // The whole line as it stands; the cursor is where Behind() ends.
    std::string Text() const;

private:
    void Push(char c);
    void Pop();

    std::string behind_;
    // The bytes ahead, last byte of the line first.
    std::string bytes_;
    // For each of bytes_: where a scan starting there ends at a separator
    // or a ")" at its own level (-1: it reaches the last written byte), the
    // first ")" that leaves its level (-1: none), and, when neither is
    // found, how many brackets are still open after the last written byte.
    std::vector<int32_t> stop_;
    std::vector<int32_t> drop_;
    std::vector<int32_t> open_;
    size_t closers_ = 0;
};
