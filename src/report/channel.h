// Where worksheet lines go: one report channel, which is one of its sinks
// (the screen, the printer, a text file, a PDF file, memory for the command
// line). The worksheet writes through the functions below and never asks
// which sink it has; a new output is one more sink structure in
// ReportChannel and its overloads in channel.cpp.
#pragma once

#include "platform/files.h"
#include "ui/console.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

enum class OutputTarget { screen = 1, printer = 2, file = 3 };

constexpr int printerNormalWidth = 80;
constexpr int printerCondensedWidth = 135;

// The bytes of a printed or written worksheet, and the column the next
// character stands in (1 after a line end).
struct ByteStream {
    std::string bytes;
    int column = 1;
    // Text for today's systems: UTF-8, each byte of the code page as the
    // glyph the screen shows for it, LF line ends. Columns still count the
    // code page's characters.
    bool utf8 = false;
};

// The console, at the cursor in the colours in force. While the sink is open
// the rows that scroll off the top are kept; finishing hands them over here,
// oldest first, for reading the worksheet back at the closing prompt.
struct ScreenSink {
    std::deque<ScreenRow> scrolledOff;
};

// The printer's byte stream with its condensed-print codes, sent to the
// print queue as one job when the report finishes. The line width is the
// run's (80 until the run's first condensed print, 135 after), so the sink
// points at it.
struct PrinterSink {
    ByteStream job;
    int* lineWidth = nullptr;
};

// A text file, code page 437 with CR LF line ends, lines never broken.
struct FileSink {
    ByteStream pending;  // bytes not yet written out
    OutputFile file;
    std::string typedName;  // the name as the user typed it, for messages
    std::string failure;    // the first failure, in the system's words
};

// A PDF file: the printer's byte stream, kept whole and rendered as a PDF
// (report/pdf.h) into the file when the report finishes. Its line width
// starts as the run's printer's and is its own after that: a PDF file is no
// printed worksheet, and leaves the printer's width as it was.
struct PdfFileSink {
    ByteStream job;
    int lineWidth = printerNormalWidth;
    OutputFile file;
    std::string typedName;  // the name as the user typed it, for messages
    std::string failure;    // why the file could not be created, in the system's words
};

// A worksheet kept in memory for the command line, which writes it where it
// was told: the text file's lines (code page 437 with CR LF, or UTF-8 with
// LF), or with a line width to point at, the printer's stream as a print
// run makes it. The caller takes the bytes (takeReportBytes).
struct MemorySink {
    ByteStream stream;
    int* printerLineWidth = nullptr;  // null for text, whose lines are never broken
};

using ReportChannel = std::variant<ScreenSink, PrinterSink, FileSink, PdfFileSink, MemorySink>;

// The title a worksheet's PDF carries.
inline constexpr const char* worksheetPdfTitle = "Kinscribe worksheet";

// The sinks, opened: the screen starts keeping its scrolled rows; the
// printer needs the run's line width; the file is created or emptied, and
// when it cannot be, false is returned with the reason in the sink's failure.
ReportChannel openScreenChannel();
ReportChannel openPrinterChannel(int& printerLineWidth);
bool openFileChannel(ReportChannel& channel, const std::string& unixPath, const std::string& typedName);
bool openPdfFileChannel(ReportChannel& channel, const std::string& unixPath, const std::string& typedName,
                        int printerLineWidth);

enum class TextEncoding { cp437, utf8 };
ReportChannel openMemoryTextChannel(TextEncoding encoding);
ReportChannel openMemoryPrinterChannel(int& printerLineWidth);
// The bytes a memory sink holds, handed over and let go; nothing for the
// other sinks.
std::string takeReportBytes(ReportChannel& channel);

// Whether a file of this name gets the PDF of the worksheet: its name ends
// in ".pdf", in any case.
bool namesPdfFile(std::string_view fileName);

// The channel for the output the user chose, with the file's name as typed
// (a DOS-style name); a PDF file for a name that ends in ".pdf". A file announces itself with "Writing to file: " and
// its path on row 12. Nothing is opened when the file cannot be created;
// failure then says so, as the user reads it.
struct ChannelOpening {
    std::optional<ReportChannel> channel;
    std::string failure;
};
ChannelOpening openReportChannel(OutputTarget target, const std::string& fileName, int& printerLineWidth);

void writeText(ReportChannel& channel, std::string_view text);
void writeLine(ReportChannel& channel, std::string_view text);
// Blanks until the next character stands in the column; on a line already
// past it, a line end first.
void padToColumn(ReportChannel& channel, int column);
// Printer: condensed print on (and the perforation skip), width 135 for the
// rest of the run. The others: nothing.
void condensedOn(ReportChannel& channel);
// Printer: normal print and the paper one line on. The others: a line end.
void condensedOffLine(ReportChannel& channel);

// Ends the report: the screen stops keeping rows; the printer's stream gets
// normal print, a page eject and a line end and goes to the print queue; the
// file gets the rest of its bytes and is closed; the PDF file gets the PDF
// of the printer's stream so ended, and is closed; the memory sink's printer
// stream ends as the printer's does, and stays for the caller. What went wrong, as the user
// reads it ("Cannot write ...", "Not printed: ..."); empty when all went well.
std::string finishReport(ReportChannel& channel);

// Waits at the closing prompt already written on row 24: the screen's
// worksheet can be read back there (ui/scrollback.h); after any other output
// any key goes on.
void waitAtClosingPrompt(ReportChannel& channel);
