// Window elements beyond the CREATE controls: the generic Create("Kind", ...),
// tool bars, tree views, image lists, tray icons, tabs, rich edits, the
// window's icon and cursor, a menu bar of the program's choice, pop-up menus
// tracked at a point, and the notifications controls send. The functions
// with an operation take it as their first value (any letter case); a
// sub-procedure of the program with that name ("subproc Create.Name") comes
// before the built-in operations.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <set>
#include <string>
#include <vector>

namespace {
// Creates controls and drives them with window messages, chosen by an operation's name. Each
// variadic entry point hands its list to Dispatch, which either runs a sub-procedure of the
// program or collects the arguments into Values for the matching operation function. That function
// compares the name with its cases in turn; values left out read as 0, an empty text or a stated
// default, and an unknown name ends in p_RuntimeError. Handles travel as long in both directions,
// and texts read back are left in g_sGetText. The functions for icon, cursor and menu bar work on
// g_hMainWindow instead.
typedef std::vector<p_variant> Values;

HWND Handle(long window) { return (HWND)(LONG_PTR)window; }
// Window and GDI handles keep their meaning in 32 bits. Tree items and image lists pass through
// long as well, which holds only while their addresses stay below 2 GB.
long Number(const void* handle) { return (long)(LONG_PTR)handle; }
HWND Main() { return g_hMainWindow; }
HWND ParentOf(long parent) { return parent ? Handle(parent) : Main(); }

// The ids of the controls made here, apart from those of the CREATE family
volatile LONG s_nNextId = 30000;
// InterlockedIncrement returns the raised value, so the first id is 30001, and two threads making
// controls at once get different ones.
long NextId() { return InterlockedIncrement(&s_nNextId); }

// The list must hold at least count pointers to p_variant. Each value is passed on as an rvalue,
// so its content may be moved out and the caller should not rely on it afterwards; a null pointer
// becomes a default variant and keeps its position.
Values TakeAll(va_list list, int count) {
    Values values;
    for (int i = 0; i < count; ++i) {
        p_variant* value = va_arg(list, p_variant*);
        values.push_back(value ? static_cast<p_variant&&>(*value) : p_variant());
    }
    return values;
}

long Long(const Values& values, size_t i, long otherwise = 0) {
    return i < values.size() ? (long)values[i] : otherwise;
}
p_string Text(const Values& values, size_t i) { return i < values.size() ? (p_string)values[i] : p_string(); }
bool IsText(const Values& values, size_t i) { return i < values.size() && values[i].Type() == QRVTX_VARIANT_STRING; }

bool Is(const p_string& operation, const char* name) { return lstrcmpiA(operation.Text(), name) == 0; }

// Being noreturn lets the operation functions end with this call and no return value; it relies on
// p_RuntimeError not coming back.
[[noreturn]] void UnknownOperation(const char* function, const p_string& operation) {
    std::string message = "Unbekannte Operation \"" + std::string(operation.Text()) + "\"";
    p_RuntimeError(function, message.c_str());
}

typedef long (*Operations)(const p_string& operation, const Values& values);

// A sub-procedure of the program named like the operation takes the values
// as its parameters (it drops their frame itself); else the built-in one
long Dispatch(const p_subproc_data* table, int rows, const p_variant& what, int count, va_list list,
              Operations operations) {
    const p_string operation = (p_string)what;
    for (int i = 0; i < rows; ++i) {
        // Rows without a procedure are skipped, and the first name that matches wins. The argument
        // list is read once only, either by p_BuildStack here or by TakeAll below.
        if (!table[i].Procedure() || lstrcmpiA(table[i].Name(), operation.Text()) != 0) continue;
        p_BuildStack(count, list);
        return (long)table[i].Procedure()();
    }
    return operations(operation, TakeAll(list, count));
}

void InitCommonControlsOnce() {
    static LONG done = 0;
    // The exchange returns the old value, so just the first call sees 0 and registers the classes.
    if (InterlockedExchange(&done, 1)) return;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                          ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
}

// A child control of a common-control class on parent (0: the main window)
long MakeChild(const char* windowClass, const p_string& text, DWORD style, long x, long y, long width, long height,
               long parent, DWORD exStyle = 0) {
    InitCommonControlsOnce();
    // WS_CHILD and WS_VISIBLE are added here, so callers pass only the styles peculiar to their
    // control.
    return Control(windowClass, text, (long)(style | WS_CHILD | WS_VISIBLE), x, y, width, height,
                   Number(ParentOf(parent)), NextId(), 0, (long)exStyle);
}

long Send(long window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // The result is cut to a long, which also carries the item handles that tree views return.
    return (long)SendMessageA(Handle(window), message, wParam, lParam);
}

// The texts some operations read back go to $GETTEXT; the result is their length
long GiveText(const p_string& text) {
    g_sGetText = text;
    return text.Length();
}

// ---- tabs

long MakeTabs(long parent, const p_string& tabs, long x, long y, long width, long height) {
    long control = MakeChild(WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, x, y, width, height, parent);
    if (!control) return 0;
    // The tabs' texts, one after the other, cut at "|" or ";"
    std::string all(tabs.Text()), one;
    long index = 0;
    // The loop goes one step past the last character so that the last text is closed without a
    // separator. Empty pieces make no tab: "A|B;;C" gives A, B and C at the indexes 0, 1 and 2.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == '|' || all[i] == ';') {
            if (!one.empty()) InsertTab(control, index++, p_string(one.c_str()));
            one.clear();
        } else {
            one += all[i];
        }
    }
    return control;
}

// ---- rich edits

struct Stream {
    std::string text;
    // Bytes already handed to the control; only ReadStream uses it, WriteStream just appends.
    size_t position;
};

// The control calls this repeatedly and gets the next piece each time. With a buffer of 4096
// bytes, a text of 10000 goes out as 4096, 4096 and 1808; a count of 0 then means the end.
// Returning 0 reports no error.
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    Stream& stream = *(Stream*)cookie;
    size_t left = stream.text.size() - stream.position;
    size_t now = left < (size_t)size ? left : (size_t)size;
    memcpy(buffer, stream.text.data() + stream.position, now);
    stream.position += now;
    *done = (LONG)now;
    return 0;
}

DWORD CALLBACK WriteStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    ((Stream*)cookie)->text.append((const char*)buffer, (size_t)size);
    *done = size;
    return 0;
}

// A text shorter than five characters simply compares as different, so an empty one is taken as
// plain text.
bool IsRtf(const std::string& text) { return text.compare(0, 5, "{\\rtf") == 0; }

// Replaces the whole content, as the selection flag is not given. The stream can live on the stack
// because SendMessageA returns only after the control has made its last callback.
void PutRichText(long edit, const std::string& text) {
    Stream stream = {text, 0};
    EDITSTREAM callback = {(DWORD_PTR)&stream, 0, ReadStream};
    Send(edit, EM_STREAMIN, IsRtf(text) ? SF_RTF : SF_TEXT, (LPARAM)&callback);
}

// Collects the whole content, as RTF with its formatting or as plain text without it.
std::string RichText(long edit, bool rtf) {
    Stream stream = {std::string(), 0};
    EDITSTREAM callback = {(DWORD_PTR)&stream, 0, WriteStream};
    Send(edit, EM_STREAMOUT, rtf ? SF_RTF : SF_TEXT, (LPARAM)&callback);
    return stream.text;
}

// Appends to the text without clearing it first; when a read fails, the pieces read before it
// remain there and the result is false.
bool ReadWholeFile(const char* path, std::string* text) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[4096];
    DWORD got = 0;
    // A failed read ends the loop with ok false, the end of the file ends it with ok true and a
    // count of 0.
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, NULL) != 0) && got > 0) text->append(buffer, got);
    CloseHandle(file);
    return ok;
}

// CREATE_ALWAYS empties an existing file before anything is written, so its earlier content is
// gone even when the write then fails. A short write counts as a failure too.
bool WriteWholeFile(const char* path, const std::string& text) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, text.data(), (DWORD)text.size(), &written, NULL) && written == text.size();
    CloseHandle(file);
    return ok;
}

long MakeRichEdit(long parent, const p_string& text, long x, long y, long width, long height) {
    // Loading the library registers the window class, so it has to come before MakeChild. The
    // result is kept for the whole run: if the first attempt fails, later calls return 0 as well.
    static HMODULE library = LoadLibraryA("riched20.dll");
    if (!library) return 0;
    long edit = MakeChild(RICHEDIT_CLASSA, "",
                          ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_VSCROLL | WS_TABSTOP, x, y,
                          width, height, parent, WS_EX_CLIENTEDGE);
    // The text goes in through the stream and not as the window's text, so that RTF arrives
    // formatted.
    if (edit && text.Length()) PutRichText(edit, text.Text());
    return edit;
}

// The selection's character format: one effect on or off, or its colour
long FormatSelection(long edit, DWORD mask, DWORD effects, COLORREF colour = 0) {
    CHARFORMAT2A format = {};
    format.cbSize = sizeof format;
    // The control changes only the attributes named in the mask. Switching bold off with CFM_BOLD
    // and effects 0 leaves italic and underline as they are, and the colour counts only with
    // CFM_COLOR.
    format.dwMask = mask;
    format.dwEffects = effects;
    format.crTextColor = colour;
    return Send(edit, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&format) ? 1 : 0;
}

// ---- tool bars

long MakeToolbar(long parent) {
    InitCommonControlsOnce();
    long bar = Control(TOOLBARCLASSNAMEA, "",
                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_TOP | TBSTYLE_FLAT | TBSTYLE_LIST |
                           TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE,
                       0, 0, 0, 0, Number(ParentOf(parent)), NextId(), 0, 0);
    if (bar) {
        // The bar must know the size of TBBUTTON before the first button is added. Its own size
        // and place may be 0 above, because a bar with CCS_TOP places itself along the parent's
        // upper edge.
        Send(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
        Send(bar, TB_AUTOSIZE);
    }
    return bar;
}

// Returns the new button's position counted from 0, or -1 when the bar did not take it. The id is
// what the button sends as its command.
long AddToolButton(long bar, long id, const p_string& text, long image, BYTE style) {
    TBBUTTON button = {};
    button.iBitmap = image >= 0 ? (int)image : I_IMAGENONE;
    button.idCommand = (int)id;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = style;
    button.iString = -1;
    if (text.Length()) {
        // The strings' list ends with an empty one
        std::string strings(text.Text());
        strings.push_back('\0');
        strings.push_back('\0');
        // The bar copies the string into its own list and returns its index there, which is what
        // the button stores; without a text, iString stays -1.
        button.iString = Send(bar, TB_ADDSTRINGA, 0, (LPARAM)strings.data());
    }
    if (!Send(bar, TB_ADDBUTTONSA, 1, (LPARAM)&button)) return -1;
    Send(bar, TB_AUTOSIZE);
    // The button was added at the end, so its position is the count less one: the third button
    // gives 2.
    return Send(bar, TB_BUTTONCOUNT) - 1;
}

// ---- tree views

long TreeItemText(long tree, long item) {
    char text[1024] = "";
    TVITEMA data = {};
    data.mask = TVIF_TEXT;
    data.hItem = (HTREEITEM)(LONG_PTR)item;
    data.pszText = text;
    // Room for 1023 characters and the closing zero; a longer text is cut.
    data.cchTextMax = sizeof text;
    // On failure $GETTEXT is emptied and the result is 0 - 1 = -1, which differs from the 0 of an
    // item whose text is empty.
    if (!Send(tree, TVM_GETITEMA, 0, (LPARAM)&data)) return GiveText(p_string()) - 1;
    return GiveText(p_string(text));
}

long InsertTreeItem(long tree, long parent, const p_string& text, long image, long selectedImage) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent ? (HTREEITEM)(LONG_PTR)parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    // Without an image both image flags stay off, so the control ignores the two image fields set
    // below.
    insert.item.mask = TVIF_TEXT | (image >= 0 ? TVIF_IMAGE | TVIF_SELECTEDIMAGE : 0);
    insert.item.pszText = (char*)text.Text();
    insert.item.iImage = (int)image;
    // An item without an image of its own for the selected state keeps its normal one: image 2
    // with selectedImage -1 gives 2 for both.
    insert.item.iSelectedImage = (int)(selectedImage >= 0 ? selectedImage : image);
    return Send(tree, TVM_INSERTITEMA, 0, (LPARAM)&insert);
}

// The result is 0 when there is no such item, for instance after the last sibling.
long NextTreeItem(long tree, UINT relation, long item) {
    return Send(tree, TVM_GETNEXTITEM, relation, (LPARAM)(LONG_PTR)item);
}

// ---- tray icons

volatile LONG s_nNextTrayId = 0;

bool Tray(DWORD action, UINT id, long icon, const p_string& tip) {
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.hWnd = Main();
    data.uID = id;
    // Window and id are enough to delete an icon. Adding and modifying set message, icon and tip
    // together, so a modification must pass both icon and tip again; a tip left out becomes empty.
    data.uFlags = action == NIM_DELETE ? 0 : NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = QRVTX_TRAY_MESSAGE;
    data.hIcon = (HICON)(LONG_PTR)icon;
    // Cuts the tip to the field's size and always closes it with a zero.
    lstrcpynA(data.szTip, tip.Text(), sizeof data.szTip);
    return Shell_NotifyIconA(action, &data) != 0;
}

// ---- icons and cursors

HICON LoadIconOf(const p_variant& icon) {
    // Anything but a string is taken as an icon handle and passed through unchecked. A string is
    // tried as a file first, then as a resource of the program.
    if (icon.Type() != QRVTX_VARIANT_STRING) return (HICON)(LONG_PTR)(long)icon;
    p_string name = (p_string)icon;
    HICON loaded = (HICON)LoadImageA(NULL, name.Text(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    return loaded ? loaded : LoadIconA(GetModuleHandleA(NULL), name.Text());
}

// The standard cursors by their numbers as USECURSOR counts them
const LPCSTR kCursors[] = {IDC_ARROW,  IDC_WAIT,     IDC_CROSS,  IDC_IBEAM,   IDC_SIZEALL, IDC_SIZENESW,
                           IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_NO,      IDC_APPSTARTING};

// Windows sets the class cursor again whenever the mouse moves over the window, so SetCursor alone
// would not last; SetCursor shows the new one at once. A null cursor changes nothing, which lets
// callers pass a failed load straight on.
void SetWindowCursor(HCURSOR cursor) {
    if (!cursor) return;
    if (Main()) SetClassLongPtrA(Main(), GCLP_HCURSOR, (LONG_PTR)cursor);
    SetCursor(cursor);
}

// Carries the arguments of TrackMenu to Track on the window's thread and the chosen id back.
struct Tracking {
    HMENU menu;
    UINT flags;
    int x, y;
    long chosen;
};

void Track(void* data) {
    Tracking& t = *(Tracking*)data;
    POINT at = {t.x, t.y};
    if (!t.x && !t.y) GetCursorPos(&at);
    HWND owner = Main() ? Main() : GetActiveWindow();
    // The owner has to be in the foreground, otherwise the menu stays open when the user clicks
    // outside it.
    if (owner) SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the chosen id, and TPM_NONOTIFY keeps the owner from
    // getting messages about it as well.
    t.chosen = (long)TrackPopupMenu(t.menu, t.flags | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, owner, NULL);
}

long CreateOperation(const p_string& kind, const Values& v) {
    // Most kinds: parent, text, x, y, width, height
    long parent = Long(v, 0);
    p_string text = Text(v, 1);
    long x = Long(v, 2), y = Long(v, 3), width = Long(v, 4), height = Long(v, 5);
    // Kinds whose functions share one signature are looked up by name; a new one of this form
    // needs only a row in the table.
    struct Maker {
        const char* name;
        long (*make)(long, const p_string&, long, long, long, long, long);
    };
    static const Maker kMakers[] = {
        {"Button", CreateButton},
        {"DefButton", CreateDefButton},
        {"RadioButton", CreateRadioButton},
        {"CheckBox", CreateCheckBox},
        {"GroupBox", CreateGroupBox},
        {"ListBox", CreateListBox},
        {"SortedListBox", CreateSortedListBox},
        {"ChoiceBox", CreateChoiceBox},
        {"Edit", CreateEdit},
        {"MultiEdit", CreateMultiEdit},
        {"Text", CreateText},
        {"HScroll", CreateHScroll},
        {"VScroll", CreateVScroll},
        {"Dialog", CreateDialog_prf},
        {"Window", CreateWindow_prf},
    };
    for (const Maker& maker : kMakers)
        if (Is(kind, maker.name)) return maker.make(parent, text, x, y, width, height, 0);
    if (Is(kind, "SortedChoiceBox"))
        return MakeChild("COMBOBOX", text, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, x, y, width, height,
                         parent);
    if (Is(kind, "TabCtrl") || Is(kind, "Tab")) return MakeTabs(parent, text, x, y, width, height);
    if (Is(kind, "RichEdit") || Is(kind, "RTFEdit")) return MakeRichEdit(parent, text, x, y, width, height);
    // Kinds without a text: parent, x, y, width, height
    size_t at = IsText(v, 1) ? 2 : 1;
    // The text may be left out here. With the values parent, 10, 20, 200, 16 the second is a
    // number, so reading starts at index 1 and x is 10; with a text in second place it starts at
    // index 2.
    x = Long(v, at), y = Long(v, at + 1), width = Long(v, at + 2), height = Long(v, at + 3);
    if (Is(kind, "ProgressBar")) return MakeChild(PROGRESS_CLASSA, "", 0, x, y, width, height, parent);
    if (Is(kind, "TreeView"))
        return MakeChild(WC_TREEVIEWA, "",
                         TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS | WS_TABSTOP, x, y, width,
                         height, parent, WS_EX_CLIENTEDGE);
    if (Is(kind, "Toolbar")) return MakeToolbar(parent);
    // The bar places itself along the parent's lower edge, so position and size are passed as 0.
    if (Is(kind, "StatusBar") || Is(kind, "Status"))
        return MakeChild(STATUSCLASSNAMEA, text, SBARS_SIZEGRIP, 0, 0, 0, 0, parent);
    // Reads its values from index 1 on directly, not through the shifted x, y, width and height.
    if (Is(kind, "Icon")) return CreateIconStatic(parent, Long(v, 1), Long(v, 2), Long(v, 3), Long(v, 4), Long(v, 5));
    // Handles of things that are no windows
    if (Is(kind, "Font")) {
        // 0 gives the normal weight and 1 bold, while a larger number is the weight itself, such
        // as 600.
        long bold = Long(v, 3);
        return CreateFont_prf(Text(v, 0), Long(v, 1), Long(v, 2),
                              bold > 1 ? bold
                              : bold   ? FW_BOLD
                                       : FW_NORMAL,
                              Long(v, 4), Long(v, 5), Long(v, 6));
    }
    // An icon file or resource, or a standard icon by its number (32512 and up)
    if (Is(kind, "hIcon"))
        return IsText(v, 0) ? Number(LoadIconOf(v[0])) : Number(LoadIconA(NULL, MAKEINTRESOURCEA(Long(v, 0))));
    if (Is(kind, "hNewPic")) {
        // A bitmap of width by height filled with the colour
        HDC screen = GetDC(NULL);
        // The bitmap is made from the screen's context. A new memory context holds a monochrome
        // bitmap, and one compatible with it would have no colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, (int)Long(v, 0), (int)Long(v, 1));
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, (int)Long(v, 0), (int)Long(v, 1)};
        HBRUSH brush = CreateSolidBrush((COLORREF)Long(v, 2));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // The bitmap must be out of the context before it is handed over, since it cannot be
        // selected into another one until then. It now belongs to the caller.
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(NULL, screen);
        return Number(bitmap);
    }
    std::string message = "Unbekannter Typ \"" + std::string(kind.Text()) + "\"";
    p_RuntimeError("Create", message.c_str());
}

long ToolbarOperation(const p_string& op, const Values& v) {
    // For "Create" the first value is the parent window, for the other operations the bar itself.
    long bar = Long(v, 0);
    if (Is(op, "Create")) return MakeToolbar(bar);
    if (Is(op, "AddButton")) return AddToolButton(bar, Long(v, 1), Text(v, 2), Long(v, 3, -1), BTNS_BUTTON);
    if (Is(op, "AddCheck")) return AddToolButton(bar, Long(v, 1), Text(v, 2), Long(v, 3, -1), BTNS_CHECK);
    if (Is(op, "AddSeparator")) return AddToolButton(bar, 0, p_string(), -1, BTNS_SEP);
    if (Is(op, "SetImageList")) {
        // The sizes depend on the images, so the bar is measured again afterwards. The result is 1
        // whatever the bar answered.
        Send(bar, TB_SETIMAGELIST, 0, Long(v, 1));
        Send(bar, TB_AUTOSIZE);
        return 1;
    }
    if (Is(op, "Count")) return Send(bar, TB_BUTTONCOUNT);
    // The message expects the truth value in the low word, so any number other than 0 is first
    // made 1.
    if (Is(op, "Enable")) return Send(bar, TB_ENABLEBUTTON, Long(v, 1), MAKELONG(Long(v, 2) != 0, 0)) ? 1 : 0;
    if (Is(op, "Check")) return Send(bar, TB_CHECKBUTTON, Long(v, 1), MAKELONG(Long(v, 2) != 0, 0)) ? 1 : 0;
    if (Is(op, "State")) return Send(bar, TB_GETSTATE, Long(v, 1));
    // This takes the position from 0 as AddButton returns it, while Enable, Check and State take
    // the command id. Positions behind the deleted button move down by one.
    if (Is(op, "Delete")) return Send(bar, TB_DELETEBUTTON, Long(v, 1)) ? 1 : 0;
    UnknownOperation("Toolbar", op);
}

long TreeViewOperation(const p_string& op, const Values& v) {
    // The second value is an item in most operations, but the x position in "Create" and the image
    // list in "SetImageList".
    long tree = Long(v, 0), item = Long(v, 1);
    if (Is(op, "Create"))
        return MakeChild(WC_TREEVIEWA, "",
                         TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS | WS_TABSTOP, Long(v, 1),
                         Long(v, 2), Long(v, 3), Long(v, 4), tree, WS_EX_CLIENTEDGE);
    if (Is(op, "Add")) return InsertTreeItem(tree, item, Text(v, 2), Long(v, 3, -1), Long(v, 4, -1));
    if (Is(op, "Count")) return Send(tree, TVM_GETCOUNT);
    if (Is(op, "GetText")) return TreeItemText(tree, item);
    if (Is(op, "SetText")) {
        TVITEMA data = {};
        data.mask = TVIF_TEXT;
        data.hItem = (HTREEITEM)(LONG_PTR)item;
        p_string text = Text(v, 2);
        data.pszText = (char*)text.Text();
        return Send(tree, TVM_SETITEMA, 0, (LPARAM)&data) ? 1 : 0;
    }
    if (Is(op, "Selected")) return NextTreeItem(tree, TVGN_CARET, 0);
    // Item 0 takes the selection away.
    if (Is(op, "Select")) return Send(tree, TVM_SELECTITEM, TVGN_CARET, item) ? 1 : 0;
    // Item 0 deletes all items of the tree.
    if (Is(op, "Delete")) return Send(tree, TVM_DELETEITEM, 0, item ? item : (LPARAM)TVI_ROOT) ? 1 : 0;
    // Expands unless a third value of 0 is given, which collapses.
    if (Is(op, "Expand")) return Send(tree, TVM_EXPAND, Long(v, 2, 1) ? TVE_EXPAND : TVE_COLLAPSE, item) ? 1 : 0;
    if (Is(op, "Root")) return NextTreeItem(tree, TVGN_ROOT, 0);
    if (Is(op, "Parent")) return NextTreeItem(tree, TVGN_PARENT, item);
    if (Is(op, "Child")) return NextTreeItem(tree, TVGN_CHILD, item);
    if (Is(op, "Next")) return NextTreeItem(tree, TVGN_NEXT, item);
    if (Is(op, "Previous")) return NextTreeItem(tree, TVGN_PREVIOUS, item);
    // The result is the handle of the list used before, 0 if there was none.
    if (Is(op, "SetImageList")) return Send(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, item);
    UnknownOperation("TreeView", op);
}

long ImageListOperation(const p_string& op, const Values& v) {
    HIMAGELIST images = (HIMAGELIST)(LONG_PTR)Long(v, 0);
    if (Is(op, "Create")) {
        InitCommonControlsOnce();
        // Starts with room for 4 images and grows by 4. The mask is needed for the transparent
        // colour that "Add" uses.
        return Number(ImageList_Create((int)Long(v, 0), (int)Long(v, 1), ILC_COLOR24 | ILC_MASK, 4, 4));
    }
    if (Is(op, "Add")) {
        // A bitmap (its top-left pixel's colour transparent) or an icon
        HGDIOBJ picture = (HGDIOBJ)(LONG_PTR)Long(v, 1);
        // Icons are no GDI objects, so GetObjectType gives OBJ_BITMAP for bitmaps only and other
        // handles are added as icons.
        if (GetObjectType(picture) == OBJ_BITMAP) {
            HDC dc = CreateCompatibleDC(NULL);
            HGDIOBJ old = SelectObject(dc, picture);
            // GetPixel works on a context, so the bitmap is selected for this one read and taken
            // out again before the list uses it.
            COLORREF mask = GetPixel(dc, 0, 0);
            SelectObject(dc, old);
            DeleteDC(dc);
            return ImageList_AddMasked(images, (HBITMAP)picture, mask);
        }
        return ImageList_AddIcon(images, (HICON)picture);
    }
    if (Is(op, "Count")) return ImageList_GetImageCount(images);
    // Each call makes a new icon, which the caller has to destroy.
    if (Is(op, "Icon")) return Number(ImageList_GetIcon(images, (int)Long(v, 1), ILD_NORMAL));
    if (Is(op, "Remove")) return ImageList_Remove(images, (int)Long(v, 1)) ? 1 : 0;
    if (Is(op, "Destroy")) return ImageList_Destroy(images) ? 1 : 0;
    UnknownOperation("ImageList", op);
}

long TrayIconOperation(const p_string& op, const Values& v) {
    // Add: icon and tip, the new icon's number (0 when the shell has no tray)
    if (Is(op, "Add")) {
        // Numbers start at 1, which leaves 0 free to report a failure.
        UINT id = (UINT)InterlockedIncrement(&s_nNextTrayId);
        return Tray(NIM_ADD, id, Number(LoadIconOf(v.empty() ? p_variant() : v[0])), Text(v, 1)) ? (long)id : 0;
    }
    if (Is(op, "Modify"))
        return Tray(NIM_MODIFY, (UINT)Long(v, 0), Number(LoadIconOf(v.size() > 1 ? v[1] : p_variant())), Text(v, 2));
    if (Is(op, "Delete")) return Tray(NIM_DELETE, (UINT)Long(v, 0), 0, p_string()) ? 1 : 0;
    UnknownOperation("TrayIcon", op);
}

long RTFOperation(const p_string& op, const Values& v) {
    long edit = Long(v, 0);
    if (Is(op, "Create")) return MakeRichEdit(edit, Text(v, 1), Long(v, 2), Long(v, 3), Long(v, 4), Long(v, 5));
    // A file in RTF or plain text, read or written whole: 1, or 0 when it failed
    if (Is(op, "Load")) {
        std::string text;
        // The control keeps its content when the file cannot be read. Otherwise PutRichText
        // decides by the text's first characters, not by the file's name, whether it is RTF.
        if (!ReadWholeFile(Text(v, 1).Text(), &text)) return 0;
        PutRichText(edit, text);
        return 1;
    }
    // Saves RTF when the third value is 0 or left out, plain text for any other number.
    if (Is(op, "Save")) return WriteWholeFile(Text(v, 1).Text(), RichText(edit, Long(v, 2) == 0)) ? 1 : 0;
    if (Is(op, "SetText")) {
        PutRichText(edit, Text(v, 1).Text());
        return 1;
    }
    // The text passes through c_str, so it would end at the first zero byte.
    if (Is(op, "GetText")) return GiveText(p_string(RichText(edit, false).c_str()));
    if (Is(op, "GetRTF")) return GiveText(p_string(RichText(edit, true).c_str()));
    if (Is(op, "Length")) return (long)GetWindowTextLengthA(Handle(edit));
    if (Is(op, "Select")) {
        // Start and end as character positions; 0 and -1 select everything.
        CHARRANGE range = {Long(v, 1), Long(v, 2)};
        Send(edit, EM_EXSETSEL, 0, (LPARAM)&range);
        return 1;
    }
    if (Is(op, "Color")) return FormatSelection(edit, CFM_COLOR, 0, (COLORREF)Long(v, 1));
    if (Is(op, "Bold")) return FormatSelection(edit, CFM_BOLD, Long(v, 1) ? CFE_BOLD : 0);
    if (Is(op, "Italic")) return FormatSelection(edit, CFM_ITALIC, Long(v, 1) ? CFE_ITALIC : 0);
    if (Is(op, "Underline")) return FormatSelection(edit, CFM_UNDERLINE, Long(v, 1) ? CFE_UNDERLINE : 0);
    if (Is(op, "ReadOnly")) return Send(edit, EM_SETREADONLY, Long(v, 1) != 0) ? 1 : 0;
    if (Is(op, "Find")) {
        p_string text = Text(v, 1);
        // Searches from the given position to the end, which -1 stands for, without regard to
        // letter case. The result is the position found or -1.
        FINDTEXTA find = {{Long(v, 2), -1}, text.Text()};
        return Send(edit, EM_FINDTEXT, FR_DOWN, (LPARAM)&find);
    }
    UnknownOperation("RTF", op);
}

}  // namespace

const char* p_subproc_data::Name() const { return m_pName; }
p_subproc p_subproc_data::Procedure() const { return m_pProcedure; }

// The body of each function with an operation: the program's sub-procedures
// of its kind first
#define QRVTX_DISPATCH(function, kind)                                                                 \
    va_list list;                                                                                      \
    va_start(list, count);                                                                             \
    long result = Dispatch(g_##kind##Procs, g_n##kind##Procs, what, count, list, function##Operation); \
    va_end(list);                                                                                      \
    return result

// The caller's count must match the p_variant pointers that follow it. In the macro, the first
// name picks the operation function and the second the program's table of sub-procedures.
long Create(const p_variant& what, int count, ...) { QRVTX_DISPATCH(Create, Create); }
long Toolbar(const p_variant& what, int count, ...) { QRVTX_DISPATCH(Toolbar, Toolbar); }
// The two names differ in case here because they are pasted into identifiers: TreeViewOperation,
// but g_TreeviewProcs.
long TreeView(const p_variant& what, int count, ...) { QRVTX_DISPATCH(TreeView, Treeview); }
long ImageList(const p_variant& what, int count, ...) { QRVTX_DISPATCH(ImageList, Imagelist); }
long TrayIcon(const p_variant& what, int count, ...) { QRVTX_DISPATCH(TrayIcon, Trayicon); }
long RTF(const p_variant& what, int count, ...) { QRVTX_DISPATCH(RTF, Rtf); }

// The main window's icon: a handle, an icon file or a resource of the program
void UseIcon(const p_variant& icon) {
    HICON handle = LoadIconOf(icon);
    // An icon that cannot be loaded leaves the present one in place.
    if (!handle || !Main()) return;
    SendMessageA(Main(), WM_SETICON, ICON_BIG, (LPARAM)handle);
    SendMessageA(Main(), WM_SETICON, ICON_SMALL, (LPARAM)handle);
}

// The mouse pointer over the main window: a standard one by its number, or
// a cursor file
void UseCursor(const p_variant& cursor) {
    if (cursor.Type() == QRVTX_VARIANT_STRING) {
        SetWindowCursor((HCURSOR)LoadImageA(NULL, ((p_string)cursor).Text(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
        return;
    }
    long number = (long)cursor;
    // The table has 12 entries, so 0 to 11 are valid: 2 is the cross. Other numbers are ignored
    // and the pointer stays as it is.
    if (number < 0 || number >= (long)(sizeof kCursors / sizeof kCursors[0])) return;
    SetWindowCursor(LoadCursorA(NULL, kCursors[number]));
}

// A cursor of a file: a cursor file itself, or a resource of a program or
// DLL, by its name or number
void UseExtCursor(const p_string& file, const p_variant& cursor) {
    HCURSOR loaded = (HCURSOR)LoadImageA(NULL, file.Text(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE);
    if (!loaded) {
        // Opened as a data file, the module serves only for reading its resources and none of its
        // code is run.
        HMODULE module = LoadLibraryExA(file.Text(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        if (!module) return;
        p_string name = (p_string)cursor;
        loaded = cursor.Type() == QRVTX_VARIANT_STRING
                     ? (HCURSOR)LoadImageA(module, name.Text(), IMAGE_CURSOR, 0, 0, LR_SHARED)
                     : (HCURSOR)LoadImageA(module, MAKEINTRESOURCEA((long)cursor), IMAGE_CURSOR, 0, 0, LR_SHARED);
    }
    SetWindowCursor(loaded);
}

// A menu bar the program made itself (a handle) or a menu resource of the
// program: mode 1 shows it on the main window, 0 takes the bar away
void UseExtMenu(const p_variant& menu, const p_variant& mode) {
    if (!Main()) return;
    HMENU bar = NULL;
    if ((long)mode) {
        bar = menu.Type() == QRVTX_VARIANT_STRING ? LoadMenuA(GetModuleHandleA(NULL), ((p_string)menu).Text())
                                                  : (HMENU)(LONG_PTR)(long)menu;
        // A menu that cannot be loaded leaves both the bar shown and g_hMenu as they were.
        if (!bar) return;
        g_hMenu = Number(bar);
    }
    // With mode 0 the handle is NULL, which takes the bar off without destroying the menu; g_hMenu
    // keeps its value then.
    SetMenu(Main(), bar);
    DrawMenuBar(Main());
}

// The pop-up menu at the point (0, 0: the mouse's) until the user chooses an
// item: its id, 0 when none was chosen
long TrackMenu(long menu, long flags, long x, long y) {
    // Menu 0 stands for the one in g_hCurrentMenu.
    if (!menu) menu = Number(g_hCurrentMenu);
    HMENU handle = (HMENU)(LONG_PTR)menu;
    if (!IsMenu(handle)) return 0;
    Tracking tracking = {handle, (UINT)flags, (int)x, (int)y, 0};
    // The menu has to be tracked on the thread that owns the window. tracking lies on this stack
    // and chosen is read right after, so the call must not return before Track has finished.
    p_OnWindowThread(Track, &tracking);
    return tracking.chosen;
}
