// The plug-ins' test of the host's version text.
#pragma once

// Both are "digit.digit" with an optional letter ("1.1b"); the host's may
// carry a suffix after "-", which is ignored. True when host is at least
// required: major digit, then minor digit, then the letter (none counts as
// lower than any letter for required, and satisfies a required without one).
bool IsHostVersionAtLeast(const char* required, const char* host);
