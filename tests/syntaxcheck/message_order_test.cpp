// The syntax list's column sorts over a small list with rows that carry no
// message, and the help page of a listed code.

#include <gtest/gtest.h>

#include "syntaxcheck/message_order.h"

namespace message_order_test {

namespace {

SyntaxMessage Message(uint8_t kind, int32_t code, int32_t line, const char* file, const char* text) {
    SyntaxMessage message;
    message.kind = kind;
    message.code = code;
    message.firstLine = line;
    message.lastLine = line;
    message.hasFile = true;
    message.file = file;
    message.text = text;
    return message;
}

std::string Joined(const std::vector<size_t>& order) {
    std::string out;
    for (size_t index : order) out += std::to_string(index);
    return out;
}

}  // namespace

TEST(SyntaxListOrder, EachColumnSortsAscendingAndStable) {
    // clang-format off
    const SyntaxMessage messages[] = {
        Message(0, 9, 30, "b.prf", "Variable x% nicht deklariert."),
        Message(1, 3, 12, "A.prf", "variable y% m\xF6glicherweise nicht verf\xFC" "gbar."),
        Message(0, 1, 12, "a.prf", "Klammern unausgewogen."),
        Message(1, 12, 5, "\xC4.prf", "Bezeichner x bereits intern vergeben."),
        Message(0, 9, 7, "b.prf", "Variable a% nicht deklariert."),
    };
    // clang-format on
    // Row 2 holds no message (a note row), as the plain rows do.
    const std::vector<const SyntaxMessage*> rows = {&messages[0], &messages[1], nullptr,
                                                    &messages[2], &messages[3], &messages[4]};
    struct Case {
        int column;
        const char* order;  // row indexes
    } const cases[] = {
        {0, "214035"},  // warnings before errors, each kind in list order
        {1, "214305"},  // kind, then the code; the two E0009 keep their order
        {2, "213054"},  // file names without regard to case; \xC4 after the ASCII letters
        {3, "245130"},  // lines 5, 7, 12, 12, 30: equal lines keep their order
        {4, "243501"},  // texts without regard to case: "Variable a" < "Variable x" < "variable y"
        {5, "012345"},  // no such column: unchanged
        {-1, "012345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Joined(SyntaxListOrder(rows, c.column)), c.order) << "column " << c.column;
        // A second click gives the same order: there is no descending sort.
        std::vector<const SyntaxMessage*> sorted;
        for (size_t index : SyntaxListOrder(rows, c.column)) sorted.push_back(rows[index]);
        EXPECT_EQ(Joined(SyntaxListOrder(sorted, c.column)), "012345") << "column " << c.column;
    }
}

TEST(SyntaxListOrder, RowsWithoutMessagesNeverCrashTheSort) {
    const std::vector<const SyntaxMessage*> rows = {nullptr, nullptr, nullptr};
    for (int column = 0; column <= 4; ++column) EXPECT_EQ(Joined(SyntaxListOrder(rows, column)), "012");
    EXPECT_TRUE(SyntaxListOrder({}, 3).empty());
}

TEST(SyntaxListOrder, HelpPageOfACode) {
    struct Case {
        const char* code;
        const char* page;
    } const cases[] = {
        {"E0009", "errors/error0009.html"},
        {"W0003", "warnings/warning0003.html"},
        {"---", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SyntaxHelpPage(c.code), c.page) << c.code;
}

}  // namespace message_order_test
