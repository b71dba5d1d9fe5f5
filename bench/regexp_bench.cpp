// Matching speed of the regular-expression matcher on statement-sized
// subjects (32 KB): the two string-protection patterns and a few patterns
// that are exponential for a naive backtracking matcher. Prints MB/s.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/regexp.h"

namespace {

const char StringLiteralPattern[] = "\"[^\"]*\"";
const char TextBeforeQuotePattern[] = "([^\\(\\+\\*\\^/=,';:<>\xFA-]|:\\\\+)+\"";

// A statement-like text: short literals between code, repeated to size.
std::string StatementText(size_t size) {
    const std::string piece =
        "print \"Wert: \", x% + 1, \"\xE4rger \xFC"
        "ber C:\\\\temp\" ; ";
    std::string text;
    while (text.size() + piece.size() < size) text += piece;
    return text;
}

void Measure(const char* name, const char* pattern, const std::string& subject) {
    RegExpProgram* program = CompileRegExp(pattern);
    if (!program) {
        std::printf("%-34s does not compile\n", name);
        return;
    }
    // Every execution scans the whole subject when nothing matches; when
    // something does, scan on from behind each match so all bytes are seen.
    using Clock = std::chrono::steady_clock;
    size_t bytes = 0, matches = 0;
    Clock::time_point begin = Clock::now();
    double seconds = 0;
    do {
        const char* at = subject.c_str();
        const char* end = at + subject.size();
        while (at < end) {
            if (!ExecuteRegExp(program, at)) {
                bytes += static_cast<size_t>(end - at);
                break;
            }
            ++matches;
            const char* next = RegExpMatchEnd(program);
            if (next == at) ++next;
            bytes += static_cast<size_t>(next - at);
            at = next;
        }
        seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    } while (seconds < 0.5);
    std::printf("%-34s %8.1f MB/s  (%zu matches)\n", name, bytes / seconds / 1e6, matches);
    FreeRegExp(program);
}

}  // namespace

int main() {
    const size_t size = 32 * 1024;
    const std::string statements = StatementText(size);
    const std::string noQuote(size, 'x');
    const std::string as(size, 'a');

    Measure("string literal, statements", StringLiteralPattern, statements);
    Measure("string literal, no quote", StringLiteralPattern, noQuote);
    Measure("text before quote, statements", TextBeforeQuotePattern, statements);
    Measure("text before quote, no quote", TextBeforeQuotePattern, noQuote);
    Measure("(a*)*b on a...", "(a*)*b", as);
    Measure("(a|a)*c on a...", "(a|a)*c", as);
    Measure("(a|aa)*$ on a...", "(a|aa)*$", as);
    Measure("(a+a+)+b on a...", "(a+a+)+b", as);
    return 0;
}
