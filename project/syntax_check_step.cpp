// The build's syntax-check step on the one checker: the project hands over
// what the check reads (it lies above the checker, which does not see it).

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/pointer_list.h"
#include "project/build_services.h"
#include "project/gui_services.h"
#include "project/header_definitions.h"
#include "project/project.h"
#include "syntaxcheck/syntax_check_engine.h"

// The project keeps the plug-ins' hooks as void*: they go back to the type the
// plug-ins compile them with, which is the type the checker calls. A cdecl
// call of a stdcall hook leaves its argument on the i686 stack.
static_assert(std::is_same_v<decltype(SyntaxCheckInput::lineHooks)::value_type, LineHook>,
              "the checker calls line hooks through the host API's type");
#if defined(_WIN32) && defined(__i386__)
static_assert(!std::is_same_v<LineHook, int (*)(char*)>, "line hooks are stdcall on i686");
#endif

namespace {

// The program makes the engine at start; tools and tests that did not get
// one of their own.
SyntaxCheckEngine& Checker() {
    if (!TheSyntaxCheckEngine) {
        static SyntaxCheckEngine own;
        TheSyntaxCheckEngine = &own;
    }
    return *TheSyntaxCheckEngine;
}

}  // namespace

bool RunSyntaxCheck(Project* project) {
    SyntaxCheckInput input;
    input.job = project;
    PointerListIterator<void> hooks(project->lineHooks);
    while (void* hook = hooks.Next()) input.lineHooks.push_back(reinterpret_cast<LineHook>(hook));
    input.extraText = project->extraText;
    input.nestedProcedures = &project->nestedProcedures;
    input.headerDefinitions = &HeaderDefinitionMap;
    input.resolveHeaderReference = [project](char* line) { return project->ResolveHeaderReference(line); };
    SyntaxCheckEngine& checker = Checker();
    if (!checker.Initialize(input)) {
        checker.CleanUp();
        return false;
    }
    checker.Check();
    return true;
}

void GetSyntaxCheckCounts(int32_t* errors, int32_t* warnings) {
    *errors = Checker().ErrorCount();
    *warnings = Checker().WarningCount();
}

void EndSyntaxCheck() { Checker().CleanUp(); }

void ShowSyntaxCheckSkipped() { Checker().ShowSkipped(); }

void TellSyntaxMessages(const char* sourcePath) {
    for (const auto& message : Checker().Messages()) {
        const std::string where = (message->hasFile && !message->file.empty() ? message->file : sourcePath) +
                                  std::string("(") + std::to_string(message->firstLine) + ")";
        const std::string what = SyntaxCodeText(message->kind == 0 ? 'E' : 'W', message->code) + " " + message->text;
        WriteErrorLine(where.c_str(), what.c_str());
    }
}
