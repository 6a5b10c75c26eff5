// The entry point of the print spool module: the CUPS print spool
// (printspool_cups.cpp) as the program calls it.
#include "platform/printspool_module.h"

const PrintSpoolModule* kinscribe_print_spool_module() {
    static const PrintSpoolModule module{findPrintQueue, sendPrintJob};
    return &module;
}
