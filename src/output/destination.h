// Where a rendered report's bytes go: a file written safely, standard output
// (the command line's), a print queue, memory. The screen is no destination
// of bytes: its renderer writes to the console (render/screentext.h).
// Failures are kept in the system's words ("No space left on device"); the
// caller says them in its own.
#pragma once

#include "platform/files.h"
#include "platform/printspool.h"

#include <cstddef>
#include <string>
#include <string_view>

class ByteDestination {
public:
    virtual ~ByteDestination() = default;
    // The bytes on their way; false once writing has failed, after which
    // nothing more is written.
    virtual bool write(std::string_view bytes) = 0;

protected:
    ByteDestination() = default;
    ByteDestination(const ByteDestination&) = default;
    ByteDestination& operator=(const ByteDestination&) = default;
};

// The bytes gathered into pieces of 64 KiB on their way out.
constexpr std::size_t destinationBufferSize = 64 * 1024;

// A destination that gathers its bytes so, and keeps its first failure.
class BufferedWriter : public ByteDestination {
public:
    bool write(std::string_view bytes) final;
    // The first failure; empty while there is none.
    const std::string& failure() const { return firstFailure; }

protected:
    // What is gathered written out; false once writing has failed.
    bool flushPending();
    // All of the bytes written; the failure, empty when they are.
    virtual std::string writeOut(std::string_view bytes) = 0;

    std::string pending;
    std::string firstFailure;

private:
    bool passOn(std::string_view bytes);
};

// A file written whole or not at all (platform/files.h: written to a
// temporary file beside the name, which the close renames over it), for the
// interactive program's File output and the command line's -o. Gone without
// a close that went well, it removes its temporary file: the name keeps what
// it had.
class SafeFileWriter final : public BufferedWriter {
public:
    // The file at the Unix path made ready; the failure, empty when it is.
    std::string create(const std::string& unixPath);
    // The rest written, the file synchronised, closed and put in place under
    // its name. The first failure, a write's or the close's; empty when the
    // file is in place.
    std::string close();
    // The file closed and its temporary file removed, nothing more written.
    void abandon();

private:
    std::string writeOut(std::string_view bytes) override;

    OutputFile file;
};

// Standard output, written as the job goes (platform/hostsystem.h).
class StandardOutputWriter final : public BufferedWriter {
public:
    // The rest written; the first failure, empty when all went well.
    std::string flush();
    // The reader has gone (a pipe closed early): a failure the job ends on
    // quietly.
    bool readerGone() const { return gone; }

private:
    std::string writeOut(std::string_view bytes) override;

    bool gone = false;
};

// A print job to a queue in the format the queue was found to take
// (platform/printspool.h): the bytes, as they are given, kept whole until
// the job is sent.
class PrintQueueWriter final : public ByteDestination {
public:
    PrintQueueWriter(PrintQueue queue, PrintFormat format, std::string title);
    bool write(std::string_view bytes) override;
    // The job to the print queue as one; what went wrong, as the user reads
    // it after "Not printed: ", empty when the job went.
    std::string send();

private:
    PrintQueue queue;
    PrintFormat format;
    std::string title;
    std::string job;
};

// The bytes kept in memory.
class MemoryWriter final : public ByteDestination {
public:
    bool write(std::string_view more) override;

    std::string bytes;
};
