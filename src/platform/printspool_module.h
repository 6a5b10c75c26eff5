// The print spool through CUPS as a module (kinscribe-cups.so): what its one
// entry point hands the program, which prints through it (printspool.h) and
// loads it only when a worksheet is printed.
#pragma once

#include "platform/printspool.h"

struct PrintSpoolModule {
    PrintQueueLookup (*findPrintQueue)();
    PrintJobResult (*sendPrintJob)(const PrintQueue& queue, const std::string& bytes, PrintFormat format,
                                   const std::string& title);
};

inline constexpr const char* printSpoolModuleFile = "kinscribe-cups.so";
inline constexpr const char* printSpoolModuleEntry = "kinscribe_print_spool_module";

extern "C" [[gnu::visibility("default")]] const PrintSpoolModule* kinscribe_print_spool_module();
