// What the translator tests share: calling a translator that returns a heap
// string, and a fresh engine in the main section for the time of a test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/string_protection.h"
#include "driver/translation_engine.h"

using LineTranslator = char* (*)(const char*);

// The translator's result as a std::string; the heap copy is freed.
inline std::string TranslatedText(LineTranslator translate, const char* line) {
    char* result = translate(line);
    if (!result) {
        ADD_FAILURE() << "no result for: " << line;
        return std::string();
    }
    std::string text = result;
    FreeString(result);
    return text;
}

inline std::string TranslatedText(LineTranslator translate, const std::string& line) {
    return TranslatedText(translate, line.c_str());
}

// Installs a fresh engine, in the main section, as TheTranslationEngine and
// puts the previous one back at the end of the scope.
class EngineScope {
public:
    EngineScope() : saved(TheTranslationEngine) {
        engine.currentSection = 1;
        TheTranslationEngine = &engine;
    }
    ~EngineScope() { TheTranslationEngine = saved; }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    TranslationEngine engine{};

private:
    TranslationEngineState* saved;
};

// A fixture whose tests run with their own engine. gtest builds the fixture
// before SetUp and destroys it after TearDown, so the engine is in place
// for both.
class EngineTest : public ::testing::Test {
protected:
    EngineScope engineScope;
    TranslationEngine& engine = engineScope.engine;
};

// The text with every `from` replaced by its `to`, pair after pair: marker
// bytes spelt as stand-ins such as "{=}" for readable tables, and back.
struct Replacement {
    std::string from;
    std::string to;
};

inline std::string ReplacedAll(std::string text, std::initializer_list<Replacement> replacements) {
    for (const Replacement& r : replacements) {
        if (r.from.empty()) continue;
        for (size_t at = text.find(r.from); at != std::string::npos; at = text.find(r.from, at + r.to.size())) {
            text.replace(at, r.from.size(), r.to);
        }
    }
    return text;
}

// The placeholder of literal number n, as SubstituteStrings writes it.
inline std::string LiteralPlaceholder(int n) {
    return std::string(StringPlaceholderOpen) + std::to_string(n) + StringPlaceholderClose;
}

// translate run on source whose literals are protected as the chain holds
// them, with CurrentStringList set meanwhile; the placeholders stay in the
// result. The literal regexps must be compiled (CompileStringRegexps).
inline std::string TranslatedWithLiterals(LineTranslator translate, const char* source) {
    StringSubstitutionList* list = new StringSubstitutionList;
    char* line = SubstituteStrings(source, list, false);
    CurrentStringList = list;
    std::string text = TranslatedText(translate, line);
    CurrentStringList = nullptr;
    FreeString(line);
    DeleteStringList(list);
    return text;
}
