// A small tmpfs mounted on a folder for a test, to make a full disk or a
// read-only file system for real; unmounted when the value goes. Only root
// may mount: elsewhere mounted stays false and why says so, for a skip.
#pragma once

#include <string>

struct SmallFileSystem {
    explicit SmallFileSystem(std::string folder, const char* size = "64k");
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Fills what room is left with a file of this name.
    void fill(const std::string& fillerName) const;
    // Mounted again read-only; false when that failed.
    bool makeReadOnly() const;

    std::string folder;
    std::string size;
    bool mounted = false;
    std::string why;  // why it is not mounted
};
