// A program's COFF symbol table across a resource update. MinGW programs keep
// their symbols and long section names behind the section data; the system's
// update moves that data when the resource section grows or shrinks but
// leaves the file header's pointer to the table where it was, and tools that
// read the program (windres, objdump, debuggers) then refuse the file. Pure
// logic on the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct SymbolTableMove {
    size_t pointerField = 0;  // where the file header holds the table's offset
    uint32_t offset = 0;      // the table's offset in the updated file
};

// True when the updated file `after` holds the symbol and string tables of
// `before` moved by as much as the end of the section data moved, while its
// header still points to the old place. Anything else (no table, a table
// that was not behind the sections, not found intact at the new place, not a
// PE file) gives false: then nothing is to be mended.
bool FindMovedSymbolTable(const unsigned char* before, size_t beforeSize, const unsigned char* after, size_t afterSize,
                          SymbolTableMove* move);
