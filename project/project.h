// The current project: everything known about one XProfan program being
// built, and the steps of its build. Each step's home:
//   project.cpp            Init, names, paths, validation, plug-in data, log
//   build_pipeline.cpp     Build, the abort test, FinishBuild, folder,
//                          syntax, preprocessor and translation steps
//   include_expansion.cpp  InsertIncludeFiles
//   header_definitions.cpp ReadHeaderFiles, ParseHeaderFile,
//                          ReplaceHeaderDefinitions, ResolveHeaderReference
//   main_file.cpp          CreateMainFile, the copies, CreateDllFiles
//   makefile_writer.cpp    GenerateMakefile, ProgramExtension
//   project_file.cpp       WriteToFile, ReadFromFile, SaveAs, IsProjectFile
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pointer_list.h"
#include "engine/translation_state.h"
#include "project/host_api.h"
#include "project/precompiled_headers.h"

class TextFileWriter;
struct PluginRecord;

// Registered by plug-ins: called with the plug-ins' convention.
using LineHook = LineHookFunction;
using Preprocessor = PreprocessorFunction;

struct PluginDataBlock {
    char pluginName[PluginNameSize];
    char guid[PluginGuidSize];
    int32_t hasData;
    int32_t dataOnly;
    unsigned char* data;  // 512 bytes or null
    PluginRecord* plugin;
};

// The fields the translation reads and sets (the paths it reads and writes,
// lineCount, abortFlag, dllTarget) come from TranslationJob.
class Project : public TranslationJob {
public:
    Project();
    virtual ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    char name[128];
    char outputFolder[292];
    char savedSourcePath[292];
    char savedOutputFolder[292];
    char savedTargetPath[292];
    char statusText[256];
    char copyToFolder[292];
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
    // Base of the relative paths of a project never saved: the current
    // directory when the project was set up, since every build moves the
    // current directory to the source's folder.
    char baseFolder[292];
    int32_t pluginDataCount;
    PointerList<PluginDataBlock> pluginData;
    uint8_t nestedProcedures;
    uint8_t buildRunning;
    uint8_t syntaxChecked;
    uint32_t timeStamp;
    int32_t buildStep;
    char abortMessage[259];
    int32_t lineHookCount;
    PointerList<void> lineHooks;  // LineHook entries, not owned
    int32_t preprocessorCount;
    PointerList<void> preprocessors;  // Preprocessor entries, not owned
    char* extraText;
    // A file of the output could not be written during this build: it ends
    // without the success report (set by FailOnFile, cleared by Build).
    uint8_t writeFailed;
    // The last build ended with the success report (set by FinishBuild).
    uint8_t buildSucceeded;
    // The last build could not make its output folders (set by
    // CreateOutputDirectories, cleared by Build).
    uint8_t outputFolderFailed;
    // The last build refused its input: a file it reads under a name
    // Windows keeps for a device (set by the include and header steps), or
    // a project name whose files would be the build's own (set by Build,
    // which clears it at its start).
    uint8_t inputRefused;
    // The includes and header files the last build read, as they were
    // found (set by those steps, cleared by Build).
    std::vector<std::string> includedFiles;
    std::vector<std::string> headerFiles;
    // The program file make.bat is to make (the output folder, the name and
    // the extension), set once the Makefile is written; "" before.
    char programFile[292];
    // The compiler's programs that make.bat and the Makefile call by their
    // path, set with the Makefile; empty before.
    std::vector<std::string> compilerPrograms;
    // The run-time headers to precompile for the compiler folder before
    // make runs, set with the Makefile; an empty compiler for none.
    HeaderPrecompile headerPrecompile;
    // The errors the syntax check of the last build found (0 when it was
    // skipped; set by CheckSyntax, cleared by Build).
    int32_t syntaxErrors;

    // Sets up a fresh project for a source and an output folder (either may
    // be empty; double quotes are removed).
    void Init(const char* source, const char* output);
    // fromSource: name := the source's file name without ".prf" (or without
    // everything from its first "."). Always: the name is cleaned so that it
    // can name files and stand in a Makefile.
    void MakeName(bool fromSource);
    void NormalizePaths();
    void ResolveRelativePaths();
    // lineCount := line feeds of the file plus one.
    void CountSourceLines(const char* path);
    // A German box and false for the first thing that keeps a build from
    // starting.
    bool Validate();
    PluginDataBlock* FindPluginData(const char* guid);
    // bit 1 source, bit 2 output folder, bit 4 copy-to folder (when enabled).
    void LogPaths(int flags);
    void ReleaseData();

    // The project file. WriteToFile: 0 saved, 1 no projectFilePath (nothing
    // written; the caller asks for a name), 2 the file could not be written
    // (the user has been told; changed stays set and an existing file is
    // left as it was).
    int WriteToFile();
    // Reads path into this freshly constructed project: 0 loaded, 1 a
    // damaged file or a name Windows keeps for a device (the user has been
    // told what is wrong), 2 a file that
    // cannot be read (no message: the caller names the file). On failure
    // nothing of the file is kept and the caller deletes the project.
    int ReadFromFile(const char* path);
    // The same on the file's bytes (0 or 1).
    int ReadFromBytes(const unsigned char* bytes, size_t size);
    // projectFilePath := path, then WriteToFile.
    int SaveAs(const char* path);

    // The build.
    void Build();
    void CheckSyntax();
    void CreateOutputDirectories();
    // Before make.bat runs: removes the program file of an earlier build and
    // makes the folder the program is copied to (-d).
    void PrepareMakeRun();
    void CallPreprocessors(const char* path);
    void Translate();
    void InsertIncludeFiles(TextFileWriter& out, const char* fileName, const char* parameter);
    void ReadHeaderFiles(const char* preparedPath);
    void ParseHeaderFile(const char* path);
    void ReplaceHeaderDefinitions(TextFileWriter& out, const char* preparedPath);
    // Takes line: returns it when it holds no "~", else a new string.
    char* ResolveHeaderReference(char* line);
    void CreateMainFile();
    void CopyHeaders();
    void CopyLibraries();
    bool CopyResourceFile();
    void CreateDllFiles();
    void GenerateMakefile();
    // The extension of the program the build makes: "dll" for a DLL the
    // translation found, "scr" for a screen saver, else "exe".
    const char* ProgramExtension() const;
    // Starts make.bat (the make runner).
    void RunMakeBat();
    // The German message for the first of compilerPrograms that does not
    // exist (which file, which folder, where the folder is set); "" when
    // every one is there.
    std::string MissingCompilerProgram() const;

    // A step's heading: statusText, the log line (the first of a build after
    // a line break), the status line, the busy mark.
    void BeginStep(const char* heading, bool spinner, bool percent);
    // A file the build needs could not be read or written: the German box
    // with message and path, abortFlag and writeFailed set.
    void FailOnFile(const char* message, const char* path);
};

// True when the file holds at least a whole header and begins with the
// project file's magic.
bool IsProjectFile(const char* path);

// The one current project, null when there is none; replaced on the GUI
// thread only.
extern Project* CurrentProject;

// Ends a build, successful or not: the report, the clean-up of the engine
// and the temporary file, and the unlocked user interface.
void FinishBuild(Project* project);

// Tells what the reads of the settings could not use (SettingsProblems),
// each problem once per run: in the log, and in an unattended run also as a
// warning on standard error. WinMain calls it at start, every build at its
// start (a reload after a build may find a new one).
void TellSettingsProblems();

// Set by every build; the make runner clears it when it has run the
// after-make part once.
extern uint8_t AfterMakePending;
