// The print spool through the Windows spooler. The driver rule runs
// anywhere; the jobs need printers: under wine, whose spooler takes its
// printers from CUPS, run beside a private scheduler (with-cups-scheduler),
// whose default queue "capture" keeps every job in the file
// KINSCRIBE_PRINT_CAPTURE names and whose queue "refusing" takes none.
#include "platform/printspool.h"
#include "platform/printspool_win32.h"

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

TEST(RawPrinterDriverTest, GenericTextAndRawDriversTakeTheStream) {
    struct Case {
        const wchar_t* driver;
        bool raw;
    };
    for (const Case& c : {
             Case{L"Generic / Text Only", true},
             Case{L"generic/text only", true},
             Case{L"Generic Text Only", true},
             Case{L"  GENERIC -- TEXT", true},
             Case{L"Generic IBM Graphics 9pin", true},
             Case{L"Generic IBM Graphics 9pin wide", true},
             Case{L"Local Raw Printer", true},
             Case{L"RAW", true},
             Case{L"", true},
             Case{L"Microsoft Print To PDF", false},
             Case{L"Microsoft XPS Document Writer v4", false},
             Case{L"HP Universal Printing PCL 6", false},
             Case{L"Generic 35PPM PS", false},
             Case{L"Drawing Raws", false},
             Case{L"Rawhide Laser", false},
             Case{L"Textile Generic", false},
         }) {
        EXPECT_EQ(isRawPrinterDriver(c.driver), c.raw) << std::string(c.driver, c.driver + wcslen(c.driver));
    }
}

// PRINTER set, or unset, for the length of a test.
class PrinterVariable {
public:
    explicit PrinterVariable(const wchar_t* value) {
        DWORD size = GetEnvironmentVariableW(L"PRINTER", nullptr, 0);
        if (size > 0) {
            std::wstring old(size, L'\0');
            old.resize(GetEnvironmentVariableW(L"PRINTER", old.data(), size));
            old_ = old;
        }
        SetEnvironmentVariableW(L"PRINTER", value);
    }
    ~PrinterVariable() { SetEnvironmentVariableW(L"PRINTER", old_ ? old_->c_str() : nullptr); }
    PrinterVariable(const PrinterVariable&) = delete;
    PrinterVariable& operator=(const PrinterVariable&) = delete;

private:
    std::optional<std::wstring> old_;
};

const std::string noSuchPrinter = "Kinscribe Printer That Is Not";

TEST(WindowsSpoolTest, APrinterThatCannotBeOpenedIsNamedAndGetsNoJob) {
    PrinterVariable named(L"Kinscribe Printer That Is Not");
    PrintQueueLookup lookup = findPrintQueue();
    EXPECT_FALSE(lookup.queue);
    EXPECT_EQ(lookup.failure.rfind("the printer " + noSuchPrinter + " cannot be opened: ", 0), 0u) << lookup.failure;

    PrintJobResult job = sendPrintJob(PrintQueue{noSuchPrinter, true}, "text\r\n", PrintFormat::raw, "Kinscribe test");
    EXPECT_FALSE(job.sent);
    EXPECT_EQ(job.failure.rfind("the print queue " + noSuchPrinter + " refused the job: ", 0), 0u) << job.failure;
}

bool anyPrinter() {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &count);
    return needed > 0;
}

TEST(WindowsSpoolTest, WithoutAPrinterThereIsNoDefault) {
    if (anyPrinter()) GTEST_SKIP() << "this system has printers";
    PrinterVariable unset(nullptr);
    PrintQueueLookup lookup = findPrintQueue();
    EXPECT_FALSE(lookup.queue);
    EXPECT_EQ(lookup.failure, "no default printer");
}

// --- Jobs to the scheduler's queues --------------------------------------

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::size_t lineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

// A printer of the test's own on the capture queue's port, with the driver
// a text printer has on Windows; removed with its value.
class AddedPrinter {
public:
    AddedPrinter(const wchar_t* name, const wchar_t* driver) : name_(name) {
        // Wine has no such driver: its PostScript driver under that name.
        std::wstring driverName = driver;
        std::wstring driverFile = L"wineps.drv";
        std::wstring dataFile = L"generic.ppd";
        DRIVER_INFO_3W driverInfo{};
        driverInfo.cVersion = 3;
        driverInfo.pName = driverName.data();
        driverInfo.pDriverPath = driverFile.data();
        driverInfo.pDataFile = dataFile.data();
        driverInfo.pConfigFile = driverFile.data();
        AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driverInfo));

        std::wstring port = L"CUPS:capture";
        std::wstring processor = L"WinPrint";
        std::wstring datatype = L"RAW";
        PRINTER_INFO_2W printer{};
        printer.pPrinterName = name_.data();
        printer.pPortName = port.data();
        printer.pDriverName = driverName.data();
        printer.pPrintProcessor = processor.data();
        printer.pDatatype = datatype.data();
        HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
        if (added != nullptr) ClosePrinter(added);
        added_ = added != nullptr;
    }
    ~AddedPrinter() {
        HANDLE printer = nullptr;
        if (added_ && OpenPrinterW(name_.data(), &printer, nullptr)) {
            DeletePrinter(printer);
            ClosePrinter(printer);
        }
    }
    AddedPrinter(const AddedPrinter&) = delete;
    AddedPrinter& operator=(const AddedPrinter&) = delete;
    bool added() const { return added_; }

private:
    std::wstring name_;
    bool added_ = false;
};

class CapturedSpoolTest : public testing::Test {
protected:
    void SetUp() override {
        const char* capture = std::getenv("KINSCRIBE_PRINT_CAPTURE");
        if (capture == nullptr || *capture == '\0') {
            GTEST_SKIP() << "no print scheduler beside this test (run it through with-cups-scheduler, as root)";
        }
        // A Unix path, as the scheduler beside wine names it: wine's Z: is
        // the Unix root.
        capture_ = capture[0] == '/' ? std::string("Z:") + capture : capture;
    }

    std::string captured() const { return fileBytes(capture_); }
    // Waits until this many jobs in all have finished.
    bool waitForFinishedJobs(std::size_t jobs) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (finishedJobs() < jobs) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    std::size_t finishedJobs() const { return lineCount(fileBytes(capture_ + ".finished")); }

    std::string capture_;
};

// Every byte value, and more than one piece of the spooler's writes.
std::string everyByte(std::size_t times) {
    std::string bytes;
    for (std::size_t i = 0; i < times; ++i) {
        for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    }
    return bytes;
}

TEST_F(CapturedSpoolTest, TheDefaultPrinterGetsARawJobByteForByte) {
    PrinterVariable unset(nullptr);
    PrintQueueLookup lookup = findPrintQueue();
    ASSERT_TRUE(lookup.queue) << lookup.failure;
    EXPECT_EQ(lookup.queue->name, "capture");

    const std::string before = captured();
    const std::size_t jobsBefore = finishedJobs();
    const std::string stream = everyByte(1024);
    PrintJobResult sent = sendPrintJob(*lookup.queue, stream, PrintFormat::raw, "Kinscribe worksheet");
    ASSERT_TRUE(sent.sent) << sent.failure;
    ASSERT_TRUE(waitForFinishedJobs(jobsBefore + 1));
    const std::string job = captured().substr(before.size());
    EXPECT_TRUE(job == stream) << "the queue got " << job.size() << " bytes of " << stream.size() << ", or others";
}

// Wine names the driver of a printer from CUPS after the printer itself:
// "capture" is a driver like any other, and wants a PDF.
TEST_F(CapturedSpoolTest, APrinterIsRawByItsDriver) {
    AddedPrinter textPrinter(L"Kinscribe Text Printer", L"Generic / Text Only");
    ASSERT_TRUE(textPrinter.added());
    AddedPrinter laserPrinter(L"Kinscribe Laser", L"HP Universal Printing PCL 6");
    ASSERT_TRUE(laserPrinter.added());
    struct Case {
        const wchar_t* printer;
        bool raw;
    };
    for (const Case& c :
         {Case{L"Kinscribe Text Printer", true}, Case{L"Kinscribe Laser", false}, Case{L"capture", false}}) {
        PrinterVariable named(c.printer);
        PrintQueueLookup lookup = findPrintQueue();
        ASSERT_TRUE(lookup.queue) << lookup.failure;
        EXPECT_EQ(lookup.queue->raw, c.raw) << lookup.queue->name;
    }

    PrinterVariable named(L"Kinscribe Text Printer");
    PrintQueueLookup lookup = findPrintQueue();
    ASSERT_TRUE(lookup.queue) << lookup.failure;
    EXPECT_EQ(lookup.queue->name, "Kinscribe Text Printer");
    const std::string before = captured();
    const std::size_t jobsBefore = finishedJobs();
    const std::string stream = "Worksheet\r\n\x0F\x1BN\x04condensed\x12\x0C\r\n";
    PrintJobResult job = sendPrintJob(*lookup.queue, stream, PrintFormat::raw, "Kinscribe worksheet");
    ASSERT_TRUE(job.sent) << job.failure;
    ASSERT_TRUE(waitForFinishedJobs(jobsBefore + 1));
    EXPECT_EQ(captured().substr(before.size()), stream);
}

// Wine's spooler loses the refusal of a job smaller than its 4 KiB buffer
// (it reports such a job sent); a longer one is refused as Windows does.
TEST_F(CapturedSpoolTest, AQueueThatTakesNoJobsIsSaidAndNothingIsSent) {
    PrinterVariable named(L"refusing");
    PrintQueueLookup lookup = findPrintQueue();
    ASSERT_TRUE(lookup.queue) << lookup.failure;
    PrintJobResult job = sendPrintJob(*lookup.queue, everyByte(64), PrintFormat::raw, "Kinscribe worksheet");
    EXPECT_FALSE(job.sent);
    EXPECT_EQ(job.failure.rfind("the print queue refusing refused the job: ", 0), 0u) << job.failure;
}

}  // namespace
