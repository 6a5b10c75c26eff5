/*
 * Passes print requests on to the print module, loaded through findModuleEntry on first use. Both
 * public functions fetch the module's function table and call through it, or return the loading
 * failure as their own result.
 */
#include "platform/printspool_module.h"

#include "platform/modules.h"

#include <bit>

namespace {

struct LoadedSpool {
    const PrintSpoolModule* module = nullptr;
    std::string failure;
};

LoadedSpool printSpool() {
    ModuleEntry found = findModuleEntry("the print module", printSpoolModuleFile, printSpoolModuleEntry);
    if (found.entry == nullptr) return {nullptr, found.failure};
    // The entry found is a function, not the table itself, so it is given its declared type and
    // called.
    return {std::bit_cast<decltype(&kinscribe_print_spool_module)>(found.entry)(), ""};
}

}  // namespace

PrintQueueLookup findPrintQueue() {
    LoadedSpool spool = printSpool();
    if (spool.module == nullptr) return {std::nullopt, spool.failure};
    return spool.module->findPrintQueue();
}

PrintJobResult sendPrintJob(const PrintQueue& queue, const std::string& bytes, PrintFormat format,
                            const std::string& title) {
    LoadedSpool spool = printSpool();
    if (spool.module == nullptr) return {false, spool.failure};
    return spool.module->sendPrintJob(queue, bytes, format, title);
}
