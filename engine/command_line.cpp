#include "engine/command_line.h"

CommandLineOptions TheCommandLineOptions;
