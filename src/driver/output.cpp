#include "driver/output.h"

#include "driver/menus.h"
#include "platform/codepage.h"
#include "platform/dosfiles.h"
#include "platform/printspool.h"
#include "report/worksheet.h"
#include "ui/console.h"
#include "ui/mouserequests.h"
#include "ui/prompts.h"
#include "ui/scrollback.h"

#include <climits>
#include <cstdlib>
#include <deque>
#include <sys/stat.h>
#include <utility>

namespace {


// A failure the user must read: on row 23 in the highlight colours, until
// any key; then the screen is cleared for the identify menu.
void reportFailure(const std::string& message) {
    showMessageUntilKey(23, 1, message + ".  Hit <Enter>");
    setColours(normalColours);
    clearScreen();
}

// The absolute spelling of a path whose directory exists: the directory's
// real path and the last name.
std::string canonicalSpelling(const std::string& unixPath) {
    std::size_t slash = unixPath.rfind('/');
    std::string directory = slash == std::string::npos ? "." : unixPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? unixPath : unixPath.substr(slash + 1);
    char resolved[PATH_MAX];
    if (realpath(directory.c_str(), resolved) == nullptr) return unixPath;
    return std::string(resolved) + "/" + name;
}

// The file's name after "Writing to file: ", on row 12 from column 37: its
// absolute path as found on disk, cut at the front when the row is too short.
std::string shownFileName(const std::string& unixPath) {
    constexpr std::size_t room = screenColumns - 36;
    const std::string cut = "...";
    std::string name = utf8ToCp437(canonicalSpelling(unixPath));
    if (name.size() > room) name = cut + name.substr(name.size() - (room - cut.size()));
    return name;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

bool namesDatabaseFile(const std::string& databaseDir, const std::string& outputName) {
    std::string output = resolveDosPath(outputName);
    std::string outputSpelling = upperCaseLetters(canonicalSpelling(output));
    for (const char* file : {individualsFile, marriagesFile, namesFile, notesFile}) {
        std::string database = resolveDosPath(databaseFilePath(databaseDir, file));
        // Names are matched as the database's own lookups match them: without
        // regard to case, so a new file could not stand in for a missing one.
        if (sameFile(output, database) || outputSpelling == upperCaseLetters(canonicalSpelling(database))) return true;
    }
    return false;
}

std::optional<OutputChoice> chooseOutput(DriverState& state) {
    OutputChoice choice;
    clearScreen();
    switch (showDriverMenu(state, outputMenu)) {
    case 1: choice.target = OutputTarget::Screen; break;
    case 2: choice.target = OutputTarget::Printer; break;
    case 3: choice.target = OutputTarget::File; break;
    default: closeWindow(); return std::nullopt;
    }

    if (choice.target == OutputTarget::File) {
        setColours(normalColours);
        locate(18, 15);
        std::string reply = readLine("Location and name of file: ");
        writeAt(18, 1, std::string(80, ' '));
        choice.fileName = reply.empty() ? "PRINT.DAT" : reply;
        if (namesDatabaseFile(state.databaseDir, choice.fileName)) {
            reportFailure(choice.fileName + " is a file of the database, which is never written");
            closeWindow();
            return std::nullopt;
        }
        if (fileNotFound(choice.fileName) == 0) {
            writeAt(18, 15, choice.fileName + " already exists.  Overwrite it? (Y/N) ");
            char answer = answerLetter(waitKey());
            setColours(normalColours);
            writeAt(18, 1, std::string(80, ' '));
            if (answer != 'Y') {
                closeWindow();
                return std::nullopt;
            }
        }
    }

    writeAt(21, 15, "Print Notes? (Y/N) <Y> ");
    KeyCode key = waitKey();
    writeText(std::string(1, static_cast<char>(key > 0 && key < 256 ? key : 0)));
    choice.notesWanted = answerLetter(key) != 'N';

    closeWindow();
    clearScreen();
    return choice;
}

void runWorksheet(DriverState& state, const OutputChoice& choice) {
    ReportChannel channel;
    switch (choice.target) {
    case OutputTarget::Screen: channel = openScreenChannel(); break;
    case OutputTarget::Printer: channel = openPrinterChannel(state.printerLineWidth); break;
    case OutputTarget::File: {
        std::string unixPath = resolveDosPath(choice.fileName);
        if (!openFileChannel(channel, unixPath, choice.fileName)) {
            reportFailure("Cannot create " + choice.fileName + ": " + channel.failure);
            return;
        }
        locate(12, 20);
        setColours(highlightColours);
        writeText("Writing to file: " + shownFileName(unixPath));
        setColours(normalColours);
        break;
    }
    }

    // Every row of a screen worksheet is kept, so that it can be read back.
    const bool onScreen = choice.target == OutputTarget::Screen;
    if (onScreen) startScrollRecording();
    composeWorksheet(state.databaseDir, state.counts, state.currentRin, choice.notesWanted, channel);
    std::deque<ScreenRow> scrolledOff = onScreen ? stopScrollRecording() : std::deque<ScreenRow>{};
    if (!finishReport(channel)) {
        reportFailure("Cannot write " + choice.fileName + ": " + channel.failure);
        return;
    }
    if (choice.target == OutputTarget::Printer) {
        PrintJobResult printed = sendRawPrintJob(channel.pending, "Kinscribe worksheet");
        if (!printed.sent) {
            reportFailure("Not printed: " + printed.failure);
            return;
        }
    }

    locate(24, 30);
    setColours(highlightColours);
    writeText("Hit <Enter>");
    if (onScreen) {
        readBackScreen(std::move(scrolledOff));
    } else {
        waitAnyKey();
    }
    setColours(normalColours);
    clearScreen();
}
