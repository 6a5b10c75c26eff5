// The print spool the unit tests link: it records jobs instead of printing.
#pragma once

#include "platform/printspool.h"

#include <string>
#include <vector>

namespace recordedspool {
void reset();
const std::vector<std::string>& printedJobs();
void failNextJob(const std::string& reason);
} // namespace recordedspool
