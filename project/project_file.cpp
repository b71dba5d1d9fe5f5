// The project file (*.qvx): the header, the source and output paths (and the
// copy-to folder when it is enabled) as fixed fields, then the plug-in data
// blocks. The reader works on the file's bytes: it first checks that every
// field and block is whole, then takes every text only up to the end of its
// field, so any file gives a whole project or one message, never a read past
// a field nor a half-loaded project. The writer writes a temporary file beside the
// target and renames it over the target, so a failed save leaves the old
// file whole.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "project/gui_services.h"
#include "project/plugin_host.h"
#include "project/project.h"
#include "project/project_platform.h"
#include "project/project_text.h"

namespace {

constexpr char ProjectFileMagic[4] = {'Q', 'V', 'X', '\0'};

// The text of a field up to its first NUL, at most fieldSize - 1 bytes.
template <size_t N>
void TakeField(char (&target)[N], const unsigned char* field, size_t fieldSize) {
    size_t length = 0;
    while (length < fieldSize - 1 && length < N - 1 && field[length]) ++length;
    std::memcpy(target, field, length);
    target[length] = '\0';
}

// A text into a zeroed field, cut so that at least one NUL ends it.
template <size_t N>
void FillField(char (&field)[N], const char* text) {
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

void PutField(std::string& out, const char* text, size_t fieldSize) {
    std::string field(fieldSize, '\0');
    std::memcpy(&field[0], text, std::min(std::strlen(text), fieldSize - 1));
    out += field;
}

void PutInt32(std::string& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

int32_t TakeInt32(const unsigned char* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// The reader's position in the bytes; Take gives null when fewer than size
// bytes are left.
struct ByteReader {
    const unsigned char* bytes;
    size_t size;
    size_t at;
    const unsigned char* Take(size_t count) {
        if (size - at < count) return nullptr;
        const unsigned char* start = bytes + at;
        at += count;
        return start;
    }
};

bool WriteAll(const char* path, const std::string& bytes) {
    FILE* file = OpenFile(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

int Project::WriteToFile() {
    if (!projectFilePath[0]) return 1;
    const char* tooLong = nullptr;
    for (const char* path : {static_cast<const char*>(sourcePath), static_cast<const char*>(outputFolder),
                             copyToEnabled ? static_cast<const char*>(copyToFolder) : ""}) {
        if (std::strlen(path) >= ProjectFilePathField) tooLong = path;
    }
    if (tooLong) {
        // A cut path would name another file; the project stays unsaved.
        ShowMessage((std::string("Das Projekt konnte nicht gespeichert werden: der Pfad ist länger als 259 "
                                 "Zeichen.\n\n") +
                     tooLong)
                        .c_str(),
                    "Fehler", MessageKind::Error);
        return 2;
    }

    ProjectFileHeader header = {};
    std::memcpy(header.magic, ProjectFileMagic, sizeof header.magic);
    header.majorVersion = ProjectFileMajorVersion;
    header.minorVersion = ProjectFileMinorVersion;
    FillField(header.name, name);
    header.autoMake = autoMake ? 1 : 0;
    header.screenSaver = screenSaver ? 1 : 0;
    header.skipSyntaxCheck = skipSyntaxCheck ? 1 : 0;
    header.sourceRelative = sourceRelative ? 1 : 0;
    header.outputRelative = outputRelative ? 1 : 0;
    header.copyToEnabled = copyToEnabled ? 1 : 0;

    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    PutField(bytes, sourcePath, ProjectFilePathField);
    PutField(bytes, outputFolder, ProjectFilePathField);
    if (copyToEnabled) {
        PutInt32(bytes, 0);
        PutField(bytes, copyToFolder, ProjectFilePathField);
    }
    int32_t count = 0;
    PointerListIterator<PluginDataBlock> counted(pluginData);
    while (counted.Next()) ++count;
    PutInt32(bytes, count);
    PointerListIterator<PluginDataBlock> blocks(pluginData);
    while (PluginDataBlock* block = blocks.Next()) {
        const bool hasBytes = block->hasData && block->data;
        PluginDataRecord record = {};
        FillField(record.pluginName, block->pluginName);
        FillField(record.guid, block->guid);
        record.hasData = hasBytes ? 1 : 0;
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
        if (hasBytes) bytes.append(reinterpret_cast<const char*>(block->data), PluginDataSize);
    }

    const std::string temporary = std::string(projectFilePath) + ".tmp";
    if (!WriteAll(temporary.c_str(), bytes) || !MoveFileReplacing(temporary.c_str(), projectFilePath)) {
        RemoveFile(temporary.c_str());
        ShowMessage((std::string("Das Projekt konnte nicht gespeichert werden!\n\n") + projectFilePath).c_str(),
                    "Fehler", MessageKind::Error);
        return 2;
    }
    changed = 0;
    return 0;
}

int Project::SaveAs(const char* path) {
    std::strncpy(projectFilePath, path, sizeof projectFilePath - 1);
    projectFilePath[sizeof projectFilePath - 1] = '\0';
    return WriteToFile();
}

int Project::ReadFromFile(const char* path) {
    std::strncpy(projectFilePath, path, sizeof projectFilePath - 1);
    projectFilePath[sizeof projectFilePath - 1] = '\0';
    if (IsReservedDeviceName(path)) {
        ShowMessage((ReservedDeviceNameText("der Projektdatei") + "\n\n" + path).c_str(), "Fehler", MessageKind::Error);
        return 1;
    }
    FILE* file = OpenFile(path, "rb");
    if (!file) return 2;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return 2;
    return ReadFromBytes(bytes.data(), bytes.size());
}

namespace {

// Why bytes are no project file this reader can take whole, "" when they are
// one: the header, both path fields, the copy-to field when the header says
// there is one, the block count and every block it counts must be there.
// The count is checked against the bytes left before any block is read, so
// that a damaged count cannot make the reader run over the rest of the file.
std::string ProjectFileDamage(const unsigned char* bytes, size_t size) {
    if (size < sizeof(ProjectFileHeader)) {
        return "Die Datei ist kürzer als der Kopf einer Projektdatei (" + std::to_string(size) + " von " +
               std::to_string(sizeof(ProjectFileHeader)) + " Bytes).";
    }
    ProjectFileHeader header;
    std::memcpy(&header, bytes, sizeof header);
    if (std::memcmp(header.magic, ProjectFileMagic, sizeof header.magic) != 0) {
        return "Die Datei beginnt nicht mit der Kennung einer Projektdatei.";
    }
    ByteReader reader{bytes, size, sizeof header};
    if (!reader.Take(ProjectFilePathField)) return "Der Pfad der Quelldatei ist abgeschnitten.";
    if (!reader.Take(ProjectFilePathField)) return "Der Pfad des Ausgabe-Ordners ist abgeschnitten.";
    if (header.copyToEnabled && (!reader.Take(4) || !reader.Take(ProjectFilePathField))) {
        return "Der Pfad des Ordners für \"Kopieren nach\" ist abgeschnitten.";
    }
    const unsigned char* countBytes = reader.Take(4);
    if (!countBytes) return "Die Anzahl der Plug-In-Daten fehlt.";
    const int32_t count = TakeInt32(countBytes);
    if (count < 0 || static_cast<uint64_t>(count) * sizeof(PluginDataRecord) > size - reader.at) {
        return "Die Anzahl der Plug-In-Daten (" + std::to_string(count) + ") passt nicht zur Länge der Datei.";
    }
    for (int32_t read = 0; read < count; ++read) {
        const unsigned char* recordBytes = reader.Take(sizeof(PluginDataRecord));
        PluginDataRecord record;
        if (recordBytes) std::memcpy(&record, recordBytes, sizeof record);
        if (!recordBytes || (record.hasData && !reader.Take(PluginDataSize))) {
            return "Die Plug-In-Daten Nr. " + std::to_string(read + 1) + " von " + std::to_string(count) +
                   " sind abgeschnitten.";
        }
    }
    return std::string();
}

}  // namespace

int Project::ReadFromBytes(const unsigned char* bytes, size_t size) {
    char keptFilePath[sizeof projectFilePath];
    std::memcpy(keptFilePath, projectFilePath, sizeof keptFilePath);
    ReleaseData();
    Init("", "");
    std::memcpy(projectFilePath, keptFilePath, sizeof projectFilePath);

    // A damaged file loads nothing: one message says what is wrong.
    const std::string damage = ProjectFileDamage(bytes, size);
    if (!damage.empty()) {
        std::string text = "Ungültige Projektdatei!\n\n";
        if (projectFilePath[0]) text += std::string(projectFilePath) + "\n\n";
        ShowMessage((text + damage).c_str(), "Fehler", MessageKind::Error);
        return 1;
    }

    ByteReader reader{bytes, size, 0};
    ProjectFileHeader header;
    std::memcpy(&header, reader.Take(sizeof header), sizeof header);
    if (header.majorVersion > ProjectFileMajorVersion || header.minorVersion > ProjectFileMinorVersion) {
        ShowMessage(
            "Die Projektdatei wurde mit einer neueren Version von Quorvantix erstellt.\nBeim erneuten "
            "Speichern können daher Informationen verloren gehen!\n\nEs wird empfohlen, das Projekt mit "
            "dieser Version unter einem neuen Dateinamen zu speichern.",
            "Warnung", MessageKind::Warning);
    }
    autoMake = header.autoMake ? 1 : 0;
    screenSaver = header.screenSaver ? 1 : 0;
    skipSyntaxCheck = header.skipSyntaxCheck ? 1 : 0;
    sourceRelative = header.sourceRelative ? 1 : 0;
    outputRelative = header.outputRelative ? 1 : 0;
    copyToEnabled = header.copyToEnabled ? 1 : 0;
    TakeField(name, reinterpret_cast<const unsigned char*>(header.name), sizeof header.name);
    // The name names the output files: a stored name with path separators
    // must not lead the build out of its output folder.
    MakeName(false);

    // ProjectFileDamage has seen every field and block below.
    TakeField(sourcePath, reader.Take(ProjectFilePathField), ProjectFilePathField);
    TakeField(outputFolder, reader.Take(ProjectFilePathField), ProjectFilePathField);
    if (copyToEnabled) {
        reader.Take(4);
        TakeField(copyToFolder, reader.Take(ProjectFilePathField), ProjectFilePathField);
    }
    const int32_t count = TakeInt32(reader.Take(4));
    // Unattended nobody answers the question per block: the data stay, and
    // one warning per missing plug-in says so.
    struct Missing {
        std::string key;  // the GUID's bytes, or the text of one that is none
        std::string name;
        int blocks;
    };
    std::vector<Missing> missing;
    for (int32_t read = 0; read < count; ++read) {
        PluginDataRecord record;
        std::memcpy(&record, reader.Take(sizeof record), sizeof record);
        const unsigned char* data = record.hasData ? reader.Take(PluginDataSize) : nullptr;
        PluginDataBlock* block = new PluginDataBlock();
        TakeField(block->pluginName, reinterpret_cast<const unsigned char*>(record.pluginName),
                  sizeof record.pluginName);
        TakeField(block->guid, reinterpret_cast<const unsigned char*>(record.guid), sizeof record.guid);
        block->dataOnly = std::strcmp(block->pluginName, DataOnlyPluginName) == 0 ? 1 : 0;
        block->plugin = block->dataOnly ? nullptr : FindPluginByGuid(block->guid);
        if (!block->dataOnly && !block->plugin && RunsUnattended()) {
            unsigned char value[16];
            const std::string key = ParseBracedGuid(block->guid, value)
                                        ? std::string(reinterpret_cast<const char*>(value), sizeof value)
                                        : std::string(block->guid);
            auto known = std::find_if(missing.begin(), missing.end(), [&](const Missing& m) { return m.key == key; });
            if (known == missing.end()) {
                missing.push_back({key, block->pluginName, 1});
            } else {
                ++known->blocks;
            }
        } else if (!block->dataOnly && !block->plugin) {
            const std::string question = std::string("Das Plug-In \"") + block->pluginName +
                                         "\" wurde nicht gefunden.\nSollen die entsprechenden Daten aus der "
                                         "Projekt-Konfiguration entfernt werden?";
            if (ShowMessage(question.c_str(), "Fehler", MessageKind::Question)) {
                delete block;
                continue;
            }
        }
        if (data) {
            block->data = static_cast<unsigned char*>(std::malloc(PluginDataSize));
            std::memcpy(block->data, data, PluginDataSize);
            block->hasData = 1;
        }
        pluginData.Append(block);
        ++pluginDataCount;
    }
    for (const Missing& plugin : missing) {
        const std::string text =
            "Das Plug-In \"" + plugin.name + "\" wurde nicht gefunden. Seine Daten (" +
            (plugin.blocks == 1 ? std::string("ein Block") : std::to_string(plugin.blocks) + " Blöcke") +
            ") bleiben in der Projekt-Konfiguration; die Übersetzung läuft ohne das Plug-In.";
        ShowMessage(text.c_str(), "Warnung", MessageKind::Warning);
    }
    NormalizePaths();
    changed = 0;
    return 0;
}

bool IsProjectFile(const char* path) {
    if (IsReservedDeviceName(path)) return false;
    FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    ProjectFileHeader header;
    const size_t got = std::fread(&header, 1, sizeof header, file);
    std::fclose(file);
    return got == sizeof header && std::memcmp(header.magic, ProjectFileMagic, sizeof header.magic) == 0;
}
