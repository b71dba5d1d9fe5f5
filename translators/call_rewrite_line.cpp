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

char CallRewriteLine::Ahead(size_t k) const {
    if (k < bytes_.size()) return bytes_[bytes_.size() - 1 - k];
    return k < AheadSize() ? ')' : '\0';
}

size_t CallRewriteLine::FindAhead(std::string_view text, size_t k) const {
    const size_t size = bytes_.size();
    if (text.empty() || size < k + text.size()) return std::string::npos;
    const std::string reversed(text.rbegin(), text.rend());
    const size_t at = bytes_.rfind(reversed, size - k - text.size());
    return at == std::string::npos ? std::string::npos : size - text.size() - at;
}

size_t CallRewriteLine::ArgumentLength(size_t k) const {
    const size_t size = bytes_.size();
    if (k >= size) return 0;  // a ")" at its own level, or the end
    const size_t j = size - 1 - k;
    if (stop_[j] >= 0) return j - static_cast<size_t>(stop_[j]);
    const size_t open = static_cast<size_t>(open_[j]);
    const size_t written = size - k;
    if (open < closers_) return written + open;
    // The end of the line: a blank in front of it is not taken.
    const size_t length = written + closers_;
    const char last = closers_ > 0 ? ')' : bytes_[0];
    return last == ' ' ? length - 1 : length;
}

CallRewriteLine::CallList CallRewriteLine::CutList(size_t k, bool semicolons) const {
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

bool CallRewriteLine::LastArgumentStays(const CallList& list) const {
    if (list.arguments.empty()) return false;
    const Argument& last = list.arguments.back();
    const size_t end = last.start + last.length;
    if (last.start >= bytes_.size() || end < bytes_.size()) return false;
    return list.rest == end || (list.rest == end + 1 && Ahead(end) == ')');
}

void CallRewriteLine::Advance(size_t n) {
    for (; n > 0; --n) {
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

std::string CallRewriteLine::Text() const {
    std::string text = behind_;
    text.append(bytes_.rbegin(), bytes_.rend());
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
