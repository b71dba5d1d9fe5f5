// Native builds have no windows to bring back to the front.
#include "project/plugin_host.h"

void* RememberActivePopup() { return nullptr; }

void RestoreActivePopup(void*) {}
