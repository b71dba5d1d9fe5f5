// The project page: its dialog procedure with the field, button and list
// handlers, the swap between dialogs 121 and 157, and the two subclasses it
// lends to other dialogs (the edit fields' hover frame, the button that is
// never the default). Every edit goes straight into the current project and
// marks it changed; paths are tested only when a build starts.
#include "app/project_page.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/custom_controls.h"
#include "app/image_lists.h"
#include "app/path_fields.h"
#include "app/resource.h"
#include "engine/file_helpers.h"
#include "engine/log_stream.h"
#include "project/gui_services.h"
#include "project/plugin_host.h"
#include "project/project.h"

namespace {

const char ProjectPageClass[] = "Quorvantix-Projektseite";
constexpr COLORREF PageBackground = 0xDEFFFF;
constexpr COLORREF ButtonFace = 0xCDF0F0;
constexpr COLORREF LinkHoverText = 0xE10000;
constexpr COLORREF SelectedItemBackground = 0xC86400;
constexpr COLORREF LogHeadingColour = 0xC80000;

// "Projekt: " stands before the name in field 1016 and cannot be edited.
const char NamePrefix[] = "Projekt: ";
constexpr int NamePrefixLength = 9;

constexpr UINT HotTrackResetMessage = WM_USER + 1;
constexpr UINT HotTrackPrefixMessage = WM_USER + 2;
constexpr UINT HotTrackButtonMessage = WM_USER + 3;
constexpr int LineScroll = 4;

// Which dialog is shown (true: 157), its brush and fonts.
bool copyToVariant = false;
HBRUSH pageBrush = nullptr;
HFONT titleFont = nullptr;
HFONT labelFont = nullptr;
HFONT fieldFont = nullptr;
// Set while one of the page's edit fields has the keyboard focus: the hover
// frame of the others stays off meanwhile.
bool editFieldFocused = false;

struct HotTrackRecord {
    WNDPROC previous;
    HWND button;
    bool hot;
    bool framed;
    int protectedLength;
};

HWND Item(HWND page, int id) { return GetDlgItem(page, id); }

void WriteChangedHeading() {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = LogHeadingColour;
    *TheLogStream << "\nProjekt geändert --->\n" << std::flush;
    TheLogStream->Buffer()->colour = 0;
}

// The field's text, at most DialogPathSize characters.
std::string FieldText(HWND page, int id) {
    char text[DialogPathSize + 1] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

template <size_t N>
void CopyInto(char (&field)[N], const std::string& text) {
    lstrcpynA(field, text.c_str(), N);
}

// The single-line title field keeps its text centred vertically: a
// formatting rectangle that begins 2 pixels from the left.
void CentreTitleText(HWND edit) {
    RECT client;
    GetClientRect(edit, &client);
    HDC dc = GetDC(edit);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    RECT format = client;
    format.left = 2;
    format.top = (client.bottom - client.top - metrics.tmHeight) / 2 - 1;
    if (format.top < 0) format.top = 0;
    format.bottom = format.top + metrics.tmHeight;
    SendMessageA(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}

// ---- The hover-and-focus frame of the edit fields.

// Hot: a border, the linked button shown, the field one pixel larger on
// every side; cold undoes it. Nothing happens when the field shows that
// state already, so focus and hover can both ask for it.
void ShowFrame(HWND edit, HotTrackRecord& r, bool hot) {
    if (r.framed == hot) return;
    r.framed = hot;
    LONG style = GetWindowLongA(edit, GWL_STYLE);
    style = hot ? (style | WS_BORDER) : (style & ~WS_BORDER);
    SetWindowLongA(edit, GWL_STYLE, style);
    RECT frame;
    GetWindowRect(edit, &frame);
    MapWindowPoints(nullptr, GetParent(edit), reinterpret_cast<POINT*>(&frame), 2);
    const int grow = hot ? 1 : -1;
    SetWindowPos(edit, nullptr, frame.left - grow, frame.top - grow, frame.right - frame.left + 2 * grow,
                 frame.bottom - frame.top + 2 * grow, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (style & ES_MULTILINE) CentreTitleText(edit);
    if (r.button) ShowWindow(r.button, hot ? SW_SHOW : SW_HIDE);
}

bool FieldIsFocused(HWND edit) { return GetFocus() == edit || editFieldFocused; }

// Watches the pointer while a field is hot by hover: on its button, or in
// the gap on the way there, the field receives no moves of its own.
constexpr UINT_PTR HoverTimer = 0x5148;

// The pointer is over the field, its shown button or the gap between them.
bool PointerOnFieldOrButton(HWND edit, const HotTrackRecord& r) {
    POINT pointer;
    RECT area, button;
    if (!GetCursorPos(&pointer) || !GetWindowRect(edit, &area)) return false;
    if (r.button && IsWindowVisible(r.button) && GetWindowRect(r.button, &button)) UnionRect(&area, &area, &button);
    return PtInRect(&area, pointer) != 0;
}

// Cold once the pointer has left the field and its button, unless the
// field or its button (reached with Tab) has the focus.
void CoolWhenLeft(HWND edit, HotTrackRecord& r) {
    if (PointerOnFieldOrButton(edit, r) || (r.button && GetFocus() == r.button)) return;
    KillTimer(edit, HoverTimer);
    if (!r.hot || FieldIsFocused(edit)) return;
    r.hot = false;
    ShowFrame(edit, r, false);
}

int SelectionStart(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

// True when the key would change the protected prefix (or, for Backspace,
// when it stands at the very beginning of a path field).
bool TouchesPrefix(HWND edit, const HotTrackRecord& r, UINT message, WPARAM key) {
    const int start = SelectionStart(edit);
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && key == VK_DELETE) return start < r.protectedLength;
    if (message != WM_CHAR) return false;
    if (key == VK_BACK) return start <= r.protectedLength;
    return start < r.protectedLength;
}

}  // namespace

LRESULT CALLBACK HotTrackEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    HotTrackRecord* r = reinterpret_cast<HotTrackRecord*>(GetWindowLongPtrA(edit, GWLP_USERDATA));
    if (!r) return DefWindowProcA(edit, message, wParam, lParam);
    const WNDPROC previous = r->previous;
    switch (message) {
    case HotTrackResetMessage:
        editFieldFocused = false;
        TrackMouseLeave(edit, HOVER_DEFAULT);
        return 0;
    case HotTrackPrefixMessage: r->protectedLength = static_cast<int>(wParam); return 0;
    case HotTrackButtonMessage: r->button = reinterpret_cast<HWND>(lParam); return 0;
    case WM_SETFOCUS:
        editFieldFocused = true;
        r->hot = true;
        ShowFrame(edit, *r, true);
        break;
    case WM_KILLFOCUS:
        editFieldFocused = false;
        // A click on the field's button, or Tab, gives the button the focus:
        // it stays while the pointer is there or it keeps the focus.
        if (PointerOnFieldOrButton(edit, *r) || reinterpret_cast<HWND>(wParam) == r->button) {
            SetTimer(edit, HoverTimer, 100, nullptr);
        } else {
            r->hot = false;
            ShowFrame(edit, *r, false);
        }
        break;
    case WM_MOUSEMOVE:
        if (!FieldIsFocused(edit)) {
            if (!r->hot) {
                r->hot = true;
                ShowFrame(edit, *r, true);
                TrackMouseLeave(edit, HOVER_DEFAULT);
            }
            SetTimer(edit, HoverTimer, 100, nullptr);
        }
        break;
    case WM_MOUSELEAVE: CoolWhenLeft(edit, *r); break;
    case WM_TIMER:
        if (wParam != HoverTimer) break;
        CoolWhenLeft(edit, *r);
        return 0;
    case WM_GETDLGCODE: {
        // Tab leaves every field, also the multi-line title; Enter stays
        // with the field, which commits it, and never reaches a button.
        LRESULT code = CallWindowProcA(previous, edit, message, wParam, lParam) &
                       ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (wParam == VK_RETURN) {
            if (message == WM_KEYDOWN) SetFocus(GetParent(edit));
            return 0;
        }
        // The title field is a multi-line edit (for its formatting
        // rectangle); a tab would land in the name.
        if (wParam == VK_TAB && message == WM_CHAR) return 0;
        if (TouchesPrefix(edit, *r, message, wParam)) return 0;
        break;
    case WM_DESTROY:
        KillTimer(edit, HoverTimer);
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        SetWindowLongPtrA(edit, GWLP_USERDATA, 0);
        delete r;
        return CallWindowProcA(previous, edit, message, wParam, lParam);
    default: break;
    }
    return CallWindowProcA(previous, edit, message, wParam, lParam);
}

void SubclassHotTrackEdit(HWND edit) {
    HotTrackRecord* r = new HotTrackRecord();
    r->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
    SetWindowLongPtrA(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(r));
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HotTrackEditProc));
    SendMessageA(edit, HotTrackResetMessage, 0, 0);
}

namespace {

// ---- Initialisation.

void SetUpButton(HWND button) {
    SetControlColor(button, TextColorSlot, 0);
    SetControlColor(button, BackgroundColorSlot, ButtonFace);
    SendMessageA(button, WM_ENABLE, 1, 0);
    SetControlStyle(button, 2);
}

void SetUpLink(HWND link) {
    SetControlColor(link, TextColorSlot, 0);
    SetControlColor(link, BackgroundColorSlot, PageBackground);
    SetControlColor(link, HoverTextColorSlot, LinkHoverText);
    SetControlState(link, 1);
    SendMessageA(link, WM_ENABLE, 1, 0);
}

void SetUpCheckBox(HWND box, int side) {
    SetControlColor(box, TextColorSlot, 0);
    SetControlColor(box, BackgroundColorSlot, ButtonFace);
    SetControlColor(box, CheckMarkColorSlot, 0);
    SetControlColor(box, CheckBackgroundColorSlot, PageBackground);
    SetControlState(box, side);
    SendMessageA(box, WM_ENABLE, 1, 0);
}

// A path field with its hidden browse button.
void SetUpPathField(HWND page, int fieldId, int buttonId) {
    HWND field = Item(page, fieldId);
    HWND button = Item(page, buttonId);
    SendMessageA(field, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(1, 0));
    // Longer text would not fit the project's field (the copy-to folder
    // may still gain a separator).
    SendMessageA(field, EM_LIMITTEXT, DialogPathSize - 2, 0);
    ShowPathShortened(field);
    SubclassHotTrackEdit(field);
    SendMessageA(field, HotTrackButtonMessage, 0, reinterpret_cast<LPARAM>(button));
    ShowWindow(button, SW_HIDE);
}

void SetFont(HWND page, int id, HFONT font) {
    if (HWND control = Item(page, id)) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void SetScrollRange(HWND page, int maximum, int pageSize) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(pageSize);
    info.nPos = 0;
    SetScrollInfo(page, SB_VERT, &info, TRUE);
}

void OnInitDialog(HWND page) {
    copyToVariant = Item(page, IDC_COPY_TO) != nullptr;
    for (int id : {IDC_UPPER_RULE, IDC_MIDDLE_RULE, IDC_LOWER_RULE}) {
        SetControlColor(Item(page, id), UpperLineColorSlot, 0);
        SetControlColor(Item(page, id), LowerLineColorSlot, PageBackground);
    }
    for (int id : {IDC_START, IDC_SOURCE_BROWSE, IDC_OUTPUT_BROWSE, IDC_ACTIVATE_PLUGIN, IDC_DEACTIVATE_PLUGIN}) {
        SetUpButton(Item(page, id));
    }
    GrowWindow(Item(page, IDC_SOURCE_BROWSE), 1, 0);
    GrowWindow(Item(page, IDC_OUTPUT_BROWSE), 1, 0);
    SetUpCheckBox(Item(page, IDC_AUTO_MAKE), 1);
    SetUpCheckBox(Item(page, IDC_SCREEN_SAVER), 2);
    SetUpLink(Item(page, IDC_OUTPUT_LINK));

    if (!pageBrush) pageBrush = CreateSolidBrush(PageBackground);
    SetScrollRange(page, 240, 150);

    if (!titleFont) {
        titleFont = CreateFontA(18, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, FF_SWISS, "Arial");
        labelFont = CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
        fieldFont = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    }
    SetFont(page, IDC_PROJECT_NAME, titleFont);
    for (int id : {IDC_SOURCE_LABEL, IDC_OUTPUT_LINK, IDC_PLUGINS_HEADING, IDC_SCREEN_SAVER}) {
        SetFont(page, id, labelFont);
    }
    SetFont(page, IDC_SOURCE, fieldFont);
    SetFont(page, IDC_OUTPUT, fieldFont);

    for (int id : {IDC_ACTIVE_PLUGINS, IDC_AVAILABLE_PLUGINS}) {
        HWND list = Item(page, id);
        SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | WS_BORDER);
        SetWindowLongA(list, GWL_EXSTYLE, GetWindowLongA(list, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
        SetWindowPos(list, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    SetUpPathField(page, IDC_SOURCE, IDC_SOURCE_BROWSE);
    SetUpPathField(page, IDC_OUTPUT, IDC_OUTPUT_BROWSE);

    HWND name = Item(page, IDC_PROJECT_NAME);
    SendMessageA(name, EM_LIMITTEXT, NamePrefixLength + sizeof(Project::name) - 1, 0);
    CentreTitleText(name);
    SubclassHotTrackEdit(name);
    SendMessageA(name, HotTrackPrefixMessage, NamePrefixLength, 0);

    if (copyToVariant) {
        HWND browse = Item(page, IDC_COPY_TO_BROWSE);
        SetUpButton(browse);
        GrowWindow(browse, 1, 0);
        SetUpLink(Item(page, IDC_COPY_TO_LINK));
        SetFont(page, IDC_COPY_TO_LINK, labelFont);
        SetFont(page, IDC_COPY_TO, fieldFont);
        SetUpPathField(page, IDC_COPY_TO, IDC_COPY_TO_BROWSE);
    }
}

// The brush and fonts are shared by both dialogs: the old page goes before
// the new one is made.
void OnDestroy() {
    for (HGDIOBJ* object : {reinterpret_cast<HGDIOBJ*>(&pageBrush), reinterpret_cast<HGDIOBJ*>(&titleFont),
                            reinterpret_cast<HGDIOBJ*>(&labelFont), reinterpret_cast<HGDIOBJ*>(&fieldFont)}) {
        if (*object) DeleteObject(*object);
        *object = nullptr;
    }
}

// ---- The plug-in lists.

// Every call draws the whole item, and the focus frame on the item with
// the keyboard focus: in an empty list (item -1) on the place of the first.
void DrawListItem(const DRAWITEMSTRUCT& item) {
    const bool empty = item.itemID == static_cast<UINT>(-1);
    const bool selected = !empty && (item.itemState & ODS_SELECTED) != 0;
    const COLORREF background = selected ? SelectedItemBackground : PageBackground;
    HBRUSH fill = CreateSolidBrush(background);
    FillRect(item.hDC, &item.rcItem, fill);
    DeleteObject(fill);
    const LRESULT length = empty ? 0 : SendMessageA(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    if (length > 0) {
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(std::strlen(text.c_str()));
        SetTextColor(item.hDC, selected ? RGB(255, 255, 255) : 0);
        SetBkColor(item.hDC, background);
        SetBkMode(item.hDC, TRANSPARENT);
        RECT place = item.rcItem;
        place.left += 1;
        DrawTextA(item.hDC, text.c_str(), static_cast<int>(text.size()), &place,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (item.itemState & ODS_FOCUS) {
        SetTextColor(item.hDC, 0);
        SetBkColor(item.hDC, RGB(255, 255, 255));
        DrawFocusRect(item.hDC, &item.rcItem);
    }
}

void MeasureListItem(HWND page, MEASUREITEMSTRUCT& item) {
    HWND list = Item(page, static_cast<int>(item.CtlID));
    HDC dc = GetDC(list);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(list, dc);
    item.itemHeight = static_cast<UINT>(metrics.tmHeight);
}

int AddListEntry(HWND list, const char* text, void* data) {
    const int index = static_cast<int>(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    if (index >= 0) SendMessageA(list, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(data));
    return index;
}

std::string ActiveEntryText(const PluginDataBlock& block) {
    return std::string(block.pluginName) + (block.hasData ? " (ok)" : "");
}

// The selected entry and its data; -1 without a selection.
int SelectedEntry(HWND list, void** data) {
    const int index = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (index >= 0) *data = reinterpret_cast<void*>(SendMessageA(list, LB_GETITEMDATA, index, 0));
    return index;
}

// Moves the entry at index to the other list, selected there; with
// reselect the entry above it (or the first) becomes the selection of the
// list it left.
void MoveEntry(HWND from, HWND to, int index, const char* text, void* data, bool reselect) {
    SendMessageA(from, LB_DELETESTRING, index, 0);
    SendMessageA(to, LB_SETCURSEL, AddListEntry(to, text, data), 0);
    if (reselect) SendMessageA(from, LB_SETCURSEL, index > 0 ? index - 1 : 0, 0);
}

void ActivateSelectedPlugin(HWND page, bool keepSelection) {
    HWND available = Item(page, IDC_AVAILABLE_PLUGINS);
    HWND active = Item(page, IDC_ACTIVE_PLUGINS);
    void* data = nullptr;
    const int index = SelectedEntry(available, &data);
    PluginRecord* plugin = static_cast<PluginRecord*>(data);
    if (index < 0 || !plugin || !CurrentProject) return;
    PluginDataBlock* block = new PluginDataBlock();
    CopyInto(block->pluginName, plugin->name);
    CopyInto(block->guid, plugin->guid);
    block->plugin = plugin;
    MoveEntry(available, active, index, block->pluginName, block, keepSelection);
    CurrentProject->pluginData.Append(block);
    ++CurrentProject->pluginDataCount;
    CurrentProject->changed = 1;
}

void DeactivateSelectedPlugin(HWND page) {
    HWND available = Item(page, IDC_AVAILABLE_PLUGINS);
    HWND active = Item(page, IDC_ACTIVE_PLUGINS);
    void* data = nullptr;
    const int index = SelectedEntry(active, &data);
    PluginDataBlock* block = static_cast<PluginDataBlock*>(data);
    if (index < 0 || !block || !CurrentProject) return;
    MoveEntry(active, available, index, block->pluginName, block->plugin, true);
    CurrentProject->pluginData.Remove(block);
    --CurrentProject->pluginDataCount;
    std::free(block->data);
    delete block;
    CurrentProject->changed = 1;
}

// The plug-in's settings dialog on the project's own block; cancel keeps
// the block as it was.
void ConfigureSelectedPlugin(HWND page) {
    HWND active = Item(page, IDC_ACTIVE_PLUGINS);
    void* data = nullptr;
    const int index = SelectedEntry(active, &data);
    PluginDataBlock* block = static_cast<PluginDataBlock*>(data);
    if (index < 0 || !block || !block->plugin || !block->plugin->ChangeSettings || !CurrentProject) return;
    if (!block->data) block->data = static_cast<unsigned char*>(std::calloc(PluginDataSize, 1));
    if (!block->data) return;
    if (block->plugin->ChangeSettings(MainWindow, block->data) != 0) {
        if (!block->hasData) {
            std::free(block->data);
            block->data = nullptr;
        }
        return;
    }
    block->hasData = 1;
    CurrentProject->changed = 1;
    SendMessageA(active, LB_DELETESTRING, index, 0);
    const std::string text = ActiveEntryText(*block);
    SendMessageA(active, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(active, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(block));
    SendMessageA(active, LB_SETCURSEL, index, 0);
}

void FillPluginLists(HWND page) {
    HWND active = Item(page, IDC_ACTIVE_PLUGINS);
    HWND available = Item(page, IDC_AVAILABLE_PLUGINS);
    SendMessageA(active, LB_RESETCONTENT, 0, 0);
    SendMessageA(available, LB_RESETCONTENT, 0, 0);
    if (!CurrentProject) return;
    // Blocks of plug-ins that are not loaded stay in the project unseen.
    PointerListIterator<PluginDataBlock> blocks(CurrentProject->pluginData);
    while (PluginDataBlock* block = blocks.Next()) {
        if (block->dataOnly) continue;
        PluginRecord* plugin = FindPluginByGuid(block->guid);
        if (!plugin) continue;
        block->plugin = plugin;
        AddListEntry(active, ActiveEntryText(*block).c_str(), block);
    }
    PointerListIterator<PluginRecord> plugins(AllPlugins);
    while (PluginRecord* plugin = plugins.Next()) {
        if (!CurrentProject->FindPluginData(plugin->guid)) AddListEntry(available, plugin->name, plugin);
    }
}

// ---- Field edits, committed when a field loses the focus.

void CommitName(HWND page) {
    const std::string text = FieldText(page, IDC_PROJECT_NAME);
    const std::string name = text.size() > NamePrefixLength ? text.substr(NamePrefixLength) : std::string();
    if (name == CurrentProject->name) return;
    CopyInto(CurrentProject->name, name);
    CurrentProject->MakeName(false);
    CurrentProject->NormalizePaths();
    CurrentProject->changed = 1;
    const std::string shown = text.substr(0, NamePrefixLength) + CurrentProject->name;
    SetDlgItemTextA(page, IDC_PROJECT_NAME, shown.c_str());
    SetStatusText(nullptr);
}

void StoreSourcePath(const std::string& path) {
    CopyInto(CurrentProject->sourcePath, path);
    WriteChangedHeading();
    CurrentProject->NormalizePaths();
    CurrentProject->changed = 1;
    CurrentProject->LogPaths(1);
}

void StoreOutputFolder(HWND page, const std::string& folder) {
    CopyInto(CurrentProject->outputFolder, folder);
    WriteChangedHeading();
    CurrentProject->NormalizePaths();
    CurrentProject->changed = 1;
    CurrentProject->LogPaths(2);
    SetDlgItemTextA(page, IDC_OUTPUT, CurrentProject->outputFolder);
}

void StoreCopyToFolder(HWND page, const std::string& folder) {
    std::string stored = folder;
    if (!stored.empty() && stored.back() != '\\' && stored.back() != '/') stored += '\\';
    CopyInto(CurrentProject->copyToFolder, stored);
    CurrentProject->copyToEnabled = CurrentProject->copyToFolder[0] != '\0';
    WriteChangedHeading();
    CurrentProject->changed = 1;
    CurrentProject->LogPaths(4);
    SetDlgItemTextA(page, IDC_COPY_TO, CurrentProject->copyToFolder);
}

void CommitField(HWND page, int id) {
    if (!CurrentProject) return;
    const std::string text = FieldText(page, id);
    switch (id) {
    case IDC_PROJECT_NAME: CommitName(page); break;
    case IDC_SOURCE:
        if (text != CurrentProject->sourcePath) StoreSourcePath(text);
        break;
    case IDC_OUTPUT:
        if (text != CurrentProject->outputFolder) StoreOutputFolder(page, text);
        break;
    case IDC_COPY_TO:
        if (text != CurrentProject->copyToFolder) StoreCopyToFolder(page, text);
        break;
    default: break;
    }
}

// ---- Buttons.

void ChooseSource(HWND page) {
    if (!CurrentProject) return;
    char path[DialogPathSize] = "";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = page;
    dialog.lpstrFilter = "XProfan-Quellcode (*.prf;*.xprf;*.p32)\0*.prf;*.xprf;*.p32\0Alle Dateien (*.*)\0*.*\0";
    // No custom filter: one without a pattern makes the dialog drop every
    // filter and list all files.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrTitle = "Eingabe-Datei auswählen...";
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    dialog.lpstrDefExt = "prf";
    if (GetOpenFileNameA(&dialog) && std::strcmp(path, CurrentProject->sourcePath) != 0) StoreSourcePath(path);
    SetDlgItemTextA(page, IDC_SOURCE, CurrentProject->sourcePath);
}

// The shell's folder dialog; false when cancelled.
bool ChoosePageFolder(HWND page, const char* title, char (&path)[MAX_PATH]) {
    BROWSEINFOA browse = {};
    browse.hwndOwner = page;
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
    if (!chosen) return false;
    const bool ok = SHGetPathFromIDListA(chosen, path) != 0;
    CoTaskMemFree(chosen);
    return ok;
}

void ChooseOutputFolder(HWND page) {
    char path[MAX_PATH] = "";
    if (!CurrentProject || !ChoosePageFolder(page, "Ausgabe-Verzeichnis wählen...", path)) return;
    if (std::strcmp(path, CurrentProject->outputFolder) != 0) StoreOutputFolder(page, path);
}

void ChooseCopyToFolder(HWND page) {
    char path[MAX_PATH] = "";
    if (!CurrentProject || !ChoosePageFolder(page, "Programm-Zielverzeichnis wählen...", path)) return;
    if (std::strcmp(path, CurrentProject->copyToFolder) != 0) StoreCopyToFolder(page, path);
}

// A drive root ("C:\") opens without the test; other folders must exist.
void OpenFolder(const char* stored, const char* missingMessage) {
    std::string folder = stored;
    if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    if (folder.size() == 3 || PathExists(folder.c_str(), false)) {
        OpenExplorerAt(folder.c_str());
        return;
    }
    MessageBoxA(MainWindow, missingMessage, "Hinweis", MB_OK | MB_ICONINFORMATION);
}

void OnStart(HWND) {
    if (!CurrentProject) return;
    if (CurrentProject->buildRunning) {
        CurrentProject->abortFlag = 1;
        return;
    }
    if (!CurrentProject->Validate()) return;
    // Ctrl+C held down while pressing Starten: this build skips the check.
    if (GetKeyState(VK_CONTROL) < 0 && GetKeyState('C') < 0) CurrentProject->skipCheckOnce = 1;
    SwitchTab(2);
    BuildCurrentProject();
}

void OnCheckBox(HWND page, int id) {
    if (!CurrentProject) return;
    // The box notifies while it still shows the old state.
    const uint8_t state = SendMessageA(Item(page, id), BM_GETCHECK, 0, 0) == 1 ? 0 : 1;
    CurrentProject->changed = 1;
    if (id == IDC_AUTO_MAKE) {
        CurrentProject->autoMake = state;
    } else {
        CurrentProject->screenSaver = state;
    }
}

void OnCommand(HWND page, int id, int code) {
    switch (id) {
    case IDC_PROJECT_NAME:
    case IDC_SOURCE:
    case IDC_OUTPUT:
    case IDC_COPY_TO:
        if (code == EN_KILLFOCUS) CommitField(page, id);
        break;
    case IDC_START: OnStart(page); break;
    case IDC_SOURCE_BROWSE: ChooseSource(page); break;
    case IDC_OUTPUT_BROWSE: ChooseOutputFolder(page); break;
    case IDC_COPY_TO_BROWSE: ChooseCopyToFolder(page); break;
    case IDC_AUTO_MAKE:
    case IDC_SCREEN_SAVER: OnCheckBox(page, id); break;
    case IDC_ACTIVATE_PLUGIN: ActivateSelectedPlugin(page, true); break;
    case IDC_DEACTIVATE_PLUGIN: DeactivateSelectedPlugin(page); break;
    case IDC_AVAILABLE_PLUGINS:
        if (code == LBN_DBLCLK) ActivateSelectedPlugin(page, false);
        break;
    case IDC_ACTIVE_PLUGINS:
        if (code == LBN_DBLCLK) ConfigureSelectedPlugin(page);
        break;
    case IDC_OUTPUT_LINK:
        if (CurrentProject) {
            OpenFolder(CurrentProject->outputFolder,
                       "Der Ausgabe-Ordner konnte nicht geöffnet werden, da er (noch) nicht existiert.");
        }
        break;
    case IDC_COPY_TO_LINK:
        if (CurrentProject) {
            OpenFolder(CurrentProject->copyToFolder, "Der Ordner konnte nicht geöffnet werden, da er nicht existiert.");
        }
        break;
    default: break;
    }
}

void OnVerticalScroll(HWND page, int code) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(page, SB_VERT, &info);
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP: position -= LineScroll; break;
    case SB_LINEDOWN: position += LineScroll; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    case SB_TOP: position = info.nMin; break;
    default: return;
    }
    const int highest = info.nMax - static_cast<int>(info.nPage) + 1;
    if (position > highest) position = highest;
    if (position < info.nMin) position = info.nMin;
    if (position == info.nPos) return;
    ScrollWindowEx(page, 0, info.nPos - position, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(page, SB_VERT, &info, TRUE);
}

// ---- Filling and swapping.

void FillPage(HWND page) {
    const bool visible = IsWindowVisible(page) != 0;
    // WM_SETREDRAW also sets the visible style: only on a shown page.
    if (visible) SendMessageA(page, WM_SETREDRAW, FALSE, 0);
    if (CurrentProject) {
        SetDlgItemTextA(page, IDC_PROJECT_NAME, (std::string(NamePrefix) + CurrentProject->name).c_str());
        SetDlgItemTextA(page, IDC_SOURCE, CurrentProject->sourcePath);
        SetDlgItemTextA(page, IDC_OUTPUT, CurrentProject->outputFolder);
        if (Item(page, IDC_COPY_TO)) SetDlgItemTextA(page, IDC_COPY_TO, CurrentProject->copyToFolder);
        UnlockProjectPage();
        SendMessageA(Item(page, IDC_AUTO_MAKE), BM_SETCHECK, CurrentProject->autoMake ? 1 : 0, 0);
        SendMessageA(Item(page, IDC_SCREEN_SAVER), BM_SETCHECK, CurrentProject->screenSaver ? 1 : 0, 0);
    } else {
        SetDlgItemTextA(page, IDC_PROJECT_NAME, "Kein Projekt geladen");
        for (int id : {IDC_SOURCE, IDC_OUTPUT, IDC_COPY_TO}) {
            if (Item(page, id)) SetDlgItemTextA(page, id, "---");
        }
        LockProjectPage(false);
        EnableWindow(Item(page, IDC_OUTPUT_LINK), FALSE);
    }
    FillPluginLists(page);
    if (visible) {
        SendMessageA(page, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

// A dialog class of its own (the dialog manager's procedure), named in both
// templates.
bool RegisterPageClass() {
    WNDCLASSEXA pageClass = {};
    pageClass.cbSize = sizeof pageClass;
    if (GetClassInfoExA(ProgramInstance, ProjectPageClass, &pageClass)) return true;
    pageClass.cbSize = sizeof pageClass;
    pageClass.lpfnWndProc = DefDlgProcA;
    pageClass.cbWndExtra = DLGWINDOWEXTRA;
    pageClass.hInstance = ProgramInstance;
    pageClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    pageClass.lpszClassName = ProjectPageClass;
    return RegisterClassExA(&pageClass) != 0;
}

HWND CreatePageDialog(HWND parent, bool withCopyTo) {
    if (!RegisterPageClass()) return nullptr;
    return CreateDialogParamA(ProgramInstance,
                              MAKEINTRESOURCEA(withCopyTo ? IDD_PROJECT_PAGE_COPY_TO : IDD_PROJECT_PAGE), parent,
                              ProjectPageDialogProc, 0);
}

// The scroll range: a page of the area's height over the dialog's own.
void PlacePage(HWND page, const RECT& area) {
    RECT own;
    GetClientRect(page, &own);
    const int height = area.bottom - area.top;
    SetWindowPos(page, TabControl, area.left, area.top, area.right - area.left, height, SWP_NOACTIVATE);
    SetScrollRange(page, own.bottom, height);
}

void SwapVariant(bool withCopyTo) {
    RECT area;
    GetWindowRect(ProjectPage, &area);
    MapWindowPoints(nullptr, MainWindow, reinterpret_cast<POINT*>(&area), 2);
    LockWindowUpdate(MainWindow);
    DestroyWindow(ProjectPage);
    ProjectPage = CreatePageDialog(MainWindow, withCopyTo);
    if (ProjectPage) {
        PlacePage(ProjectPage, area);
        ShowWindow(ProjectPage, CurrentTab == 1 ? SW_SHOWNA : SW_HIDE);
        if (TabControl) SetWindowPos(TabControl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    LockWindowUpdate(nullptr);
}

}  // namespace

INT_PTR CALLBACK ProjectPageDialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(page); return FALSE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, 0);
        SetBkColor(dc, PageBackground);
        return reinterpret_cast<INT_PTR>(pageBrush);
    }
    case WM_MEASUREITEM: MeasureListItem(page, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DRAWITEM: DrawListItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_VSCROLL: OnVerticalScroll(page, LOWORD(wParam)); return TRUE;
    case WM_KILLFOCUS:
        for (int id : {IDC_OUTPUT_LINK, IDC_COPY_TO_LINK}) {
            if (HWND link = Item(page, id)) SendMessageA(link, WM_KILLFOCUS, wParam, lParam);
        }
        return TRUE;
    // The page keeps the focus itself (the dialog manager would hand it to
    // the first field), so that a click beside the fields commits them.
    case WM_SETFOCUS: return TRUE;
    case WM_LBUTTONDOWN: SetFocus(page); return TRUE;
    default: return FALSE;
    }
}

HWND CreateProjectPage(HWND parent, const RECT& area) {
    HWND page = CreatePageDialog(parent, false);
    if (page) PlacePage(page, area);
    return page;
}

void RefreshProjectPage() {
    if (!ProjectPage) return;
    if (!copyToVariant && CurrentProject && CurrentProject->copyToEnabled)
        SwapVariant(true);
    else if (copyToVariant && CurrentProject && !CurrentProject->copyToEnabled)
        SwapVariant(false);
    if (!ProjectPage) return;
    SetStatusText(nullptr);
    UpdateSaveCommands();
    FillPage(ProjectPage);
    // Another project is shown from its top, where its name and paths are.
    OnVerticalScroll(ProjectPage, SB_TOP);
}

bool IsProjectPageTab(MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !ProjectPage || !IsWindowVisible(ProjectPage))
        return false;
    if (message.hwnd != ProjectPage && !IsChild(ProjectPage, message.hwnd)) return false;
    return IsDialogMessageA(ProjectPage, &message) != 0;
}
