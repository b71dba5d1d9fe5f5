/*
 * Copies the text run by run and passes blanks and line ends through, adding line breaks only
 * inside runs that are too long.
 */
#include "engine/message_box_text.h"

namespace {

bool EndsRun(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// A run of more than MessageBoxLineLength characters, as lines.
void AppendBrokenRun(std::string_view run, std::string& out) {
    while (run.size() > MessageBoxLineLength) {
        size_t cut = MessageBoxLineLength;
        // The search covers indexes 0 to 39, so a separator at 39 still gives a line of 40. One at
        // index 0 is ignored, as it would stand alone on a line.
        const size_t separator = run.find_last_of("\\/", MessageBoxLineLength - 1);
        if (separator != std::string_view::npos && separator > 0) cut = separator + 1;
        out.append(run.substr(0, cut));
        out += '\n';
        run.remove_prefix(cut);
    }
    out.append(run);
}

}  // namespace

std::string BrokenForMessageBox(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / MessageBoxLineLength);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && !EndsRun(text[end])) ++end;
        AppendBrokenRun(text.substr(start, end - start), out);
        if (end < text.size()) out += text[end++];
        start = end;
    }
    return out;
}
