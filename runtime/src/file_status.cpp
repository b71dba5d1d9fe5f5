// FILESTATUS$'s text: the letters of a file's attributes, as the file lists
// of the shell show them.
#include "pbase.h"
#include "runtime_internal.h"

// The attribute bits as the file system gives them
// clang-format off
static const struct {
    unsigned long bit;
    char letter;
} kLetters[] = {
    {0x01, 'R'},  // read only
    {0x02, 'H'},  // hidden
    {0x04, 'S'},  // system
    {0x10, 'D'},  // a folder
    {0x20, 'A'},  // to be archived
};
// clang-format on

p_string p_AttributeLetters(unsigned long attributes) {
    char letters[sizeof kLetters / sizeof kLetters[0] + 1];
    int count = 0;
    for (const auto& one : kLetters)
        if (attributes & one.bit) letters[count++] = one.letter;
    // A file with none of them still exists: "N", a plain file
    if (count == 0) letters[count++] = 'N';
    return p_string(letters, count);
}
