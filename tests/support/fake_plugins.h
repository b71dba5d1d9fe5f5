// Plug-in records with exports of our own, filed as the loader files a DLL,
// so the host's run logic can be driven without DLLs. Fake N answers with
// the type, priority, name and GUID set in FakePlugins[N] and logs its runs
// as "N" in FakeRunLog.
#pragma once

#include <cstring>
#include <string>

#include "project/plugin_host.h"

struct FakePluginSpec {
    uint32_t type = 0;
    int priority = 0;
    std::string name;
    std::string guid;
};

inline FakePluginSpec FakePlugins[8];
inline std::string FakeRunLog;
inline HostApiTable* FakeLastTable = nullptr;

template <int N>
struct FakeExports {
    static int QVX_STDCALL GetName(char* out) {
        std::memcpy(out, FakePlugins[N].name.c_str(), FakePlugins[N].name.size() + 1);
        return 0;
    }
    static int QVX_STDCALL GetGUID(char* out) {
        std::memcpy(out, FakePlugins[N].guid.c_str(), FakePlugins[N].guid.size() + 1);
        return 0;
    }
    static int QVX_STDCALL GetPluginType() { return static_cast<int>(FakePlugins[N].type); }
    static int QVX_STDCALL GetPriority() { return FakePlugins[N].priority; }
    static int QVX_STDCALL AboutBox(void*) { return 0; }
    static int QVX_STDCALL ChangeSettings(void*, void*) { return 0; }
    static int QVX_STDCALL RunPlugin(HostApiTable* api) {
        FakeRunLog += std::to_string(N);
        FakeLastTable = api;
        return 0;
    }
    static PluginRecord* Record() {
        PluginRecord* record = new PluginRecord();
        record->GetName = GetName;
        record->GetGUID = GetGUID;
        record->GetPluginType = GetPluginType;
        record->GetPriority = GetPriority;
        record->AboutBox = AboutBox;
        record->ChangeSettings = ChangeSettings;
        record->RunPlugin = RunPlugin;
        return record;
    }
};

// Files fake N with the given answers; false when the host refused it (the
// record is then deleted, as the loader frees a refused DLL).
template <int N>
bool AddFakePlugin(uint32_t type, int priority, const std::string& name, const std::string& guid, bool active = true) {
    FakePlugins[N] = FakePluginSpec{type, priority, name, guid};
    PluginRecord* record = FakeExports<N>::Record();
    record->active = active ? 1 : 0;
    if (FilePlugin(record)) return true;
    delete record;
    return false;
}

// Empties the host's lists before and after each test.
struct FakePluginHost {
    FakePluginHost() { Reset(); }
    ~FakePluginHost() { Reset(); }
    static void Reset() {
        ForgetPlugins(nullptr);
        FakeRunLog.clear();
        FakeLastTable = nullptr;
    }
};
