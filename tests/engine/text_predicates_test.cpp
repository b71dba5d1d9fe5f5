#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/text_predicates.h"

namespace text_predicates_test {

namespace {

TEST(TextPredicatesTest, Prefixes) {
    struct Case {
        const char* text;
        const char* prefix;
        bool exact;
        bool noCase;
    };
    // clang-format off
    const Case cases[] = {
        {"rem x", "rem ", true, true},
        {"REM x", "rem ", false, true},
        {"Rem", "rem ", false, false},         // the text ends first
        {"", "", true, true},
        {"abc", "", true, true},
        {"\xC4pfel", "\xE4p", false, true},    // CP1252 letters fold too
        {"\xE4pfel", "\xC4P", false, true},
        {"_SMI(a)", "_SM(", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWith(c.text, c.prefix), c.exact) << c.text << " / " << c.prefix;
        EXPECT_EQ(StartsWithNoCase(c.text, c.prefix), c.noCase) << c.text << " / " << c.prefix;
        EXPECT_EQ(StartsWithNoCase(std::string_view(c.text), std::string_view(c.prefix)), c.noCase)
            << c.text << " / " << c.prefix;
    }
    // A view ends where its size says, not at a NUL.
    EXPECT_FALSE(StartsWithNoCase(std::string_view("class x", 3), "class"));
    EXPECT_TRUE(StartsWith(std::string("a\0b", 3), std::string_view("a\0b", 3)));
}

TEST(TextPredicatesTest, IdentifierBytesByKind) {
    struct Case {
        char c;
        bool plain;
        bool function;
        bool command;
    };
    // clang-format off
    const Case cases[] = {
        {'a', true, true, true},   {'Z', true, true, true},   {'7', true, true, true},
        {'_', true, true, true},   {'%', false, true, true},  {'$', false, true, true},
        {'#', false, true, true},  {'?', false, true, true},  {'.', false, false, true},
        {' ', false, false, false}, {'(', false, false, false}, {'\0', false, false, false},
        {'\xE4', false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const unsigned char byte = static_cast<unsigned char>(c.c);
        EXPECT_EQ(IsIdentifierByte(byte, NameKind::Plain), c.plain) << int(byte);
        EXPECT_EQ(IsIdentifierByte(byte, NameKind::Function), c.function) << int(byte);
        EXPECT_EQ(IsIdentifierByte(byte, NameKind::Command), c.command) << int(byte);
    }
}

TEST(TextPredicatesTest, WholeWords) {
    struct Case {
        const char* text;
        size_t at;
        size_t length;
        NameKind kind;
        bool whole;
    };
    // clang-format off
    const Case cases[] = {
        {"if a", 0, 2, NameKind::Command, true},
        {"endif", 3, 2, NameKind::Command, false},      // a name byte before
        {"if", 0, 2, NameKind::Command, true},          // the end of the text after
        {"ifnot a", 0, 2, NameKind::Command, false},    // a name byte after
        {"obj.len(", 4, 3, NameKind::Function, true},   // a dot ends a function name
        {"obj.len(", 4, 3, NameKind::Command, false},   // but belongs to a command name
        {"a%def", 2, 3, NameKind::Plain, true},         // type bytes are no plain name bytes
        {"a%def", 2, 3, NameKind::Function, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(IsWholeWord(c.text, c.at, c.length, c.kind), c.whole) << c.text << " at " << c.at;
    }
}

}  // namespace

}  // namespace text_predicates_test
