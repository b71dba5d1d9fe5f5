#include "translators/call_rewrite_line.h"

#include <algorithm>

namespace {

bool IsCloser(char c) { return c == ')' || c == ']'; }
bool IsOpener(char c) { return c == '(' || c == '['; }
bool IsSeparator(char c) { return c == ',' || c == ';' || c == '\n'; }

}  // namespace

CallRewriteLine::CallRewriteLine(std::string_view line) {
    bytes_.reserve(line.size());
    stop_.reserve(line.size());
    drop_.reserve(line.size());
    open_.reserve(line.size());
    PutAhead(line);
}

char CallRewriteLine::Ahead(size_t k) {
    // A change that waits at k shows its first byte without being made.
    if (k == NearestPending() && !pending_.back().insert.empty()) return pending_.back().insert[0];
    Settle(k);
    if (k < bytes_.size()) return bytes_[bytes_.size() - 1 - k];
    return k < AheadSize() ? ')' : '\0';
}

bool CallRewriteLine::AdvanceTo(std::string_view text) {
    if (text.empty()) return false;
    const std::string reversed(text.rbegin(), text.rend());
    for (;;) {
        // Up to the nearest waiting change the bytes ahead are as written.
        const size_t window = std::min(NearestPending(), bytes_.size());
        const size_t at = std::string_view(bytes_).substr(bytes_.size() - window).rfind(reversed);
        if (at != std::string::npos) {
            Advance(window - text.size() - at);
            return true;
        }
        if (pending_.empty()) return false;
        // A match may still start in front of the change and reach into it.
        if (window >= text.size()) Advance(window - text.size() + 1);
        ApplyNearest();
    }
}

size_t CallRewriteLine::ArgumentLength(size_t k) {
    for (Settle(k);;) {
        const size_t size = bytes_.size();
        if (k >= size) return 0;  // a ")" at its own level, or the end
        const size_t j = size - 1 - k;
        size_t length;
        if (stop_[j] >= 0) {
            length = j - static_cast<size_t>(stop_[j]);
        } else {
            const size_t open = static_cast<size_t>(open_[j]);
            const size_t written = size - k;
            if (open < closers_) {
                length = written + open;
            } else {
                // The end of the line: a blank in front of it is not taken.
                length = written + closers_;
                const char last = closers_ > 0 ? ')' : bytes_[0];
                if (last == ' ') --length;
            }
        }
        // The scan read up to the byte behind the argument: a change that
        // waits before it must be made first, and one that waits there
        // unless it starts with a byte that stops the scan as well.
        const size_t nearest = NearestPending();
        if (nearest > k + length) return length;
        if (nearest == k + length && stop_[j] >= 0) {
            const std::string& insert = pending_.back().insert;
            if (!insert.empty() && (IsSeparator(insert[0]) || IsCloser(insert[0]))) return length;
        }
        Settle(k + length);
    }
}

CallRewriteLine::CallList CallRewriteLine::CutList(size_t k, bool semicolons) {
    CallList list;
    for (;;) {
        const size_t length = ArgumentLength(k);
        if (length == 0) break;
        list.arguments.push_back({k, length});
        k += length;
        const char c = Ahead(k);
        if (c == ',' || (semicolons && c == ';')) ++k;
    }
    if (Ahead(k) == ')') ++k;
    list.rest = k;
    return list;
}

bool CallRewriteLine::LastArgumentStays(const CallList& list) {
    if (list.arguments.empty()) return false;
    const Argument& last = list.arguments.back();
    const size_t end = last.start + last.length;
    const size_t written = WrittenAhead();
    if (last.start >= written || end < written) return false;
    return list.rest == end || (list.rest == end + 1 && Ahead(end) == ')');
}

void CallRewriteLine::WrapList(size_t patternLength, const CallList& list, std::string_view head, std::string_view lead,
                               const std::vector<Wrap>& wraps) {
    // The changes in the order of the line, each from where the bytes kept
    // before it end; touching ones are joined.
    std::vector<Pending> changes;
    const auto change = [&](size_t from, size_t to, std::string insert) {
        if (!changes.empty() && changes.back().at + changes.back().remove == from) {
            changes.back().remove += to - from;
            changes.back().insert += insert;
        } else {
            changes.push_back({from, to - from, std::move(insert)});
        }
    };
    size_t kept = patternLength;
    std::string insert(lead);
    for (size_t i = 0; i < wraps.size(); ++i) {
        const Argument& argument = list.arguments[i];
        change(kept, argument.start, insert + wraps[i].before);
        kept = argument.start + argument.length - wraps[i].cut;
        insert = wraps[i].after;
    }
    change(kept, list.rest, insert + ")");
    Settle(list.rest - 1);
    Take(patternLength);
    AppendBehind(head);
    // Offsets become places counted from the end, which the changes in
    // front of them do not move; the nearest goes last.
    const size_t size = bytes_.size();
    for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
        c->at = size + patternLength - c->at;
        pendingGrowth_ += static_cast<ptrdiff_t>(c->insert.size()) - static_cast<ptrdiff_t>(c->remove);
        pending_.push_back(std::move(*c));
    }
    while (NearestPending() == 0) ApplyNearest();
}

void CallRewriteLine::ReplaceLastWritten(std::string_view text) {
    // It is the farthest change: any other is made first.
    Settle(AheadSize());
    if (bytes_.empty()) return;
    pending_.push_back({1, 1, std::string(text)});
    pendingGrowth_ += static_cast<ptrdiff_t>(text.size()) - 1;
    while (NearestPending() == 0) ApplyNearest();
}

void CallRewriteLine::Advance(size_t n) {
    for (; n > 0; --n) {
        while (NearestPending() == 0) ApplyNearest();
        if (!bytes_.empty()) {
            behind_ += bytes_.back();
            Pop();
        } else if (closers_ > 0) {
            behind_ += ')';
            --closers_;
        }
    }
}

std::string CallRewriteLine::Take(size_t n) {
    if (n > 0) Settle(n - 1);
    return TakeWritten(n);
}

std::string CallRewriteLine::TakeWritten(size_t n) {
    std::string taken;
    taken.reserve(n);
    for (; n > 0 && !bytes_.empty(); --n) {
        taken += bytes_.back();
        Pop();
    }
    return taken;
}

void CallRewriteLine::PutAhead(std::string_view text) {
    for (auto c = text.rbegin(); c != text.rend(); ++c) Push(*c);
}

void CallRewriteLine::ApplyNearest() {
    Pending change = std::move(pending_.back());
    pending_.pop_back();
    pendingGrowth_ -= static_cast<ptrdiff_t>(change.insert.size()) - static_cast<ptrdiff_t>(change.remove);
    const std::string front = TakeWritten(bytes_.size() - change.at);
    TakeWritten(change.remove);
    PutAhead(change.insert);
    PutAhead(front);
}

void CallRewriteLine::Settle(size_t k) {
    while (NearestPending() <= k) ApplyNearest();
}

std::string CallRewriteLine::Text() const {
    std::string text = behind_;
    text.reserve(behind_.size() + WrittenAhead() + closers_);
    // The bytes ahead run from the back of bytes_; a change's place `at`
    // is where bytes_ ends when it is made.
    const size_t size = bytes_.size();
    size_t end = size;
    for (auto change = pending_.rbegin(); change != pending_.rend(); ++change) {
        text.append(bytes_.rbegin() + (size - end), bytes_.rbegin() + (size - change->at));
        text += change->insert;
        end = change->at - change->remove;
    }
    text.append(bytes_.rbegin() + (size - end), bytes_.rend());
    text.append(closers_, ')');
    return text;
}

void CallRewriteLine::Push(char c) {
    const int32_t at = static_cast<int32_t>(bytes_.size());
    int32_t stop = -1;
    int32_t drop = -1;
    int32_t open = 0;
    // A scan that goes on behind this byte continues with the next one's.
    const auto continueAt = [&](int32_t next) {
        if (next < 0) return;
        stop = stop_[next];
        drop = drop_[next];
        open = open_[next];
    };
    if (IsCloser(c)) {
        stop = at;
        drop = at;
    } else if (IsOpener(c)) {
        const int32_t match = at > 0 ? drop_[at - 1] : -1;
        if (match < 0) {
            // Never closed: the scan runs to the last written byte.
            open = (at > 0 ? open_[at - 1] : 0) + 1;
        } else {
            continueAt(match - 1);
        }
    } else {
        continueAt(at - 1);
        if (IsSeparator(c)) stop = at;
    }
    bytes_ += c;
    stop_.push_back(stop);
    drop_.push_back(drop);
    open_.push_back(open);
}

void CallRewriteLine::Pop() {
    bytes_.pop_back();
    stop_.pop_back();
    drop_.pop_back();
    open_.pop_back();
}
