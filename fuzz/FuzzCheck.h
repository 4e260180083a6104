#pragma once

#include <string_view>

/** A kind's own fuzz check, run in place of its reader alone: what a file that reads must also
 *  do (write back, run), trapping when it does not. */
using FuzzCheck = void (*)(std::string_view bytes);

/** Registers the check of the kind named name (its row's Name); returns true, for a static. */
bool RegisterFuzzCheck(const char* name, FuzzCheck check);
