/*
 * Reads make.bat whole, converts two command texts and five placeholder values to batch file text,
 * and replaces the file with the combined result. ExtendMakeBatFile runs these stages in order
 * through the two helpers and returns at the first that fails. Nothing is written until the read
 * and all seven conversions have succeeded.
 */
#include <windows.h>

#include <utility>

#include "engine/file_helpers.h"
#include "plugins/zindrel/make_bat_file.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string* text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // A successful read of zero bytes is the end of the file. A failed read ends the same loop
    // with ok false, so a partly read text is not reported as whole.
    bool ok = true;
    char chunk[4096];
    DWORD read = 0;
    text->clear();
    while ((ok = ReadFile(file, chunk, sizeof chunk, &read, nullptr) != 0) && read > 0) text->append(chunk, read);
    CloseHandle(file);
    return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    // The handle shares nothing, so it must be closed before MoveFileExA can rename the file.
    CloseHandle(file);
    return ok;
}

}  // namespace

MakeBatResult ExtendMakeBatFile(const std::string& path, const ZindrelCommands& commands,
                                const ZindrelPlaceholders& values) {
    std::string old;
    if (!ReadWholeFile(path, &old)) return MakeBatResult::Unreadable;
    ZindrelCommands batchCommands;
    ZindrelPlaceholders batchValues;
    const std::pair<const std::string*, std::string*> texts[] = {
        {&commands.before, &batchCommands.before},
        {&commands.after, &batchCommands.after},
        {&values.outputFile, &batchValues.outputFile},
        {&values.outputDirectory, &batchValues.outputDirectory},
        {&values.compilerDirectory, &batchValues.compilerDirectory},
        {&values.projectName, &batchValues.projectName},
        {&values.runPlugins, &batchValues.runPlugins},
    };
    for (const auto& [text, batchText] : texts) {
        if (!ToBatchFileText(*text, *batchText)) return MakeBatResult::Unrepresentable;
    }
    // Beside make.bat, so both names lie on one volume: without MOVEFILE_COPY_ALLOWED, MoveFileExA
    // does not move a file between volumes.
    const std::string temporary = path + ".zdl";
    if (!WriteWholeFile(temporary, ExtendMakeBat(batchCommands, old, batchValues)) ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
        return MakeBatResult::Unwritable;
    }
    return MakeBatResult::Extended;
}
