/*
 * Carries a report from the choice of output to the closing prompt, whichever of screen, printer,
 * text file or PDF file it goes to. A channel is opened, composed into, finished and then waited
 * on, in that order; std::visit picks the overload of documentOf, finish and waitAtPrompt for the
 * output it holds. Failures travel as text, empty for success, and some are kept in the channel
 * until finish turns them into one message. The screen's wait moves the lines out of its renderer,
 * so it can be done once.
 */
#include "driver/channel.h"

#include "database/family.h"
#include "platform/codepage.h"
#include "platform/dosfiles.h"
#include "render/pdfchart.h"
#include "report/reportlist.h"
#include "ui/prompts.h"
#include "ui/screenlayout.h"
#include "ui/scrollback.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace {

// Why a queue with a driver gets no PDF, as after "Not printed: ".
std::string noPdfFor(const std::string& queueName, const std::string& failure) {
    return "the worksheet could not be made a PDF for " + queueName + ": " + failure;
}

DocumentSink& documentOf(ScreenChannel& screen) { return screen.screen; }
DocumentSink& documentOf(PrinterChannel& printer) {
    // The constructor leaves exactly one of pdf and stream filled. After drawnInPlace neither is,
    // so the document must not be asked for once a chart has been drawn.
    return printer.pdf ? static_cast<DocumentSink&>(*printer.pdf) : *printer.stream;
}
DocumentSink& documentOf(FileChannel& file) { return file.text; }
DocumentSink& documentOf(PdfFileChannel& pdf) { return *pdf.pdf; }

std::string finish(ScreenChannel& screen) {
    screen.screen.finish();
    return "";
}

// drawnFailure is looked at first, because a drawn chart has emptied pdf and there is no stream to
// fall back on. The queue is sent only while no failure is known: a refused report has still been
// composed into it, but goes no further.
std::string finish(PrinterChannel& printer) {
    std::string failure = printer.refusal;
    if (printer.drawnFailure) {
        if (!printer.drawnFailure->empty()) failure = noPdfFor(printer.queueName, *printer.drawnFailure);
    } else if (printer.pdf) {
        if (std::string made = printer.pdf->finish(); !made.empty()) failure = noPdfFor(printer.queueName, made);
    } else {
        printer.stream->finish();
    }
    if (failure.empty()) failure = printer.queue.send();
    return failure.empty() ? "" : "Not printed: " + failure;
}

std::string finish(FileChannel& file) {
    std::string failure = file.file.close();
    return failure.empty() ? "" : "Cannot write " + file.typedName + ": " + failure;
}

// A write that failed is the first failure; a PDF that failed else, and the
// name then keeps what it had; the close's last.
std::string finish(PdfFileChannel& pdf) {
    // A drawn chart has already emptied pdf, so its own result stands in for the renderer's
    // finish.
    std::string failure = pdf.drawnFailure ? *pdf.drawnFailure : pdf.pdf->finish();
    if (!pdf.file.failure().empty()) {
        failure = pdf.file.failure();
        pdf.file.abandon();
    } else if (!failure.empty()) {
        pdf.file.abandon();
    } else {
        failure = pdf.file.close();
    }
    return failure.empty() ? "" : "Cannot write " + pdf.typedName + ": " + failure;
}

// Why a name of the RIN leads to no worksheet; empty when it does.
std::string whyNoLink(const FamilyNavigator& family, std::int32_t rin) {
    // The order matters: the record is read for its deleted mark only after the RIN is known to
    // lie within the count.
    if (rin == 0) return "No one is named here";
    if (!family.individualInCount(rin)) return "RIN " + std::to_string(rin) + " is not in the database";
    if (isDeleted(family.individual(rin))) return "RIN " + std::to_string(rin) + " is deleted";
    return "";
}

// The report on a screen cleared in the colours the first was written in,
// with its closing prompt, as the page to read back.
ReadBackPage composeOnScreen(const WorksheetRequest& request, ColourPair colours, const ReadBackReport& report) {
    setColours(colours);
    clearScreen();
    ScreenTextRenderer screen;
    WorksheetRequest next = request;
    // The copy carries the shown person's RIN into the page made below; the caller's request keeps
    // the one it came with.
    next.rin = report.rin;
    composeReport(next, report, screen);
    screen.finish();
    locate(hitEnterRow, closingPromptColumn);
    setColours(highlightColours);
    writeText("Hit <Enter>");
    ReadBackPage page = screenWorksheetPage(screen, next);
    page.view = report.view;
    page.otherRin = report.otherRin;
    return page;
}

void readBack(ReadBackPage page, const WorksheetRequest& request, ColourPair colours, const ReportSender& send,
              ReadBackOpening opening) {
    // The function handed over refers to request rather than copying it, so it must not be kept
    // beyond this call.
    readBackScreen(
        std::move(page),
        [&request, colours](const ReadBackReport& report) { return composeOnScreen(request, colours, report); }, send,
        opening);
}

// The screen output's worksheet stays at its last lines, as it was written.
void waitAtPrompt(ScreenChannel& screen, const WorksheetRequest& request, const ReportSender& send) {
    readBack(screenWorksheetPage(screen.screen, request), request, screen.screen.colours, send,
             ReadBackOpening::atStop);
}
void waitAtPrompt(PrinterChannel&, const WorksheetRequest&, const ReportSender&) { waitAnyKey(); }
void waitAtPrompt(FileChannel&, const WorksheetRequest&, const ReportSender&) { waitAnyKey(); }
void waitAtPrompt(PdfFileChannel&, const WorksheetRequest&, const ReportSender&) { waitAnyKey(); }

// The file's name after "Writing to file: ", on row 12 from column 37: its
// absolute path as found on disk, cut at the front when the row is too short.
std::string shownFileName(const std::string& unixPath) {
    constexpr std::size_t room = screenColumns - 36;
    const std::string cut = "...";
    // Converted before it is measured: code page 437 has one byte a character, so size() counts
    // columns. With 80 columns the room is 44, and a name of 50 becomes "..." and its last 41
    // characters.
    std::string name = utf8ToCp437(absoluteSpelling(unixPath));
    if (name.size() > room) name = cut + name.substr(name.size() - (room - cut.size()));
    return name;
}

}  // namespace

// this->file is the member. A plain file would name the parameter, which has been moved from and
// is gone when the constructor ends.
FileChannel::FileChannel(std::string typedName, SafeFileWriter file)
    : typedName(std::move(typedName)), file(std::move(file)), text(TextEncoding::cp437, this->file) {}

PdfFileChannel::PdfFileChannel(std::string typedName, SafeFileWriter file, int printerLineWidth)
    : typedName(std::move(typedName)), file(std::move(file)), lineWidth(printerLineWidth) {
    // The renderer is given the members, not the parameters, so that what it writes to lives as
    // long as the channel.
    pdf.emplace(lineWidth, this->file);
}

// Without a queue the channel is still built, on a default PrintQueue in raw format and with the
// lookup's failure as refusal. The report can then be composed as usual, and finish tells why it
// was not printed.
PrinterChannel::PrinterChannel(int& printerLineWidth, const PrintQueueLookup& lookup)
    : queueName(lookup.queue ? lookup.queue->name : ""), refusal(lookup.queue ? "" : lookup.failure),
      queue(lookup.queue.value_or(PrintQueue{}),
            lookup.queue && !lookup.queue->raw ? PrintFormat::pdf : PrintFormat::raw, worksheetPdfTitle) {
    if (lookup.queue && !lookup.queue->raw) {
        pdf.emplace(printerLineWidth, queue);
        // Without a PDF the only way onto paper is the stream itself.
        if (pdf->notInThisBuild()) {
            refusal = "the printer " + queueName + " needs a raw queue (" + pdf->startFailure() + ")";
        } else if (!pdf->startFailure().empty()) {
            refusal = noPdfFor(queueName, pdf->startFailure());
        }
        // Reset only after its failure text has been taken. The empty pdf then brings in the
        // stream below, and makes composeIntoChannel write pieces instead of drawing a chart.
        if (!refusal.empty()) pdf.reset();
    }
    if (!pdf) stream.emplace(printerLineWidth, queue);
}

std::unique_ptr<ReportChannel> openScreenChannel() {
    // Built in place on the heap, as the other channels are: their documents write to a member of
    // the same channel, which must not move to another address.
    return std::make_unique<ReportChannel>(std::in_place_type<ScreenChannel>);
}

std::unique_ptr<ReportChannel> openPrinterChannel(int& printerLineWidth) {
    return std::make_unique<ReportChannel>(std::in_place_type<PrinterChannel>, printerLineWidth, findPrintQueue());
}

ChannelOpening openFileChannel(const std::string& unixPath, const std::string& typedName) {
    SafeFileWriter file;
    // The file is created before there is a channel, so a null channel always comes with the
    // reason.
    if (std::string failure = file.create(unixPath); !failure.empty()) return {nullptr, failure};
    return {std::make_unique<ReportChannel>(std::in_place_type<FileChannel>, typedName, std::move(file)), ""};
}

ChannelOpening openPdfFileChannel(const std::string& unixPath, const std::string& typedName, int printerLineWidth) {
    SafeFileWriter file;
    if (std::string failure = file.create(unixPath); !failure.empty()) return {nullptr, failure};
    return {std::make_unique<ReportChannel>(std::in_place_type<PdfFileChannel>, typedName, std::move(file),
                                            printerLineWidth),
            ""};
}

bool namesPdfFile(std::string_view fileName) {
    constexpr std::string_view ending = ".pdf";
    if (fileName.size() < ending.size()) return false;
    std::string_view last = fileName.substr(fileName.size() - ending.size());
    // Only the name's side is lowered, so the ending must stay in small letters; "TREE.PDF" and
    // "tree.pdf" both match. The cast is needed because tolower is undefined for a negative char,
    // which a byte above 127 may be.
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
    // The ending is judged on the name as typed, while the file is created at the resolved path.
    // Messages name the typed one.
    ChannelOpening opening = namesPdfFile(fileName) ? openPdfFileChannel(unixPath, fileName, printerLineWidth)
                                                    : openFileChannel(unixPath, fileName);
    if (!opening.channel) return {nullptr, "Cannot create " + fileName + ": " + opening.failure};
    locate(writingToFileRow, writingToFileColumn);
    setColours(highlightColours);
    writeText("Writing to file: " + shownFileName(unixPath));
    setColours(normalColours);
    return opening;
}

// Empty for any output but the printer. The note does not look at whether the sending succeeded,
// so it is true only after finishReport has returned an empty text.
std::string deliveryNote(const ReportChannel& channel) {
    const auto* printer = std::get_if<PrinterChannel>(&channel);
    if (printer == nullptr) return "";
    std::string note = "Sent to the print queue " + utf8ToCp437(printer->queueName);
    if (note.size() > static_cast<std::size_t>(screenColumns)) note.resize(screenColumns);
    return note;
}

DocumentSink& reportDocument(ReportChannel& channel) {
    // The return type has to be written out: a lambda's deduced type would drop the reference and
    // ask for a copy of the sink.
    return std::visit([](auto& output) -> DocumentSink& { return documentOf(output); }, channel);
}

std::string finishReport(ReportChannel& channel) {
    return std::visit([](auto& output) { return finish(output); }, channel);
}

ReadBackPage screenWorksheetPage(ScreenTextRenderer& finished, const WorksheetRequest& request) {
    // The lines and names are moved out, so finished has none left to show and needs its finish
    // call before this.
    ReadBackPage page{std::move(finished.scrolledOff), std::move(finished.names), request.rin};
    // One judging is one operation: each database file is opened once for it.
    const ReadOperation reads = request.database.readOperation();
    for (ReadBackName& name : page.names) name.refusal = whyNoLink(request.database.family(), name.rin);
    return page;
}

void composeReport(const WorksheetRequest& request, const ReadBackReport& report, DocumentSink& document) {
    // One report is one operation: each database file is opened once for it.
    const ReadOperation reads = request.database.readOperation();
    FamilyNavigator& family = request.database.family();
    composeListedReport(family,
                        {report.view, report.rin, report.otherRin, listedReport(report.view).generations.byDefault,
                         request.notesWanted},
                        document);
}

namespace {

// The channel's PDF begun for the pieces, discarded with nothing of it
// written, and the drawn chart's written in its place; false where the
// channel makes no PDF.
bool drawnInPlace(std::optional<PdfReportRenderer>& pdf, std::optional<std::string>& drawnFailure, ByteDestination& out,
                  const ChartDrawing& chart, std::string_view databaseName) {
    // A PDF that could not start is left where it is, so that finish still gets the failure from
    // it.
    if (!pdf || !pdf->startFailure().empty()) return false;
    // The renderer must be gone before the chart is written, as both write to the same
    // destination. Setting drawnFailure, even to an empty text, is what tells finish that a chart
    // was drawn.
    pdf.reset();
    drawnFailure = writeChartPdf(chart, localePaperSize(), databaseName, out).failure;
    return true;
}

}  // namespace

// The last part of the path: "/data/smith/" loses its closing slash and gives "smith". A path
// without a separator is returned whole, and "/" alone gives an empty name.
std::string databaseNameOf(std::string directory) {
    while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
    const std::size_t slash = directory.find_last_of("/\\");
    return slash == std::string::npos ? directory : directory.substr(slash + 1);
}

void composeIntoChannel(ReportChannel& channel, const WorksheetRequest& request, const ReadBackReport& report) {
    const ReportListing& listing = listedReport(report.view);
    auto* pdfFile = std::get_if<PdfFileChannel>(&channel);
    auto* printer = std::get_if<PrinterChannel>(&channel);
    const bool makesPdf = (pdfFile != nullptr && pdfFile->pdf) || (printer != nullptr && printer->pdf);
    // Drawing needs both a report that has a chart and an output that still holds a PDF renderer.
    // A text file, the screen, a raw queue and a refused printer all get the pieces.
    if (listing.draw == nullptr || !makesPdf) {
        composeReport(request, report, reportDocument(channel));
        return;
    }
    ChartDrawing chart;
    {
        // One report is one operation: each database file is opened once for it.
        const ReadOperation reads = request.database.readOperation();
        // The chart is declared outside the block so that it outlives reads: the database
        // operation ends here, before the PDF is written.
        chart = listing.draw(request.database.family(), {report.view, report.rin, report.otherRin,
                                                         listing.generations.byDefault, request.notesWanted});
    }
    const std::string name = databaseNameOf(request.database.directory());
    if (pdfFile != nullptr) {
        drawnInPlace(pdfFile->pdf, pdfFile->drawnFailure, pdfFile->file, chart, name);
    } else {
        // printer cannot be null here: makesPdf was true and the channel is no PDF file.
        drawnInPlace(printer->pdf, printer->drawnFailure, printer->queue, chart, name);
    }
}

void waitAtClosingPrompt(ReportChannel& channel, const WorksheetRequest& request, const ReportSender& send) {
    std::visit([&request, &send](auto& output) { waitAtPrompt(output, request, send); }, channel);
}

void showReportOnScreen(const WorksheetRequest& request, const ReadBackReport& report, const ReportSender& send) {
    // Taken before composing, which leaves the prompt's highlight colours set; every report read
    // back later is cleared in these.
    const ColourPair colours = currentColours();
    readBack(composeOnScreen(request, colours, report), request, colours, send, ReadBackOpening::atFirstLine);
}
