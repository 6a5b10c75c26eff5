#include "headless.h"
#include "recorded_printspool.h"
#include "report/channel.h"
#include "test_files.h"
#include "ui/console.h"
#include "unix_only.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PrinterChannelTest, ControlCodesAndLineWidths) {
    int width = printerNormalWidth;
    ReportChannel printer = openPrinterChannel(width);
    writeText(printer, "RIN:  57 ");
    padToColumn(printer, 20);
    writeLine(printer, "Sex: M");
    condensedOn(printer);
    EXPECT_EQ(width, 135);
    writeLine(printer, std::string(200, 'b'));
    condensedOffLine(printer);
    writeLine(printer, "Father: ");
    ASSERT_EQ(finishReport(printer), "");
    EXPECT_EQ(std::get<PrinterSink>(printer).job.bytes,
              "RIN:  57 " + std::string(10, ' ') + "Sex: M\r\n" + "\x0F\x1B\x4E\x04" + std::string(135, 'b') + "\r\n" +
                  std::string(65, 'b') + "\r\n" + "\x12\x0A" + "Father: \r\n" + "\x12\x0C\r\n");

    // The width stays 135 for the rest of the run.
    ReportChannel second = openPrinterChannel(width);
    writeLine(second, std::string(136, 'h'));
    EXPECT_EQ(std::get<PrinterSink>(second).job.bytes, std::string(135, 'h') + "\r\n" + "h\r\n");
}

TEST(PrinterChannelTest, ALineOfExactlyTheWidthTakesOneLine) {
    int width = printerNormalWidth;
    ReportChannel printer = openPrinterChannel(width);
    writeLine(printer, std::string(80, 'x'));
    writeText(printer, std::string(81, 'y'));
    EXPECT_EQ(std::get<PrinterSink>(printer).job.bytes, std::string(80, 'x') + "\r\n" + std::string(80, 'y') + "\r\ny");
    // Control codes do not count toward the width.
    ReportChannel fresh = openPrinterChannel(width);
    condensedOn(fresh);
    writeText(fresh, std::string(135, 'z'));
    EXPECT_EQ(std::get<PrinterSink>(fresh).job.bytes, "\x0F\x1B\x4E\x04" + std::string(135, 'z'));
}

// The command line's worksheets in memory: text never broken, in code page
// 437 or in UTF-8 with columns counted in the code page's characters; the
// printer's stream exactly as the printer gets it.
TEST(MemoryChannelTest, TextInEitherEncodingAndThePrintersStream) {
    const std::string name = "\x8F"
                             "sa \x0D\x0C";  // Åsa, then two control bytes from the data
    ReportChannel cp437 = openMemoryTextChannel(TextEncoding::cp437);
    ReportChannel utf8 = openMemoryTextChannel(TextEncoding::utf8);
    for (ReportChannel* channel : {&cp437, &utf8}) {
        writeText(*channel, name);
        padToColumn(*channel, 10);
        writeText(*channel, "x");
        condensedOn(*channel);
        writeLine(*channel, std::string(140, 'b'));
        condensedOffLine(*channel);
        padToColumn(*channel, 3);
        EXPECT_EQ(finishReport(*channel), "");
    }
    EXPECT_EQ(takeReportBytes(cp437), name + "   x" + std::string(140, 'b') + "\r\n\r\n  ");
    EXPECT_EQ(takeReportBytes(utf8), "\u00C5sa \u266A\u2640   x" + std::string(140, 'b') + "\n\n  ");
    EXPECT_EQ(takeReportBytes(utf8), "");

    int printerWidth = printerNormalWidth;
    int memoryWidth = printerNormalWidth;
    ReportChannel printer = openPrinterChannel(printerWidth);
    ReportChannel memory = openMemoryPrinterChannel(memoryWidth);
    for (ReportChannel* channel : {&printer, &memory}) {
        writeLine(*channel, std::string(81, 'a'));
        condensedOn(*channel);
        writeLine(*channel, std::string(136, 'b'));
        condensedOffLine(*channel);
    }
    ASSERT_EQ(finishReport(memory), "");
    // The printer's sink ends its stream the same way before it sends it.
    EXPECT_EQ(takeReportBytes(memory), std::get<PrinterSink>(printer).job.bytes + "\x12\x0C\r\n");
    EXPECT_EQ(takeReportBytes(printer), "");
    EXPECT_EQ(memoryWidth, printerCondensedWidth);
}

// The PDF file takes the printer's stream at the run's width, and its own
// condensed print leaves the run's printer width as it was.
TEST(PdfFileChannelTest, ThePrintersStreamWithoutTouchingThePrintersWidth) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    headless::reset();
    TempDir folder;
    for (int runWidth : {printerNormalWidth, printerCondensedWidth}) {
        int width = runWidth;
        ReportChannel pdf;
        ASSERT_TRUE(openPdfFileChannel(pdf, folder.prefix() + "out.pdf", "out.pdf", width));
        writeLine(pdf, std::string(136, 'a'));
        condensedOn(pdf);
        writeLine(pdf, std::string(136, 'b'));
        condensedOffLine(pdf);
        EXPECT_EQ(width, runWidth);
        const std::string& job = std::get<PdfFileSink>(pdf).job.bytes;
        std::string firstLine = runWidth == printerNormalWidth ? std::string(80, 'a') + "\r\n" + std::string(56, 'a')
                                                               : std::string(135, 'a') + "\r\na";
        EXPECT_EQ(job, firstLine + "\r\n\x0F\x1B\x4E\x04" + std::string(135, 'b') + "\r\nb\r\n\x12\x0A");
        ASSERT_EQ(finishReport(pdf), "");
    }
    EXPECT_TRUE(namesPdfFile("A:\\OUT.PDF"));
    EXPECT_TRUE(namesPdfFile("x.Pdf"));
    EXPECT_FALSE(namesPdfFile("pdf"));
    EXPECT_FALSE(namesPdfFile("out.pdf.txt"));
}

TEST(FileChannelTest, LinesEndInCrLfAndAreNeverBroken) {
    headless::reset();
    TempDir folder;
    ReportChannel file;
    ASSERT_TRUE(openFileChannel(file, folder.prefix() + "out.txt", "out.txt"));
    writeText(file, "RIN:  7 ");
    padToColumn(file, 20);
    writeLine(file, "Sex: F");
    condensedOn(file);
    writeLine(file, std::string(200, 'c'));
    condensedOffLine(file);
    writeText(file, "end");
    ASSERT_EQ(finishReport(file), "");
    std::vector<std::uint8_t> bytes = readFile(folder.prefix() + "out.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "RIN:  7 " + std::string(11, ' ') + "Sex: F\r\n" + std::string(200, 'c') + "\r\n\r\nend");
}

TEST(FileChannelTest, AnExistingFileIsEmptiedFirst) {
    headless::reset();
    TempDir folder;
    writeFile(folder.prefix() + "PRINT.DAT", std::string(5000, 'o'));
    ReportChannel file;
    ASSERT_TRUE(openFileChannel(file, folder.prefix() + "PRINT.DAT", "PRINT.DAT"));
    writeLine(file, "new");
    ASSERT_EQ(finishReport(file), "");
    EXPECT_EQ(readFile(folder.prefix() + "PRINT.DAT").size(), 5u);
}

TEST(FileChannelTest, FailuresAreReportedNotHidden) {
    headless::reset();
    TempDir folder;
    ReportChannel missingDirectory;
    EXPECT_FALSE(openFileChannel(missingDirectory, folder.prefix() + "no/such/out.txt", "NO\\SUCH\\OUT.TXT"));
    EXPECT_EQ(std::get<FileSink>(missingDirectory).failure, missingDirectoryText());

    // A full disk: every write to /dev/full fails.
    ReportChannel full;
    ASSERT_TRUE(openFileChannel(full, "/dev/full", "FULL"));
    for (int line = 0; line < 2000; ++line) writeLine(full, std::string(70, 'x'));
    EXPECT_NE(finishReport(full), "");
    EXPECT_EQ(std::get<FileSink>(full).failure, diskFullText());

    ReportChannel small;
    ASSERT_TRUE(openFileChannel(small, "/dev/full", "FULL"));
    writeLine(small, "short");
    EXPECT_NE(finishReport(small), "");
}

TEST(PrinterChannelTest, FinishingSendsTheJobAsOne) {
    recordedspool::reset();
    int width = printerNormalWidth;
    ReportChannel printer = openPrinterChannel(width);
    writeLine(printer, "Worksheet");
    EXPECT_TRUE(recordedspool::printedJobs().empty());
    ASSERT_EQ(finishReport(printer), "");
    ASSERT_EQ(recordedspool::printedJobs().size(), 1u);
    EXPECT_EQ(recordedspool::printedJobs()[0], "Worksheet\r\n\x12\x0C\r\n");

    recordedspool::failNextJob("the queue is stopped");
    ReportChannel refused = openPrinterChannel(width);
    writeLine(refused, "Worksheet");
    EXPECT_EQ(finishReport(refused), "Not printed: the queue is stopped");
    EXPECT_EQ(recordedspool::printedJobs().size(), 1u);
}

TEST(PrinterChannelTest, ARawQueueGetsTheStreamAndAQueueWithADriverItsPdf) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    recordedspool::reset();
    int width = printerNormalWidth;
    ReportChannel raw = openPrinterChannel(width);
    writeLine(raw, "Worksheet for Anna M\x9ALLER");
    ASSERT_EQ(finishReport(raw), "");

    recordedspool::giveQueueADriver();
    ReportChannel withDriver = openPrinterChannel(width);
    writeLine(withDriver, "Worksheet for Anna M\x9ALLER");
    ASSERT_EQ(finishReport(withDriver), "");

    ASSERT_EQ(recordedspool::printedJobs().size(), 2u);
    EXPECT_EQ(recordedspool::printedFormats()[0], PrintFormat::raw);
    EXPECT_EQ(recordedspool::printedJobs()[0], "Worksheet for Anna M\x9ALLER\r\n\x12\x0C\r\n");
    EXPECT_EQ(recordedspool::printedFormats()[1], PrintFormat::pdf);
    EXPECT_EQ(recordedspool::printedJobs()[1].substr(0, 5), "%PDF-");
}

TEST(FileChannelTest, TheFileIsClosedOnEveryPath) {
    headless::reset();
    TempDir folder;
    const std::size_t before = openDescriptorCount();
    {
        // Left unfinished, as when a damaged database ends the run mid-worksheet.
        ReportChannel file;
        ASSERT_TRUE(openFileChannel(file, folder.prefix() + "out.txt", "OUT.TXT"));
        writeLine(file, "half");
        EXPECT_EQ(openDescriptorCount(), before + 1);
    }
    EXPECT_EQ(openDescriptorCount(), before);

    ReportChannel file;
    ASSERT_TRUE(openFileChannel(file, folder.prefix() + "out.txt", "OUT.TXT"));
    ReportChannel moved = std::move(file);
    EXPECT_EQ(finishReport(moved), "");
    EXPECT_EQ(openDescriptorCount(), before);

    ReportChannel full;
    ASSERT_TRUE(openFileChannel(full, "/dev/full", "FULL"));
    writeLine(full, "short");
    EXPECT_EQ(finishReport(full), "Cannot write FULL: " + diskFullText());
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(ScreenChannelTest, TheRowsThatScrollOffAreKeptUntilTheFinish) {
    headless::reset();
    clearScreen();
    ReportChannel screen = openScreenChannel();
    for (int line = 1; line <= 30; ++line) writeLine(screen, "line " + std::to_string(line));
    ASSERT_EQ(finishReport(screen), "");
    // Thirty lines and their line ends leave rows 1 to 23 with lines 8 to 30.
    const std::deque<ScreenRow>& kept = std::get<ScreenSink>(screen).scrolledOff;
    ASSERT_EQ(kept.size(), 7u);
    for (int line = 1; line <= 7; ++line) {
        std::string text = "line " + std::to_string(line);
        const ScreenRow& row = kept[static_cast<std::size_t>(line - 1)];
        std::string shown;
        for (std::size_t column = 0; column < text.size(); ++column) shown += static_cast<char>(row[column].glyph);
        EXPECT_EQ(shown, text);
    }
    EXPECT_EQ(headless::shownText(1, 1, 6), "line 8");
    // Nothing is kept once the channel is finished.
    writeLine(screen, "after");
    EXPECT_TRUE(stopScrollRecording().empty());
}

TEST(ScreenChannelTest, WritesAtTheCursorAndWrapsAtColumn80) {
    headless::reset();
    setColours(15, 0);
    clearScreen();
    ReportChannel screen = openScreenChannel();
    writeText(screen, "RIN:  57 ");
    padToColumn(screen, 20);
    writeLine(screen, "Sex: M");
    condensedOn(screen);
    writeLine(screen, std::string(200, 's'));
    condensedOffLine(screen);
    writeLine(screen, "Father: ");
    ASSERT_EQ(finishReport(screen), "");
    EXPECT_EQ(headless::shownText(1, 1, 25), "RIN:  57           Sex: M");
    EXPECT_EQ(headless::shownText(2), std::string(80, 's'));
    EXPECT_EQ(headless::shownText(4, 1, 41), std::string(40, 's') + " ");
    EXPECT_EQ(headless::shownText(5), std::string(80, ' '));
    EXPECT_EQ(headless::shownText(6, 1, 8), "Father: ");
    EXPECT_EQ(headless::shownCell(6, 1).attribute, makeAttribute(15, 0));
}

}  // namespace
