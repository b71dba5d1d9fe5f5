/*
 * Lists the paths a build writes and looks for clashes in them: by name against the build's own
 * files, by path against the files it reads. FindOwnNameClash works on PathComparisonKey alone and
 * needs no file system, while FindOutputInputClash asks ComparablePath first and FileIdentity only
 * where the keys differ. Both stop at the first hit and return empty strings when there is none.
 */
#include "project/file_clash.h"

#include <map>
#include <set>

#include "project/main_file.h"
#include "project/project_text.h"

std::vector<std::string> NamedOutputFiles(const std::string& name) {
    std::vector<std::string> files;
    for (const char* extension : {".cpp", ".exe", ".scr", ".dll", ".def", ".inc"}) files.push_back(name + extension);
    for (const char* object : {".o", ".obj"}) files.push_back("obj\\" + name + object);
    return files;
}

std::vector<std::string> OwnOutputFiles() {
    std::vector<std::string> files = {"PrfMain.cpp", "Makefile",       "make.bat",
                                      "make.txt",    "obj\\PrfMain.o", "obj\\PrfMain.obj"};
    for (const std::string& file : RunTimeOutputFiles()) files.push_back(file);
    return files;
}

std::vector<std::string> BuildOutputFiles(const std::string& outputFolder, const std::string& name,
                                          const std::string& copyToFolder) {
    std::vector<std::string> files;
    for (const std::string& file : NamedOutputFiles(name)) files.push_back(outputFolder + file);
    for (const std::string& file : OwnOutputFiles()) files.push_back(outputFolder + file);
    if (!copyToFolder.empty()) {
        std::string folder = copyToFolder;
        if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
        for (const char* extension : {".exe", ".scr", ".dll"}) files.push_back(folder + name + extension);
    }
    return files;
}

// Splits the path behind its root into names and joins them again, so "C:/out/./obj/../Main.cpp"
// becomes "C:\OUT\MAIN.CPP". Empty names fall out, which also drops doubled and final separators.
std::string PathComparisonKey(const std::string& fullPath) {
    std::string path = fullPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    const size_t root = PathRootLength(path);
    std::vector<std::string> names;
    size_t start = root;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        const std::string name = NamesAsWindowsMakesThem(path.substr(start, end - start));
        if (name == "..") {
            // With no name left to take back, ".." has no effect, so the root stays whole.
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    std::string key = path.substr(0, root);
    for (size_t i = 0; i < names.size(); ++i) key += (i ? "\\" : "") + names[i];
    return UpperCase(key);
}

OwnNameClash FindOwnNameClash(const std::string& name) {
    // Any folder will do: both lists lie below the same one.
    std::map<std::string, std::string> own;
    // The key makes case irrelevant: a project "prfmain" gives "prfmain.cpp", whose key
    // C:\PRFMAIN.CPP is that of PrfMain.cpp.
    for (const std::string& file : OwnOutputFiles()) own.emplace(PathComparisonKey("C:\\" + file), file);
    for (const std::string& file : NamedOutputFiles(name)) {
        auto found = own.find(PathComparisonKey("C:\\" + file));
        if (found != own.end()) return {file, found->second};
    }
    return {};
}

OutputInputClash FindOutputInputClash(const std::vector<std::string>& outputs, const std::vector<ReadFile>& inputs) {
    std::map<std::string, const std::string*> byKey;
    std::map<std::string, const std::string*> byIdentity;
    for (const std::string& output : outputs) {
        // The maps point into outputs, which must stay unchanged while they are in use; of two
        // outputs with one key the first is kept.
        byKey.emplace(ComparablePath(output), &output);
        const std::string identity = FileIdentity(output);
        // An output that does not exist yet has no identity. If that holds for all of them,
        // byIdentity stays empty and no input's identity is asked for below.
        if (!identity.empty()) byIdentity.emplace(identity, &output);
    }
    std::set<std::string> seen;
    for (const ReadFile& input : inputs) {
        if (input.path.empty()) continue;
        const std::string key = ComparablePath(input.path);
        // An include read a thousand times is looked at once.
        if (!seen.insert(key).second) continue;
        const std::string* output = nullptr;
        auto sameKey = byKey.find(key);
        if (sameKey != byKey.end()) {
            output = sameKey->second;
        } else if (!byIdentity.empty()) {
            const std::string identity = FileIdentity(input.path);
            // An empty identity means the input could not be identified, so it must not count as a
            // match.
            auto sameFile = identity.empty() ? byIdentity.end() : byIdentity.find(identity);
            if (sameFile != byIdentity.end()) output = sameFile->second;
        }
        if (output) return {*output, input.path, input.whose};
    }
    return {};
}
