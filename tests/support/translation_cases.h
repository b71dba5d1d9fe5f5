// The one case-table walk of the translator tests: each row's input goes
// through its translator and the result is compared with the row's output,
// the input printed on failure.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "driver/line_translation.h"
#include "support/translator_test.h"

// A table's spelling of marker bytes, so that no row holds raw bytes: input
// and expected turn the stand-ins of a row's in and out ("{=}") into marker
// bytes, result turns the marker bytes of a result into stand-ins before the
// comparison. Null leaves a text as it is.
using Respelling = std::string (*)(const std::string& text);
struct CaseSpelling {
    Respelling input = nullptr;
    Respelling expected = nullptr;
    Respelling result = nullptr;
};

// Rows of one translator given beside the table.
struct LineCase {
    const char* in;
    const char* out;
    int translated = -1;  // LineTranslatedFlag afterwards (0 or 1); -1: not checked
};

// Rows that name their translator.
struct TranslatorCase {
    LineTranslator translate;
    const char* in;
    const char* out;
    int translated = -1;  // as in LineCase
};

inline void ExpectTranslation(LineTranslator translate, const char* in, const char* out, int translated,
                              const CaseSpelling& spelling) {
    if (translated >= 0) LineTranslatedFlag = 0;
    const std::string input = spelling.input ? spelling.input(in) : std::string(in);
    const std::string expected = spelling.expected ? spelling.expected(out) : std::string(out);
    std::string result = TranslatedText(translate, input);
    if (spelling.result) result = spelling.result(result);
    EXPECT_EQ(result, expected) << in;
    if (translated >= 0) {
        EXPECT_EQ(LineTranslatedFlag, translated) << "LineTranslatedFlag after: " << in;
    }
}

template <typename Rows>
void ExpectTranslations(LineTranslator translate, const Rows& rows, const CaseSpelling& spelling = {}) {
    for (const LineCase& c : rows) ExpectTranslation(translate, c.in, c.out, c.translated, spelling);
}

template <typename Rows>
void ExpectTranslations(const Rows& rows, const CaseSpelling& spelling = {}) {
    for (const TranslatorCase& c : rows) ExpectTranslation(c.translate, c.in, c.out, c.translated, spelling);
}

inline void ExpectTranslations(std::initializer_list<TranslatorCase> rows, const CaseSpelling& spelling = {}) {
    for (const TranslatorCase& c : rows) ExpectTranslation(c.translate, c.in, c.out, c.translated, spelling);
}
