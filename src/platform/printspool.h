// The printer: a finished byte stream goes to the system's default print
// queue as one raw job.
#pragma once

#include <string>

struct PrintJobResult {
    bool sent = false;
    std::string failure;  // what went wrong, when not sent
};

PrintJobResult sendRawPrintJob(const std::string& bytes, const std::string& title);
