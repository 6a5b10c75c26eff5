// The help screen's 22 lines, as the program shows them from row 1 in 7 on 1
// above "Hit <Enter>": held once for the tests that read the screen back.
#pragma once

#include <string>
#include <vector>

// Entry i belongs on row i + 1, so the empty strings hold the places of blank rows and may not be
// dropped. Two lines, the one ending in "not used by " and the one ending in "PAF files. ", carry
// a trailing blank that is part of the text; a test that trims what it reads back must trim these
// as well. Being inline, the list is one object however many tests include the header.
inline const std::vector<std::string> helpScreenLines = {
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
