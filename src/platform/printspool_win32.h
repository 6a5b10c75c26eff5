// The Windows spooler's side of the print spool (printspool.h): which
// printers take the printer's byte stream as it is.
#pragma once

#include <string_view>

// A printer takes the printer's stream as one RAW job, as it is, when its
// driver only passes text through to a dot-matrix printer: "Generic / Text
// Only" and its spellings, the "Generic IBM Graphics" drivers (made for
// printers that speak the same codes as the stream), and any driver with
// "raw" as a word of its name. Case, spaces and punctuation do not count. A
// printer without a driver name is taken as raw too, as a queue of unknown
// make is on Unix. Any other driver wants a page description (a PDF).
bool isRawPrinterDriver(std::wstring_view driverName);
