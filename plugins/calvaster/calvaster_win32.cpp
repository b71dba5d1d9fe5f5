// Calvaster: a project's own translation options and compiler settings. At
// the start of each build of such a project it saves the host's, puts the
// project's in their place and registers an after-make callback that puts the
// saved ones back. Hidden plug-in without global settings.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/calvaster/calvaster_host.h"
#include "plugins/common/plugin_common.h"

const PluginIdentity ThisPlugin = {
    "Calvaster",
    "{AC9F92C9-BA10-40D0-9F9A-837400C186F2}",
    RunBeforeTranslation | PluginHiddenFlag,
    0,
    "1.5",
    "Quorvantix Plug-In zum Setzen von individuellen\nOptionen für ein Projekt",
    "Version 2.0",
    "calvaster.html",
    false,
};

namespace {

// The host's values before this build; one build at a time.
struct SavedHostSettings {
    TranslationOptions translation;
    CompilerSettings compiler;
    bool hasAdvanced;
    AdvancedPaths advanced;  // whole, as the host holds them
};
SavedHostSettings Saved;

// The host copies its folders out whole (up to 295 characters).
constexpr size_t HostPathBuffer = 296;

std::string AskHostPath(HostApiTable* api, HostApiSlot slot) {
    char buffer[HostPathBuffer + 1] = "";
    if (auto get = HostFunction<HostStringGetter>(api, slot)) get(buffer);
    buffer[HostPathBuffer] = '\0';
    return buffer;
}

// A path list is asked for its size first (0: none).
std::string AskHostPathList(HostApiTable* api, HostApiSlot slot) {
    auto get = HostFunction<HostStringGetter>(api, slot);
    if (!get) return "";
    const int size = get(nullptr);
    if (size <= 0) return "";
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
    get(buffer.data());
    buffer.back() = '\0';
    return buffer.data();
}

void HandToHost(HostApiTable* api, HostApiSlot slot, const std::string& text) {
    if (auto set = HostFunction<HostStringSetter>(api, slot)) set(text.c_str());
}

int QVX_STDCALL RestoreHostSettings(HostApiTable* api, int) {
    // In the view after make only the advanced paths can be set; the host's
    // reload of its settings after make.bat brings back the rest.
    if (auto set = HostFunction<HostTranslationOptionsSetter>(api, HostSetTranslationOptionsSlot)) {
        set(&Saved.translation);
    }
    if (auto set = HostFunction<HostCompilerSettingsSetter>(api, HostSetCompilerSettingsSlot)) set(&Saved.compiler);
    if (Saved.hasAdvanced) {
        SetHostAdvancedPaths(api, Saved.advanced);
        Saved.hasAdvanced = false;
        Saved.advanced = AdvancedPaths();
    }
    return 0;
}

}  // namespace

AdvancedPaths GetHostAdvancedPaths(HostApiTable* api) {
    return {AskHostPath(api, HostGetAdvancedCompilerPathSlot), AskHostPath(api, HostGetLinkerPathSlot),
            AskHostPathList(api, HostGetIncludePathsSlot), AskHostPathList(api, HostGetLibraryPathsSlot)};
}

void GetAdvancedCompilerSettings(HostApiTable* api, AdvancedCompilerSettings* out) {
    WriteAdvancedPaths(GetHostAdvancedPaths(api), out);
}

void SetHostAdvancedPaths(HostApiTable* api, const AdvancedPaths& paths) {
    HandToHost(api, HostSetAdvancedCompilerPathSlot, paths.compiler);
    HandToHost(api, HostSetLinkerPathSlot, paths.linker);
    HandToHost(api, HostSetIncludePathsSlot, paths.includes);
    HandToHost(api, HostSetLibraryPathsSlot, paths.libraries);
}

bool ReadAdvancedBlocks(HostApiTable* api, AdvancedCompilerSettings* out) {
    std::memset(out, 0, sizeof *out);
    auto getData = HostFunction<HostPluginDataGetter>(api, HostGetPluginDataSlot);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    if (!getData || getData(AdvancedBlockGuids[0], bytes) == 1) {
        std::memset(out, 0, sizeof *out);
        return false;
    }
    getData(AdvancedBlockGuids[1], bytes + PluginDataSize);
    getData(AdvancedBlockGuids[2], bytes + 2 * PluginDataSize);
    return true;
}

void ReadGlobalSettings(HKEY, unsigned char*) {}
void WriteGlobalSettings(HKEY, const unsigned char*) {}

int RunPluginWork(HostApiTable* api, const unsigned char*) {
    // The frame hands in zeros for a project without data; ask again to
    // tell such a project (nothing to apply) from one with data.
    unsigned char block[PluginDataSize] = {};
    auto getData = HostFunction<HostPluginDataGetter>(api, HostGetPluginDataSlot);
    if (!getData || getData(ThisPlugin.guid, block) == 1) return 0;
    // An older layout is converted as the dialog converts it.
    const CalvasterOptions options = ReadCalvasterOptions(block);

    Saved = SavedHostSettings();
    if (auto get = HostFunction<HostTranslationOptionsGetter>(api, HostGetTranslationOptionsSlot)) {
        get(&Saved.translation);
    }
    if (auto get = HostFunction<HostCompilerSettingsGetter>(api, HostGetCompilerSettingsSlot)) get(&Saved.compiler);

    if (auto set = HostFunction<HostTranslationOptionsSetter>(api, HostSetTranslationOptionsSlot)) {
        set(&options.Translation);
    }
    if (auto set = HostFunction<HostCompilerSettingsSetter>(api, HostSetCompilerSettingsSlot)) set(&options.Compiler);
    if (auto registerAfterMake = HostFunction<HostCallbackRegistrar>(api, HostRegisterAfterMakeCallbackSlot)) {
        registerAfterMake(RestoreHostSettings, 0);
    }

    if (options.Compiler.UseAdvancedSettings) {
        AdvancedCompilerSettings project;
        if (!ReadAdvancedBlocks(api, &project)) return 0;
        Saved.advanced = GetHostAdvancedPaths(api);
        Saved.hasAdvanced = true;
        SetHostAdvancedPaths(api, ReadAdvancedPaths(project));
    }
    return 0;
}
