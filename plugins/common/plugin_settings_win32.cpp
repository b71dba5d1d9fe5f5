// The plug-in's registry key, shared with the host (Active, PluginName).
#include <cstring>
#include <string>

#include "engine/settings.h"
#include "plugins/common/plugin_common.h"

// The key lies under the current user. The caller owns the handle and must close it with
// RegCloseKey.
HKEY OpenPluginKey(REGSAM access) {
    const std::string path = std::string(SettingsRegistryKey) + "\\Plug-Ins\\" + ThisPlugin.guid;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, access, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

DWORD ReadRegistryDword(HKEY key, const char* name, DWORD fallback) {
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    // The type test is needed because a short string also fits: "1" as REG_SZ takes two bytes and
    // would be read without error. A value over four bytes fails the call and gives the fallback.
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return fallback;
    }
    return value;
}

void WriteRegistryDword(HKEY key, const char* name, DWORD value) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void ReadRegistryString(HKEY key, const char* name, char* out, DWORD size) {
    // With 0 the size - 1 below would wrap round to a huge count.
    if (size == 0) return;
    // Registry strings may be stored without a NUL; the extra zero byte ends even one that fills
    // all size bytes.
    std::string buffer(size + 1, '\0');
    DWORD got = size;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&buffer[0]), &got) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return;
    }
    // Pads the rest of out with zeros. A value longer than size bytes never gets here, as the
    // query fails.
    std::strncpy(out, buffer.c_str(), size - 1);
    out[size - 1] = '\0';
}

void WriteRegistryString(HKEY key, const char* name, const char* value) {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(std::strlen(value) + 1));
}

void ReadRegistryBytes(HKEY key, const char* name, unsigned char* out, DWORD size) {
    // Read into a buffer first, so that a value of the wrong type or size cannot leave out half
    // overwritten.
    std::string buffer(size, '\0');
    DWORD got = size;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&buffer[0]), &got) != ERROR_SUCCESS ||
        type != REG_BINARY || got != size) {
        return;
    }
    std::memcpy(out, buffer.data(), size);
}

void WriteRegistryBytes(HKEY key, const char* name, const unsigned char* value, DWORD size) {
    RegSetValueExA(key, name, 0, REG_BINARY, value, size);
}
