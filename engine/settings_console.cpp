// Native builds have no registry: the settings stay as the tests set them.
#include "engine/settings.h"

void ReadSettings(bool) {}
