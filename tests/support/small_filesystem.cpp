/*
 * Mounts a size-limited tmpfs over a folder for as long as the object lives. The constructor
 * records success in mounted or the reason in why, and the destructor unmounts only what was
 * mounted.
 */
#include "small_filesystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>

SmallFileSystem::SmallFileSystem(std::string where, const char* sizeOption)
    : folder(std::move(where)), size(sizeOption) {
    if (geteuid() != 0) {
        why = "mounting a small file system needs root";
        return;
    }
    const std::string options = "size=" + size;
    mounted = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted) why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
}

SmallFileSystem::~SmallFileSystem() {
    // The detach lets the unmount succeed even while files in the folder are still open.
    if (mounted) umount2(folder.c_str(), MNT_DETACH);
}

// Needs mounted to be true: the loops stop only when a write fails, which the tmpfs size brings
// about soon.
void SmallFileSystem::fill(const std::string& fillerName) const {
    int descriptor = open((folder + "/" + fillerName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) return;
    const std::string block(4096, 'f');
    while (write(descriptor, block.data(), block.size()) > 0) {
    }
    // The last bytes of a page that a block did not fit in.
    while (write(descriptor, "f", 1) > 0) {
    }
    close(descriptor);
}

bool SmallFileSystem::makeReadOnly() const {
    const std::string options = "size=" + size;
    // A remount replaces the old flags, so nosuid and nodev are given again. It fails while a file
    // there is open for writing.
    return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}
