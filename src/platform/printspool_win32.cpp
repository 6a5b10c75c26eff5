#include "platform/printspool_win32.h"
#include "platform/printspool.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(std::wstring_view text) {
    if (text.empty()) return "";
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring wide(std::string_view text) {
    if (text.empty()) return L"";
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// The system's text for an error, without the full stop and line end it
// comes with: the program's messages add their own.
std::string systemReason(DWORD error) {
    wchar_t* text = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length > 0 ? utf8(std::wstring_view(text, length)) : "error " + std::to_string(error);
    if (text != nullptr) LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == '.' || reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n')) {
        reason.pop_back();
    }
    return reason;
}

std::string failed(const std::string& what, DWORD error) { return what + ": " + systemReason(error); }

// The spooler service not running: the calls cannot reach it.
bool spoolerAbsent(DWORD error) { return error == RPC_S_SERVER_UNAVAILABLE || error == RPC_S_CALL_FAILED; }
std::string noService() { return "no print service answers (the Print Spooler service is not running)"; }

// The printer PRINTER names, else the user's default printer; empty with
// error set when there is none.
std::wstring destinationName(DWORD& error) {
    DWORD size = GetEnvironmentVariableW(L"PRINTER", nullptr, 0);
    if (size > 1) {
        std::wstring named(size, L'\0');
        named.resize(GetEnvironmentVariableW(L"PRINTER", named.data(), size));
        if (!named.empty()) return named;
    }
    size = 0;
    GetDefaultPrinterW(nullptr, &size);
    std::wstring name(size, L'\0');
    if (size == 0 || !GetDefaultPrinterW(name.data(), &size)) {
        error = GetLastError();
        return L"";
    }
    name.resize(wcsnlen(name.c_str(), name.size()));
    return name;
}

// GetPrinterW's level 2: the driver's name and the printer's attributes.
struct PrinterDetails {
    bool known = false;
    std::wstring driverName;
    DWORD attributes = 0;
};
PrinterDetails printerDetails(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    // PRINTER_INFO_2W holds pointers: the buffer must be aligned for them.
    std::vector<std::uint64_t> buffer(needed / sizeof(std::uint64_t) + 1);
    if (needed == 0 || !GetPrinterW(printer, 2, reinterpret_cast<BYTE*>(buffer.data()), needed, &needed)) return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    return {true, info->pDriverName != nullptr ? info->pDriverName : L"", info->Attributes};
}

// The letters and digits of a name in lower case, each run of anything else
// as one space: "Generic / Text Only" -> "generic text only".
std::string foldedWords(std::wstring_view name) {
    std::string folded;
    for (wchar_t c : name) {
        bool alnum = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (alnum) {
            folded += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
        } else if (!folded.empty() && folded.back() != ' ') {
            folded += ' ';
        }
    }
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

// A handle on a printer, closed when it goes.
struct OpenedPrinter {
    HANDLE handle = nullptr;
    explicit OpenedPrinter(const std::wstring& name) {
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
        if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle, &defaults)) handle = nullptr;
    }
    ~OpenedPrinter() {
        if (handle != nullptr) ClosePrinter(handle);
    }
    OpenedPrinter(const OpenedPrinter&) = delete;
    OpenedPrinter& operator=(const OpenedPrinter&) = delete;
};

// Writes all of bytes into the started page. Wine's spooler reports success
// with no count at all: a call that succeeds without a count has taken its
// whole piece.
bool writeAll(HANDLE printer, const std::string& bytes) {
    constexpr std::size_t piece = 1 << 16;
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD size = static_cast<DWORD>(std::min(piece, bytes.size() - done));
        DWORD written = 0;
        if (!WritePrinter(printer, const_cast<char*>(bytes.data() + done), size, &written)) return false;
        done += written == 0 || written > size ? size : written;
    }
    return true;
}

}  // namespace

bool isRawPrinterDriver(std::wstring_view driverName) {
    std::string words = foldedWords(driverName);
    if (words.empty()) return true;
    for (std::string_view prefix : {"generic text", "generic ibm graphics"}) {
        if (words.starts_with(prefix)) return true;
    }
    return (" " + words + " ").find(" raw ") != std::string::npos;
}

PrintQueueLookup findPrintQueue() {
    DWORD error = 0;
    std::wstring name = destinationName(error);
    if (name.empty()) return {std::nullopt, spoolerAbsent(error) ? noService() : "no default printer"};
    OpenedPrinter printer(name);
    if (printer.handle == nullptr) {
        error = GetLastError();
        if (spoolerAbsent(error)) return {std::nullopt, noService()};
        return {std::nullopt, failed("the printer " + utf8(name) + " cannot be opened", error)};
    }
    PrinterDetails details = printerDetails(printer.handle);
    if (!details.known)
        return {std::nullopt, failed("the printer " + utf8(name) + " does not say what it is", GetLastError())};
    bool raw = isRawPrinterDriver(details.driverName) || (details.attributes & PRINTER_ATTRIBUTE_RAW_ONLY) != 0;
    return {PrintQueue{utf8(name), raw}, ""};
}

// Both formats go as datatype RAW: the spooler hands the bytes to the
// printer as they are, with no driver in between (a PDF only to a printer
// that reads PDF itself).
PrintJobResult sendPrintJob(const PrintQueue& queue, const std::string& bytes, PrintFormat, const std::string& title) {
    const std::string refused = "the print queue " + queue.name + " refused the job";
    OpenedPrinter printer(wide(queue.name));
    if (printer.handle == nullptr) {
        DWORD error = GetLastError();
        return {false, spoolerAbsent(error) ? noService() : failed(refused, error)};
    }
    std::wstring documentName = wide(title);
    std::wstring datatype = L"RAW";
    DOC_INFO_1W document{documentName.data(), nullptr, datatype.data()};
    if (StartDocPrinterW(printer.handle, 1, reinterpret_cast<BYTE*>(&document)) == 0) {
        return {false, failed(refused, GetLastError())};
    }
    if (!StartPagePrinter(printer.handle)) {
        DWORD error = GetLastError();
        AbortPrinter(printer.handle);
        return {false, failed(refused, error)};
    }
    if (!writeAll(printer.handle, bytes)) {
        DWORD error = GetLastError();
        // Nothing of a job half sent is printed.
        AbortPrinter(printer.handle);
        return {false, failed("the job could not be sent to " + queue.name, error)};
    }
    if (!EndPagePrinter(printer.handle)) {
        DWORD error = GetLastError();
        AbortPrinter(printer.handle);
        return {false, failed(refused, error)};
    }
    // The job is handed to the printer here: a queue that takes no jobs
    // says so now.
    if (!EndDocPrinter(printer.handle)) return {false, failed(refused, GetLastError())};
    return {true, ""};
}
