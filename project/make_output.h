// The pure part of the make.bat runner: how the piped output becomes the
// pieces appended to the console window, and how the compiler's bin folder
// joins the PATH the child inherits.
#pragma once

#include <cstddef>
#include <string>

// Cuts the pipe's byte stream into pieces the console can take as text. The
// pipe delivers whatever the child wrote, in chunks of any size, so
//   - a CR at the end of a chunk is held back until the next chunk shows
//     whether an LF follows: the control would make a lone CR and the LF
//     two line breaks;
//   - NUL bytes are dropped: the control takes its text up to the first NUL,
//     and the rest of the chunk would be lost.
// make.txt receives the bytes as they come instead, untouched.
class MakeOutputSplitter {
public:
    // The text to append now for the next chunk (may be empty).
    std::string Take(const char* bytes, size_t count);
    // What is held back, once the output has ended.
    std::string Finish();

private:
    bool heldCarriageReturn = false;
};

// The console shows the last lines of the output only: a rich-edit control
// under Wine needs some 70 bytes a character, and a compiler printing 1 MB
// grew the program by 170 MB. When text is longer than keep bytes, its
// oldest lines go, so that at most keep bytes are left, beginning at a line
// (or, for one line longer than that, its last keep bytes). False when
// nothing went.
bool KeepLastLines(std::string& text, size_t keep);

// The PATH with the folder bin appended (after a ";" unless PATH is empty or
// ends in one). False, and *result untouched, when PATH holds bin already (as
// written, letter case counting).
bool AppendToSearchPath(const std::string& path, const std::string& bin, std::string* result);
