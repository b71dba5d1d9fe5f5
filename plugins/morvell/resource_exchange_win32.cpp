// The resource update through the system's own functions. Everything the
// program is to receive is read into memory first; only then is the program
// opened for update, and every failed step ends the update with discard.
#include <windows.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "plugins/morvell/icon_file.h"
#include "engine/little_endian.h"
#include "plugins/morvell/resource_exchange.h"
#include "plugins/morvell/symbol_table.h"

namespace {

constexpr WORD kGermanLanguage = 1031;
constexpr WORD kEnglishLanguage = 9;
// Bounds reading the whole program around the update; a larger one keeps a
// stale symbol table pointer.
constexpr unsigned long long kMaxProgramSize = 512ull * 1024 * 1024;

// A resource type or name: an integer id or a text, kept after the module
// it came from is freed.
struct ResourceId {
    bool isNumber = false;
    WORD number = 0;
    std::string text;

    // An integer id is a small number in a pointer's place, so it must not be read as text.
    // RT_ICON is the number 3: it becomes isNumber with 3, whereas making a string of it would
    // read memory at address 3.
    static ResourceId Of(LPCSTR id) {
        ResourceId result;
        if (IS_INTRESOURCE(id)) {
            result.isNumber = true;
            result.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(id));
        } else {
            result.text = id;
        }
        return result;
    }
    // For a text, the pointer belongs to this object and holds only while the object exists
    // unchanged.
    LPCSTR Get() const { return isNumber ? MAKEINTRESOURCEA(number) : text.c_str(); }
};

struct ResourceCopy {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    std::string bytes;
};

struct Collection {
    // Passed as the parameter through three nested enumerations: types, their names, their
    // languages. Type and name hold the current position of the outer levels, from which the
    // innermost callback labels each copy.
    HMODULE module = nullptr;
    std::vector<ResourceCopy> resources;
    ResourceId type;
    ResourceId name;
    bool failed = false;
};

BOOL CALLBACK CopyResourceLanguageProc(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param) {
    Collection* c = reinterpret_cast<Collection*>(param);
    HRSRC found = FindResourceExA(module, type, name, language);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) {
        // Returning FALSE ends only the innermost enumeration. The flag makes the name and type
        // callbacks stop too, and makes CollectProgramResources report the failure.
        c->failed = true;
        return FALSE;
    }
    ResourceCopy copy;
    copy.type = c->type;
    copy.name = c->name;
    copy.language = language;
    // The data points into the mapped module, so the bytes have to be copied before FreeLibrary
    // unmaps it.
    copy.bytes.assign(static_cast<const char*>(data), SizeofResource(module, found));
    c->resources.push_back(std::move(copy));
    return TRUE;
}

BOOL CALLBACK CopyResourceNameProc(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
    Collection* c = reinterpret_cast<Collection*>(param);
    // Set before the languages are enumerated, because the language callback copies it into each
    // resource.
    c->name = ResourceId::Of(name);
    EnumResourceLanguagesA(module, type, name, CopyResourceLanguageProc, param);
    return !c->failed;
}

BOOL CALLBACK CopyResourceTypeProc(HMODULE module, LPSTR type, LONG_PTR param) {
    Collection* c = reinterpret_cast<Collection*>(param);
    c->type = ResourceId::Of(type);
    EnumResourceNamesA(module, type, CopyResourceNameProc, param);
    return !c->failed;
}

// Every resource of a program or DLL, copied into memory.
bool CollectProgramResources(const std::string& path, std::vector<ResourceCopy>* out, std::string* error) {
    // Mapped as data only: no code of the source runs, and a DLL's dependencies are not loaded.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        *error = "Die Quelle \"" + path + "\" kann nicht als Programm oder DLL geladen werden.";
        return false;
    }
    Collection collection;
    collection.module = module;
    EnumResourceTypesA(module, CopyResourceTypeProc, reinterpret_cast<LONG_PTR>(&collection));
    // Freed before the failure check, so both outcomes release the module. What was collected
    // consists of copies and outlives it.
    FreeLibrary(module);
    if (collection.failed) {
        *error = "Die Resourcen der Quelle \"" + path + "\" können nicht gelesen werden.";
        return false;
    }
    *out = std::move(collection.resources);
    return true;
}

bool ReadWholeFile(const std::string& path, unsigned long long limit, std::string* bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1 and is caught before the cast to unsigned. A file of exactly the
    // limit is still accepted.
    if (size < 0 || static_cast<unsigned long long>(size) > limit) return false;
    file.seekg(0);
    bytes->assign(static_cast<size_t>(size), '\0');
    // An empty file counts as read. After a failed read the string may be partly filled, so
    // callers must not use it when the result is false.
    return static_cast<bool>(file.read(&(*bytes)[0], size)) || size == 0;
}

// An icon file as RT_ICON and RT_GROUP_ICON resources, checked before use.
bool CollectIconResources(const std::string& path, WORD language, std::vector<ResourceCopy>* out, std::string* error) {
    std::string file;
    if (!ReadWholeFile(path, kMaxIconFileSize, &file)) {
        *error = "Die Icon-Datei \"" + path + "\" kann nicht gelesen werden.";
        return false;
    }
    IconGroup group;
    const IconFileError problem =
        ReadIconFile(reinterpret_cast<const unsigned char*>(file.data()), file.size(), 1, &group);
    if (problem != IconFileError::None) {
        *error = std::string(IconFileErrorText(problem)) + "\n" + path;
        return false;
    }
    for (const IconImage& image : group.images) {
        ResourceCopy copy;
        copy.type = ResourceId::Of(RT_ICON);
        copy.name = ResourceId::Of(MAKEINTRESOURCEA(image.id));
        copy.language = language;
        // ReadIconFile has checked this range against the file, so substr neither throws nor
        // returns fewer bytes.
        copy.bytes = file.substr(image.offset, image.size);
        out->push_back(std::move(copy));
    }
    ResourceCopy directory;
    directory.type = ResourceId::Of(RT_GROUP_ICON);
    // The same name that IconLanguageOf looks for, so an existing group icon "A" in that language
    // is replaced.
    directory.name = ResourceId::Of("A");
    directory.language = language;
    directory.bytes.assign(reinterpret_cast<const char*>(group.directory.data()), group.directory.size());
    out->push_back(std::move(directory));
    return true;
}

// Points the file header of the updated program at its symbol table again,
// when the update moved the table (see symbol_table.h). The resources are
// in place either way; without this only tools that read the file suffer.
void MendSymbolTablePointer(const std::string& target, const std::string& before) {
    std::string after;
    SymbolTableMove move;
    // An empty earlier image means that the program couldn't be read or was too large; without it
    // there is nothing to compare, and the pointer stays as it is.
    if (before.empty() || !ReadWholeFile(target, kMaxProgramSize, &after) ||
        !FindMovedSymbolTable(reinterpret_cast<const unsigned char*>(before.data()), before.size(),
                              reinterpret_cast<const unsigned char*>(after.data()), after.size(), &move)) {
        return;
    }
    HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    unsigned char field[4];
    StoreU32(field, move.offset);
    DWORD written = 0;
    // Only the four bytes of the field are overwritten. A failure here is not reported, since the
    // resource update has already succeeded.
    if (SetFilePointer(file, static_cast<LONG>(move.pointerField), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER) {
        WriteFile(file, field, sizeof field, &written, nullptr);
    }
    CloseHandle(file);
}

BOOL CALLBACK NoteLanguageProc(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param) {
    reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
    return TRUE;
}

}  // namespace

unsigned short IconLanguageOf(const std::string& target) {
    HMODULE module = LoadLibraryExA(target.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return kGermanLanguage;
    // The languages are listed rather than looked up: a lookup may fall back
    // to another language and so hide that 1031 is missing.
    std::vector<WORD> languages;
    EnumResourceLanguagesA(module, RT_GROUP_ICON, "A", NoteLanguageProc, reinterpret_cast<LONG_PTR>(&languages));
    FreeLibrary(module);
    bool german = false;
    bool english = false;
    for (WORD language : languages) {
        german = german || language == kGermanLanguage;
        english = english || language == kEnglishLanguage;
    }
    // Examples: no group icon "A" gives 1031, 1031 alone gives 1031, 1033 alone gives 0, and 1031
    // together with 9 gives 0. A target that can't be loaded also gets 1031.
    if (!languages.empty() && !german) return 0;
    if (german && english) return 0;
    return kGermanLanguage;
}

// The languages in which the target already holds version resource 1.
std::vector<WORD> VersionLanguagesOf(const std::string& target) {
    std::vector<WORD> languages;
    HMODULE module = LoadLibraryExA(target.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // An empty list is no error for the caller: the version resource is then written in 1031
    // alone.
    if (!module) return languages;
    EnumResourceLanguagesA(module, RT_VERSION, MAKEINTRESOURCEA(1), NoteLanguageProc,
                           reinterpret_cast<LONG_PTR>(&languages));
    FreeLibrary(module);
    return languages;
}

// Works in a fixed order: collect the new resources, build the version resource, look at the
// target, then update it. Until BeginUpdateResourceA a failure has only read files; between there
// and the commit, a failed step discards the update. On Failed, the error text is set.
ExchangeResult ExchangeResources(const ResourceExchange& request, std::string* error) {
    std::vector<ResourceCopy> resources;
    bool deleteExisting = false;
    if (!request.dontChangeRes) {
        switch (SourceKindOf(request.source.c_str())) {
        case MorvellSourceKind::Program:
            if (!CollectProgramResources(request.source, &resources, error)) return ExchangeResult::Failed;
            // A program replaces the target's whole set of resources, while an icon file is added
            // to those the target keeps.
            deleteExisting = true;
            break;
        case MorvellSourceKind::Icon:
            if (!CollectIconResources(request.source, IconLanguageOf(request.target), &resources, error)) {
                return ExchangeResult::Failed;
            }
            break;
        case MorvellSourceKind::Other:
            *error = "Die Quelle \"" + request.source +
                     "\" ist weder ein Programm (*.exe, *.dll) noch eine Icon-Datei (*.ico); die Resourcen "
                     "bleiben unverändert.";
            return ExchangeResult::Failed;
        }
    } else if (!request.storeVersionInfo) {
        // Reached only when the resources are to stay and no version is wanted, so the target is
        // not even opened.
        return ExchangeResult::NothingToDo;
    }
    std::vector<unsigned char> version;
    if (request.storeVersionInfo) {
        version = BuildVersionResource(request.fileVersion, request.productVersion, request.pairs);
        if (version.empty()) {
            *error = "Die Versions-Informationen sind zu lang.";
            return ExchangeResult::Failed;
        }
    }

    // With deleteExisting the target's own version resources go anyway, so only a target that
    // keeps its resources is searched. This happens before the update, as VersionLanguagesOf has
    // to map the file and free it again.
    const std::vector<WORD> otherVersions =
        version.empty() || deleteExisting ? std::vector<WORD>() : VersionLanguagesOf(request.target);
    std::string before;
    // Taken before the update, since the old symbol table can't be found once the file is
    // rewritten. Clearing it after a failed read tells MendSymbolTablePointer to do nothing.
    if (!ReadWholeFile(request.target, kMaxProgramSize, &before)) before.clear();
    HANDLE update = BeginUpdateResourceA(request.target.c_str(), deleteExisting);
    if (!update) {
        *error = "Die Datei \"" + request.target + "\" kann nicht zum Ändern der Resourcen geöffnet werden.";
        return ExchangeResult::Failed;
    }
    bool written = true;
    for (const ResourceCopy& r : resources) {
        // After the first failure the short circuit skips the remaining calls, and the update is
        // discarded below.
        written = written && UpdateResourceA(update, r.type.Get(), r.name.Get(), r.language,
                                             const_cast<char*>(r.bytes.data()), static_cast<DWORD>(r.bytes.size()));
    }
    if (written && !version.empty()) {
        // A version resource the program kept in another language could be
        // the one the system reads: ours takes its place too.
        for (WORD language : otherVersions) {
            // 1031 is left out here because it is written after the loop in any case, whether the
            // target had it or not.
            if (language != kGermanLanguage) {
                written = written && UpdateResourceA(update, RT_VERSION, MAKEINTRESOURCEA(1), language, version.data(),
                                                     static_cast<DWORD>(version.size()));
            }
        }
        // Comes after the source's resources, so a version resource copied from the source under
        // the same name and language is replaced by this one.
        written = written && UpdateResourceA(update, RT_VERSION, MAKEINTRESOURCEA(1), kGermanLanguage, version.data(),
                                             static_cast<DWORD>(version.size()));
    }
    if (!written) {
        EndUpdateResourceA(update, TRUE);
        *error = "Die Resourcen von \"" + request.target + "\" können nicht geändert werden.";
        return ExchangeResult::Failed;
    }
    // The queued changes reach the file only here, so this call can fail even though each
    // UpdateResourceA succeeded.
    if (!EndUpdateResourceA(update, FALSE)) {
        *error = "Die geänderten Resourcen können nicht in \"" + request.target + "\" geschrieben werden.";
        return ExchangeResult::Failed;
    }
    // Has to follow the commit, because it compares and patches the file as the update left it.
    MendSymbolTablePointer(request.target, before);
    return ExchangeResult::Changed;
}
