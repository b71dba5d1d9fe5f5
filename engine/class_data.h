// Class data: the built-in classes of data\class.dat, the fixed member
// offsets computed at the end of pass 1, and the compact class-data text the
// target file carries, made from StructCatalogue at the end of pass 2.
#pragma once

// Adds the name of every class.dat line that holds a ":" (the text before
// it) to BuiltinClassNames; a missing file leaves the table as it is.
void LoadBuiltinClassNames();
void ClearBuiltinClassNames();

// End of pass 1: the byte offsets of members used in one definition only.
void CalculateMemberOffsets();
// End of pass 2: StructCatalogue becomes the compact class-data text.
void ParseClassData();
