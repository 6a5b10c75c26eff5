// The command line: what the arguments ask for (the interactive program, the
// help, the version, the reports of the list, a search, the GEDCOM export or
// the site without a screen), read the GNU way by getopt_long, and the usage
// texts.
#pragma once

#include "exchange/gedcomtext.h"
#include "render/filetext.h"
#include "report/reportlist.h"
#include "search/databasecheck.h"

#include <optional>
#include <string>
#include <vector>

// The exit statuses of the commands.
constexpr int exitSuccess = 0;
constexpr int exitJobFailed = 1;  // the job could not be done
constexpr int exitUsageError = 2;
constexpr int exitFindings = 3;  // check: the job done, and something found

// svg: a drawn chart, for the reports that are drawn.
enum class WorksheetFormat { text, printer, pdf, svg };
// The paper of a PDF: the system's (a worksheet's PDF unless asked), A4 or Letter.
enum class PaperChoice { system, a4, letter };

// A report of the list (report/reportlist.h): a worksheet of each RIN, a
// chart of one, how two are related; in the worksheet's formats.
struct ReportJob {
    ReportKind kind = ReportKind::worksheet;
    std::string database;           // as given, the way the location prompt takes it
    std::vector<std::string> rins;  // as given: numbers, and for the worksheet "all"
    bool notesWanted = true;        // for a report with notes
    int generations = 0;            // the report's default unless asked; for a report with generations
    WorksheetFormat format = WorksheetFormat::text;
    TextEncoding encoding = TextEncoding::utf8;
    PaperChoice paper = PaperChoice::system;  // a drawn chart's PDF is on A4 unless asked
    std::optional<std::string> outputPath;    // stdout when none
    bool privateLiving = false;               // the living as "Living" and the surname only
};

// One criterion of find: the option's name ("surname", "birth-place2") and
// its text as given (UTF-8).
struct FindCriterion {
    std::string option;
    std::string text;
};

enum class FindFormat { text, json };

struct FindJob {
    std::string database;
    std::vector<FindCriterion> criteria;  // in the order given
    // The name list's matching (UTF-8, as given): words, years and ~ words;
    // empty: none.
    std::string nameWords;
    std::string bornYears;  // a year or a range, checked when read; empty: none
    std::string diedYears;
    FindFormat format = FindFormat::text;
    bool privateLiving = false;  // the living matched and shown as "Living" and the surname only
    bool matchesNames() const { return !nameWords.empty() || !bornYears.empty() || !diedYears.empty(); }
};

// The whole database as a GEDCOM file.
struct GedcomJob {
    std::string database;
    std::optional<std::string> outputPath;  // stdout when none
    bool privateLiving = false;             // the living as "Living" and the surname only
    GedcomVersion gedcomVersion = GedcomVersion::v551;
};

// The web site of a database (site/site.h).
constexpr const char* defaultSiteFolder = "site";
struct SiteJob {
    std::string database;
    std::string folder = defaultSiteFolder;  // as given
    std::string title = "Family tree";       // UTF-8
    bool includeLiving = false;
};

// The check of a whole database (search/databasecheck.h).
struct CheckJob {
    std::string database;
    FindFormat format = FindFormat::text;
    std::optional<std::string> outputPath;  // stdout when none
    CheckOptions options;                   // the day of --private-living is taken when the job runs
    bool privateLiving = false;
};

enum class CommandAction { interactive, help, version, report, find, gedcom, site, check, usageError };

struct CommandLine {
    CommandAction action = CommandAction::interactive;
    ReportJob report;
    FindJob find;
    GedcomJob gedcom;
    SiteJob site;
    CheckJob check;
    // For a usage error: what is wrong (shown after "kinscribe: ", empty when
    // getopt_long has said it already) and the usage line of the command.
    std::string error;
    std::string usage;
};

CommandLine parseCommandLine(int argc, char** argv);

// What --help writes: every command and option.
std::string helpText();

// The find options, in the order of the search form's fields: the five
// names and the sex, then for each event its date and four place levels.
const std::vector<std::string>& findOptionNames();
