/*
 * Carries worksheet text, line ends, column padding and condensed-print changes to whichever
 * output the report was opened for. The public functions visit the channel's variant, and overload
 * resolution picks the send function for the sink inside. The printer, file, PDF and memory sinks
 * share the stream helpers, which append bytes and keep count of the column; the screen sink goes
 * straight to the console functions. Only the text file writes out bytes while the report runs;
 * the printer and PDF streams are kept whole until finishReport. The order is open, write,
 * finishReport, then waitAtClosingPrompt.
 */
#include "report/channel.h"

#include "platform/codepage.h"
#include "platform/dosfiles.h"
#include "report/pdf.h"
#include "report/printing.h"
#include "ui/prompts.h"
#include "ui/screenlayout.h"
#include "ui/scrollback.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// --- The byte streams of the printer and the file -------------------------

constexpr int unbroken = 0;  // a line width for lines that are never broken
// A mark to flush at, not a limit: it is tested after a text has been appended, so the pending
// bytes can run past it by that text.
constexpr std::size_t fileBufferSize = 64 * 1024;

// The column goes back to 1 together with the line end, since wrapping and padding both count from
// it.
void streamLineEnd(ByteStream& stream) {
    stream.bytes += stream.utf8 ? "\n" : "\r\n";
    stream.column = 1;
}

// A line longer than the width goes on on the next line; every byte of text
// counts toward the width, the control codes do not.
void streamText(ByteStream& stream, std::string_view text, int lineWidth) {
    if (lineWidth == unbroken) {
        if (stream.utf8) {
            // One code page byte may become several UTF-8 bytes here, so the column below grows by
            // the size of the text given, not by the bytes appended.
            appendCp437GlyphsAsUtf8(stream.bytes, text);
        } else {
            stream.bytes.append(text);
        }
        stream.column += static_cast<int>(text.size());
        return;
    }
    for (char byte : text) {
        // The break comes before the byte that no longer fits, not after the last that does. At
        // width 80 and column 79, "abc" puts a and b in columns 79 and 80, and c starts the next
        // line. A text that just fills the line leaves column 81, so the line end that follows it
        // makes no blank line.
        if (stream.column > lineWidth) streamLineEnd(stream);
        stream.bytes += byte;
        ++stream.column;
    }
}

// Moves on to a column, on a new line when the current one is already past it. From column 50 to
// column 20 that is a line end, which sets the column to 1, and then 19 blanks. The blanks go
// through streamText so that they are counted.
void streamPadToColumn(ByteStream& stream, int column, int lineWidth) {
    int target = lineWidth == unbroken ? column : padTargetColumn(column, lineWidth);
    if (stream.column > target) streamLineEnd(stream);
    if (stream.column < target) {
        streamText(stream, std::string(static_cast<std::size_t>(target - stream.column), ' '), lineWidth);
    }
}

// The printer's codes, for the printer and the PDF file alike.
void streamCondensedOn(ByteStream& stream, int& lineWidth) {
    // Appended directly and not through streamText, which would count the codes as columns. The
    // width is changed through the reference: the caller decides whether that is the run's width
    // or a sink's own.
    stream.bytes += "\x0F\x1B\x4E\x04";
    lineWidth = printerCondensedWidth;
}
// No carriage return: the line before has ended already.
void streamCondensedOffLine(ByteStream& stream) {
    stream.bytes += "\x12\x0A";
    // Set by hand, because streamLineEnd, which otherwise resets it, would add a carriage return.
    stream.column = 1;
}
// Normal print, the page ejected, a line end.
void streamPrinterEnd(ByteStream& stream) {
    // The print goes back to normal but the line width is left alone, so a later worksheet of the
    // same run still counts to 135.
    stream.bytes += "\x12\x0C";
    streamLineEnd(stream);
}

// --- The screen ------------------------------------------------------------

void sendText(ScreenSink&, std::string_view text) { writeText(text); }
void sendLineEnd(ScreenSink&) { writeLineEnd(); }
void sendPadToColumn(ScreenSink&, int column) { padToColumn(column); }
void sendCondensedOn(ScreenSink&) {}
void sendCondensedOffLine(ScreenSink&) { writeLineEnd(); }
// Must run before waitAtPrompt, which reads back the rows collected here. The screen has no
// failure to report.
std::string finish(ScreenSink& screen) {
    screen.scrolledOff = stopScrollRecording();
    return "";
}
// The rows are offered for moving, so do not count on the sink still holding them afterwards.
void waitAtPrompt(ScreenSink& screen) { readBackScreen(std::move(screen.scrolledOff)); }

// --- The printer -----------------------------------------------------------

void sendText(PrinterSink& printer, std::string_view text) { streamText(printer.job, text, *printer.lineWidth); }
void sendLineEnd(PrinterSink& printer) { streamLineEnd(printer.job); }
// The width is read through the pointer at each call, so a switch to condensed print counts from
// the next character on.
void sendPadToColumn(PrinterSink& printer, int column) { streamPadToColumn(printer.job, column, *printer.lineWidth); }
void sendCondensedOn(PrinterSink& printer) { streamCondensedOn(printer.job, *printer.lineWidth); }
void sendCondensedOffLine(PrinterSink& printer) { streamCondensedOffLine(printer.job); }
// Sends the whole job at once. The bytes stay in the sink, so a second call would end the stream
// again and print it again.
std::string finish(PrinterSink& printer) {
    streamPrinterEnd(printer.job);
    std::string failure = printWorksheetStream(printer.job.bytes);
    return failure.empty() ? "" : "Not printed: " + failure;
}
void waitAtPrompt(PrinterSink&) { waitAnyKey(); }

// --- The file --------------------------------------------------------------

// Writes out what is pending. After a failure nothing more is written, and
// the bytes are let go.
void flushFile(FileSink& file) {
    if (file.failure.empty()) file.failure = writeToFile(file.file, file.pending.bytes);
    // The column is not touched: a flush can fall in the middle of a line, and padding after it
    // must still count from the line's start.
    file.pending.bytes.clear();
}
void flushWhenFull(FileSink& file) {
    if (file.pending.bytes.size() >= fileBufferSize) flushFile(file);
}

void sendText(FileSink& file, std::string_view text) {
    streamText(file.pending, text, unbroken);
    flushWhenFull(file);
}
void sendLineEnd(FileSink& file) {
    streamLineEnd(file.pending);
    flushWhenFull(file);
}
void sendPadToColumn(FileSink& file, int column) {
    streamPadToColumn(file.pending, column, unbroken);
    flushWhenFull(file);
}
void sendCondensedOn(FileSink&) {}
void sendCondensedOffLine(FileSink& file) { sendLineEnd(file); }
// The rest is written before the file is closed, and the file is closed even after a failed write.
// The closing's failure is reported only when nothing failed earlier, so the user reads the first
// cause.
std::string finish(FileSink& file) {
    flushFile(file);
    std::string closing = closeOutputFile(file.file);
    if (file.failure.empty()) file.failure = closing;
    return file.failure.empty() ? "" : "Cannot write " + file.typedName + ": " + file.failure;
}
void waitAtPrompt(FileSink&) { waitAnyKey(); }

// --- The PDF file ----------------------------------------------------------

void sendText(PdfFileSink& pdf, std::string_view text) { streamText(pdf.job, text, pdf.lineWidth); }
void sendLineEnd(PdfFileSink& pdf) { streamLineEnd(pdf.job); }
void sendPadToColumn(PdfFileSink& pdf, int column) { streamPadToColumn(pdf.job, column, pdf.lineWidth); }
void sendCondensedOn(PdfFileSink& pdf) { streamCondensedOn(pdf.job, pdf.lineWidth); }
void sendCondensedOffLine(PdfFileSink& pdf) { streamCondensedOffLine(pdf.job); }
// Ends the stream as a print job ends, renders it whole, then writes and closes the file. The
// first failure of rendering, writing and closing is the one returned.
std::string finish(PdfFileSink& pdf) {
    streamPrinterEnd(pdf.job);
    PdfRendering rendering = renderPrinterStreamAsPdf(pdf.job.bytes, localePaperSize(), worksheetPdfTitle);
    pdf.job.bytes.clear();
    std::string failure = rendering.failure;
    if (failure.empty()) {
        failure = writeToFile(pdf.file, rendering.bytes);
    } else {
        // Nothing was written: the name keeps what it had.
        pdf.file.failure = failure;
    }
    std::string closing = closeOutputFile(pdf.file);
    if (failure.empty()) failure = closing;
    return failure.empty() ? "" : "Cannot write " + pdf.typedName + ": " + failure;
}
void waitAtPrompt(PdfFileSink&) { waitAnyKey(); }

// --- The memory sink -------------------------------------------------------

int lineWidthOf(const MemorySink& memory) {
    // The pointer tells the two kinds of memory sink apart: null means plain text with unbroken
    // lines, otherwise it leads to the run's printer width.
    return memory.printerLineWidth == nullptr ? unbroken : *memory.printerLineWidth;
}

void sendText(MemorySink& memory, std::string_view text) { streamText(memory.stream, text, lineWidthOf(memory)); }
void sendLineEnd(MemorySink& memory) { streamLineEnd(memory.stream); }
void sendPadToColumn(MemorySink& memory, int column) { streamPadToColumn(memory.stream, column, lineWidthOf(memory)); }
void sendCondensedOn(MemorySink& memory) {
    // Text gets no printer codes, just as the text file gets none.
    if (memory.printerLineWidth != nullptr) streamCondensedOn(memory.stream, *memory.printerLineWidth);
}
void sendCondensedOffLine(MemorySink& memory) {
    if (memory.printerLineWidth != nullptr) {
        streamCondensedOffLine(memory.stream);
    } else {
        streamLineEnd(memory.stream);
    }
}
// Call it before takeReportBytes: otherwise the printer's end codes would go into the emptied
// stream and be missing from the bytes taken.
std::string finish(MemorySink& memory) {
    if (memory.printerLineWidth != nullptr) streamPrinterEnd(memory.stream);
    return "";
}
void waitAtPrompt(MemorySink&) {}

// The file's name after "Writing to file: ", on row 12 from column 37: its
// absolute path as found on disk, cut at the front when the row is too short.
std::string shownFileName(const std::string& unixPath) {
    constexpr std::size_t room = screenColumns - 36;
    const std::string cut = "...";
    std::string name = utf8ToCp437(absoluteSpelling(unixPath));
    // Measured after the conversion to the code page, so that size counts screen columns. With 80
    // columns the room is 44, and a path of 50 characters shows as three dots and its last 41.
    if (name.size() > room) name = cut + name.substr(name.size() - (room - cut.size()));
    return name;
}

}  // namespace

// Recording runs from here until finishReport stops it, so a screen channel that was opened must
// also be finished.
ReportChannel openScreenChannel() {
    // Every row of a screen worksheet is kept, so that it can be read back.
    startScrollRecording();
    return ScreenSink{};
}

// The sink keeps the address, so the caller's variable must outlive the channel, and condensed
// print changes it.
ReportChannel openPrinterChannel(int& printerLineWidth) { return PrinterSink{{}, &printerLineWidth}; }

bool openFileChannel(ReportChannel& channel, const std::string& unixPath, const std::string& typedName) {
    OutputFileOpening opening = createOutputFile(unixPath);
    // The sink is put in the channel even when the file could not be created, because the caller
    // reads the reason from it.
    FileSink& file = channel.emplace<FileSink>();
    file.file = std::move(opening.file);
    file.typedName = typedName;
    file.failure = opening.failure;
    return file.failure.empty();
}

bool openPdfFileChannel(ReportChannel& channel, const std::string& unixPath, const std::string& typedName,
                        int printerLineWidth) {
    OutputFileOpening opening = createOutputFile(unixPath);
    PdfFileSink& pdf = channel.emplace<PdfFileSink>();
    // Copied by value: condensed print in the PDF changes this copy and not the run's width.
    pdf.lineWidth = printerLineWidth;
    pdf.file = std::move(opening.file);
    pdf.typedName = typedName;
    pdf.failure = opening.failure;
    return pdf.failure.empty();
}

ReportChannel openMemoryTextChannel(TextEncoding encoding) {
    MemorySink memory;
    memory.stream.utf8 = encoding == TextEncoding::utf8;
    return memory;
}

ReportChannel openMemoryPrinterChannel(int& printerLineWidth) { return MemorySink{{}, &printerLineWidth}; }

std::string takeReportBytes(ReportChannel& channel) {
    MemorySink* memory = std::get_if<MemorySink>(&channel);
    // The exchange leaves the sink's bytes empty, so a second call returns nothing.
    return memory == nullptr ? "" : std::exchange(memory->stream.bytes, {});
}

bool namesPdfFile(std::string_view fileName) {
    constexpr std::string_view ending = ".pdf";
    // Without this test the subtraction below would wrap around for a name shorter than the
    // ending.
    if (fileName.size() < ending.size()) return false;
    std::string_view last = fileName.substr(fileName.size() - ending.size());
    // Only the name's characters are lowered, the ending being lower case already. The cast
    // matters for bytes above 127, which may be negative as char and are then not valid for
    // tolower.
    return std::equal(last.begin(), last.end(), ending.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

ChannelOpening openReportChannel(OutputTarget target, const std::string& fileName, int& printerLineWidth) {
    switch (target) {
    case OutputTarget::screen: return {openScreenChannel(), ""};
    case OutputTarget::printer: return {openPrinterChannel(printerLineWidth), ""};
    case OutputTarget::file: break;
    }
    std::string unixPath = resolveDosPath(fileName);
    // Starts out as an idle ScreenSink, the variant's first alternative, with no recording
    // started; the openers below replace it.
    ReportChannel channel;
    bool pdf = namesPdfFile(fileName);
    bool opened = pdf ? openPdfFileChannel(channel, unixPath, fileName, printerLineWidth)
                      : openFileChannel(channel, unixPath, fileName);
    if (!opened) {
        // The same flag chose the opener, so std::get asks for the sink that is really there; the
        // other type would throw.
        std::string failure = pdf ? std::get<PdfFileSink>(channel).failure : std::get<FileSink>(channel).failure;
        return {std::nullopt, "Cannot create " + fileName + ": " + failure};
    }
    // Written with the console's own functions, so the announcement appears on the screen and not
    // in the report. It comes only once the file has been created.
    locate(writingToFileRow, writingToFileColumn);
    setColours(highlightColours);
    writeText("Writing to file: " + shownFileName(unixPath));
    setColours(normalColours);
    return {std::move(channel), ""};
}

void writeText(ReportChannel& channel, std::string_view text) {
    // Every sink type needs an overload of each send function, or the visit does not compile.
    std::visit([&](auto& sink) { sendText(sink, text); }, channel);
}

void writeLine(ReportChannel& channel, std::string_view text) {
    std::visit(
        [&](auto& sink) {
            sendText(sink, text);
            sendLineEnd(sink);
        },
        channel);
}

void padToColumn(ReportChannel& channel, int column) {
    std::visit([&](auto& sink) { sendPadToColumn(sink, column); }, channel);
}

void condensedOn(ReportChannel& channel) {
    std::visit([](auto& sink) { sendCondensedOn(sink); }, channel);
}

void condensedOffLine(ReportChannel& channel) {
    std::visit([](auto& sink) { sendCondensedOffLine(sink); }, channel);
}

std::string finishReport(ReportChannel& channel) {
    return std::visit([](auto& sink) { return finish(sink); }, channel);
}

// Call it after finishReport, which for the screen hands over the rows to be read back.
void waitAtClosingPrompt(ReportChannel& channel) {
    std::visit([](auto& sink) { waitAtPrompt(sink); }, channel);
}
