// The moments at which a translation's globals are reset: before pass 1
// (TranslationEngine::Initialize), between the passes (the end of pass 1) and
// after the translation (CleanUp). Every module that keeps such globals has
// one reset function that takes the moment and says what survives it; the
// engine calls them all at each moment, so a new global is reset by adding it
// to its module's function.
#pragma once

enum class ResetPoint { NewTranslation, SecondPass, TranslationDone };
