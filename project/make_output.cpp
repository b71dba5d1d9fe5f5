/*
 * Handles make's output and the PATH as plain strings, without touching a window or process;
 * MakeOutputSplitter carries one flag between Take calls, so Finish has to follow the last chunk
 * or a final CR is lost.
 */
#include "project/make_output.h"

std::string MakeOutputSplitter::Take(const char* bytes, size_t count) {
    std::string text;
    text.reserve(count + 1);
    if (heldCarriageReturn) text += '\r';
    heldCarriageReturn = false;
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != '\0') text += bytes[i];
    }
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
        heldCarriageReturn = true;
    }
    return text;
}

std::string MakeOutputSplitter::Finish() {
    std::string text = heldCarriageReturn ? "\r" : "";
    heldCarriageReturn = false;
    return text;
}

bool KeepLastLines(std::string& text, size_t keep) {
    if (text.size() <= keep) return false;
    const size_t from = text.size() - keep;
    // The line that holds the first byte kept goes whole, unless it is the
    // last line.
    const size_t lineEnd = text[from - 1] == '\n' ? from - 1 : text.find('\n', from);
    // With "ab\ncd\n" and keep 4, from is 2 and the LF at 2 ends the cut line, so three characters
    // go and "cd\n" stays.
    text.erase(0, lineEnd == std::string::npos || lineEnd + 1 == text.size() ? from : lineEnd + 1);
    return true;
}

bool AppendToSearchPath(const std::string& path, const std::string& bin, std::string* result) {
    if (path.find(bin) != std::string::npos) return false;
    std::string joined = path;
    if (!joined.empty() && joined.back() != ';') joined += ';';
    joined += bin;
    *result = joined;
    return true;
}
