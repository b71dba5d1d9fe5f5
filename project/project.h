// The current project: everything known about one XProfan program being
// built. The build steps are its methods (added with the build pipeline).
#pragma once

#include <cstdint>

#include "engine/pointer_list.h"

struct HostApiTable;
struct PluginRecord;

using LineHook = int (*)(char* line);
using Preprocessor = int (*)(const char* path, HostApiTable* api);

struct PluginDataBlock {
    char pluginName[36];
    char guid[72];
    int32_t hasData;
    int32_t dataOnly;
    unsigned char* data;  // 512 bytes or null
    PluginRecord* plugin;
};

class Project {
public:
    Project();
    virtual ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    char name[128];
    char sourcePath[292];
    char tempPath[292];      // the prepared source during a build
    char outputFolder[292];
    char targetPath[292];    // outputFolder + name + ".cpp"
    char savedSourcePath[292];
    char savedOutputFolder[292];
    char savedTargetPath[292];
    char statusText[256];
    char copyToFolder[292];
    int32_t lineCount;       // physical lines of the prepared source
    uint8_t autoMake;
    uint8_t screenSaver;
    uint8_t changed;
    uint8_t sourceRelative;
    uint8_t outputRelative;
    uint8_t multiFileDrop;
    uint8_t skipSyntaxCheck;
    uint8_t skipCheckOnce;
    uint8_t copyToEnabled;
    char projectFilePath[295];
    int32_t pluginDataCount;
    PointerList<PluginDataBlock> pluginData;
    uint8_t abortFlag;       // the running build is to stop
    uint8_t nestedProcedures;
    uint8_t buildRunning;
    uint8_t syntaxChecked;
    uint32_t timeStamp;
    int32_t buildStep;
    uint8_t dllTarget;       // the source asked for a DLL ("$dll")
    char abortMessage[259];
    int32_t lineHookCount;
    PointerList<void> lineHooks;      // LineHook entries, not owned
    int32_t preprocessorCount;
    PointerList<void> preprocessors;  // Preprocessor entries, not owned
    char* extraText;
};
