// The translation engine: reads the prepared source twice, statement by
// statement. Pass 1 (GetInfo) fills the symbol tables; pass 2 (Translate)
// runs every statement through the rewrite chain into the output sections
// and writes the target C++ file from them.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/text_streams.h"
#include "engine/translation_state.h"

// The engine adds the passes to the state every layer sees
// (TranslationEngineState, with TheTranslationEngine and the section flags).
class TranslationEngine : public TranslationEngineState {
public:
    void Initialize(TranslationJob* project);
    void GetInfo();
    void Translate();
    void CleanUp();

private:
    // The streams Initialize makes and CleanUp closes; the state's stream
    // fields point into them.
    struct OwnedStreams {
        std::unique_ptr<SectionStream> main, procedures, classes, globals, definitions;
        std::unique_ptr<SourceStream> source;
        std::unique_ptr<TextFileWriter> target, echo;
    };

    void ReportFileFailure(const char* format, const char* path);
    void OpenStreams();
    void CloseStreams();
    void WriteMainProcedureHead();
    void WarnOfUnclosedProcedure();
    void WriteMainProcedureEnd();
    void WriteTargetFile();

    OwnedStreams ownedStreams_;
};

// TheTranslationEngine as the layers above the driver use it: whoever
// installs it installs a TranslationEngine.
inline TranslationEngine* RunningTranslationEngine() { return static_cast<TranslationEngine*>(TheTranslationEngine); }

// Called with every statement that a pass hands to the rewrite chain, just
// before the chain runs and inside the same safety net (null: nothing). For
// diagnostics and tests; the program leaves it null.
using StatementHook = void (*)(const char* statement);
extern StatementHook BeforeStatementHook;

// Bytes of a statement buffer; ReadStatement uses the first StatementBufferSize.
constexpr int32_t StatementBufferAllocation = 32784;
