// A build without the PDF library: what the user reads where a PDF would
// have been made, for a printer with a driver and for a .pdf file.
#include "driver/channel.h"
#include "recorded_printspool.h"
#include "render/pdf.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(WithoutPdfTest, APrinterWithADriverNeedsARawQueueAndARawOneStillPrints) {
    recordedspool::reset();
    int width = printerNormalWidth;
    recordedspool::giveQueueADriver();
    std::unique_ptr<ReportChannel> withDriver = openPrinterChannel(width);
    reportDocument(*withDriver).value("Worksheet").lineEnd();
    EXPECT_EQ(finishReport(*withDriver),
              "Not printed: the printer recorded needs a raw queue (PDF is not available in this build)");
    EXPECT_TRUE(recordedspool::printedJobs().empty());

    recordedspool::reset();
    std::unique_ptr<ReportChannel> raw = openPrinterChannel(width);
    reportDocument(*raw).value("Worksheet").lineEnd();
    ASSERT_EQ(finishReport(*raw), "");
    ASSERT_EQ(recordedspool::printedJobs().size(), 1u);
    EXPECT_EQ(recordedspool::printedJobs()[0], "Worksheet\r\n\x12\x0C\r\n");
    EXPECT_EQ(recordedspool::printedFormats()[0], PrintFormat::raw);
}

// The file is not written: one that was there keeps its bytes, and no new
// one is left behind.
TEST(WithoutPdfTest, APdfFileSaysSoAndWritesNothing) {
    TempDir folder;
    writeFile(folder.prefix() + "old.pdf", std::string("kept"));
    for (const char* name : {"old.pdf", "NEW.PDF"}) {
        SCOPED_TRACE(name);
        int width = printerNormalWidth;
        ChannelOpening pdf = openPdfFileChannel(folder.prefix() + name, name, width);
        ASSERT_TRUE(pdf.channel);
        reportDocument(*pdf.channel).value("Worksheet").lineEnd();
        EXPECT_EQ(finishReport(*pdf.channel),
                  std::string("Cannot write ") + name + ": PDF is not available in this build");
    }
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"old.pdf"});
    EXPECT_EQ(readFile(folder.prefix() + "old.pdf"), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
}

}  // namespace
