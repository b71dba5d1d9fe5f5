// The test plug-in: built once per run point (TEST_PLUGIN_RUN_POINT, 4 for
// the manual one) on the shared plug-in code. Each run reports to the sink the test hands in: its
// run point, the flags of the table it was given, and what it did there. At
// the run point before translation it registers one of everything the host
// offers (callbacks, line hook, preprocessor, extra text, data-only block).
#include <cstdio>
#include <string>
#include <type_traits>

#include "plugins/common/plugin_common.h"

#ifndef TEST_PLUGIN_RUN_POINT
#error TEST_PLUGIN_RUN_POINT names the run point
#endif

#define TEST_STRING2(x) #x
#define TEST_STRING(x) TEST_STRING2(x)

const PluginIdentity ThisPlugin = {
    "Testplug " TEST_STRING(TEST_PLUGIN_RUN_POINT),
    "{7E57A000-0000-4000-8000-00000000000" TEST_STRING(TEST_PLUGIN_RUN_POINT) "}",
    TEST_PLUGIN_RUN_POINT,
    TEST_PLUGIN_RUN_POINT == 2 ? 1 : 0,
    "1.5",
    "Quorvantix Plug-In zum Testen des Hosts",
    "Version 1.0",
    "test.html",
    false,
};

namespace {

using Sink = void (*)(const char*);
Sink TheSink = nullptr;

// Loaded by the program itself (no sink), the plug-in appends its reports
// to the file that QVX_TEST_PLUGIN_LOG names, one line each.
void Report(const std::string& text) {
    if (TheSink) TheSink(text.c_str());
    char path[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA("QVX_TEST_PLUGIN_LOG", path, sizeof path);
    if (TheSink || length == 0 || length >= sizeof path) return;
    if (FILE* file = std::fopen(path, "ab")) {
        std::fprintf(file, "%s\n", text.c_str());
        std::fclose(file);
    }
}

std::string Flags(const HostApiTable* api) {
    std::string flags;
    for (int slot = 0; slot < HostApiSlotCount; ++slot) flags += api->entries[slot].available ? '1' : '0';
    return flags;
}

int QVX_STDCALL AfterTranslation(HostApiTable* api, int user) {
    Report("after-translation " + std::to_string(user) + " " + Flags(api));
    return 0;
}

int QVX_STDCALL AfterMake(HostApiTable* api, int user) {
    Report("after-make " + std::to_string(user) + " " + Flags(api));
    return 0;
}

bool hookReported = false;
int QVX_STDCALL LineHook(char*) {
    if (!hookReported) Report("line-hook");
    hookReported = true;
    return 0;
}
static_assert(std::is_same_v<decltype(&LineHook), LineHookFunction>, "a hook has the host API's type");

int QVX_STDCALL Preprocess(const char* path, HostApiTable* api) {
    FILE* file = std::fopen(path, "rb");
    Report(std::string("preprocessor ") + (file ? "reads" : "cannot read") + " " + Flags(api));
    if (file) std::fclose(file);
    return 0;
}

}  // namespace

extern "C" __declspec(dllexport) void QVX_STDCALL SetTestSink(Sink sink) { TheSink = sink; }

void ReadGlobalSettings(HKEY, unsigned char*) {}
void WriteGlobalSettings(HKEY, const unsigned char*) {}
int ShowSettingsDialog(HWND, HostApiTable*, unsigned char*, void*) { return 1; }

// Set by no one: the crash below cannot be seen through by the compiler.
int* volatile Nowhere = nullptr;

int RunPluginWork(HostApiTable* api, const unsigned char*) {
    Report("run " TEST_STRING(TEST_PLUGIN_RUN_POINT) " " + Flags(api));
    // A crash on demand, as a faulty plug-in has one: QVX_TEST_PLUGIN_CRASH
    // names the run point whose run crashes.
    char crash[8] = "";
    if (GetEnvironmentVariableA("QVX_TEST_PLUGIN_CRASH", crash, sizeof crash) &&
        std::string(crash) == TEST_STRING(TEST_PLUGIN_RUN_POINT)) {
        *Nowhere = 1;
    }
    char name[128] = "";
    if (auto get = HostFunction<HostStringGetter>(api, HostGetProjectNameSlot)) get(name);
    std::string did = std::string("name ") + name;
    if (auto lines = HostFunction<HostIntGetter>(api, HostGetLineCountSlot)) did += " lines " + std::to_string(lines());
    char output[300] = "";
    if (auto get = HostFunction<HostStringGetter>(api, HostGetOutputFilePathSlot)) {
        get(output);
        did += std::string(" output ") + output;
    }
    TranslationOptions options = {};
    if (TEST_PLUGIN_RUN_POINT == RunBeforeTranslation) {
        auto getOptions = HostFunction<HostTranslationOptionsGetter>(api, HostGetTranslationOptionsSlot);
        auto setOptions = HostFunction<HostTranslationOptionsSetter>(api, HostSetTranslationOptionsSlot);
        if (getOptions && setOptions) {
            getOptions(&options);
            options.UseNewEscapes = 1;
            setOptions(&options);
        }
    }
    if (auto getOptions = HostFunction<HostTranslationOptionsGetter>(api, HostGetTranslationOptionsSlot)) {
        getOptions(&options);
        did += " escapes " + std::to_string(options.UseNewEscapes);
    }
    if (TEST_PLUGIN_RUN_POINT == RunBeforeTranslation) {
        auto afterTranslation = HostFunction<HostCallbackRegistrar>(api, HostRegisterAfterTranslationCallbackSlot);
        auto afterMake = HostFunction<HostCallbackRegistrar>(api, HostRegisterAfterMakeCallbackSlot);
        auto hook = HostFunction<HostLineHookRegistrar>(api, HostRegisterLineHookSlot);
        auto preprocessor = HostFunction<HostPreprocessorRegistrar>(api, HostRegisterPreprocessorSlot);
        auto extra = HostFunction<HostStringSetter>(api, HostAppendExtraTextSlot);
        auto setData = HostFunction<HostPluginDataSetter>(api, HostSetPluginDataSlot);
        if (afterTranslation) afterTranslation(AfterTranslation, 7);
        if (afterMake) afterMake(AfterMake, 8);
        if (hook) hook(LineHook);
        if (preprocessor) preprocessor(Preprocess);
        if (extra) extra("v;TestplugVariable\n");
        unsigned char data[PluginDataSize] = {42};
        if (setData) setData("{7E57A000-0000-4000-8000-0000000000A0}", data, 1);
        did += " registered";
    }
    Report(did);
    return 0;
}
