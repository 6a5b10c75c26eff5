// File names typed the DOS way, made to work on Unix and on Windows:
// backslashes, drive designators, and names matched without regard to case.
// What differs between the systems is in platform/systempath.h.
#pragma once

#include <string>
#include <string_view>

// The system's path for a DOS-style name (code page 437 text), as UTF-8. On
// Unix "\" separates directories; a drive alone ("A:") is the current
// directory; a drive before a path is dropped ("C:\PAF\" is "/PAF/"); Unix
// paths pass as they are. On Windows the name is the path, but for "A:" and
// "B:" where the computer has no such drive (platform/systempath.h). Each
// existing directory or file name is matched without regard to case when no
// entry of exactly that name exists; the rest stays as typed.
std::string resolveDosPath(std::string_view dosName);

// The system's spelling of a DOS-style name without looking at the disk
// (systemSpelling of platform/systempath.h). resolveDosPath gives this same path whenever a file
// of exactly this name exists.
std::string dosNameSpelling(std::string_view dosName);

// Whether a file or directory answers to the name by the DOS find-first
// rules: "*" and "?" match, case is ignored, a directory counts, names
// starting with a dot are hidden. An empty name matches nothing.
bool dosNameExists(std::string_view dosName);

// DOS wildcard match of one name against a pattern, ignoring the case of
// a to z; "*.*" also matches a name without an extension.
bool dosWildcardMatch(std::string_view pattern, std::string_view name);
