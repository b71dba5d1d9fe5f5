// Calvaster's traffic with the host (calvaster_win32.cpp), shared by its run
// and its settings dialog (calvaster_dialogs_win32.cpp).
#pragma once

#include "plugins/calvaster/calvaster_options.h"
#include "project/host_api.h"

// The host's advanced compiler paths, whole; each slot only when available.
AdvancedPaths GetHostAdvancedPaths(HostApiTable* api);
// The same cut into the fields of the stored layout.
void GetAdvancedCompilerSettings(HostApiTable* api, AdvancedCompilerSettings* out);
void SetHostAdvancedPaths(HostApiTable* api, const AdvancedPaths& paths);
// The project's three data-only blocks; false (and out zero) when the first
// is missing.
bool ReadAdvancedBlocks(HostApiTable* api, AdvancedCompilerSettings* out);
