#include "site/sitefolder.h"

#include "platform/files.h"
#include "platform/pendingfile.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

fs::path pathOfText(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string textOfPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

namespace {

bool holdsMarker(const fs::path& folder, const char* markerFile, std::string_view firstLine) {
    std::error_code error;
    const fs::path marker = folder / markerFile;
    if (!fs::is_regular_file(fs::symlink_status(marker, error))) return false;
    std::ifstream in(marker, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line == firstLine;
}

// A name beside the folder's that nothing has: ".NAME.kinscribe-WHAT-XXXXXX", as
// the program names what it writes beside a file, a long NAME cut so that it
// fits.
fs::path besideName(const fs::path& parent, const fs::path& name, const char* what, std::mt19937& random) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'x');
    for (char& ch : suffix) ch = letters[random() % (sizeof letters - 1)];
    return parent / pathOfText("." + besideNamePart(textOfPath(name)) + ".kinscribe-" + what + "-" + suffix);
}

}  // namespace

FolderPlacement placeFolder(const std::string& folder, const char* markerFile, std::string_view markerFirstLine,
                            const std::function<std::string(const std::string& newFolder)>& fill) {
    FolderPlacement placement;
    fs::path target = pathOfText(folder);
    while (!target.has_filename() && target.has_relative_path()) target = target.parent_path();
    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..") {
        placement.failure = folder + " is not a folder's name: give the site's folder by its name";
        return placement;
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    const bool exists = fs::exists(status);
    if (fs::is_symlink(status)) {
        placement.failure = folder + " is a symbolic link: it is left as it is";
        return placement;
    }
    if (exists && !fs::is_directory(status)) {
        placement.failure = folder + " exists and is not a folder: it is left as it is";
        return placement;
    }
    if (exists && !holdsMarker(target, markerFile, markerFirstLine)) {
        placement.failure = folder + " is a folder that kinscribe site did not write (it has no " +
                            std::string(markerFile) + "): it is left as it is; give a new folder";
        return placement;
    }

    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::mt19937 random(std::random_device{}());
    // A new folder of the user's permissions less the umask, as any folder the
    // user makes: the site is to be read by a web server too.
    // It is kept for removal by a signal until it is in place or gone.
    fs::path made;
    std::string making;
    for (int tries = 0; made.empty() && making.empty() && tries < 100; ++tries) {
        const fs::path candidate = besideName(parent, name, "new", random);
        const FolderMaking madeNow = makePendingFolder(textOfPath(candidate));
        if (madeNow.made) made = candidate;
        if (!madeNow.made && !madeNow.taken) making = madeNow.failure;
    }
    if (made.empty()) {
        placement.failure = "cannot make a folder beside " + folder + ": " +
                            (making.empty() ? std::string("every name tried was taken") : making);
        return placement;
    }
    const auto removeMade = [&made] {
        removeFolderTree(textOfPath(made));
        clearPendingFolder(textOfPath(made));
    };
    const auto madeInPlace = [&made] { clearPendingFolder(textOfPath(made)); };
    std::string failure;
    try {
        failure = fill(textOfPath(made));
    } catch (...) {
        // A job ended on the way (a database file that cannot be read, memory
        // run out) takes its half-made folder with it.
        removeMade();
        throw;
    }
    if (!failure.empty()) {
        removeMade();
        placement.failure = std::move(failure);
        return placement;
    }

    if (!exists) {
        {
            const EndingSignalsHeld held;
            fs::rename(made, target, error);
            if (!error) madeInPlace();
        }
        if (error) {
            removeMade();
            placement.failure = "cannot put the new site in place as " + folder + ": " + error.message();
        }
        return placement;
    }
    // The old site moved aside, the new one in its place, and only then the
    // old one removed; it comes back when the new one cannot take its place.
    fs::path aside;
    for (int tries = 0; aside.empty() && tries < 100; ++tries) {
        const fs::path candidate = besideName(parent, name, "old", random);
        if (!fs::exists(fs::symlink_status(candidate, error))) aside = candidate;
    }
    if (aside.empty()) {
        removeMade();
        placement.failure = "cannot move the old site " + folder + " aside: every name tried was taken";
        return placement;
    }
    // The two renames go together: a signal between them would leave no site
    // under the name. Once the new site is in place the old one is what a
    // signal removes, so that its removal is finished, never left half done.
    {
        const EndingSignalsHeld held;
        fs::rename(target, aside, error);
        if (error) {
            placement.failure = "cannot move the old site " + folder + " aside: " + error.message();
        } else {
            fs::rename(made, target, error);
            if (!error) {
                registerPendingFolder(textOfPath(aside));
            } else {
                placement.failure = "cannot put the new site in place as " + folder + ": " + error.message();
                std::error_code ignored;
                fs::rename(aside, target, ignored);
            }
        }
    }
    if (!placement.failure.empty()) {
        removeMade();
        return placement;
    }
    const std::string removal = removeFolderTree(textOfPath(aside));
    clearPendingFolder(textOfPath(aside));
    if (!removal.empty()) placement.leftOver = textOfPath(aside);
    return placement;
}
