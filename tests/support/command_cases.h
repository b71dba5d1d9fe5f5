// Table rows for command translators: the statement, what it becomes,
// whether the statement counts as handled, which run-time header it
// registers and whether the user is warned.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/needed_files.h"
#include "support/translator_test.h"

struct CommandCase {
    LineTranslator translate;
    const char* in;
    const char* out;
    int flag;
    const char* header;  // null: nothing registered
    bool warns = false;
};

inline void ExpectCommandCases(const CommandCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const CommandCase& c = cases[i];
        LineTranslatedFlag = 0;
        ClearNeededHeaders();
        ClearNeededLibs();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(c.translate, c.in), c.out) << c.in;
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
        if (c.header) {
            EXPECT_NE(FindNeededHeader(c.header), nullptr) << c.in;
            EXPECT_EQ(NeededLibsCount, 1) << c.in;
        } else {
            EXPECT_EQ(NeededHeadersCount, 0) << c.in;
            EXPECT_EQ(NeededLibsCount, 0) << c.in;
        }
        EXPECT_EQ(!warning.empty(), c.warns) << c.in << ": " << warning;
        // A statement told of is left as it stands, and the warning says so.
        if (c.warns) {
            EXPECT_NE(warning.find("bleibt unübersetzt"), std::string::npos) << warning;
        }
    }
    LineTranslatedFlag = 0;
    ClearNeededHeaders();
    ClearNeededLibs();
}

template <size_t N>
void ExpectCommandCases(const CommandCase (&cases)[N]) {
    ExpectCommandCases(cases, N);
}
