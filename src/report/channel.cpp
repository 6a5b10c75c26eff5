#include "report/channel.h"

#include "ui/console.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t fileBufferSize = 64 * 1024;
const std::string lineEndBytes = "\r\n";

void flushFile(ReportChannel& channel) {
    std::size_t done = 0;
    while (done < channel.pending.size() && channel.failure.empty()) {
        ssize_t written = write(channel.fileDescriptor, channel.pending.data() + done, channel.pending.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            channel.failure = std::strerror(errno);
        } else {
            done += static_cast<std::size_t>(written);
        }
    }
    channel.pending.clear();
}

void sendBytes(ReportChannel& channel, std::string_view bytes) {
    if (channel.target == OutputTarget::File && !channel.failure.empty()) return;
    channel.pending.append(bytes);
    if (channel.target == OutputTarget::File && channel.pending.size() >= fileBufferSize) flushFile(channel);
}

void lineEnd(ReportChannel& channel) {
    if (channel.target == OutputTarget::Screen) {
        writeLineEnd();
    } else {
        sendBytes(channel, lineEndBytes);
    }
    channel.column = 1;
}

} // namespace

ReportChannel openScreenChannel() { return ReportChannel{}; }

ReportChannel openPrinterChannel(int& printerLineWidth) {
    ReportChannel channel;
    channel.target = OutputTarget::Printer;
    channel.printerLineWidth = &printerLineWidth;
    return channel;
}

bool openFileChannel(ReportChannel& channel, const std::string& unixPath, const std::string& typedName) {
    channel = ReportChannel{};
    channel.target = OutputTarget::File;
    channel.fileName = typedName;
    channel.fileDescriptor = open(unixPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (channel.fileDescriptor < 0) {
        channel.failure = std::strerror(errno);
        return false;
    }
    return true;
}

void writeText(ReportChannel& channel, std::string_view text) {
    switch (channel.target) {
    case OutputTarget::Screen:
        writeText(text);
        break;
    case OutputTarget::File:
        sendBytes(channel, text);
        break;
    case OutputTarget::Printer:
        // A line longer than the printer's width goes on on the next printed
        // line; every byte of text counts, the channel's own codes do not.
        for (char byte : text) {
            if (channel.column > *channel.printerLineWidth) lineEnd(channel);
            channel.pending += byte;
            ++channel.column;
        }
        return;
    }
    channel.column += static_cast<int>(text.size());
}

void writeLine(ReportChannel& channel, std::string_view text) {
    writeText(channel, text);
    lineEnd(channel);
}

void padToColumn(ReportChannel& channel, int column) {
    if (channel.target == OutputTarget::Screen) {
        padToColumn(column);
        return;
    }
    int target = channel.target == OutputTarget::Printer ? padTargetColumn(column, *channel.printerLineWidth) : column;
    if (channel.column > target) lineEnd(channel);
    if (channel.column < target) writeText(channel, std::string(static_cast<std::size_t>(target - channel.column), ' '));
}

void condensedOn(ReportChannel& channel) {
    if (channel.target != OutputTarget::Printer) return;
    channel.pending += "\x0F\x1B\x4E\x04";
    *channel.printerLineWidth = printerCondensedWidth;
}

void condensedOffLine(ReportChannel& channel) {
    if (channel.target != OutputTarget::Printer) {
        lineEnd(channel);
        return;
    }
    channel.pending += "\x12\x0A";
    channel.column = 1;
}

bool finishReport(ReportChannel& channel) {
    switch (channel.target) {
    case OutputTarget::Screen:
        return true;
    case OutputTarget::Printer:
        channel.pending += "\x12\x0C\r\n";
        channel.column = 1;
        return true;
    case OutputTarget::File:
        flushFile(channel);
        if (channel.fileDescriptor >= 0) {
            // A full disk may only show when the data reach it.
            if (fsync(channel.fileDescriptor) != 0 && channel.failure.empty() && errno != EINVAL && errno != EROFS) {
                channel.failure = std::strerror(errno);
            }
            if (close(channel.fileDescriptor) != 0 && channel.failure.empty()) channel.failure = std::strerror(errno);
            channel.fileDescriptor = -1;
        }
        return channel.failure.empty();
    }
    return true;
}
