/*
 * Turns a source and an output folder into the name and paths of one project, checks them before a
 * build and frees what the project owns. Init stores the raw paths and has MakeName derive the
 * name; NormalizePaths then builds targetPath and notes which paths are relative. Validate calls
 * ResolveRelativePaths, which relies on those notes, so NormalizePaths has to run between Init and
 * Validate; without it targetPath is empty and Validate refuses. The paths live in fixed char
 * fields that SetField fills, and a value too long for its field leaves the old one standing.
 */
#include "project/project.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/file_helpers.h"
#include "engine/log_stream.h"
#include "project/gui_services.h"
#include "project/project_platform.h"
#include "project/project_text.h"

Project* CurrentProject = nullptr;

namespace {

// Copies text into a field when it fits; a value that does not fit leaves
// the field as it was, so no path is silently cut into another one.
template <size_t N>
bool SetField(char (&field)[N], const std::string& text) {
    // N counts the terminating zero, so a field of 292 bytes takes at most 291 characters.
    if (text.size() >= N) return false;
    // text is a string of its own, so a caller may build it from the very field being set.
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

bool EndsInSeparator(const std::string& path) { return !path.empty() && (path.back() == '\\' || path.back() == '/'); }

// Drive paths ("C:\...") and UNC paths ("\\server\share\...") are absolute.
bool IsAbsolutePath(const char* path) {
    // Looks for backslashes alone: "C:/work" would count as relative, which is why NormalizePaths
    // turns the slashes round before it asks.
    return std::strstr(path, ":\\") != nullptr || (path[0] == '\\' && path[1] == '\\');
}

// Runs of backslashes become one, except the two that open a UNC path.
std::string CollapseBackslashes(const std::string& path) {
    std::string result;
    size_t i = 0;
    if (path.compare(0, 2, "\\\\") == 0) {
        result = "\\\\";
        while (i < path.size() && path[i] == '\\') ++i;
    }
    // The length of the protected UNC start, 0 for other paths. The comparison with it below also
    // keeps back() from being called on an empty result.
    const size_t kept = result.size();
    for (; i < path.size(); ++i) {
        if (path[i] == '\\' && result.size() > kept && result.back() == '\\') continue;
        result += path[i];
    }
    return result;
}

// base ends in a backslash. A path that begins with one backslash is
// relative to the base's drive, as Windows reads it.
std::string JoinToBase(const std::string& base, const char* relative) {
    if (relative[0] == '\\') {
        // With the base "C:\work\" the path "\src\a.prf" becomes "C:\src\a.prf": the drive is kept
        // and the base's folders are dropped.
        size_t colon = base.find(':');
        std::string drive = colon == 1 ? base.substr(0, 2) : std::string();
        return CollapseBackslashes(drive + relative);
    }
    // A ".." is not worked out here: "C:\work\" and "..\a.prf" give "C:\work\..\a.prf".
    return CollapseBackslashes(base + relative);
}

std::string FolderOfFullPath(const char* path) {
    char full[ProjectPathSize * 2];
    size_t fileName = 0;
    if (!GetFullPath(path, full, sizeof full, &fileName)) return std::string();
    // fileName is the offset of the file name in full, so the characters before it are the folder.
    // An empty result means that no full path could be had.
    return std::string(full, fileName);
}

}  // namespace

// The empty initialisers fill the char arrays with zeros, so these fields start as empty strings.
// extraText has to start as null because Init and ReleaseData both pass it to free.
Project::Project()
    : name(),
      outputFolder(),
      savedSourcePath(),
      savedOutputFolder(),
      savedTargetPath(),
      statusText(),
      copyToFolder(),
      autoMake(0),
      screenSaver(0),
      changed(0),
      sourceRelative(0),
      outputRelative(0),
      multiFileDrop(0),
      skipSyntaxCheck(0),
      skipCheckOnce(0),
      copyToEnabled(0),
      projectFilePath(),
      baseFolder(),
      pluginDataCount(0),
      nestedProcedures(0),
      buildRunning(0),
      syntaxChecked(0),
      timeStamp(0),
      buildStep(-1),
      abortMessage(),
      lineHookCount(0),
      preprocessorCount(0),
      extraText(nullptr),
      writeFailed(0),
      buildSucceeded(0),
      outputFolderFailed(0),
      inputRefused(0),
      programFile(),
      syntaxErrors(0) {}

Project::~Project() {
    ReleaseData();
    // The nodes belong to the project, the hooks they point to do not: the node is unlinked and
    // deleted, its element left alone.
    while (lineHooks.first) {
        PointerListNode<void>* node = lineHooks.first;
        lineHooks.Unlink(node);
        delete node;
    }
    while (preprocessors.first) {
        PointerListNode<void>* node = preprocessors.first;
        preprocessors.Unlink(node);
        delete node;
    }
}

// May be called more than once, since it leaves an empty list and a null extraText. The data comes
// from the C heap and goes back with free, while block and node are deleted; the order matters
// because the data is reached through the block and the block through the node.
void Project::ReleaseData() {
    while (pluginData.first) {
        PointerListNode<PluginDataBlock>* node = pluginData.first;
        pluginData.Unlink(node);
        std::free(node->element->data);
        delete node->element;
        delete node;
    }
    pluginDataCount = 0;
    std::free(extraText);
    extraText = nullptr;
}

// With the source "C:\work\My App.prf" and no output folder, the name becomes "My_App" and the
// output folder "C:\work\My_App_cpp\". targetPath stays empty until NormalizePaths fills it.
void Project::Init(const char* source, const char* output) {
    autoMake = screenSaver = sourceRelative = outputRelative = multiFileDrop = 0;
    skipSyntaxCheck = skipCheckOnce = copyToEnabled = buildRunning = syntaxChecked = dllTarget = 0;
    abortFlag = nestedProcedures = 0;
    changed = 1;
    buildStep = -1;
    lineCount = 0;
    lineHookCount = preprocessorCount = 0;
    // Cleared before the fields are set: a source path too long for its field then leaves an empty
    // string, which Validate reports, and not the path of an earlier project.
    name[0] = sourcePath[0] = tempPath[0] = outputFolder[0] = targetPath[0] = '\0';
    projectFilePath[0] = statusText[0] = copyToFolder[0] = abortMessage[0] = '\0';
    std::free(extraText);
    extraText = nullptr;
    if (!GetCurrentFolder(baseFolder, sizeof baseFolder)) baseFolder[0] = '\0';

    SetField(sourcePath, WithoutQuotes(source));
    SetField(outputFolder, WithoutQuotes(output));
    if (sourcePath[0] && !outputFolder[0]) SetField(outputFolder, FolderOfFullPath(sourcePath));
    MakeName(true);
    timeStamp = CurrentUnixTime();
    if (name[0]) {
        std::string folder = outputFolder;
        if (!folder.empty() && !EndsInSeparator(folder)) folder += '\\';
        SetField(outputFolder, folder + name + "_cpp\\");
    }
}

// Without a source, fromSource keeps the old name and clears targetPath. Otherwise the name is
// cleaned even when it was not taken from the source.
void Project::MakeName(bool fromSource) {
    std::string cleaned = name;
    if (fromSource) {
        if (!sourcePath[0]) {
            targetPath[0] = '\0';
            return;
        }
        char full[ProjectPathSize * 2];
        size_t fileName = 0;
        if (GetFullPath(sourcePath, full, sizeof full, &fileName)) {
            cleaned = full + fileName;
        } else {
            // Without a full path, the name starts after the last separator of either kind, or is
            // the whole path when there is none.
            const char* slash = std::strrchr(sourcePath, '\\');
            const char* forward = std::strrchr(sourcePath, '/');
            if (forward > slash) slash = forward;
            cleaned = slash ? slash + 1 : sourcePath;
        }
        // The first ".prf" in lower case decides, else the first dot: "a.b.prf" gives "a.b", but
        // "a.b.PRF" gives "a". A file called just ".prf" gives an empty name, which Validate
        // refuses.
        size_t cut = cleaned.find(".prf");
        if (cut == std::string::npos) cut = cleaned.find('.');
        if (cut != std::string::npos) cleaned.resize(cut);
    }
    static const char* const replacements[][2] = {
        {"\xE4", "ae"}, {"\xF6", "oe"}, {"\xFC", "ue"}, {"\xDF", "ss"}, {" ", "_"},
        {"=", "_"},     {":", "_"},     {"?", "_"},     {"/", "_"},
    };
    for (const auto& r : replacements) cleaned = ReplaceEvery(cleaned, r[0], r[1]);
    // The name stands unquoted in Makefile rules and file names: characters
    // that the command interpreter, the shell or make would read as syntax
    // become "_" as well.
    for (char& c : cleaned) {
        // The cast matters where char is signed: bytes from 128 up would be negative there, count
        // as less than 32 and become "_".
        if (std::strchr("&|^%<>()\"!;,$#'`*\\", c) || static_cast<unsigned char>(c) < 32) c = '_';
    }
    // Cut after the replacements, because one byte may have become two. At most 127 characters
    // remain, so SetField cannot refuse the name.
    if (cleaned.size() >= sizeof name) cleaned.resize(sizeof name - 1);
    SetField(name, cleaned);
}

void Project::NormalizePaths() {
    if (!name[0] || !outputFolder[0]) {
        targetPath[0] = '\0';
        return;
    }
    // The folders are made as Windows makes them; the files below them must
    // be looked for there.
    std::string folder = NamesAsWindowsMakesThem(outputFolder);
    if (!EndsInSeparator(folder)) folder += '\\';
    SetField(outputFolder, folder);
    SetField(targetPath, std::string(outputFolder) + name + ".cpp");
    // Has to come before the two tests below, which recognise absolute paths by their backslashes.
    for (char* field : {sourcePath, targetPath, outputFolder}) {
        for (char* c = field; *c; ++c) {
            if (*c == '/') *c = '\\';
        }
    }
    sourceRelative = IsAbsolutePath(sourcePath) ? 0 : 1;
    outputRelative = IsAbsolutePath(outputFolder) ? 0 : 1;
}

// The saved fields keep the paths as they stood before the join. A second call overwrites them
// with the paths already resolved.
void Project::ResolveRelativePaths() {
    std::memcpy(savedSourcePath, sourcePath, sizeof savedSourcePath);
    std::memcpy(savedTargetPath, targetPath, sizeof savedTargetPath);
    std::memcpy(savedOutputFolder, outputFolder, sizeof savedOutputFolder);

    // The folder of the project file comes first, then the folder noted by Init, and the current
    // directory last.
    std::string base = projectFilePath[0] ? FolderOfFullPath(projectFilePath) : std::string(baseFolder);
    if (base.empty()) {
        char current[ProjectPathSize];
        if (GetCurrentFolder(current, sizeof current)) base = current;
    }
    for (char& c : base) {
        if (c == '/') c = '\\';
    }
    if (!EndsInSeparator(base)) base += '\\';

    // The flag stays set after the join, so the path itself is tested too; otherwise a second call
    // would put the base in front again.
    if (sourceRelative && !IsAbsolutePath(sourcePath)) {
        SetField(sourcePath, JoinToBase(base, savedSourcePath));
    }
    if (outputRelative && !IsAbsolutePath(outputFolder)) {
        // targetPath is rebuilt only when the new folder fitted, so that it does not point into a
        // folder that outputFolder does not name.
        if (SetField(outputFolder, JoinToBase(base, savedOutputFolder))) {
            SetField(targetPath, std::string(outputFolder) + name + ".cpp");
        }
    }
}

void Project::CountSourceLines(const char* path) {
    int32_t count = 0;
    if (FILE* file = OpenFile(path, "rb")) {
        // An empty file counts as one line, "a\nb" and "a\n" both as two; a file that cannot be
        // opened leaves 0.
        count = 1;
        char buffer[32768];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            for (size_t i = 0; i < got; ++i) {
                if (buffer[i] == '\n') ++count;
            }
        }
        std::fclose(file);
    }
    lineCount = count;
}

// Changes the project as well as checking it: the paths are absolute afterwards where a base was
// joined. The first problem found is the one shown, so the order of the tests decides the message.
bool Project::Validate() {
    ResolveRelativePaths();
    std::string problem;
    // The file or name the message is about, after the text; null for none.
    const char* about = sourcePath;
    char full[ProjectPathSize * 2];
    // The system gives no full form of a path beyond its limit.
    const size_t fullLength = std::strlen(GetFullPath(sourcePath, full, sizeof full, nullptr) ? full : sourcePath);
    if (!sourcePath[0]) {
        problem = "Keine Quelldatei angegeben!";
        about = nullptr;
    } else if (fullLength > MaxWindowsPath) {
        // Windows would not find it, though it is there.
        problem = "Der Pfad der Quelldatei ist zu lang: " + std::to_string(fullLength) +
                  " Zeichen; Windows öffnet Dateien nur bis " + std::to_string(MaxWindowsPath) +
                  " Zeichen. Bitte verschieben Sie die Datei in einen Ordner mit kürzerem Pfad.";
    } else if (IsReservedDeviceName(sourcePath)) {
        // Windows would open the device, not the file.
        problem = ReservedDeviceNameText("der Quelldatei");
    } else if (!PathExists(sourcePath, false)) {
        problem = "Quelldatei nicht gefunden!";
    } else if (PathExists(sourcePath, true)) {
        problem = "Die Quelldatei kann nicht gelesen werden: Das ist ein Ordner.";
    } else if (!name[0]) {
        // The program and its files are named after the project.
        problem = projectFilePath[0] ? "Das Projekt hat keinen Namen, nach dem das Programm heißen könnte. Bitte "
                                       "geben Sie ihm einen Namen."
                                     : "Der Name der Quelldatei taugt nicht als Programmname: Vor ihrer Endung steht "
                                       "kein Name. Bitte benennen Sie die Datei um.";
    } else if (!targetPath[0]) {
        // An empty name makes NormalizePaths clear targetPath too, so the name is tested before
        // this and its message gives the real cause.
        problem = "Keine Ausgabe-Datei angegeben!";
        about = nullptr;
    } else if (IsReservedDeviceName(name)) {
        problem =
            "Der Programmname ist unter Windows einem Gerät vorbehalten (CON, NUL, PRN, AUX, COM1 bis COM9, LPT1 bis "
            "LPT9): Programm und Übersetzung könnten nicht geschrieben werden. Bitte geben Sie dem Projekt einen "
            "anderen Namen.";
        about = name;
    }
    if (problem.empty()) return true;
    if (about) problem += std::string("\n\n") + about;
    ShowMessage(problem.c_str(), "Fehler", MessageKind::Error);
    return false;
}

// Compares the 16 parsed bytes and not the text. A guid that does not parse gives null, and a
// stored one that does not parse is passed over. The block stays the project's: the pointer is
// dead after ReleaseData.
PluginDataBlock* Project::FindPluginData(const char* guid) {
    unsigned char wanted[16];
    if (!ParseBracedGuid(guid, wanted)) return nullptr;
    PointerListIterator<PluginDataBlock> blocks(pluginData);
    while (PluginDataBlock* block = blocks.Next()) {
        unsigned char stored[16];
        if (ParseBracedGuid(block->guid, stored) && std::memcmp(stored, wanted, 16) == 0) return block;
    }
    return nullptr;
}

void Project::LogPaths(int flags) {
    if (!TheLogStream) return;
    LogStream& log = *TheLogStream;
    // Label and path are flushed separately, so that each goes out while its own effects value is
    // set, 1 for the label and 0 for the path.
    auto line = [&](const char* label, const char* path) {
        log.Buffer()->colour = 0;
        log.Buffer()->effects = 1;
        log << label << std::flush;
        log.Buffer()->effects = 0;
        log << path << "\n" << std::flush;
    };
    // The flags add up: 5 logs the source and, if copying is enabled, the copy-to folder.
    if (flags & 1) line(" Eingabe: ", sourcePath);
    if (flags & 2) line(" Ausgabe: ", outputFolder);
    if ((flags & 4) && copyToEnabled) line(" Kopieren nach: ", copyToFolder);
}
