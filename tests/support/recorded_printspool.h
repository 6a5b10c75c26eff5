// The print spool the unit tests link: it records jobs instead of printing.
// Its queue is raw unless the test gives it a driver.
#pragma once

#include "platform/printspool.h"

#include <string>
#include <vector>

namespace recordedspool {
// A raw default queue, no jobs, no failure to come.
void reset();
void giveQueueADriver();
const std::vector<std::string>& printedJobs();
const std::vector<PrintFormat>& printedFormats();
// The next print fails with the reason (at the queue's lookup).
void failNextJob(const std::string& reason);
}  // namespace recordedspool
