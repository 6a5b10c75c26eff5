// Where worksheet lines go: the screen, the printer (a byte stream with
// condensed-print control codes, spooled when the report finishes) or a text
// file. Each channel keeps the column its next character will stand in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class OutputTarget { Screen = 1, Printer = 2, File = 3 };

constexpr int printerNormalWidth = 80;
constexpr int printerCondensedWidth = 135;

struct ReportChannel {
    OutputTarget target = OutputTarget::Screen;
    int column = 1;
    // The printer's line width is 80 until the run's first condensed print and
    // 135 from then on; it lives with the run, the channel points at it.
    int* printerLineWidth = nullptr;
    // Printer: the bytes of the job. File: bytes not yet written out.
    std::string pending;
    int fileDescriptor = -1;
    std::string fileName;  // as the user typed it
    // The first failure of a file write (empty while all is well).
    std::string failure;
};

// A channel for the screen or the printer; nothing is opened.
ReportChannel openScreenChannel();
ReportChannel openPrinterChannel(int& printerLineWidth);
// A channel writing to the file at the Unix path, created or emptied. False
// (with the reason in failure) when it cannot be opened.
bool openFileChannel(ReportChannel& channel, const std::string& unixPath, const std::string& typedName);

void writeText(ReportChannel& channel, std::string_view text);
void writeLine(ReportChannel& channel, std::string_view text);
void padToColumn(ReportChannel& channel, int column);
void condensedOn(ReportChannel& channel);
void condensedOffLine(ReportChannel& channel);

// Printer: normal print, page eject, line end (the job is then in pending,
// for the spool). File: writes what is left and closes it. False when the
// file could not be written; the reason is in failure.
bool finishReport(ReportChannel& channel);
