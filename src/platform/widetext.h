// Text for the Win32 API, in the Windows build only: the program's UTF-8 as
// the API's wide characters and back, and an error code in the system's words.
#pragma once

#include <string>
#include <string_view>

// A byte that is not UTF-8 becomes U+FFFD, as it would in a name the system
// cannot have.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// The system's message for a GetLastError code ("Access is denied"), without
// the full stop and line end Windows puts after it.
std::string systemErrorText(unsigned long code);
