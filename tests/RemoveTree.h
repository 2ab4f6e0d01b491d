#pragma once
// The tree removal lives with the other test helpers now; this name stays
// for includes written before the move.
#include "tests/support/Files.h"
