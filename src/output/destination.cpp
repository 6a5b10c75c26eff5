/*
 * Carries rendered bytes to a file, standard output, a print queue or memory. The first two share
 * a buffer that passes pieces to writeOut and keeps the first failure, which stops later writes.
 * Bytes still gathered go out only on close or flush, and a print job only on send.
 */
#include "output/destination.h"

#include "platform/hostsystem.h"

#include <utility>

// --- Gathering the bytes ------------------------------------------------------

bool BufferedWriter::passOn(std::string_view bytes) {
    // An earlier failure skips writeOut, so no bytes follow a gap and the first reason is kept.
    if (firstFailure.empty()) firstFailure = writeOut(bytes);
    return firstFailure.empty();
}

bool BufferedWriter::write(std::string_view bytes) {
    if (!firstFailure.empty()) return false;
    // Large pieces skip the copy only when nothing is pending, or they would overtake earlier
    // bytes. Otherwise 60 KiB pending plus 10 KiB go out together as 70 KiB.
    if (pending.empty() && bytes.size() >= destinationBufferSize) return passOn(bytes);
    pending += bytes;
    return pending.size() < destinationBufferSize || flushPending();
}

bool BufferedWriter::flushPending() {
    bool written = pending.empty() || passOn(pending);
    // Cleared even after a failure: the bytes are dropped, not retried.
    pending.clear();
    return written;
}

// --- The file ----------------------------------------------------------------

std::string SafeFileWriter::create(const std::string& unixPath) {
    OutputFileOpening opening = createOutputFile(unixPath);
    file = std::move(opening.file);
    pending.clear();
    firstFailure.clear();
    return opening.failure;
}

std::string SafeFileWriter::writeOut(std::string_view bytes) { return writeToFile(file, bytes); }

std::string SafeFileWriter::close() {
    flushPending();
    // After a write that failed the close leaves the name as it was.
    std::string closing = closeOutputFile(file);
    // A write's failure came first and outranks the close's.
    if (firstFailure.empty()) firstFailure = closing;
    return firstFailure;
}

void SafeFileWriter::abandon() {
    pending.clear();
    abandonOutputFile(file);
}

// --- Standard output -----------------------------------------------------------

std::string StandardOutputWriter::writeOut(std::string_view bytes) {
    StandardOutputWrite written = writeStandardOutput(bytes);
    if (written.written) return "";
    gone = written.readerGone;
    // An empty text would count as success to passOn, so a departed reader needs words too.
    return written.failure.empty() ? "the reader has gone" : written.failure;
}

std::string StandardOutputWriter::flush() {
    flushPending();
    return firstFailure;
}

// --- The print queue -----------------------------------------------------------

PrintQueueWriter::PrintQueueWriter(PrintQueue queue, PrintFormat format, std::string title)
    : queue(std::move(queue)), format(format), title(std::move(title)) {}

bool PrintQueueWriter::write(std::string_view bytes) {
    job += bytes;
    return true;
}

std::string PrintQueueWriter::send() {
    PrintJobResult printed = sendPrintJob(queue, std::exchange(job, {}), format, title);
    return printed.sent ? "" : printed.failure;
}

// --- Memory ------------------------------------------------------------------

bool MemoryWriter::write(std::string_view more) {
    bytes += more;
    return true;
}
