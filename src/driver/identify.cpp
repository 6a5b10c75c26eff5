#include "driver/identify.h"

#include "database/individual.h"
#include "database/numbertext.h"
#include "driver/menus.h"
#include "driver/output.h"
#include "search/databasecheck.h"
#include "search/findinglistscreen.h"
#include "search/individualform.h"
#include "search/namelistscreen.h"
#include "search/scan.h"
#include "ui/console.h"
#include "ui/prompts.h"
#include "ui/screenlayout.h"

#include <optional>
#include <vector>

namespace {

// Each entry becomes one writeLine call, so the text is broken into lines by hand. The closing
// prompt goes to hitEnterRow afterwards, and a longer text has to leave that row free.
const char* const helpLines[] = {
    "                                 Help Screen",
    "",
    "Kinscribe for Personal Ancestral File (PAF) is a program that will",
    "create a worksheet for an individual which contains the information found in",
    "a PAF database that relates to that person.  The person's parents, spouse(s),",
    "children, their spouse(s), and grandchild are also shown on the screen,",
    "printer, or a file.",
    "",
    "Kinscribe works only with PAF databases containing INDIV2.DAT,",
    "MARR2.DAT, NAME2.DAT and NOTES2.DAT.  Other files of PAF are not used by ",
    "Kinscribe nor are GEDCOM files.",
    "",
    "To use Kinscribe, you must know:",
    "       (1)  Where the PAF database is located (C:\\PAF\\DATA, B:, etc.)",
    "       (2)  The individual's Record Identification Number (RIN) or information",
    "            about the individual to search on just as PAF does to locate",
    "            individuals.",
    "       (3)  Where and what to name the output file, if selected.",
    "Kinscribe only reads and does not write to PAF files. ",
    "",
    "Personal Ancestral File and PAF are registered trademarks of the Corporation",
    "of the President of The Church of Jesus Christ of Latter-Day Saints.",
};

// The individual the user confirmed is read again: true when it is not a
// deleted record and may go on to the output and the worksheet.
bool passesDeletedCheck(DriverState& state) {
    if (isDeleted(state.database->family().individual(state.currentRin))) {
        setColours(normalColours);
        writeAt(messageRow, 1, std::string(messageBlanks, ' '));
        showMessageUntilKey(messageRow, 1, "Individual record is deleted.  Hit <Enter>");
        writeAt(messageRow, 1, std::string(messageBlanks, ' '));
        return false;
    }
    return true;
}

bool knowRin(DriverState& state) {
    setColours(normalColours);
    writeAt(rinQuestionRow, 1, "Which RIN");
    std::int32_t rin = readNumber("");
    const OpenedDatabase& database = *state.database;
    const std::int32_t count = database.counts().individualCount;
    if (rin < 1 || rin > count) {
        showMessageUntilKey(rinRangeMessageRow, 1, "RINs must be between 1 and" + numberText(count) + ".  Hit <Enter>");
        writeAt(rinRangeMessageRow, 1, std::string(messageBlanks, ' '));
        writeAt(rinQuestionRow, 1, std::string(rinQuestionBlanks, ' '));
        return false;
    }
    state.currentRin = rin;
    drawIndividualForm();
    {
        // One individual shown is one operation: the question waits outside it.
        const ReadOperation shown = database.readOperation();
        const FamilyNavigator& family = database.family();
        showIndividual(family, normalColours.foreground, normalColours.background, family.individual(rin));
    }
    locate(messageRow, 1);
    setColours(highlightColours);
    writeText("RIN =");
    writeNumber(rin);
    writeText(" Is this the individual? (Y/N)");
    setColours(normalColours);
    return waitForYesOrNo() == 'Y' && passesDeletedCheck(state);
}

// The findings of the check of the database on the screen, the person of
// one taken shown on the screen, and the findings coming back as they were,
// until Esc.
void browseFindings(DriverState& state, const DatabaseFindings& findings, const NameList& list, FindingListView& view) {
    while (std::optional<std::int32_t> rin = pickFromFindings(findings, list, view)) {
        showWorksheetOnScreen(state, *rin);
    }
}

// The name list, read from the database files once, each read whole; a
// person taken from it is shown on the screen, or two taken by F4 how they
// are related, or by F5 the findings of the check of the same files (made
// the first time they are asked for), and the list comes back as it was,
// until Esc.
void browseNameList(DriverState& state) {
    OpenedDatabase whole = OpenedDatabase::wholeFilesOf(state.database->directory());
    const NameList list = buildNameList(whole.family());
    NameListView view;
    std::optional<DatabaseFindings> findings;
    FindingListView findingView;
    while (std::optional<NameListChoice> choice = pickFromNameList(list, view)) {
        if (choice->findings) {
            if (!findings) findings.emplace(checkDatabase(whole.family(), CheckOptions{}));
            browseFindings(state, *findings, list, findingView);
        } else if (choice->markedRin != 0) {
            showRelationshipOnScreen(state, choice->markedRin, choice->rin);
        } else {
            showWorksheetOnScreen(state, choice->rin);
        }
    }
    setColours(normalColours);
    clearScreen();
}

bool doNotKnowRin(DriverState& state) {
    state.currentRin = 0;
    const bool offered = findIndividual(*state.database, state.currentRin, normalColours, highlightColours,
                                        [&state] { browseNameList(state); });
    if (state.currentRin > 0) return passesDeletedCheck(state);
    if (state.currentRin == 0) {
        // The user has passed over every match: there were some.
        showMessageUntilKey(messageRow, 1, offered ? "No more matches.  Hit <Enter>" : "No match found.  Hit <Enter>");
        setColours(normalColours);
        writeAt(messageRow, 1, std::string(searchEndBlanks, ' '));
    }
    return false;
}

void helpScreen() {
    setColours(normalColours);
    showHelpScreen();
    showMessageUntilKey(hitEnterRow, helpScreenPromptColumn, "Hit <Enter>");
    setColours(normalColours);
    clearScreen();
}

}  // namespace

void showHelpScreen() {
    clearScreen();
    for (const char* line : helpLines) writeLine(line);
}

bool identifyIndividual(DriverState& state) {
    setColours(normalColours);
    clearScreen();
    setColours(highlightColours);
    writeAt(nameListKeyRow, 1, "F3 - Name list");
    setColours(normalColours);
    locate(1, 1);
    bool confirmed = false;
    // The case numbers follow the order of the choices in identifyMenu, so the two must change
    // together. Choice 4 and Esc (-1) both land in default, the one way to return false.
    switch (showDriverMenu(state, identifyMenu)) {
    case 1: confirmed = knowRin(state); break;
    case 2: confirmed = doNotKnowRin(state); break;
    case 3: helpScreen(); break;
    case otherKeyChoice:
        // This branch returns early and misses the shared closeWindow below, so it closes the menu
        // itself before the list is drawn.
        closeWindow();
        browseNameList(state);
        return true;
    default: clearScreen(); return false;
    }
    closeWindow();
    if (confirmed) {
        // Cancelling the output menu skips the worksheet but still returns true, so the program
        // goes on.
        if (std::optional<OutputChoice> choice = chooseOutput(state)) runWorksheet(state, *choice);
    }
    return true;
}
