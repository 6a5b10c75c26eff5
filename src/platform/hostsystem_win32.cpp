#include "platform/hostsystem.h"

#include "platform/widetext.h"

// windows.h first: shellapi.h needs its types.
#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace {

// How many bytes at the end of the text begin a UTF-8 character that the text
// does not finish: they wait for the next write, so that a character cut
// between two writes still reaches the console whole.
std::size_t unfinishedCharacter(std::string_view text) {
    std::size_t back = 0;
    while (back < text.size() && back < 3 &&
           (static_cast<unsigned char>(text[text.size() - 1 - back]) & 0xC0) == 0x80) {
        ++back;
    }
    if (back == text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[text.size() - 1 - back]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > back + 1 ? back + 1 : 0;
}

// A console takes characters, not bytes: the UTF-8 is written as what it
// says, whatever the console's code page.
StandardOutputWrite writeConsole(HANDLE console, std::string_view bytes) {
    static std::string carried;
    std::string text = carried + std::string(bytes);
    const std::size_t unfinished = unfinishedCharacter(text);
    carried = text.substr(text.size() - unfinished);
    text.resize(text.size() - unfinished);
    std::wstring wide = wideFromUtf8(text);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        DWORD written = 0;
        if (!WriteConsoleW(console, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr)) {
            return {false, false, systemErrorText(GetLastError())};
        }
        rest.remove_prefix(written);
    }
    return {true, false, ""};
}

}  // namespace

// Binary: the job's line ends are its own (LF, or the printer's CR LF).
void prepareStandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

// The system's heap keeps what is freed for the process as it is.
void keepFreedMemoryForTheJob() {}

StandardOutputWrite writeStandardOutput(std::string_view bytes) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return {false, false, systemErrorText(ERROR_INVALID_HANDLE)};
    DWORD mode = 0;
    if (GetConsoleMode(output, &mode)) return writeConsole(output, bytes);
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            DWORD error = GetLastError();
            return {false, error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA, systemErrorText(error)};
        }
        bytes.remove_prefix(written);
    }
    return {true, false, ""};
}

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count != argc) {
        if (wide != nullptr) LocalFree(wide);
        return {argv, argv + argc};
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::optional<std::string> homeDirectory() {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (profile == nullptr || *profile == L'\0') return std::nullopt;
    std::string directory = utf8FromWide(profile);
    while (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) directory.pop_back();
    return directory;
}

std::tm localCalendarTime(std::time_t moment) {
    std::tm fields{};
    localtime_s(&fields, &moment);
    return fields;
}
