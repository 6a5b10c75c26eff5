/*
 * Checks what each output of a report receives, byte for byte where the output is a stream and by
 * reading back where it is a PDF or the screen. Most tests follow one path: open a channel, write
 * values, columns and line ends into its document, finish it, and then look at the file, the
 * recorded print job or video memory. The printer's width is a variable owned by the caller and
 * handed from one channel to the next, so a test that needs a fresh width declares its own. Tests
 * of print jobs reset the recorded spool first, because its jobs outlive a single test.
 */
#include "database/opendatabase.h"
#include "driver/channel.h"
#include "fixture_builder.h"
#include "headless.h"
#include "output/destination.h"
#include "pdf_readback.h"
#include "recorded_printspool.h"
#include "render/filetext.h"
#include "render/printerstream.h"
#include "render/screentext.h"
#include "test_files.h"
#include "ui/console.h"
#include "unix_only.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Covers the whole printed stream, including where condensed print begins and ends. "RIN:  57 "
// takes nine places, so reaching column 20 needs ten blanks.
TEST(PrinterChannelTest, ControlCodesAndLineWidths) {
    int width = printerNormalWidth;
    MemoryWriter job;
    PrinterStreamRenderer printer(width, job);
    printer.value("RIN:  57 ");
    printer.column(20);
    printer.value("Sex: M").lineEnd();
    printer.condensedOn();
    // The renderer holds the caller's variable by reference, and switching to condensed print
    // changes it at once.
    EXPECT_EQ(width, 135);
    // At width 135 these 200 characters break into 135 and 65.
    printer.value(std::string(200, 'b')).lineEnd();
    printer.condensedOffLine();
    printer.value("Father: ").lineEnd();
    printer.finish();
    // The literal is split before "Father" because a hex escape runs on over every hex digit:
    // "\x0AFa" would be read as one escape.
    EXPECT_EQ(job.bytes, "RIN:  57 " + std::string(10, ' ') + "Sex: M\r\n" + "\x0F\x1B\x4E\x04" +
                             std::string(135, 'b') + "\r\n" + std::string(65, 'b') + "\r\n" + "\x12\x0A" +
                             "Father: \r\n" + "\x12\x0C\r\n");

    // The width stays 135 for the rest of the run.
    MemoryWriter secondJob;
    PrinterStreamRenderer second(width, secondJob);
    second.value(std::string(136, 'h')).lineEnd();
    // Were the width back at 80, the 136 characters would break into 80 and 56 instead of 135 and
    // 1.
    EXPECT_EQ(secondJob.bytes, std::string(135, 'h') + "\r\n" + "h\r\n");
}

// The break comes when a character no longer fits, not when the line is full. So 80 characters and
// a line end give no empty line, and the 81st is what causes the break.
TEST(PrinterChannelTest, ALineOfExactlyTheWidthTakesOneLine) {
    int width = printerNormalWidth;
    MemoryWriter job;
    PrinterStreamRenderer printer(width, job);
    printer.value(std::string(80, 'x')).lineEnd();
    printer.value(std::string(81, 'y'));
    EXPECT_EQ(job.bytes, std::string(80, 'x') + "\r\n" + std::string(80, 'y') + "\r\ny");
    // Control codes do not count toward the width.
    MemoryWriter freshJob;
    PrinterStreamRenderer fresh(width, freshJob);
    fresh.condensedOn();
    fresh.value(std::string(135, 'z'));
    // Four bytes of control codes precede the 135 characters; if they counted, the line would
    // break after 131.
    EXPECT_EQ(freshJob.bytes, "\x0F\x1B\x4E\x04" + std::string(135, 'z'));
}

// The command line's worksheets: text never broken, in code page 437 or in
// UTF-8 with columns counted in the code page's characters; the printer's
// stream exactly as the printer gets it.
TEST(MemoryChannelTest, TextInEitherEncodingAndThePrintersStream) {
    const std::string name = "\x8F"
                             "sa \x0D\x0C";  // Åsa, then two control bytes from the data
    MemoryWriter cp437;
    MemoryWriter utf8;
    FileTextRenderer cp437Text(TextEncoding::cp437, cp437);
    FileTextRenderer utf8Text(TextEncoding::utf8, utf8);
    for (FileTextRenderer* text : {&cp437Text, &utf8Text}) {
        // Six characters in the code page, so column 10 is reached with three blanks in both
        // encodings, although in UTF-8 the same name takes twelve bytes. The bytes 0x0D and 0x0C
        // are data here: they pass through as they are or become the code page's signs for them,
        // and neither resets the column.
        text->value(name);
        text->column(10);
        text->value("x");
        text->condensedOn();
        text->value(std::string(140, 'b')).lineEnd();
        text->condensedOffLine();
        text->column(3);
    }
    // Turning condensed print on leaves no trace in a text, and turning it off leaves one more
    // line end. That makes two in a row, CR LF in the code page and a bare LF in UTF-8.
    EXPECT_EQ(cp437.bytes, name + "   x" + std::string(140, 'b') + "\r\n\r\n  ");
    EXPECT_EQ(utf8.bytes, "\u00C5sa \u266A\u2640   x" + std::string(140, 'b') + "\n\n  ");

    // The print queue gets the stream the printer's renderer ends, as the
    // command line does.
    recordedspool::reset();
    // Each sink needs its own width. The sinks run one after the other, so with a shared variable
    // the first one's condensed print would leave 135, and the second would not break its 81
    // characters.
    int printerWidth = printerNormalWidth;
    int memoryWidth = printerNormalWidth;
    std::unique_ptr<ReportChannel> printer = openPrinterChannel(printerWidth);
    MemoryWriter memory;
    PrinterStreamRenderer memoryPrinter(memoryWidth, memory);
    for (DocumentSink* sink : {&reportDocument(*printer), static_cast<DocumentSink*>(&memoryPrinter)}) {
        sink->value(std::string(81, 'a')).lineEnd();
        sink->condensedOn();
        sink->value(std::string(136, 'b')).lineEnd();
        sink->condensedOffLine();
    }
    // Adds the closing codes that finishReport adds to the channel's job; without it the two
    // streams would differ at their end.
    memoryPrinter.finish();
    ASSERT_EQ(finishReport(*printer), "");
    ASSERT_EQ(recordedspool::printedJobs().size(), 1u);
    EXPECT_EQ(memory.bytes, recordedspool::printedJobs()[0]);
    EXPECT_TRUE(memory.bytes.ends_with("\x12\x0C\r\n"));
    EXPECT_EQ(memoryWidth, printerCondensedWidth);
}

// The PDF file takes the printer's stream at the run's width, and its own
// condensed print leaves the run's printer width as it was. The stream is
// that of a printer's renderer with a width of its own, which the PDF's
// renderer is built on.
TEST(PdfFileChannelTest, ThePrintersStreamWithoutTouchingThePrintersWidth) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    headless::reset();
    TempDir folder;
    for (int runWidth : {printerNormalWidth, printerCondensedWidth}) {
        int width = runWidth;
        ChannelOpening pdf = openPdfFileChannel(folder.prefix() + "out.pdf", "out.pdf", width);
        ASSERT_TRUE(pdf.channel) << pdf.failure;
        // A copy, so that the stream's condensed print moves this variable and not the one whose
        // value is checked after the loop.
        int ownWidth = width;
        MemoryWriter job;
        PrinterStreamRenderer stream(ownWidth, job);
        for (DocumentSink* sink : {&reportDocument(*pdf.channel), static_cast<DocumentSink*>(&stream)}) {
            sink->value(std::string(136, 'a')).lineEnd();
            sink->condensedOn();
            sink->value(std::string(136, 'b')).lineEnd();
            sink->condensedOffLine();
        }
        // The PDF has had condensed print by now; had it written its width back, the run at 80
        // would read 135 here.
        EXPECT_EQ(width, runWidth);
        // The 136 characters break into 80 and 56, or into 135 and 1, depending on the run's
        // width. The condensed line after them breaks at 135 in both runs.
        std::string firstLine = runWidth == printerNormalWidth ? std::string(80, 'a') + "\r\n" + std::string(56, 'a')
                                                               : std::string(135, 'a') + "\r\na";
        // The stream is compared unfinished, so it ends with the codes of condensedOffLine and has
        // no form feed.
        EXPECT_EQ(job.bytes, firstLine + "\r\n\x0F\x1B\x4E\x04" + std::string(135, 'b') + "\r\nb\r\n\x12\x0A");
        ASSERT_EQ(finishReport(*pdf.channel), "");
    }
    // The ending counts in either case, but it needs its dot and must come last.
    EXPECT_TRUE(namesPdfFile("A:\\OUT.PDF"));
    EXPECT_TRUE(namesPdfFile("x.Pdf"));
    EXPECT_FALSE(namesPdfFile("pdf"));
    EXPECT_FALSE(namesPdfFile("out.pdf.txt"));
}

// The PDF is written as it is made: a disk that fills is said in the
// system's words, not as the PDF that could then not be written, whether it
// fills before the PDF's end or at the close.
TEST(PdfFileChannelTest, AFullDiskIsSaidInTheSystemsWords) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    for (int lines : {1, 5000}) {
        SCOPED_TRACE(lines);
        ChannelOpening pdf = openPdfFileChannel("/dev/full", "FULL.PDF", printerNormalWidth);
        // The device opens without complaint and fails on writing, so the error can first be seen
        // later, at the finish.
        ASSERT_TRUE(pdf.channel);
        for (int line = 0; line < lines; ++line)
            reportDocument(*pdf.channel).value("line " + std::to_string(line)).lineEnd();
        EXPECT_EQ(finishReport(*pdf.channel), "Cannot write FULL.PDF: " + diskFullText());
    }
}

TEST(FileChannelTest, LinesEndInCrLfAndAreNeverBroken) {
    headless::reset();
    TempDir folder;
    ChannelOpening file = openFileChannel(folder.prefix() + "out.txt", "out.txt");
    ASSERT_TRUE(file.channel);
    DocumentSink& text = reportDocument(*file.channel);
    // Eight characters, then eleven blanks up to column 20. Unlike the printer, the file keeps the
    // 200 characters whole and gets no codes for condensed print.
    text.value("RIN:  7 ");
    text.column(20);
    text.value("Sex: F").lineEnd();
    text.condensedOn();
    text.value(std::string(200, 'c')).lineEnd();
    text.condensedOffLine();
    text.value("end");
    // Finishing adds nothing to a text file: "end" had no line end and stays without one.
    ASSERT_EQ(finishReport(*file.channel), "");
    std::vector<std::uint8_t> bytes = readFile(folder.prefix() + "out.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "RIN:  7 " + std::string(11, ' ') + "Sex: F\r\n" + std::string(200, 'c') + "\r\n\r\nend");
}

TEST(FileChannelTest, AnExistingFileIsEmptiedFirst) {
    headless::reset();
    TempDir folder;
    writeFile(folder.prefix() + "PRINT.DAT", std::string(5000, 'o'));
    ChannelOpening file = openFileChannel(folder.prefix() + "PRINT.DAT", "PRINT.DAT");
    ASSERT_TRUE(file.channel);
    reportDocument(*file.channel).value("new").lineEnd();
    ASSERT_EQ(finishReport(*file.channel), "");
    // "new" and CR LF make five bytes; anything left of the old 5000 would show in the size.
    EXPECT_EQ(readFile(folder.prefix() + "PRINT.DAT").size(), 5u);
}

TEST(FileChannelTest, FailuresAreReportedNotHidden) {
    headless::reset();
    TempDir folder;
    // The first argument is the path to open and the second the name as the user typed it; the
    // failure holds the system's words alone, without either.
    ChannelOpening missingDirectory = openFileChannel(folder.prefix() + "no/such/out.txt", "NO\\SUCH\\OUT.TXT");
    EXPECT_FALSE(missingDirectory.channel);
    EXPECT_EQ(missingDirectory.failure, missingDirectoryText());

    // A full disk: every write to /dev/full fails.
    ChannelOpening full = openFileChannel("/dev/full", "FULL");
    ASSERT_TRUE(full.channel);
    // 2000 lines of 72 bytes, 144,000 in all, against the seven bytes of the second report. A
    // failure must come out whether much or little was waiting to be written.
    for (int line = 0; line < 2000; ++line) reportDocument(*full.channel).value(std::string(70, 'x')).lineEnd();
    EXPECT_NE(finishReport(*full.channel), "");
    // The file's own failure text can still be read after the finish, without the name that the
    // message for the user puts before it.
    EXPECT_EQ(std::get<FileChannel>(*full.channel).file.failure(), diskFullText());

    ChannelOpening small = openFileChannel("/dev/full", "FULL");
    ASSERT_TRUE(small.channel);
    reportDocument(*small.channel).value("short").lineEnd();
    EXPECT_NE(finishReport(*small.channel), "");
}

TEST(PrinterChannelTest, FinishingSendsTheJobAsOne) {
    recordedspool::reset();
    int width = printerNormalWidth;
    std::unique_ptr<ReportChannel> printer = openPrinterChannel(width);
    reportDocument(*printer).value("Worksheet").lineEnd();
    // Nothing reaches the queue while the report is being written; a report given up halfway
    // therefore prints no partial page.
    EXPECT_TRUE(recordedspool::printedJobs().empty());
    ASSERT_EQ(finishReport(*printer), "");
    ASSERT_EQ(recordedspool::printedJobs().size(), 1u);
    EXPECT_EQ(recordedspool::printedJobs()[0], "Worksheet\r\n\x12\x0C\r\n");

    // The recorded spool answers the next queue lookup with this reason instead of a queue, and
    // forgets it afterwards. The job count below stays at 1, as the refused job is not sent.
    recordedspool::failNextJob("the queue is stopped");
    std::unique_ptr<ReportChannel> refused = openPrinterChannel(width);
    reportDocument(*refused).value("Worksheet").lineEnd();
    EXPECT_EQ(finishReport(*refused), "Not printed: the queue is stopped");
    EXPECT_EQ(recordedspool::printedJobs().size(), 1u);
}

TEST(PrinterChannelTest, ARawQueueGetsTheStreamAndAQueueWithADriverItsPdf) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    recordedspool::reset();
    int width = printerNormalWidth;
    std::unique_ptr<ReportChannel> raw = openPrinterChannel(width);
    reportDocument(*raw).value("Worksheet for Anna M\x9ALLER").lineEnd();
    ASSERT_EQ(finishReport(*raw), "");

    // From here on the lookup reports a queue that is not raw, which is what decides between the
    // stream and the PDF.
    recordedspool::giveQueueADriver();
    std::unique_ptr<ReportChannel> withDriver = openPrinterChannel(width);
    reportDocument(*withDriver).value("Worksheet for Anna M\x9ALLER").lineEnd();
    ASSERT_EQ(finishReport(*withDriver), "");

    ASSERT_EQ(recordedspool::printedJobs().size(), 2u);
    EXPECT_EQ(recordedspool::printedFormats()[0], PrintFormat::raw);
    // 0x9A, the code page's U with two dots, goes to the raw queue as the single byte it is.
    EXPECT_EQ(recordedspool::printedJobs()[0], "Worksheet for Anna M\x9ALLER\r\n\x12\x0C\r\n");
    EXPECT_EQ(recordedspool::printedFormats()[1], PrintFormat::pdf);
    // Only the signature that opens a PDF is compared, as the rest depends on the library that
    // writes it.
    EXPECT_EQ(recordedspool::printedJobs()[1].substr(0, 5), "%PDF-");
}

// The PDF a queue with a driver gets shows the printer's lines, at the
// run's width, which it moves on as the printed stream does: a raw queue's
// job after it is at the width the PDF's condensed print left.
TEST(PrinterChannelTest, AQueueWithADriversPdfIsAtTheRunsWidth) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    recordedspool::reset();
    recordedspool::giveQueueADriver();
    int width = printerNormalWidth;
    std::unique_ptr<ReportChannel> withDriver = openPrinterChannel(width);
    // The line ends before condensed print begins, so the 100 characters break at 80 into 80 and
    // 20. The next 100 come at width 135 and stay on one line.
    reportDocument(*withDriver).value(std::string(100, 'a')).lineEnd().condensedOn();
    reportDocument(*withDriver).value(std::string(100, 'b')).lineEnd();
    ASSERT_EQ(finishReport(*withDriver), "");
    EXPECT_EQ(width, printerCondensedWidth);
    ASSERT_EQ(recordedspool::printedJobs().size(), 1u);
    TempDir folder;
    writeFile(folder.prefix() + "job.pdf", recordedspool::printedJobs()[0]);
    EXPECT_EQ(pdfTextLines(folder.prefix() + "job.pdf"),
              (std::vector<std::string>{std::string(80, 'a'), std::string(20, 'a'), std::string(100, 'b')}));

    // Takes the driver away and forgets the first job, so the raw job is at index 0. The width is
    // deliberately left as it is: at 135 the 100 characters stay whole, at 80 they would break.
    recordedspool::reset();
    std::unique_ptr<ReportChannel> raw = openPrinterChannel(width);
    reportDocument(*raw).value(std::string(100, 'c')).lineEnd();
    ASSERT_EQ(finishReport(*raw), "");
    EXPECT_EQ(recordedspool::printedJobs().at(0), std::string(100, 'c') + "\r\n\x12\x0C\r\n");
}

TEST(FileChannelTest, TheFileIsClosedOnEveryPath) {
    headless::reset();
    TempDir folder;
    // The count includes the descriptor used for counting, which cancels out as long as results
    // are compared with one another.
    const std::size_t before = openDescriptorCount();
    {
        // Left unfinished, as when a damaged database ends the run mid-worksheet.
        ChannelOpening file = openFileChannel(folder.prefix() + "out.txt", "OUT.TXT");
        ASSERT_TRUE(file.channel);
        reportDocument(*file.channel).value("half").lineEnd();
        // One more than before is the open output file. The closing brace below destroys the
        // channel without a finish, and that alone has to close it.
        EXPECT_EQ(openDescriptorCount(), before + 1);
    }
    EXPECT_EQ(openDescriptorCount(), before);

    ChannelOpening file = openFileChannel(folder.prefix() + "out.txt", "OUT.TXT");
    ASSERT_TRUE(file.channel);
    std::unique_ptr<ReportChannel> moved = std::move(file.channel);
    EXPECT_EQ(finishReport(*moved), "");
    // The channel still exists here, so it is the finish that closed the file, not the destructor;
    // moving the pointer has not disturbed that.
    EXPECT_EQ(openDescriptorCount(), before);

    ChannelOpening full = openFileChannel("/dev/full", "FULL");
    ASSERT_TRUE(full.channel);
    reportDocument(*full.channel).value("short").lineEnd();
    EXPECT_EQ(finishReport(*full.channel), "Cannot write FULL: " + diskFullText());
    // A finish that fails must close the file too, or each failed report would cost a descriptor
    // for the rest of the run.
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(ScreenChannelTest, TheRowsThatScrollOffAreKeptUntilTheFinish) {
    headless::reset();
    clearScreen();
    ScreenTextRenderer screen;
    for (int line = 1; line <= 30; ++line) screen.value("line " + std::to_string(line)).lineEnd();
    screen.finish();
    // Thirty lines and their line ends leave rows 1 to 23 with lines 8 to 30.
    const std::deque<ScreenRow>& kept = screen.scrolledOff;
    ASSERT_EQ(kept.size(), 7u);
    for (int line = 1; line <= 7; ++line) {
        std::string text = "line " + std::to_string(line);
        const ScreenRow& row = kept[static_cast<std::size_t>(line - 1)];
        std::string shown;
        for (std::size_t column = 0; column < text.size(); ++column) shown += static_cast<char>(row[column].glyph);
        EXPECT_EQ(shown, text);
    }
    EXPECT_EQ(headless::shownText(1, 1, 6), "line 8");
    // Nothing is kept once the renderer is finished.
    screen.value("after").lineEnd();
    EXPECT_TRUE(stopScrollRecording().empty());
}

TEST(ScreenChannelTest, WritesAtTheCursorAndWrapsAtColumn80) {
    headless::reset();
    // Set before the screen is cleared and other than the 7 on 0 of a fresh machine, so the
    // attribute checked at the end shows that the report writes in the current colours.
    setColours(15, 0);
    clearScreen();
    std::unique_ptr<ReportChannel> channel = openScreenChannel();
    DocumentSink& screen = reportDocument(*channel);
    screen.value("RIN:  57 ");
    screen.column(20);
    screen.value("Sex: M").lineEnd();
    screen.condensedOn();
    // Condensed print does not widen the screen: the 200 characters fill rows 2 and 3 and 40
    // places of row 4.
    screen.value(std::string(200, 's')).lineEnd();
    screen.condensedOffLine();
    screen.value("Father: ").lineEnd();
    ASSERT_EQ(finishReport(*channel), "");
    EXPECT_EQ(headless::shownText(1, 1, 25), "RIN:  57           Sex: M");
    EXPECT_EQ(headless::shownText(2), std::string(80, 's'));
    // The 41st place is read as well, to show that the text stops at 40.
    EXPECT_EQ(headless::shownText(4, 1, 41), std::string(40, 's') + " ");
    // The line end after the 200 characters leads to row 5, and the end of condensed print leaves
    // that row empty, which puts "Father: " on row 6.
    EXPECT_EQ(headless::shownText(5), std::string(80, ' '));
    EXPECT_EQ(headless::shownText(6, 1, 8), "Father: ");
    EXPECT_EQ(headless::shownCell(6, 1).attribute, makeAttribute(15, 0));
}

// O sends the drawn chart where the output makes a PDF, the text chart to a
// text file.
TEST(PdfFileChannelTest, AChartGoesToAPdfFileDrawnAndToATextFileAsText) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    headless::reset();
    TempDir folder;
    // Walter is the child of marriage 1 and Henry its husband, which gives the pedigree one
    // ancestor to show. The folder is named db because the chart prints that name.
    buildFixture(folder.path + "/db", "person 1\n  surname Brandt\n  given Walter\n  sex M\n"
                                      "  birth 1899 | Boston, Suffolk, Massachusetts, USA\n"
                                      "person 2\n  surname Brandt\n  given Henry\n  sex M\n"
                                      "marriage 1\n  husband 2\n  children 1\n");
    OpenedDatabase database = OpenedDatabase::forTheProgram(folder.path + "/db/");
    const WorksheetRequest request{database, 1, true};
    int width = printerNormalWidth;
    ChannelOpening pdf = openPdfFileChannel(folder.prefix() + "chart.pdf", "chart.pdf", width);
    ASSERT_TRUE(pdf.channel) << pdf.failure;
    composeIntoChannel(*pdf.channel, request, {ReportKind::pedigree, 1, 0});
    ASSERT_EQ(finishReport(*pdf.channel), "");
    const std::string path = folder.prefix() + "chart.pdf";
    EXPECT_EQ(pdfPageCount(path), 1);
    const std::string info = pdfInfo(path);
    // A landscape page in points, either A4 or US Letter, since the paper can differ from one
    // system to another.
    EXPECT_TRUE(info.find("842 x 595") != std::string::npos || info.find("792 x 612") != std::string::npos) << info;
    const std::string text = commandOutput("pdftotext " + path + " -");
    for (const char* shown :
         {"Pedigree of Walter BRANDT", "Database: db", "2 Henry BRANDT", "b. 1899, Boston, Suffolk,", "Page 1 of 1"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }

    ChannelOpening file = openFileChannel(folder.prefix() + "chart.txt", "chart.txt");
    ASSERT_TRUE(file.channel);
    // The same call with the same request as for the PDF; the kind of channel alone decides
    // whether the chart is drawn or set as text.
    composeIntoChannel(*file.channel, request, {ReportKind::pedigree, 1, 0});
    ASSERT_EQ(finishReport(*file.channel), "");
    const std::vector<std::uint8_t> bytes = readFile(folder.prefix() + "chart.txt");
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("2 Henry BRANDT"), std::string::npos);
}

}  // namespace
