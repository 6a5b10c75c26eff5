// The outputs of the interactive program, each a renderer of the report's
// document (document/document.h) with its destination: the screen's text on
// the console; the printer's stream to the print queue; a text file; a PDF
// file. The worksheet is written to the channel's document and never asks
// which output it has; the opening by the user's choice, the messages of a
// failure and the wait at the closing prompt live here.
#pragma once

#include "database/opendatabase.h"
#include "document/document.h"
#include "output/destination.h"
#include "platform/printspool.h"
#include "render/filetext.h"
#include "render/pdfreport.h"
#include "render/printerstream.h"
#include "render/screentext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

enum class OutputTarget { screen = 1, printer = 2, file = 3 };

struct ScreenChannel {
    ScreenTextRenderer screen;
};

// The report to the print queue, which is looked up as the channel opens:
// the printer's stream for a raw queue, its PDF for a queue with a driver,
// at the run's line width, sent as one job when the report finishes. Where
// there is no queue, or no PDF for a queue that needs one, the stream is
// made all the same (the run's width moves on as when it prints) and the
// finish says why it was not printed.
struct PrinterChannel {
    PrinterChannel(int& printerLineWidth, const PrintQueueLookup& lookup);
    std::string queueName;
    std::string refusal;  // why the job will not go, as after "Not printed: "; empty while it may
    PrintQueueWriter queue;
    std::optional<PrinterStreamRenderer> stream;
    std::optional<PdfReportRenderer> pdf;
    std::optional<std::string> drawnFailure;  // a drawn chart's PDF made in the PDF's place: its failure
};

// A text file, code page 437 with CR LF line ends.
struct FileChannel {
    FileChannel(std::string typedName, SafeFileWriter file);
    std::string typedName;  // the name as the user typed it, for messages
    SafeFileWriter file;
    FileTextRenderer text;
};

// A PDF file, made at a line width of its own that starts as the run's
// printer's: a PDF is no printed report, and leaves the run's width as it was.
struct PdfFileChannel {
    PdfFileChannel(std::string typedName, SafeFileWriter file, int printerLineWidth);
    std::string typedName;
    SafeFileWriter file;
    int lineWidth;
    std::optional<PdfReportRenderer> pdf;
    std::optional<std::string> drawnFailure;  // a drawn chart's PDF made in the PDF's place: its failure
};

using ReportChannel = std::variant<ScreenChannel, PrinterChannel, FileChannel, PdfFileChannel>;

// A channel opened, or nothing with why not.
struct ChannelOpening {
    std::unique_ptr<ReportChannel> channel;
    std::string failure;
};

// The outputs, opened: the screen starts keeping its scrolled rows; the
// printer needs the run's line width, and looks up the print queue; a file is created, and when it cannot
// be, the failure is in the system's words.
std::unique_ptr<ReportChannel> openScreenChannel();
std::unique_ptr<ReportChannel> openPrinterChannel(int& printerLineWidth);
ChannelOpening openFileChannel(const std::string& unixPath, const std::string& typedName);
ChannelOpening openPdfFileChannel(const std::string& unixPath, const std::string& typedName, int printerLineWidth);

// Whether a file of this name gets the PDF of the worksheet: its name ends
// in ".pdf", in any case.
bool namesPdfFile(std::string_view fileName);

// The channel for the output the user chose, with the file's name as typed
// (a DOS-style name); a PDF file for a name that ends in ".pdf". A file
// announces itself with "Writing to file: " and its path on row 12. Nothing
// is opened when the file cannot be created; failure then says so, as the
// user reads it.
ChannelOpening openReportChannel(OutputTarget target, const std::string& fileName, int& printerLineWidth);

// Where the report is written.
DocumentSink& reportDocument(ReportChannel& channel);

// Ends the report: the screen stops keeping rows; the printer's stream ends
// (normal print, a page eject, a line end) and goes to the print queue; the
// file gets the rest of its bytes and is put in place; the PDF file gets the
// rest of its PDF and is put in place, or when the PDF fails keeps what it
// had. What went wrong, as the user reads it ("Cannot write ...", "Not
// printed: ..."); empty when all went well.
std::string finishReport(ReportChannel& channel);

// What the user is told once a report has been finished well, for the
// message row: which print queue took the printer's job ("Sent to the print
// queue lab"), at most a row long; empty for the other outputs, which need
// no word.
std::string deliveryNote(const ReportChannel& channel);

// What a worksheet is composed from: the database, whose it is and whether
// it has the notes.
struct WorksheetRequest {
    OpenedDatabase& database;
    std::int32_t rin = 0;
    bool notesWanted = true;
};

// The report of the request's database, of the view and the person asked
// for (the worksheet with the request's notes wanted or not; the charts of
// their default generations; a relationship), written to the document: one
// operation of the database's reads.
void composeReport(const WorksheetRequest& request, const ReadBackReport& report, DocumentSink& document);

// The report composed into the channel: a chart that is drawn as the drawn
// chart's PDF where the channel makes a PDF (a PDF file, a print queue with a
// driver), on the system's paper; every other report, and every report to
// any other output, as composeReport writes it.
void composeIntoChannel(ReportChannel& channel, const WorksheetRequest& request, const ReadBackReport& report);
// The database as a drawn chart's heading names it: its directory's last name.
std::string databaseNameOf(std::string directory);

// A finished screen worksheet as it is read back: its rows, and its names
// each either a link or with why it is none ("No one is named here" for RIN
// 0, "RIN 41 is deleted", "RIN 900 is not in the database": outside the
// counts).
ReadBackPage screenWorksheetPage(ScreenTextRenderer& finished, const WorksheetRequest& request);

// Waits at the closing prompt already written on row 24: the screen's
// worksheet can be read back there (ui/scrollback.h), its names links to the
// worksheets of the request's database, composed on the screen as it was,
// its keys leading to the charts and to send, which sends the report shown
// to an output; after any other output any key goes on.
void waitAtClosingPrompt(ReportChannel& channel, const WorksheetRequest& request, const ReportSender& send);

// The report composed on the screen, cleared in the colours in force, and
// read back at its closing prompt as a screen worksheet is, from its first
// line.
void showReportOnScreen(const WorksheetRequest& request, const ReadBackReport& report, const ReportSender& send);
