// Paths as the system takes them: a DOS-style name spelled as the system's
// path, its names matched without regard to case where the file system
// does not do that itself, and the program's UTF-8 paths as std::filesystem
// paths and back. One source file per system (systempath_posix.cpp,
// systempath_win32.cpp); platform/dosfiles.h builds on them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The system's spelling of a DOS-style name (code page 437 text), without
// looking at the disk beyond which drives there are: UTF-8, and on Unix "/"
// for "\" with the drive dropped ("C:\PAF\" is "/PAF/", "A:" is "./"). On
// Windows the name is a path as it is, but for "A:" and "B:", which mean the
// current directory unless the computer has that drive.
std::string systemSpelling(std::string_view dosName);

// The spelled path with each existing name in the case the disk has it, when
// no entry of exactly that name exists; the rest stays as typed. On Windows,
// whose file names are case-blind already, the path as it is.
std::string caseBlindPath(const std::string& spelled);

// The UTF-8 path as std::filesystem takes it, and a std::filesystem path as
// UTF-8.
std::filesystem::path systemPath(std::string_view utf8);
std::string utf8Path(const std::filesystem::path& path);
