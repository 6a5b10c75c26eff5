// Where the screens put their menus, questions and messages on the 80 x 25
// screen, each row and column named once with the reason for it: what it
// stands below, what a row of blanks overwrites and why it is that wide.
#pragma once

#include "platform/video.h"

// --- The driver's menus --------------------------------------------------
// A menu's window is as tall as its four choices and the two frame lines, and
// stands centred on column 38 by its title; what the menu asks next is
// written below it, on the page the window stays shown on.
constexpr int locationMenuTop = 11;  // rows 11 to 16
constexpr int identifyMenuTop = 10;  // rows 10 to 15
constexpr int outputMenuTop = 10;    // rows 10 to 15
constexpr int menuCentreColumn = 38;

// --- Under the location menu ---------------------------------------------
// "Location of PAF database: ", two rows below the menu.
constexpr int locationPromptRow = 18;
constexpr int locationPromptColumn = 25;
// The prompt and the location typed after it blanked: 80 from the prompt's
// column, so that the start of row 19, where a long location wraps, goes too.
constexpr int locationPromptBlanks = screenColumns;
// "No INDIV2.DAT in ...": the bottom scrolling row, on the menu's page (the
// message goes with the menu's window).
constexpr int missingDatabaseRow = 24;

// --- Under the identify menu ---------------------------------------------
// "Which RIN? ", the RIN typed after it and its "Redo from start" rows.
constexpr int rinQuestionRow = 20;
// Blanks over "Which RIN? " and a reply of up to seven characters.
constexpr int rinQuestionBlanks = 18;
// "RINs must be between 1 and ...": above the question, below the menu.
constexpr int rinRangeMessageRow = 18;

// --- Under the output menu -----------------------------------------------
// Both questions at column 15, under the menu's window: the file's name and
// "... already exists.  Overwrite it?" on row 18, "Print Notes?" on row 21.
constexpr int outputQuestionColumn = 15;
constexpr int outputFileQuestionRow = 18;
constexpr int printNotesQuestionRow = 21;
// The file question's row blanked whole: the question, the name typed after
// it and the overwrite question are as long as the name makes them.
constexpr int outputFileQuestionBlanks = screenColumns;
// "Writing to file: ...": the middle of the screen cleared for the output.
constexpr int writingToFileRow = 12;
constexpr int writingToFileColumn = 20;

// --- The message row ------------------------------------------------------
// Row 23, the first below the individual form's 21 rows and the row 22 its
// drawing ends on: the form's messages, the candidate's questions, "Searching
// ...", the identify messages and the failures of an output.
constexpr int messageRow = 23;
// Blanks over every message of the form and of the identify loop, the
// longest of them ("RINs must be between 1 and 2147483647 .  Hit <Enter>", 52
// characters) included.
constexpr int messageBlanks = 60;
// Blanks over "RIN = 2147483647  Is this the match? (Y/N)" (42 characters)
// and over the answered "Continue with the search? (Y/N) Y".
constexpr int matchQuestionBlanks = 46;
// Blanks over "No more matches.  Hit <Enter>", the longer of the two
// messages at the end of a search: as many as it has characters.
constexpr int searchEndBlanks = 29;

// --- The search form's key legend ------------------------------------------
// Row 25, below the message row, where no scrolling reaches.
constexpr int formLegendRow = 25;
constexpr int searchKeyColumn = 1;  // "F1 - Search"
constexpr int quitKeyColumn = 15;   // "F2 - Quit"

// --- "Hit <Enter>" --------------------------------------------------------
// Both on row 24, the bottom scrolling row: a worksheet's output ends above
// it and the read-back keeps it; the help screen's 22 lines end above it.
constexpr int hitEnterRow = 24;
constexpr int closingPromptColumn = 30;  // after a worksheet
// In the read-back of a screen report: the keys of the walk, or why a name
// clicked is no link, two columns after "Hit <Enter>" (30 to 40), in the 38
// columns left ("RIN -32768 is not in the database" is the longest, 33).
constexpr int walkNoteColumn = 43;
constexpr int walkNoteBlanks = 38;
// Beside them, the keys of the views and of the output ("P/D/W - view  O -
// output"): before "Hit <Enter>", from column 1 in the 28 columns up to the
// blank before it.
constexpr int viewKeysColumn = 1;
constexpr int viewKeysBlanks = 28;
constexpr int helpScreenPromptColumn = 33;  // under the help screen's title

// --- F3 on row 25 -----------------------------------------------------------
// The identify menu's page and the search form name the name list on row 25,
// where no scrolling reaches: on the form after "F2 - Quit" (column 15, nine
// characters) and three blanks, as "F2 - Quit" stands after "F1 - Search".
constexpr int nameListKeyRow = 25;
constexpr int nameListKeyColumn = 27;  // "F3 - Name list"
