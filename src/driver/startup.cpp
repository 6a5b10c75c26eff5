/*
 * Brings the program from a blank console to the identify loop. runProgram owns the DriverState
 * and fixes the order: title screen and menu parameters first, then the database location, then
 * the opened database, on which the loop depends. A location is kept as typed for messages, while
 * databaseDirFor makes the directory that is tested and opened.
 */
#include "driver/startup.h"

#include "driver/identify.h"
#include "platform/codepage.h"
#include "platform/hostsystem.h"
#include "ui/console.h"
#include "ui/mouserequests.h"
#include "ui/prompts.h"
#include "ui/screenlayout.h"

void showTitleScreen(DriverState& state) {
    initScreen();
    setColours(7, 0);
    clearScreen();
    const std::string shade(80, '\xB2');
    for (int line = 0; line < 24; ++line) writeLine(shade);

    setColours(14);
    const std::string name = " * Kinscribe * ";
    // Centres the name in 80 columns: its 15 characters leave 65, half of that is 32, so it starts
    // in column 33.
    writeAt(6, static_cast<int>(80 - name.size()) / 2 + 1, name);
    writeAt(7, 31, " *     for     * ");
    writeAt(8, 25, " Personal Ancestral File (tm) ");
    writeAt(20, 12, "Personal Ancestral File and PAF are registered trademarks");
    writeAt(21, 21, "of the Corporation of the President of");
    writeAt(22, 16, "The Church of Jesus Christ of Latter-Day Saints");

    setColours(7, 0);
    mouseReset();
    state.menuHint = buildMenuHint();
    state.windowParams = WindowParams{};
}

std::optional<std::string> askDatabaseLocation(DriverState& state) {
    switch (showDriverMenu(state, locationMenu)) {
    case 1: return "A:";
    case 2: return "B:";
    case 3: return "C:\\PAF\\DATA\\";
    default: break;
    }
    locate(locationPromptRow, locationPromptColumn);
    std::optional<std::string> location = readLineOrEscape("Location of PAF database: ");
    if (!location) return std::nullopt;
    // The empty test comes first because back() needs at least one character. An empty reply
    // becomes "\", and "C:\PAF" becomes "C:\PAF\".
    if (location->empty() || location->back() != '\\') *location += '\\';
    setColours(normalColours);
    writeAt(locationPromptRow, locationPromptColumn, std::string(locationPromptBlanks, ' '));
    return location;
}

std::string databaseDirFor(const std::string& location) {
    if (!location.starts_with("~/")) return location;
    std::optional<std::string> home = homeDirectory();
    if (!home) return location;
    // The location is code page 437 text, as typed; the home directory's
    // name comes as UTF-8.
    std::optional<std::string> homeDir = cp437FromUtf8(*home);
    if (!homeDir) return location;
    // substr(1) drops just the "~": with the home directory /home/user, "~/paf\" gives
    // "/home/user/paf\".
    return *homeDir + location.substr(1);
}

std::string missingDatabaseMessage(const std::string& location) {
    const std::string before = "No INDIV2.DAT in ";
    const std::string after = ".  Hit <Enter>";
    // A long location keeps its end, where the directory that was meant is named.
    const std::size_t room = 80 - before.size() - after.size();
    std::string shown = location;
    // The fixed texts take 17 and 14 characters, which leaves room for 49. A location of 60 is
    // shown as "..." and its last 46, filling the row exactly.
    if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
    return before + shown + after;
}

std::string chooseDatabaseLocation(DriverState& state) {
    for (;;) {
        if (std::optional<std::string> location = askDatabaseLocation(state)) {
            std::string databaseDir = databaseDirFor(*location);
            // Success returns with the menu's window still open; runProgram closes it.
            if (holdsIndividualsFile(databaseDir)) return databaseDir;
            // On the menu's page, blank on the title screen there: the
            // message goes with the menu's window.
            showMessageUntilKey(missingDatabaseRow, 1, missingDatabaseMessage(*location));
        }
        // Reached after Esc and after a failed location alike, so each round closes the window its
        // menu opened before the next one.
        closeWindow();
    }
}

void runProgram() {
    DriverState state;
    showTitleScreen(state);
    std::string databaseDir = chooseDatabaseLocation(state);
    closeWindow();
    // Must come before the loop, since running a report dereferences state.database.
    state.database.emplace(OpenedDatabase::forTheProgram(std::move(databaseDir)));
    while (identifyIndividual(state)) {
    }
}
