// Zindrel: the user's command lines before and after the generated make.bat.
// Runs before make; its settings are the text of make_bat_editing.h, per
// project in its data block and globally in the registry value Data.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/common/plugin_common.h"
#include "plugins/zindrel/make_bat_file.h"
#include "plugins/zindrel/zindrel_resource.h"

// clang-format off
const PluginIdentity ThisPlugin = {
    "Zindrel",
    "{421A98A2-A185-4292-B551-A1161020F697}",
    RunBeforeMake,
    0,
    "1.1b",
    "Quorvantix Plug-In zum Erweitern von make.bat",
    "Version 1.1a",
    "zindrel.html",
    true,
};
// clang-format on

namespace {

// The host copies its texts out whole: its folders hold up to 295
// characters, the output file path a copy-to folder (291), "\", the project
// name (127) and an extension (4).
constexpr size_t HostPathBuffer = 296;
// 291 + 1 + 127 + 4 = 423 characters, and one more for the NUL.
constexpr size_t HostOutputFileBuffer = 424;
constexpr size_t HostProjectNameBuffer = 128;

// Shared by ReadGlobalSettings and WriteGlobalSettings; under another name, settings stored
// earlier would no longer be found.
constexpr char DataValue[] = "Data";

// Fetches one text from the host. The buffer starts zeroed, so a slot without a function gives an
// empty string, which RunPluginWork relies on when it tests the output directory.
std::string AskHostText(HostApiTable* api, HostApiSlot slot, size_t bufferSize) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    if (auto get = HostFunction<HostStringGetter>(api, slot)) get(buffer.data());
    // The getter is not told the buffer's size. The extra last byte is set to NUL again after the
    // call, so a text that fills all bufferSize bytes still ends inside the vector.
    buffer[bufferSize] = '\0';
    return buffer.data();
}

// The lines of a multi-line edit as the user typed them (the edits do not
// wrap, so every line is one the user ended).
std::vector<std::string> EditLines(HWND edit) {
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // EM_LINELENGTH takes the index of a character in the line, not the line's number, so the
        // line's first character is looked up before its length.
        const int start = static_cast<int>(SendMessageA(edit, EM_LINEINDEX, i, 0));
        const int length = static_cast<int>(SendMessageA(edit, EM_LINELENGTH, start, 0));
        // EM_GETLINE expects the buffer's capacity in its first WORD. The room for that WORD is
        // added to the length so that even an empty line has space for it: length 0 gives 3 bytes
        // and announces 2, length 10 gives 13 and announces 12.
        std::string line(static_cast<size_t>(length) + sizeof(WORD) + 1, '\0');
        *reinterpret_cast<WORD*>(&line[0]) = static_cast<WORD>(line.size() - 1);
        const int got = static_cast<int>(SendMessageA(edit, EM_GETLINE, i, reinterpret_cast<LPARAM>(&line[0])));
        // EM_GETLINE adds no NUL and returns the number of characters copied. Cutting to that
        // count removes the padding and, on an empty line, the capacity WORD.
        line.resize(static_cast<size_t>(got < 0 ? 0 : got));
        lines.push_back(line);
    }
    return lines;
}

int EditLength(HWND dialog, int id) { return GetWindowTextLengthA(GetDlgItem(dialog, id)); }

// Measured from the edits' present contents, not from the stored settings. A line break counts as
// two characters here, CR and LF.
int Remaining(HWND dialog) {
    return RemainingCharacters(EditLength(dialog, IDC_ZINDREL_BEFORE), EditLength(dialog, IDC_ZINDREL_AFTER));
}

void ShowRemaining(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_ZINDREL_REMAINING, RemainingCharactersText(Remaining(dialog)).c_str());
}

// Both edits together never hold more than the block's 500 characters.
void LimitEdit(HWND dialog, int id) {
    // The limit applies to the edit's whole text, not to what is added, so its present length is
    // included: with 120 characters in it and 200 remaining, the limit becomes 320.
    SendDlgItemMessageA(dialog, id, EM_SETLIMITTEXT, static_cast<WPARAM>(EditLength(dialog, id) + Remaining(dialog)),
                        0);
}

void InitSettingsDialog(HWND dialog, const unsigned char* settings) {
    // Keeps the caller's buffer for StoreSettings, which writes to it on OK. The buffer must
    // therefore outlive the dialog and be writable, although this parameter is const.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(settings));
    const ZindrelCommands commands = ReadZindrelCommands(settings, PluginDataSize);
    SetDlgItemTextA(dialog, IDC_ZINDREL_BEFORE, EditTextOf(commands.before).c_str());
    SetDlgItemTextA(dialog, IDC_ZINDREL_AFTER, EditTextOf(commands.after).c_str());
    // Both texts must be set before this: the remaining count and the two limits are calculated
    // from what the edits hold.
    ShowRemaining(dialog);
    LimitEdit(dialog, IDC_ZINDREL_BEFORE);
    LimitEdit(dialog, IDC_ZINDREL_AFTER);
}

void StoreSettings(HWND dialog) {
    auto* settings = reinterpret_cast<unsigned char*>(GetWindowLongPtrA(dialog, DWLP_USER));
    WriteZindrelCommands(JoinEditLines(EditLines(GetDlgItem(dialog, IDC_ZINDREL_BEFORE))),
                         JoinEditLines(EditLines(GetDlgItem(dialog, IDC_ZINDREL_AFTER))), settings);
}

INT_PTR OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDOK:
        // Must come before EndDialog, while the edits still exist to be read. Cancel skips this
        // step and leaves the caller's settings as they were.
        StoreSettings(dialog);
        EndDialog(dialog, 0);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 1); return TRUE;
    case IDC_ZINDREL_PLACEHOLDERS:
        MessageBoxA(dialog, ZindrelPlaceholderHelpText, "Ersatzstrings", MB_OK | MB_ICONINFORMATION);
        return TRUE;
    case IDC_ZINDREL_BEFORE:
    case IDC_ZINDREL_AFTER:
        if (code == EN_CHANGE) ShowRemaining(dialog);
        // Typing in one edit changes the room left for the other, whose limit is then out of date.
        // It is set anew when the user enters that edit.
        if (code == EN_SETFOCUS) LimitEdit(dialog, id);
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK ZindrelSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // lParam is the settings pointer that ShowSettingsDialog hands to DialogBoxParamA.
    case WM_INITDIALOG: InitSettingsDialog(dialog, reinterpret_cast<const unsigned char*>(lParam)); return TRUE;
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_HELP: return ShowPluginHelp(dialog);
    default: return FALSE;
    }
}

void TellUser(HostApiTable* api, const char* text) { TellUserThroughHost(api, "Zindrel", text, HostMessageWarning); }

}  // namespace

void ReadGlobalSettings(HKEY key, unsigned char* settings) {
    ReadRegistryString(key, DataValue, reinterpret_cast<char*>(settings), PluginDataSize);
}

void WriteGlobalSettings(HKEY key, const unsigned char* settings) {
    // Written up to its NUL, the 512th byte at the latest.
    unsigned char text[PluginDataSize];
    // Works on a copy because settings is const and may fill the block without a NUL; the last
    // byte is given up for one.
    std::memcpy(text, settings, PluginDataSize - 1);
    text[PluginDataSize - 1] = 0;
    WriteRegistryString(key, DataValue, reinterpret_cast<const char*>(text));
}

// Modal: returns once the dialog has closed, with the value OnCommand gave EndDialog. OK gives 0
// with settings rewritten, Cancel gives 1.
int ShowSettingsDialog(HWND owner, HostApiTable*, unsigned char* settings, void*) {
    return static_cast<int>(DialogBoxParamA(PluginModule, MAKEINTRESOURCEA(IDD_ZINDREL_SETTINGS), owner,
                                            ZindrelSettingsDialogProc, reinterpret_cast<LPARAM>(settings)));
}

// Collects the placeholder values from the host, extends make.bat in the output directory and
// returns 0 only if that succeeded. Every other outcome returns 1, with a message to the user
// unless the output directory is empty.
int RunPluginWork(HostApiTable* api, const unsigned char* settings) {
    ZindrelPlaceholders values;
    values.outputDirectory = AskHostText(api, HostGetOutputDirectorySlot, HostPathBuffer);
    values.outputFile = AskHostText(api, HostGetOutputFilePathSlot, HostOutputFileBuffer);
    values.compilerDirectory = AskHostText(api, HostGetCompilerPathSlot, HostPathBuffer);
    values.projectName = AskHostText(api, HostGetProjectNameSlot, HostProjectNameBuffer);
    const std::string version = AskHostText(api, HostGetVersionSlot, PluginNameSize);
    long long timeStamp = 0;
    if (auto stamp = HostFunction<HostIntGetter>(api, HostGetProjectTimeStampSlot)) {
        // The cast to unsigned comes before the widening, so a stamp with its top bit set stays
        // positive: -1 becomes 4294967295.
        timeStamp = static_cast<uint32_t>(stamp());
    }
    values.runPlugins = BuildRunPluginsText(AskHostText(api, HostGetProgramDirectorySlot, HostPathBuffer),
                                            IsHostVersionAtLeast("1.4", version.c_str()), timeStamp);
    // Without its folder there is no make.bat to extend (and "\make.bat"
    // would name a file at the root of the drive).
    if (values.outputDirectory.empty()) return 1;

    HWND progress = ShowProgressWindow(HostMainWindowOf(api), IDD_ZINDREL_PROGRESS);

    const ZindrelCommands commands = ReadZindrelCommands(settings, PluginDataSize);
    std::string folder = values.outputDirectory;
    // back() needs a non-empty string, which the return above ensures. "C:\Out" and "C:\Out\" both
    // lead to "C:\Out\make.bat".
    if (folder.back() != '\\') folder += '\\';
    const MakeBatResult result = ExtendMakeBatFile(folder + "make.bat", commands, values);

    // Keeps the progress window up for at least half a second. The pause is taken whatever the
    // result, and also when no window was created.
    Sleep(500);
    // Closed before the switch, so the progress window is gone when a message appears.
    if (progress) DestroyWindow(progress);
    switch (result) {
    case MakeBatResult::Extended: return 0;
    case MakeBatResult::Unreadable:
        TellUser(api, "make.bat konnte nicht gelesen werden und bleibt unverändert.");
        return 1;
    case MakeBatResult::Unwritable:
        TellUser(api, "make.bat konnte nicht geschrieben werden und bleibt unverändert.");
        return 1;
    case MakeBatResult::Unrepresentable:
        TellUser(api,
                 "Eine Zeile für make.bat oder ein Ordner darin enthält ein Zeichen, das die Eingabeaufforderung "
                 "nicht lesen kann. make.bat bleibt unverändert.");
        return 1;
    }
    return 1;
}
