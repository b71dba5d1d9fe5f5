// What the build calls in the subsystems that come with their own work: the
// syntax checker, the plug-in host and the make.bat runner.
#pragma once

#include <cstdint>

class Project;
struct HostApiTable;

// Syntax checker (project/syntax_check_step.cpp). Runs the check of the
// prepared source (Initialize and Check on the one checker); false when the
// check could not run (the prepared source is unreadable), after the list
// and a warning have said so.
bool RunSyntaxCheck(Project* project);
// The findings of the check just run.
void GetSyntaxCheckCounts(int32_t* errors, int32_t* warnings);
void EndSyntaxCheck();
// Each message of the check just run as one line on standard error,
// "file(line): E0009 text" (WriteErrorLine); a message without a file
// names sourcePath.
void TellSyntaxMessages(const char* sourcePath);
// The message list holds only the note that the check was skipped.
void ShowSyntaxCheckSkipped();

// Plug-in host (RunPluginsOfType, CallAfterTranslationCallbacks,
// PrepareHostApiTable).
#include "project/plugin_host.h"

// make.bat runner (app/make_runner.cpp; make_runner_console.cpp stands in
// for tests and tools): closes the console of the last run, if it is open.
// Every build calls it first.
void CloseMakeConsole();
