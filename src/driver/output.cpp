/*
 * Takes a report from the question of where it should go to the finished output. chooseOutput
 * turns the menu answer and the typed replies into an OutputChoice, and writeReport opens a
 * channel for that choice, composes the report into it and finishes it. Failures are shown through
 * reportFailure before an empty result comes back, so callers just test the result and add no
 * message of their own. Reports that can be read back are given a sender, which leads round to
 * sendReport and its own output menu. state.database is dereferenced without a test, so it must be
 * filled before a report is run.
 */
#include "driver/output.h"

#include "driver/menus.h"
#include "platform/dosfiles.h"
#include "platform/files.h"
#include "report/reportlist.h"
#include "report/worksheet.h"
#include "ui/console.h"
#include "ui/mouserequests.h"
#include "ui/prompts.h"
#include "ui/screenlayout.h"

#include <memory>
#include <vector>

namespace {

// A failure the user must read: on the message row in the highlight colours, until
// any key; then the screen is cleared for the identify menu.
void reportFailure(const std::string& message) {
    showMessageUntilKey(messageRow, 1, message + ".  Hit <Enter>");
    setColours(normalColours);
    clearScreen();
}

}  // namespace

bool pathIsDatabaseFile(const std::string& databaseDir, const std::string& unixPath) {
    // The database's names go through resolveDosPath just as a typed output name does in
    // namesDatabaseFile, so resolved paths are compared with a resolved path.
    std::vector<std::string> databaseFiles;
    for (const char* file : {individualsFile, marriagesFile, namesFile, notesFile}) {
        databaseFiles.push_back(resolveDosPath(databaseFilePath(databaseDir, file)));
    }
    return namesOneOfFiles(unixPath, databaseFiles);
}

bool namesDatabaseFile(const std::string& databaseDir, const std::string& outputName) {
    return pathIsDatabaseFile(databaseDir, resolveDosPath(outputName));
}

std::optional<OutputChoice> chooseOutput(DriverState& state, bool notesAsked) {
    OutputChoice choice;
    clearScreen();
    switch (showDriverMenu(state, outputMenu)) {
    case 1: choice.target = OutputTarget::screen; break;
    case 2: choice.target = OutputTarget::printer; break;
    case 3: choice.target = OutputTarget::file; break;
    // The menu's window is still open after the menu answers, so each way out of this function has
    // to close it.
    default: closeWindow(); return std::nullopt;
    }

    if (choice.target == OutputTarget::file) {
        setColours(normalColours);
        locate(outputFileQuestionRow, outputQuestionColumn);
        std::string reply = readLine("Location and name of file: ");
        writeAt(outputFileQuestionRow, 1, std::string(outputFileQuestionBlanks, ' '));
        choice.fileName = reply.empty() ? "PRINT.DAT" : reply;
        // Tested before the overwrite question, so that a Y there cannot be consent to replace a
        // database file, and after PRINT.DAT has been filled in for an empty reply.
        if (namesDatabaseFile(state.database->directory(), choice.fileName)) {
            reportFailure(choice.fileName + " is a file of the database, which is never written");
            closeWindow();
            return std::nullopt;
        }
        // 0 means that the file exists. Any answer but Y gives up the whole choice rather than
        // asking for another name.
        if (fileNotFound(choice.fileName) == 0) {
            writeAt(outputFileQuestionRow, outputQuestionColumn,
                    choice.fileName + " already exists.  Overwrite it? (Y/N) ");
            char answer = answerLetter(waitKey());
            setColours(normalColours);
            writeAt(outputFileQuestionRow, 1, std::string(outputFileQuestionBlanks, ' '));
            if (answer != 'Y') {
                closeWindow();
                return std::nullopt;
            }
        }
    }

    if (notesAsked) {
        writeAt(printNotesQuestionRow, outputQuestionColumn, "Print Notes? (Y/N) <Y> ");
        KeyCode key = waitKey();
        // Codes outside 1 to 255 are echoed as a zero byte, since the cast alone could turn them
        // into an unrelated letter: 334 would be cut down to 78, an N.
        writeText(std::string(1, static_cast<char>(key > 0 && key < 256 ? key : 0)));
        // Anything but N counts as yes, which makes Enter take the default shown in the prompt.
        choice.notesWanted = answerLetter(key) != 'N';
    }

    closeWindow();
    clearScreen();
    return choice;
}

namespace {

// The channel of the choice with the report composed into it and finished;
// nothing when it failed, which has been reported.
std::unique_ptr<ReportChannel> writeReport(DriverState& state, const OutputChoice& choice,
                                           const WorksheetRequest& request, const ReadBackReport& report) {
    ChannelOpening opening = openReportChannel(choice.target, choice.fileName, state.printerLineWidth);
    if (!opening.channel) {
        reportFailure(opening.failure);
        return nullptr;
    }
    composeIntoChannel(*opening.channel, request, report);
    // The result is a failure text, empty on success. Returning here destroys the channel along
    // with opening.
    if (std::string failure = finishReport(*opening.channel); !failure.empty()) {
        reportFailure(failure);
        return nullptr;
    }
    setColours(highlightColours);
    if (const std::string note = deliveryNote(*opening.channel); !note.empty()) writeAt(messageRow, 1, note);
    locate(hitEnterRow, closingPromptColumn);
    writeText("Hit <Enter>");
    // The move must be spelled out: channel is a member of opening, which a return statement does
    // not move by itself, and a unique_ptr cannot be copied.
    return std::move(opening.channel);
}

ReportSender senderFor(DriverState& state) {
    // Holds state by reference, so a sender must not outlive the DriverState it was made from.
    return [&state](const ReadBackReport& report) { sendReport(state, report); };
}

}  // namespace

void runWorksheet(DriverState& state, const OutputChoice& choice) {
    const WorksheetRequest request{*state.database, state.currentRin, choice.notesWanted};
    // Kept in a variable because the closing prompt still works on the finished channel. The last
    // 0 stands where a relationship report has its second RIN.
    std::unique_ptr<ReportChannel> channel =
        writeReport(state, choice, request, {ReportKind::worksheet, state.currentRin, 0});
    if (!channel) return;
    waitAtClosingPrompt(*channel, request, senderFor(state));
    setColours(normalColours);
    clearScreen();
}

void sendReport(DriverState& state, const ReadBackReport& report) {
    std::optional<OutputChoice> choice = chooseOutput(state, listedReport(report.view).notes);
    if (!choice || choice->target == OutputTarget::screen) return;
    const WorksheetRequest request{*state.database, report.rin, choice->notesWanted};
    // Just success matters here: the returned channel is a temporary, destroyed before the key is
    // waited for.
    if (writeReport(state, *choice, request, report)) waitAnyKey();
}

namespace {

// A report of the database's on a screen cleared in the program's colours,
// read back from its first line, and the screen cleared after it.
void showOnScreen(DriverState& state, const ReadBackReport& report) {
    setColours(normalColours);
    clearScreen();
    // The request takes its RIN from the report, not from state.currentRin, and always has notes
    // on, as no question is asked on this path.
    showReportOnScreen({*state.database, report.rin, true}, report, senderFor(state));
    setColours(normalColours);
    clearScreen();
}

}  // namespace

void showRelationshipOnScreen(DriverState& state, std::int32_t first, std::int32_t second) {
    showOnScreen(state, {ReportKind::relationship, first, second});
}

void showWorksheetOnScreen(DriverState& state, std::int32_t rin) {
    showOnScreen(state, {ReportKind::worksheet, rin, 0});
}
