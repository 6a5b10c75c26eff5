// Windows has no tmpfs to mount: the tests that need a full or read-only
// file system skip there.
#include "small_filesystem.h"

#include <utility>

SmallFileSystem::SmallFileSystem(std::string where, const char* sizeOption)
    : folder(std::move(where)), size(sizeOption) {
    why = "no small file system can be mounted on Windows";
}

SmallFileSystem::~SmallFileSystem() = default;

void SmallFileSystem::fill(const std::string&) const {}

bool SmallFileSystem::makeReadOnly() const { return false; }
