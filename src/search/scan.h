// The search for an individual whose RIN the user does not know.
#pragma once

#include "ui/console.h"

#include <cstdint>
#include <string>

// Leaves in rin a RIN the user confirmed, 0 when nothing matched, or -1 when
// the user gave up.
void findIndividual(const std::string& databaseDir, std::int32_t& rin, ColourPair normal, ColourPair highlight);
