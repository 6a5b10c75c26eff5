// The printer: the destination queue (the default one, or the one PRINTER or
// lpoptions names) is asked what it is, and a finished worksheet goes to it as
// one job. A raw queue (no driver: a dot-matrix printer on a port) takes the
// printer's byte stream as it is; any other queue takes a PDF, which its
// driver turns into what the printer speaks.
#pragma once

#include <optional>
#include <string>

struct PrintQueue {
    std::string name;
    bool raw = false;
};

// The destination, or what stands in the way (no print service, no default
// queue), as the user reads it.
struct PrintQueueLookup {
    std::optional<PrintQueue> queue;
    std::string failure;
};
PrintQueueLookup findPrintQueue();

struct PrintJobResult {
    bool sent = false;
    std::string failure;  // what went wrong, when not sent
};

enum class PrintFormat { raw, pdf };

PrintJobResult sendPrintJob(const PrintQueue& queue, const std::string& bytes, PrintFormat format,
                            const std::string& title);
