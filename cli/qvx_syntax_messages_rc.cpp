// Writes the resource script fragment of the syntax messages to standard
// output: qvx-syntax-messages-rc > syntaxcheck/syntax_messages.rc
#include <cstdio>

#include "syntaxcheck/syntax_message_texts.h"

int main() {
    const std::string text = FormatSyntaxMessageResources();
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
