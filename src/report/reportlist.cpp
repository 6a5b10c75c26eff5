/*
 * Holds the table of reports and the lookups into it. A caller finds a row by kind, command or
 * key, and runs the row's compose or draw function with a ReportAsked. The small functions before
 * the table give composers and drawers of differing parameters one signature, each passing on just
 * the fields its report uses. The table is constant and lives as long as the program, so the
 * pointers, references and span handed out stay valid.
 */
#include "report/reportlist.h"

#include "report/descendants.h"
#include "report/drawncharts.h"
#include "report/pedigree.h"
#include "report/relationship.h"
#include "report/worksheet.h"

#include <algorithm>
#include <array>

namespace {

// Each generation doubles the people a full pedigree can hold.
constexpr int mostPedigreeGenerations = 30;

// The one adapter that passes on notesWanted; the worksheet's row is likewise the only one with
// notes set.
void composeWorksheetAsked(FamilyNavigator& family, const ReportAsked& asked, DocumentSink& report) {
    composeWorksheet(family, asked.rin, asked.notesWanted, report);
}

// Serves two rows, pedigree and fan, as the fan has no text form of its own. composePedigree wants
// 1 generation or more while a ReportAsked starts with 0, so the count has to be filled in before
// the call.
void composePedigreeAsked(FamilyNavigator& family, const ReportAsked& asked, DocumentSink& report) {
    composePedigree(family, asked.rin, asked.generations, report);
}

// The generations go through unchanged, with neither the row's default nor its limits applied
// here.
void composeDescendantsAsked(FamilyNavigator& family, const ReportAsked& asked, DocumentSink& report) {
    composeDescendants(family, asked.rin, asked.generations, report);
}

// The drawers return the finished ChartDrawing instead of writing to a sink, which is why a row
// has separate compose and draw pointers.
ChartDrawing drawPedigreeAsked(FamilyNavigator& family, const ReportAsked& asked) {
    return drawnPedigree(family, asked.rin, asked.generations);
}

ChartDrawing drawDescendantsAsked(FamilyNavigator& family, const ReportAsked& asked) {
    return drawnDescendants(family, asked.rin, asked.generations);
}

// The fan differs from the pedigree only in this drawing; asked for as text, the same request goes
// to composePedigreeAsked.
ChartDrawing drawFanAsked(FamilyNavigator& family, const ReportAsked& asked) {
    return drawnFan(family, asked.rin, asked.generations);
}

// The order of the two people matters: otherRin becomes `second`, the one the sentence describes.
// With rin 5 and otherRin 9 the report says what 9 is to 5.
void composeRelationshipAsked(FamilyNavigator& family, const ReportAsked& asked, DocumentSink& report) {
    composeRelationship(family, asked.rin, asked.otherRin, report);
}

// The order of the rows is the order of the usage and help, and it differs from that of
// ReportKind, where relationship comes before fan. The help texts repeat numbers that stand in the
// generations fields, such as "1 to 30" for mostPedigreeGenerations and "2 to 8" for the fan, so
// the two have to be changed together. A row with readBackKey 0 has no key, and one with a null
// draw exists as text alone, so draw needs a test before it is called.
constexpr std::array reports{
    ReportListing{
        .kind = ReportKind::worksheet,
        .command = "worksheet",
        .people = ReportPeople::oneOrMore,
        .notes = true,
        .generations = {},
        .readBackKey = 'W',
        .readBackKeyPlace = 3,
        .namesLeadTo = ReportKind::worksheet,
        .help = "  The worksheet of each RIN, in the order given; all: every individual\n"
                "  that is not deleted, in RIN order.\n"
                "      --no-notes          leave the notes out (they are in by default)\n"
                "      --format=FORMAT     text (the default); printer: the printer's byte\n"
                "                          stream as a raw print queue gets it; pdf: the PDF\n"
                "                          a print queue with a driver gets; svg: for a\n"
                "                          chart, the chart drawn as an SVG picture\n"
                "      --paper=PAPER       the PDF's paper: a4 or letter (a drawn chart's\n"
                "                          is A4 by default, a worksheet's the system's)\n"
                "      --encoding=ENCODING for text: utf-8 (the default, LF line ends) or\n"
                "                          cp437 (the bytes of the File output, CR LF)\n"
                "  -o, --output=FILE       write to FILE instead of standard output\n"
                "      --private-living    the living as Living and the surname alone, no\n"
                "                          dates, places or notes (everyone is shown as\n"
                "                          recorded unless it is given)\n",
        .compose = composeWorksheetAsked,
        .draw = nullptr,
    },
    ReportListing{
        .kind = ReportKind::pedigree,
        .command = "pedigree",
        .people = ReportPeople::one,
        .notes = false,
        .generations = {.byDefault = defaultPedigreeGenerations, .most = mostPedigreeGenerations, .all = false},
        .readBackKey = 'P',
        .readBackKeyPlace = 1,
        .namesLeadTo = ReportKind::pedigree,
        .help = "  The pedigree chart of RIN: the person and three generations of ancestors\n"
                "  a chart, numbered 1 (the person), 2n (a father), 2n+1 (a mother).\n"
                "      --generations=N     N generations of ancestors, 1 to 30 (3 by default,\n"
                "                          one chart); the charts that go on from the right\n"
                "                          edge follow, numbered\n"
                "  As svg or pdf, drawn: a box a person, generations left to right, five\n"
                "  generations a landscape page in the PDF.\n",
        .compose = composePedigreeAsked,
        .draw = drawPedigreeAsked,
    },
    ReportListing{
        .kind = ReportKind::descendants,
        .command = "descendants",
        .people = ReportPeople::one,
        .notes = false,
        .generations = {.byDefault = defaultDescendantGenerations, .most = allDescendantGenerations, .all = true},
        .readBackKey = 'D',
        .readBackKeyPlace = 2,
        .namesLeadTo = ReportKind::descendants,
        .help = "  The descendant chart of RIN: the descendants indented by generation and\n"
                "  numbered 1, 1.1, 1.1.2, ..., each marriage's spouse before its children.\n"
                "      --generations=N|all N generations of descendants (4 by default), or all\n"
                "  As svg or pdf, drawn: a tree of boxes from the person down.\n",
        .compose = composeDescendantsAsked,
        .draw = drawDescendantsAsked,
    },
    ReportListing{
        .kind = ReportKind::fan,
        .command = "fan",
        .people = ReportPeople::one,
        .notes = false,
        .generations = {.byDefault = 5, .most = 8, .all = false, .least = 2},
        .readBackKey = 0,
        .readBackKeyPlace = 0,
        .namesLeadTo = ReportKind::pedigree,
        .help = "  The fan chart of RIN: the person at the centre, each generation of\n"
                "  ancestors a ring of sectors round it, fathers to the left, as svg or pdf\n"
                "  (as text or printer: the pedigree chart of as many generations).\n"
                "      --generations=N     N generations of ancestors, 2 to 8 (5 by default)\n",
        .compose = composePedigreeAsked,
        .draw = drawFanAsked,
    },
    ReportListing{
        .kind = ReportKind::relationship,
        .command = "relationship",
        .people = ReportPeople::two,
        .notes = false,
        .generations = {},
        .readBackKey = 0,
        .readBackKeyPlace = 0,
        .namesLeadTo = ReportKind::worksheet,
        .help = "  How the second RIN is related to the first: the closest common ancestors,\n"
                "  the path from each up to them, and the relationship named.\n"
                "  The three take the worksheet's --format, --encoding, -o (--output) and\n"
                "  --private-living, and show everyone as recorded unless it is given.\n",
        .compose = composeRelationshipAsked,
        .draw = nullptr,
    },
};

}  // namespace

// The array becomes a view of constant rows; nothing is copied.
std::span<const ReportListing> reportList() { return reports; }

// Searches by kind, since a row's place is not the enum's value. Each ReportKind must have a row:
// the result is dereferenced with no test for the end, so a new kind and its row belong in the
// same change.
const ReportListing& listedReport(ReportKind kind) {
    return *std::find_if(reports.begin(), reports.end(),
                         [kind](const ReportListing& report) { return report.kind == kind; });
}

// The match is exact and minds the case: "fan" finds its row, while "Fan" or an empty command
// gives null.
const ReportListing* reportOfCommand(std::string_view command) {
    auto found = std::find_if(reports.begin(), reports.end(),
                              [command](const ReportListing& report) { return report.command == command; });
    // &* makes a plain pointer of the iterator, which std::array does not promise to be one
    // already.
    return found == reports.end() ? nullptr : &*found;
}

const ReportListing* reportOfKey(int key) {
    // The table holds capitals, so a small letter is moved up by 32: 'p', 112, becomes 80, 'P'.
    // Other key codes are compared as they come.
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    auto found = std::find_if(reports.begin(), reports.end(), [key](const ReportListing& report) {
        // The test for 0 keeps a key of 0 from finding the fan, the first row without a key.
        return report.readBackKey != 0 && report.readBackKey == key;
    });
    return found == reports.end() ? nullptr : &*found;
}

// compose is set in all five rows, so unlike draw it is called without a test.
void composeListedReport(FamilyNavigator& family, const ReportAsked& asked, DocumentSink& report) {
    listedReport(asked.kind).compose(family, asked, report);
}
