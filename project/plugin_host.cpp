/*
 * Files plug-in records by run point and drives the calls into them during a build. FilePlugin
 * puts a record on two lists; RunPluginsOfType and FindPluginByGuid then walk the lists per type.
 * The run of RunBeforeTranslation empties the callback lists before its plug-ins start, so what
 * they register lasts until the matching Call function drains it. RunPlugin and the callbacks run
 * inside a PluginCallScope, whose two static buffers AnswerPluginMessage reads to name the sender
 * of an unattended message.
 */
#include "project/plugin_host.h"

#include <cstring>
#include <string>

#include "engine/command_line.h"
#include "project/gui_services.h"
#include "project/project.h"
#include "project/project_text.h"

PointerList<PluginRecord> AllPlugins;
PointerList<PluginRecord> PluginsByType[PluginRunPointCount];
PointerList<PluginCallbackEntry> AfterTranslationCallbacks;
PointerList<PluginCallbackEntry> AfterMakeCallbacks;

namespace {

char runningPluginName[PluginNameSize] = "";
char runningPluginCall[64] = "";

// The run points as a user reads them, after the export's name.
const char* const RunPointCalls[] = {"vor der Übersetzung", "nach der Übersetzung", "vor make.bat", "nach make.bat"};

// A text cut to a field, read up to its NUL or textSize bytes: plug-ins
// outside our control may write up to a buffer's end without a NUL.
template <size_t N>
void CopyCut(char (&field)[N], const char* text, size_t textSize) {
    // Three limits end the copy: textSize, N - 1 and a NUL. With N = 64 and textSize 48, a text of
    // 60 characters without a NUL gives 48, and the NUL goes to field[48].
    size_t length = 0;
    while (length < textSize && length < N - 1 && text[length]) ++length;
    std::memcpy(field, text, length);
    field[length] = '\0';
}

void EmptyCallbacks(PointerList<PluginCallbackEntry>& list) {
    while (PointerListNode<PluginCallbackEntry>* node = list.first) {
        list.Unlink(node);
        delete node->element;
        delete node;
    }
}

void CallAndEmpty(PointerList<PluginCallbackEntry>& list, int runPoint) {
    HostApiTable* api = PrepareHostApiTable(runPoint);
    // A callback may register further ones; each entry is taken off before
    // it is called.
    while (PointerListNode<PluginCallbackEntry>* node = list.first) {
        list.Unlink(node);
        // Copied because the heap entry is freed before the call. The loop reads list.first anew
        // each time, so an entry the callback adds to this list is called in the same pass.
        PluginCallbackEntry entry = *node->element;
        delete node->element;
        delete node;
        PluginCallScope scope(
            "", runPoint == RunAfterTranslation ? "Rückruf nach der Übersetzung" : "Rückruf nach make.bat");
        entry.function(api, entry.user);
    }
}

int Append(PointerList<PluginCallbackEntry>& list, PluginCallback function, int user) {
    list.Append(new PluginCallbackEntry{function, user});
    int count = 0;
    PointerListIterator<PluginCallbackEntry> entries(list);
    while (entries.Next()) ++count;
    return count;
}

// A project's data block is enough to bring in an inactive plug-in; with no project open, the
// active flag alone decides.
bool TakesPart(PluginRecord* plugin) {
    if (plugin->active == 1) return true;
    return CurrentProject && CurrentProject->FindPluginData(plugin->guid);
}

}  // namespace

bool FilePlugin(PluginRecord* record) {
    const uint32_t type = static_cast<uint32_t>(record->GetPluginType());
    const uint32_t runPoint = type & ~PluginHiddenFlag;
    char buffer[48 + 72] = {};
    // Name and GUID are fetched before the type is checked, since the refusal message needs the
    // name.
    record->GetName(buffer);
    CopyCut(record->name, buffer, 48);
    // Cleared so that no rest of the name can follow a GUID written without a NUL.
    std::memset(buffer, 0, sizeof buffer);
    record->GetGUID(buffer);
    CopyCut(record->guid, buffer, 72);
    // The comparison is unsigned, so a value that would be negative as an int is refused too. This
    // also keeps the index into PluginsByType in range.
    if (runPoint >= static_cast<uint32_t>(PluginRunPointCount)) {
        std::string text = std::string("Das Plug-In \"") + record->name + "\" hat den unbekannten Typ " +
                           std::to_string(runPoint) + " und wird nicht geladen.";
        ShowMessage(text.c_str(), "Plug-In", MessageKind::Warning);
        // The record is on no list yet, so the caller still owns it and can delete it.
        return false;
    }
    record->runPoint = static_cast<int32_t>(runPoint);
    // The hidden flag has no effect on a plug-in that is run manually.
    record->hidden = (type & PluginHiddenFlag) && runPoint != RunManually;
    PluginsByType[runPoint].Append(record);
    AllPlugins.Append(record);
    return true;
}

// Each filed record sits on AllPlugins and on one list of PluginsByType. The first loop therefore
// frees nodes only, and the second alone releases and deletes the records; deleting in both would
// free them twice.
void ForgetPlugins(void (*release)(PluginRecord*)) {
    while (PointerListNode<PluginRecord>* node = AllPlugins.first) AllPlugins.Unlink(node), delete node;
    for (PointerList<PluginRecord>& list : PluginsByType) {
        while (PointerListNode<PluginRecord>* node = list.first) {
            list.Unlink(node);
            // Must come before the delete, as release works on the record itself.
            if (release) release(node->element);
            delete node->element;
            delete node;
        }
    }
    ClearPluginCallbacks();
}

void RunPluginsOfType(int type) {
    // RunPointCalls has texts for the run points 0 to 3 only, so this check also guards the index
    // below.
    if (type < 0 || type > RunAfterMake) return;
    if (type == RunBeforeTranslation) ClearPluginCallbacks();
    void* popup = RememberActivePopup();
    HostApiTable* api = PrepareHostApiTable(type);
    PointerList<PluginRecord> deferred;
    PointerListIterator<PluginRecord> plugins(PluginsByType[type]);
    const std::string call = std::string("RunPlugin ") + RunPointCalls[type];
    auto run = [&](PluginRecord* plugin) {
        PluginCallScope scope(plugin->name, call.c_str());
        plugin->RunPlugin(api);
    };
    while (PluginRecord* plugin = plugins.Next()) {
        if (!TakesPart(plugin)) continue;
        // Plug-ins with a priority run at once, the others wait in deferred. With A, B, C, D in
        // load order and priorities 0, 5, 0, 1, the order is B, D, A, C: the size of the priority
        // does not matter, only whether it is zero.
        if (plugin->GetPriority() != 0) {
            run(plugin);
        } else {
            deferred.Append(plugin);
        }
    }
    while (PointerListNode<PluginRecord>* node = deferred.first) {
        deferred.Unlink(node);
        PluginRecord* plugin = node->element;
        delete node;
        run(plugin);
    }
    RestoreActivePopup(popup);
}

PluginRecord* FindPluginByGuid(const char* guid) {
    unsigned char wanted[16];
    if (!ParseBracedGuid(guid, wanted)) return nullptr;
    for (PointerList<PluginRecord>& list : PluginsByType) {
        PointerListIterator<PluginRecord> plugins(list);
        while (PluginRecord* plugin = plugins.Next()) {
            unsigned char own[16];
            // A record whose own GUID does not parse is passed over and the search goes on.
            if (ParseBracedGuid(plugin->guid, own) && std::memcmp(own, wanted, 16) == 0) return plugin;
        }
    }
    return nullptr;
}

int RegisterAfterTranslationCallback(PluginCallback function, int user) {
    return Append(AfterTranslationCallbacks, function, user);
}

int RegisterAfterMakeCallback(PluginCallback function, int user) { return Append(AfterMakeCallbacks, function, user); }

void CallAfterTranslationCallbacks() { CallAndEmpty(AfterTranslationCallbacks, RunAfterTranslation); }

void CallAfterMakeCallbacks() { CallAndEmpty(AfterMakeCallbacks, RunAfterMake); }

void ClearPluginCallbacks() {
    EmptyCallbacks(AfterTranslationCallbacks);
    EmptyCallbacks(AfterMakeCallbacks);
}

bool IsRunPluginsMessageForPendingMake(uint32_t timeStamp) {
    return CurrentProject && CurrentProject->timeStamp == timeStamp && !CurrentProject->buildRunning &&
           AfterMakePending;
}

const char* RunningPluginName() { return runningPluginName; }
const char* RunningPluginCall() { return runningPluginCall; }

PluginCallScope::PluginCallScope(const char* pluginName, const char* call) {
    CopyCut(runningPluginName, pluginName, sizeof runningPluginName);
    CopyCut(runningPluginCall, call, sizeof runningPluginCall);
}

// Tied to the scope's end, so the texts are emptied on each way out of the block that made the
// call.
PluginCallScope::~PluginCallScope() {
    runningPluginName[0] = '\0';
    runningPluginCall[0] = '\0';
}

intptr_t AnswerPluginMessage(uintptr_t request, const HostMessage* message) {
    // Answered before message is looked at, so this request needs none.
    if (request == HostMessageAskUser) return RunsUnattended() ? HostAnswerNo : HostAnswerYes;
    // The null test must stay ahead of the size test, and the size test ahead of text: a shorter
    // structure may not reach that far. A larger size is accepted.
    if (request != HostMessageShow || !message || message->size < static_cast<int32_t>(sizeof(HostMessage)) ||
        !message->text) {
        return 0;
    }
    MessageKind kind = MessageKind::Warning;
    const char* word = "Warnung";
    switch (message->kind) {
    case HostMessageNote: word = "Hinweis"; break;
    case HostMessageWarning: break;
    case HostMessageError:
        kind = MessageKind::Error;
        word = "Fehler";
        break;
    case HostMessageQuestion:
        kind = MessageKind::Question;
        word = "Frage";
        break;
    default: return 0;
    }
    const char* title = message->title && message->title[0] ? message->title : "Plug-In";
    if (!RunsUnattended()) return ShowMessage(message->text, title, kind) ? HostAnswerYes : HostAnswerNo;
    // One line that says whose message it is: the plug-in being run, else
    // the box's title.
    const char* who = runningPluginName[0] ? runningPluginName : title;
    // Unattended, the title gives way to the German word for the kind. A plug-in named Demo with
    // the text "fertig" gives "Plug-In Demo: fertig".
    const std::string text = std::string("Plug-In ") + who + ": " + message->text;
    return ShowMessage(text.c_str(), word, kind) ? HostAnswerYes : HostAnswerNo;
}
