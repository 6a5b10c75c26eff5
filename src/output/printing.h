// A finished printer stream on its way to the printer: as it is to a raw
// queue, as its PDF to a queue with a driver.
#pragma once

#include <string>

// What went wrong, as the user reads it after "Not printed: "; empty when
// the job went to the queue.
std::string printWorksheetStream(const std::string& printerStream);
