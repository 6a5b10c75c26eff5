// The list of reports: each report named once, with its command, its key in
// the read-back, its generations and its composer. The read-back, the
// interactive outputs, the command line, its help and the site read them
// here; a new report is one more row and the composer it names.
#pragma once

#include "database/family.h"
#include "document/document.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class ReportKind { worksheet, pedigree, descendants, relationship, fan };

// One report asked for: which, whose (and for a report of two people the
// other), how many generations (for a report that has them) and whether with
// the notes (for one that has them).
struct ReportAsked {
    ReportKind kind = ReportKind::worksheet;
    std::int32_t rin = 0;
    std::int32_t otherRin = 0;
    int generations = 0;
    bool notesWanted = true;
};

// Writes the report asked for to the document, read through the family model.
using ReportComposer = void (*)(FamilyNavigator& family, const ReportAsked& asked, DocumentSink& report);

// The report asked for as a drawing, for a report that is drawn (the SVG,
// the typeset PDF).
using ChartDrawer = ChartDrawing (*)(FamilyNavigator& family, const ReportAsked& asked);

// The people a report is of, as the command line takes their RINs.
enum class ReportPeople {
    oneOrMore,  // one report of each RIN, or of everyone ("all")
    one,
    two,  // one report of both
};

// The generations a report can be asked for; a report without them has a
// default of 0.
struct ReportGenerations {
    int byDefault = 0;  // in the read-back, and on the command line unless asked
    int most = 0;       // the most --generations takes
    bool all = false;   // --generations=all asks for the most
    int least = 1;      // the fewest --generations takes
};

struct ReportListing {
    ReportKind kind = ReportKind::worksheet;
    std::string_view command;  // the command line's command
    ReportPeople people = ReportPeople::one;
    bool notes = false;  // has the notes: --no-notes, and the output's "Print Notes?"
    ReportGenerations generations;
    // The read-back's key (a capital letter; 0 for none), where it stands in
    // the keys row 24 names, and the report a name on it leads to.
    char readBackKey = 0;
    int readBackKeyPlace = 0;
    ReportKind namesLeadTo = ReportKind::worksheet;
    // Its lines in the command line's help, after the command's usage line.
    std::string_view help;
    ReportComposer compose = nullptr;
    ChartDrawer draw = nullptr;  // null for a report that is text alone
};

// Every report, in the order the command line's usage and help list them.
std::span<const ReportListing> reportList();

const ReportListing& listedReport(ReportKind kind);
// The report of a command, or of a read-back key (in either case); null for none.
const ReportListing* reportOfCommand(std::string_view command);
const ReportListing* reportOfKey(int key);

// The report asked for, by its listing's composer.
void composeListedReport(FamilyNavigator& family, const ReportAsked& asked, DocumentSink& report);
