// A line that a call pass rewrites from left to right, one call at a time,
// each call's arguments wrapped and the rest of the line searched again from
// just behind the call's name. What lies behind the cursor is final. The
// bytes ahead are kept reversed, so that a rewrite changes only their front,
// and the ")" that rewrites add at the end of an unclosed line are counted,
// not written. Each byte ahead knows where an argument scan starting there
// stops, so a call left open does not read the line to its end again for
// every level of nesting. A closed call's wrappers go in at its arguments'
// ends only when the cursor gets there (or something reads that far), so a
// call does not copy the calls nested in it either.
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
    size_t AheadSize() const { return WrittenAhead() + closers_; }
    // The byte k places ahead of the cursor, '\0' at the end of the line.
    char Ahead(size_t k);
    // The bytes ahead that are written out: beyond them only ")" follow.
    size_t WrittenAhead() const { return bytes_.size() + pendingGrowth_; }
    // Moves the cursor to the next written text ahead; false when there is
    // none (the cursor is then somewhere ahead).
    bool AdvanceTo(std::string_view text);

    // GetArgumentLength(..., 0) of the text k places ahead.
    size_t ArgumentLength(size_t k);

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
    CallList CutList(size_t k, bool semicolons);
    // Whether the list's last argument reaches the counted ")" or the end
    // and only a ")" follows it: it can then stay where it is.
    bool LastArgumentStays(const CallList& list);

    // What goes around one argument of a wrapped list: before it, and after
    // it in place of its last cut bytes.
    struct Wrap {
        std::string before;
        size_t cut = 0;
        std::string after;
    };
    // Rewrites the closed list that starts patternLength bytes ahead, behind
    // its "(": head goes behind the cursor in place of those bytes, lead and
    // each argument's wrap go around the arguments, the separators and the
    // list's ")" give way to one ")". The arguments stay ahead as they are,
    // to be rewritten as the cursor goes on.
    void WrapList(size_t patternLength, const CallList& list, std::string_view head, std::string_view lead,
                  const std::vector<Wrap>& wraps);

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
    // Puts text in place of the last written byte, when the cursor gets
    // there.
    void ReplaceLastWritten(std::string_view text);
    // Adds n ")" at the end, or takes away n of those counted there.
    void AddClosers(size_t n) { closers_ += n; }
    void RemoveCloser() { --closers_; }
    size_t Closers() const { return closers_; }

    // The whole line as it stands; the cursor is where Behind() ends.
    std::string Text() const;

private:
    // A change that waits until the cursor comes to it: at the place with
    // `at` written bytes behind it to the end, remove bytes give way to
    // insert.
    struct Pending {
        size_t at;
        size_t remove;
        std::string insert;
    };
    // The places ahead of the nearest waiting change, npos without one.
    size_t NearestPending() const { return pending_.empty() ? std::string::npos : bytes_.size() - pending_.back().at; }
    void ApplyNearest();
    // Makes every change that waits within the first k + 1 bytes ahead.
    void Settle(size_t k);
    std::string TakeWritten(size_t n);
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
    // The nearest last; none overlaps another.
    std::vector<Pending> pending_;
    // What the waiting changes add to the written bytes (or take away).
    ptrdiff_t pendingGrowth_ = 0;
};
