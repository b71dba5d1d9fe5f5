// The command translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in.
#pragma once

#include <cstdint>
