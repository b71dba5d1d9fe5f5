// Class data: the built-in classes of data\class.dat, the fixed member
// offsets computed at the end of pass 1, and the compact class-data text the
// target file carries, made from StructCatalogue at the end of pass 2.
//
// StructCatalogue entries: an optional "/" (class), the type name, ";", the
// expanded member list (items separated by ","), ":".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reset_point.h"

// The path of a data file given relative (written with backslashes) below the
// program's folder, with the separator that folder already uses.
std::string ProgramFilePath(const char* relative);

// Adds the name of every class.dat line that holds a ":" (the text before
// it) to BuiltinClassNames; a missing file leaves the table as it is.
void LoadBuiltinClassNames();
void ClearBuiltinClassNames();
// A translation loads the built-in class names before pass 1 and clears them
// after; they hold between the passes.
void ResetClassData(ResetPoint point);

class SectionStream;
class TranslationEngineState;

// The types being walked, outermost first, looked up by name: a type met
// again while open would be walked for ever, and a chain of bases thousands
// deep is open at once.
class OpenTypeChain {
public:
    void Push(const std::string& name);
    // Takes the innermost away.
    void Pop();
    bool Contains(const std::string& name) const { return first_.count(name) > 0; }
    // The open types from name's first place on: the circle that leads back
    // to it (empty when name is not open).
    std::vector<std::string> From(const std::string& name) const;

private:
    std::vector<std::string> order_;
    std::unordered_map<std::string, size_t> first_;  // name -> its first place in order_
};

// Makes sure the built-in class typeName (compared with class.dat without
// regard to case) is defined in StructCatalogue: its class.dat definition is
// translated once per pass, which registers it like a source definition; the
// translated line also goes to classes unless that is null (pass 1 passes
// null: Pass2ClassesStream). The current section of engine (when there is
// one), the restore flags and LineTranslatedFlag are kept.
void ImportClassDefinition(const char* typeName, SectionStream* classes, TranslationEngineState* engine);

// End of pass 1: the byte offsets of members used in one definition only.
void CalculateMemberOffsets();
// Byte size of the structure or class name (0 when it has no entry), from
// StructCatalogue and UserTypeNames as they are: computed for every call,
// which costs the walk of the types it names and no copy of the catalogue.
int32_t GetStructSize(const char* name);
// Forgets which self-referring types were reported.
void ForgetReportedTypes();
// End of pass 2: StructCatalogue becomes the compact class-data text.
void ParseClassData();

// Position of name's entry (its first byte) in StructCatalogue, or npos:
// the name followed by ";" at the start or right after a ":" or "/".
size_t FindCatalogueEntry(const char* name);
// The member list of name's entry; false when there is none.
bool GetCatalogueMembers(const char* name, std::string& members);
// Replaces the member list of typeName's entry by expanded (and sets
// *replaced) or, without one, appends a new entry ("/" first for a class).
// StructCatalogue is changed only here, by ParseClassData and at the
// translation's reset points; code that sets it otherwise (tests) calls
// ForgetCatalogueIndex after.
void StoreCatalogueEntry(const std::string& typeName, const std::string& expanded, bool isClass, bool* replaced);
void ForgetCatalogueIndex();

// Tells the user that a type refers to itself: derived true for a type
// derived from itself, false for one that contains itself; circle holds the
// other types on the way back to it. One message per circle and translation,
// in pass 1 only (pass 2 meets the same definitions). The caller leaves the
// reference out, so nothing recursive over types can loop.
void ReportSelfReferringType(const char* typeName, bool derived, const std::vector<std::string>& circle = {});
