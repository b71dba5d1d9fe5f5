// FILESTATUS$(file): the letters of the file's attributes (R read only, H
// hidden, S system, D a folder, A to be archived; N none of them), "" when
// there is no such file.
#include <windows.h>

#include "pbase.h"
#include "pfile.h"
#include "runtime_internal.h"

p_string FileStatus(const p_string& file) {
    DWORD attributes = GetFileAttributesA(file.Text());
    return attributes == INVALID_FILE_ATTRIBUTES ? p_string() : p_AttributeLetters(attributes);
}
