// The writer of the target C++ file: at the end of pass 2 the engine appends
// the class tables and the external-function table to their sections, then
// calls these writers in this order. Every line ends with a line feed.
#pragma once

#include <cstddef>

class SectionStream;
class TextFileWriter;

// Before the writers: the method and constructor tables into section 6, the
// g_Externals declaration into section 4.
void AppendClassTables(SectionStream& classes);
void AppendExternalsTable(SectionStream& globals);

void WriteInfoBlockToFile(TextFileWriter& target, const char* targetPath, const char* sourcePath);
void WriteSwitchesToFile(TextFileWriter& target);
void WriteHeadersToFile(TextFileWriter& target);
void WritePrototypesToFile(TextFileWriter& target);
// Copies a section with indentation and statement terminators; inline C++
// lines as they are, deleted lines as their comment only. The indentation
// stops growing at MaxIndentDepth levels, so that deeply nested blocks do
// not make the file grow with the square of the nesting.
constexpr int MaxIndentDepth = 64;
void WriteRawStreamToFile(const SectionStream& section, TextFileWriter& target);
// Before the main section: a main procedure of more than LargeMainProcedureLines
// lines is declared for GCC with the optimisation level Og, one of more than
// HugeMainProcedureLines lines with O0. The main program is one function, and
// -O2's passes grow faster than the function (points-to analysis, dead-store
// elimination); Og grows a little faster than the function too, O0 does not.
// Procedures and small main programs keep the Makefile's level.
constexpr size_t LargeMainProcedureLines = 2000;
constexpr size_t HugeMainProcedureLines = 40000;
void WriteMainProcedureOptions(const SectionStream& main, TextFileWriter& target);
// Copies section 6: "P_CL" lines get their ";", other lines stay as they are.
void WriteClassStreamToFile(const SectionStream& section, TextFileWriter& target);
void WriteSubProcTablesToFile(TextFileWriter& target);
void WriteSubProcTableToFile(TextFileWriter& target, const char* kind, const char* Kind);
void WriteExportsToFile(TextFileWriter& target);
void WriteNeededLibsToFile(TextFileWriter& target);
