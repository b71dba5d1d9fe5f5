// The help page of each syntax message shows a wrong and a right example
// (help/files/errors/errorNNNN.html, warnings/warningNNNN.html): the checker
// must report the page's message for the wrong one and nothing for the
// right one, so that a page never teaches what the checker does not do.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/cp1252.h"
#include "project/header_definitions.h"
#include "support/syntax_check_harness.h"
#include "syntaxcheck/message_order.h"
#include "syntaxcheck/syntax_message_texts.h"

namespace help_pages_test {

namespace {

std::string PageOf(const std::string& name) {
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/help/files/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the <pre class="kind"> block, its entities read, in CP1252;
// "<none>" when the page has no such block.
std::string ExampleOf(const std::string& page, const std::string& kind) {
    const std::string head = "<pre class=\"" + kind + "\">";
    const size_t start = page.find(head);
    if (start == std::string::npos) return "<none>";
    const size_t end = page.find("</pre>", start);
    std::string text;
    const std::string block = page.substr(start + head.size(), end - start - head.size());
    for (size_t i = 0; i < block.size(); ++i) {
        // clang-format off
        static const struct { const char* entity; char c; } Entities[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'},
        };
        // clang-format on
        bool taken = false;
        for (const auto& e : Entities) {
            if (block.compare(i, std::strlen(e.entity), e.entity) == 0) {
                text += e.c;
                i += std::strlen(e.entity) - 1;
                taken = true;
                break;
            }
        }
        if (!taken) text += block[i];
    }
    std::string cp1252;
    return Utf8ToCp1252(text, cp1252) ? cp1252 : "<not CP1252>";
}

// The header definitions of our data folder, as a build reads them.
void LoadHeaderDefinitions() {
    HeaderDefinitionMap.clear();
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/data/ogl.dat", std::ios::binary);
    for (std::string line; std::getline(in, line);) AddHeaderDefinitionLine(line);
}

// The codes the checker gives for source, with those header definitions.
std::string CodesOf(const std::string& source) {
    CheckHarness harness;
    harness.input.headerDefinitions = &HeaderDefinitionMap;
    return harness.Run(source) ? harness.Codes() : "<not run>";
}

bool HasCode(const std::string& codes, const std::string& code) {
    return (" " + codes + " ").find(" " + code + " ") != std::string::npos;
}

}  // namespace

TEST(HelpPages, EachMessageIsReportedForItsWrongExampleAndNotForItsRightOne) {
    LoadHeaderDefinitions();
    for (int kind = 0; kind < 2; ++kind) {
        const int32_t highest = kind == 0 ? HighestErrorCode : HighestWarningCode;
        for (int32_t code = 1; code <= highest; ++code) {
            const std::string codeText = SyntaxCodeText(kind == 0 ? 'E' : 'W', code);
            const std::string name = SyntaxHelpPage(codeText);
            const std::string page = PageOf(name);
            if (page.empty()) {
                ADD_FAILURE() << "help/files/" << name << " is missing";
                continue;
            }
            const std::string wrong = ExampleOf(page, "falsch");
            const std::string right = ExampleOf(page, "richtig");
            // A message the checker no longer gives says so instead.
            if (page.find("class=\"nicht-gemeldet\"") != std::string::npos) {
                EXPECT_EQ(wrong, "<none>") << name;
                continue;
            }
            if (wrong == "<none>" || right == "<none>") {
                ADD_FAILURE() << name << " lacks its wrong or its right example";
                continue;
            }
            const std::string wrongCodes = CodesOf(wrong);
            EXPECT_TRUE(HasCode(wrongCodes, codeText)) << name << ":\n" << wrong << "gives " << wrongCodes;
            EXPECT_EQ(CodesOf(right), "") << name << ":\n" << right;
        }
    }
    HeaderDefinitionMap.clear();
}

}  // namespace help_pages_test
