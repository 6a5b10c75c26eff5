#include "driver/commands.h"

#include "driver/channel.h"

#include "database/dateencode.h"
#include "database/family.h"
#include "database/fileset.h"
#include "database/individual.h"
#include "database/names.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "exchange/gedcom.h"
#include "output/destination.h"
#include "platform/codepage.h"
#include "platform/fatalerror.h"
#include "platform/files.h"
#include "platform/hostsystem.h"
#include "platform/pendingfile.h"
#include "render/filetext.h"
#include "render/jsonwriter.h"
#include "render/pdfchart.h"
#include "render/pdfreport.h"
#include "render/printerstream.h"
#include "render/svgchart.h"
#include "report/chartlines.h"
#include "report/living.h"
#include "report/reportlist.h"
#include "search/matching.h"
#include "search/namelist.h"
#include "search/namematch.h"
#include "site/site.h"
#include "site/sitefolder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#ifndef KINSCRIBE_VERSION
#define KINSCRIBE_VERSION "unknown"
#endif

namespace {

// Messages quote arguments and paths: none of their bytes may reach a
// terminal as a control sequence.
void reportFailure(const std::string& message) {
    std::fprintf(stderr, "kinscribe: %s\n", controlsEscaped(message).c_str());
}
void reportWarning(const std::string& message) { reportFailure("warning: " + message); }

// --- Where a job's output goes ---------------------------------------------

// Standard output, written as the job goes; or the file of -o, written whole
// or not at all (output/destination.h). The first failure is said once, in
// the job's words; not for a pipe whose reader has gone: the reader wanted
// no more.
struct JobOutput {
    std::optional<std::string> path;  // none for standard output
    SafeFileWriter file;
    StandardOutputWriter standardOutput;
    bool failureSaid = false;

    BufferedWriter& destination() {
        if (path) return file;
        return standardOutput;
    }
};

// False once writing has failed, which is said the first time.
bool stillWriting(JobOutput& output) {
    const std::string& failure = output.destination().failure();
    if (failure.empty()) return true;
    if (!output.failureSaid) {
        output.failureSaid = true;
        if (output.path) {
            reportFailure("cannot write " + *output.path + ": " + failure);
        } else if (!output.standardOutput.readerGone()) {
            reportFailure("cannot write to standard output: " + failure);
        }
    }
    return false;
}

// The bytes on their way out; false once writing has failed.
bool put(JobOutput& output, std::string_view bytes) {
    output.destination().write(bytes);
    return stillWriting(output);
}

// The rest written and the file put in place under its name.
bool finishOutput(JobOutput& output) {
    if (!output.path) {
        output.standardOutput.flush();
        return stillWriting(output);
    }
    if (!stillWriting(output)) return false;
    if (std::string failure = output.file.close(); !failure.empty()) {
        reportFailure("cannot write " + *output.path + ": " + failure);
        return false;
    }
    return true;
}

// --- The database ----------------------------------------------------------

// The directory as the location prompt makes it of what the user types:
// a "\" after it, "~/" from the home directory. A drive alone ("A:") is its
// current directory, as the location menu has it. Code page 437, ready for
// databaseFilePath; nothing when it holds no INDIV2.DAT, which is said.
std::optional<std::string> findDatabase(const std::string& argument) {
    std::optional<std::string> location = cp437FromUtf8(argument);
    if (!location) {
        reportFailure("no database in " + argument + ": the name has characters the program cannot read");
        return std::nullopt;
    }
    if (location->empty() || (location->back() != '\\' && location->back() != '/' && location->back() != ':')) {
        *location += '\\';
    }
    std::string dir = databaseDirFor(*location);
    if (!holdsIndividualsFile(dir)) {
        reportFailure("no INDIV2.DAT in " + argument);
        return std::nullopt;
    }
    return dir;
}

// The database of a command: its counts no more than the files hold, each
// header whose count cannot be taken as it stands warned of; the whole
// command is one operation of its reads.
std::optional<OpenedDatabase> openDatabase(const std::string& argument) {
    std::optional<std::string> dir = findDatabase(argument);
    if (!dir) return std::nullopt;
    return OpenedDatabase::forACommand(std::move(*dir), reportWarning);
}

// The same read whole, once, for a job that may read every record, where
// all four files open; else read as a command reads it, so that a database
// without a file the job may never read (NOTES2.DAT) is shown as before.
std::optional<OpenedDatabase> openWholeDatabase(const std::string& argument) {
    std::optional<std::string> dir = findDatabase(argument);
    if (!dir) return std::nullopt;
    for (const char* file : {marriagesFile, namesFile, notesFile}) {
        const InputFileOpening opening = openInputFile(databaseFilePath(*dir, file));
        if (opening.descriptor < 0) return OpenedDatabase::forACommand(std::move(*dir), reportWarning);
        closeInputFile(opening.descriptor);
    }
    return OpenedDatabase::wholeFilesOf(*dir, reportWarning);
}

// -o naming a file of the database: refused, as the output prompt refuses it.
bool refusesOutputPath(const std::string& databaseDir, const std::optional<std::string>& path) {
    if (!path || !pathIsDatabaseFile(databaseDir, *path)) return false;
    reportFailure(*path + " is a file of the database, which is never written");
    return true;
}

// Standard output, or the file of -o made ready; false when it cannot be.
bool openJobOutput(JobOutput& output, const std::optional<std::string>& path) {
    if (!path) return true;
    if (std::string failure = output.file.create(*path); !failure.empty()) {
        reportFailure("cannot create " + *path + ": " + failure);
        return false;
    }
    output.path = path;
    return true;
}

// The moment of an export; a SOURCE_DATE_EPOCH refused is said.
ExportMoment exportMomentSaid() {
    const ExportMoment taken = exportMoment();
    if (taken.refusedEpoch) {
        reportWarning("SOURCE_DATE_EPOCH=" + *taken.refusedEpoch +
                      " is not a number of seconds from the start of 1900 to the end of 9999; today is used");
    }
    return taken;
}

// --private-living: from here on the family model reads the living as the
// site shows them, "Living" and the surname alone, and a deleted record by
// its links alone; the mask that does so, for a job that reads records past
// the model.
PrivacyMask keepLivingPrivate(FamilyNavigator& family) {
    PrivacyMask mask = privacyMask(family, exportMomentSaid().moment.day, true);
    family.applyMask(mask);
    return mask;
}

// --- worksheet -------------------------------------------------------------

// The RINs the arguments name, each checked as Know RIN checks it; all: the
// individuals that are not deleted. Nothing when one is wrong, which is said.
std::optional<std::vector<std::int32_t>> chosenRins(const OpenedDatabase& database,
                                                    const std::vector<std::string>& arguments) {
    std::vector<std::int32_t> rins;
    const FamilyNavigator& family = database.family();
    const std::int32_t count = database.counts().individualCount;
    for (const std::string& argument : arguments) {
        if (argument == "all") {
            for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
                if (!isDeleted(family.individual(rin))) rins.push_back(rin);
            }
            continue;
        }
        // A number of digits alone (the command line has seen to that); one
        // too long for the type is out of range all the same.
        std::int64_t rin = 0;
        auto error = std::from_chars(argument.data(), argument.data() + argument.size(), rin).ec;
        if (error == std::errc::result_out_of_range || rin < 1 || rin > count) {
            // No range to name in a database of no one.
            reportFailure("RIN " + argument + ": " +
                          (count < 1 ? std::string("the database holds no individuals")
                                     : "RINs must be between 1 and " + std::to_string(count)));
            return std::nullopt;
        }
        if (isDeleted(family.individual(static_cast<std::int32_t>(rin)))) {
            reportFailure("RIN " + argument + ": the individual record is deleted");
            return std::nullopt;
        }
        rins.push_back(static_cast<std::int32_t>(rin));
    }
    return rins;
}

// The reports of the job, each rendered as it is composed: for a report of
// two people the one of both, else one of each RIN, a page break between each
// two (none for "all" in a database of no one); false when writing has
// failed, which is said.
bool writeReports(const ReportJob& job, OpenedDatabase& database, const std::vector<std::int32_t>& rins,
                  DocumentSink& renderer, JobOutput& output) {
    ReportAsked asked{job.kind, 0, 0, job.generations, job.notesWanted};
    if (listedReport(job.kind).people == ReportPeople::two) {
        asked.rin = rins.front();
        asked.otherRin = rins.back();
        composeListedReport(database.family(), asked, renderer);
        return stillWriting(output);
    }
    for (std::size_t i = 0; i < rins.size(); ++i) {
        if (i > 0) renderer.pageBreak();
        asked.rin = rins[i];
        composeListedReport(database.family(), asked, renderer);
        if (!stillWriting(output)) return false;
    }
    return true;
}

// The report in the format asked for, its pieces composed by compose (false
// once writing has failed, which compose has said); false when it could not
// be made or written, which is said. The printer's line width runs on from
// one report of the job to the next, as in one print run; the PDF is made as
// the pieces come, and written as it is made.
bool renderReport(WorksheetFormat format, TextEncoding encoding, PaperChoice paper, JobOutput& output,
                  const std::function<bool(DocumentSink&)>& compose) {
    switch (format) {
    case WorksheetFormat::text: {
        FileTextRenderer text(encoding, output.destination());
        return compose(text);
    }
    case WorksheetFormat::printer: {
        int printerLineWidth = printerNormalWidth;
        PrinterStreamRenderer printer(printerLineWidth, output.destination());
        if (!compose(printer)) return false;
        printer.finish();
        return true;
    }
    case WorksheetFormat::pdf: {
        int pdfLineWidth = printerNormalWidth;
        const PaperSize paperSize = paper == PaperChoice::a4       ? a4Paper()
                                    : paper == PaperChoice::letter ? letterPaper()
                                                                   : localePaperSize();
        PdfReportRenderer pdf(pdfLineWidth, output.destination(), paperSize, worksheetPdfTitle);
        if (!pdf.startFailure().empty()) {
            reportFailure("cannot make the PDF: " + pdf.startFailure());
            return false;
        }
        if (!compose(pdf)) return false;
        std::string failure = pdf.finish();
        // A write that failed has been said; the PDF's own failure else.
        if (!stillWriting(output)) return false;
        if (!failure.empty()) {
            reportFailure("cannot make the PDF: " + failure);
            return false;
        }
        return true;
    }
    case WorksheetFormat::svg: break;  // drawn, never composed as text
    }
    return false;
}

}  // namespace

namespace {

// A drawn chart: the SVG picture, or the typeset PDF.
bool renderDrawing(const ReportJob& job, OpenedDatabase& database, std::int32_t rin, JobOutput& output) {
    const ReportListing& listing = listedReport(job.kind);
    const ReportAsked asked{job.kind, rin, 0, job.generations, job.notesWanted};
    const ChartDrawing chart = listing.draw(database.family(), asked);
    if (job.format == WorksheetFormat::svg) {
        writeSvgChart(chart, {}, output.destination());
        return stillWriting(output);
    }
    const PaperSize paper = job.paper == PaperChoice::letter ? letterPaper() : a4Paper();
    const ChartPdfResult made = writeChartPdf(chart, paper, databaseNameOf(database.directory()), output.destination());
    // A write that failed has been said; the PDF's own failure else.
    if (!stillWriting(output)) return false;
    if (!made.failure.empty()) {
        reportFailure("cannot make the PDF: " + made.failure);
        return false;
    }
    return true;
}

}  // namespace

// The database opened, an output naming one of its files refused, the RINs
// checked, the output opened, then the reports rendered and the output
// finished.
int runReportJob(const ReportJob& job) {
    // Every generation of descendants may be the whole database: its files
    // read whole, as the site reads them, rather than a piece at a time.
    const ReportGenerations& generations = listedReport(job.kind).generations;
    const bool everyGeneration = generations.all && job.generations == generations.most;
    std::optional<OpenedDatabase> database =
        everyGeneration ? openWholeDatabase(job.database) : openDatabase(job.database);
    if (!database) return exitJobFailed;
    if (refusesOutputPath(database->directory(), job.outputPath)) return exitJobFailed;
    std::optional<std::vector<std::int32_t>> rins = chosenRins(*database, job.rins);
    if (!rins) return exitJobFailed;
    if (job.privateLiving) keepLivingPrivate(database->family());
    JobOutput output;
    if (!openJobOutput(output, job.outputPath)) return exitJobFailed;
    if (job.format == WorksheetFormat::svg ||
        (job.format == WorksheetFormat::pdf && listedReport(job.kind).draw != nullptr)) {
        if (!renderDrawing(job, *database, rins->front(), output)) return exitJobFailed;
        return finishOutput(output) ? exitSuccess : exitJobFailed;
    }
    const bool rendered = renderReport(job.format, job.encoding, job.paper, output, [&](DocumentSink& renderer) {
        return writeReports(job, *database, *rins, renderer, output);
    });
    if (!rendered) return exitJobFailed;
    return finishOutput(output) ? exitSuccess : exitJobFailed;
}

// --- find ------------------------------------------------------------------

namespace {

// The criterion an option of find sets, in the search form's terms.
struct CriterionSlot {
    std::int16_t* text = nullptr;  // a name or place level
    DateField* date = nullptr;
    std::string* sex = nullptr;
};

CriterionSlot slotOf(SearchCriteria& criteria, const std::string& option) {
    if (option == "surname") return {&criteria.surname};
    if (option == "given1") return {&criteria.given1};
    if (option == "given2") return {&criteria.given2};
    if (option == "given3") return {&criteria.given3};
    if (option == "title") return {&criteria.title};
    if (option == "sex") return {nullptr, nullptr, &criteria.sex};
    const std::pair<const char*, EventEntry*> events[] = {{"birth-", &criteria.birth},
                                                          {"christening-", &criteria.christening},
                                                          {"death-", &criteria.death},
                                                          {"burial-", &criteria.burial}};
    for (auto [prefix, event] : events) {
        if (!option.starts_with(prefix)) continue;
        std::string rest = option.substr(std::strlen(prefix));
        if (rest == "date") return {nullptr, &event->date};
        return {&event->placeRefs[static_cast<std::size_t>(rest.back() - '1')]};
    }
    return {};
}

// The criteria as the search form takes them: names and places looked up in
// NAME2.DAT, dates encoded as typed, the sex in capitals; an empty text sets
// nothing. Nothing when a text is not in the database, which is said.
std::optional<SearchCriteria> searchCriteria(const OpenedDatabase& database, const FindJob& job) {
    SearchCriteria criteria;
    for (const FindCriterion& criterion : job.criteria) {
        CriterionSlot slot = slotOf(criteria, criterion.option);
        if (slot.sex) {
            *slot.sex = upperCaseLetters(criterion.text);
        } else if (slot.date) {
            *slot.date = criterion.text.empty() ? DateField{} : encodeDateText(utf8ToCp437(criterion.text));
        } else if (slot.text) {
            *slot.text = 0;
            if (criterion.text.empty()) continue;
            // As the form takes it; else with the letters the code page lacks
            // folded as a search types them (Ô: ô) and compared in capitals.
            std::optional<std::string> text = cp437FromUtf8(criterion.text);
            std::optional<std::int16_t> number = text ? database.textNumber(*text) : std::nullopt;
            const std::string folded = utf8ToCp437ForSearch(criterion.text);
            const bool everyLetterFolded = std::count(folded.begin(), folded.end(), '?') ==
                                           std::count(criterion.text.begin(), criterion.text.end(), '?');
            if (!number && everyLetterFolded) number = database.textNumberInCapitals(folded);
            if (!number) {
                reportFailure("--" + criterion.option + "=" + criterion.text + ": not found in NAME2.DAT");
                return std::nullopt;
            }
            *slot.text = *number;
        }
    }
    return criteria;
}

// RIN, full name and birth date, tab-separated, as the worksheet writes them.
std::string matchLine(const FamilyNavigator& family, const ScanMatch& match) {
    std::string birth = formatDate(match.individual.birth.date);
    if (!birth.empty() && birth.front() == ' ') birth.erase(0, 1);
    std::string line = std::to_string(match.rin) + "\t" + shownNameAsUtf8(family.shownName(match.individual)) + "\t" +
                       cp437GlyphsAsUtf8(birth);
    if (isDeleted(match.individual)) line += "\tdeleted";
    return line + "\n";
}

// The name list's criteria of find: its query and the two ranges.
struct NameCriteria {
    NameQuery query;
    std::optional<YearRange> born;
    std::optional<YearRange> died;
};

NameCriteria nameCriteria(const FindJob& job) {
    NameCriteria criteria;
    criteria.query = parseNameQuery(utf8ToCp437ForSearch(job.nameWords));
    if (!job.bornYears.empty()) criteria.born = parseYearRange(job.bornYears);
    if (!job.diedYears.empty()) criteria.died = parseYearRange(job.diedYears);
    return criteria;
}

// The date as the charts write it, the parts given without the worksheet's
// blanks for the others ("ABT 1824", "12 Mar 1821"); null for a date that
// shows nothing (none given, or one that cannot be read).
void appendJsonDate(JsonWriter& json, const DateField& date) {
    const std::string shown = chartDate(date);
    if (shown.empty()) {
        json.null();
    } else {
        json.cp437(shown);
    }
}

void appendJsonEvent(JsonWriter& json, const FamilyNavigator& family, const char* name, const EventEntry& event) {
    json.key(name).beginObject().key("date");
    appendJsonDate(json, event.date);
    json.key("year").numberOrNull(knownYear(event.date));
    json.key("places").beginArray();
    for (std::int16_t ref : event.placeRefs) json.cp437(family.text(ref));
    json.endArray().endObject();
}

// One JSON object a line: the RIN, the name's parts, the title, the sex, the
// ID, the four events and whether the record is deleted.
std::string jsonLine(const FamilyNavigator& family, const ScanMatch& match) {
    const IndividualRecord& individual = match.individual;
    std::string line;
    JsonWriter json(line, JsonEscaping::plain);
    json.beginObject().key("rin").number(match.rin).key("surname").cp437(family.text(individual.surnameRef));
    json.key("given").beginArray();
    if (individual.givenNamesLiving) json.string(livingGivenNames);
    for (std::int16_t ref : {individual.given1Ref, individual.given2Ref, individual.given3Ref}) {
        std::string given = family.text(ref);
        if (!given.empty()) json.cp437(given);
    }
    json.endArray().key("title").cp437(family.text(individual.titleRef));
    json.key("sex").cp437(individual.sexCode == 0 ? std::string() : std::string(1, individual.sexCode));
    json.key("id").cp437(storedIdText(individual));
    appendJsonEvent(json, family, "birth", individual.birth);
    appendJsonEvent(json, family, "christening", individual.christening);
    appendJsonEvent(json, family, "death", individual.death);
    appendJsonEvent(json, family, "burial", individual.burial);
    json.key("deleted").boolean(isDeleted(individual)).endObject();
    line += '\n';
    return line;
}

// The match as --private-living shows it, and whether it is one still: a
// deleted record is left out; a living person is matched again on what is
// shown of them (the surname and the sex), so that nothing kept private is
// given away by who is listed.
bool keptPrivate(ScanMatch& match, const PrivacyMask& privacy, const SearchCriteria& criteria,
                 const NameCriteria* names, NameTexts& texts) {
    const Disclosure disclosure = privacy.of(match.rin);
    if (disclosure == Disclosure::asRecorded) return true;
    if (disclosure == Disclosure::linksOnly) return false;
    match.individual = disclosed(match.individual, disclosure);
    if (!matchesCriteria(match.individual, criteria)) return false;
    if (names == nullptr) return true;
    NameKeys keys;
    readNameKeys(match.individual, texts, keys);
    return matchesQuery(keys, names->query) && yearIn(names->born, keys.birthYear) &&
           yearIn(names->died, keys.deathYear);
}

}  // namespace

int runFindJob(const FindJob& job) {
    std::optional<OpenedDatabase> database = openDatabase(job.database);
    if (!database) return exitJobFailed;
    std::optional<SearchCriteria> criteria = searchCriteria(*database, job);
    if (!criteria) return exitJobFailed;

    const std::optional<PrivacyMask> privacy =
        job.privateLiving ? std::optional(keepLivingPrivate(database->family())) : std::nullopt;
    const NameCriteria names = nameCriteria(job);
    const FamilyNavigator& family = database->family();
    NameTexts texts(family);
    NameRecordTest nameTest(names.query, names.born, names.died, texts);

    JobOutput output;
    bool found = false;
    MatchScan scan(database->source(), std::move(*criteria), database->counts().individualCount);
    if (job.matchesNames())
        scan.recordTest = [&nameTest](const std::uint8_t* record) { return nameTest.holds(record); };
    while (std::optional<ScanMatch> match = scan.next()) {
        if (privacy && !keptPrivate(*match, *privacy, scan.criteria, job.matchesNames() ? &names : nullptr, texts))
            continue;
        found = true;
        const std::string line = job.format == FindFormat::json ? jsonLine(family, *match) : matchLine(family, *match);
        if (!put(output, line)) return exitJobFailed;
    }
    if (!finishOutput(output)) return exitJobFailed;
    if (!found) {
        reportFailure("no match found");
        return exitJobFailed;
    }
    return exitSuccess;
}

// --- gedcom ----------------------------------------------------------------

int runGedcomJob(const GedcomJob& job) {
    std::optional<std::string> dir = findDatabase(job.database);
    if (!dir) return exitJobFailed;
    if (refusesOutputPath(*dir, job.outputPath)) return exitJobFailed;
    JobOutput output;
    if (!openJobOutput(output, job.outputPath)) return exitJobFailed;
    // The export reads every record once: the four files whole, now. It says
    // the warnings of the counts among its own.
    const OpenedDatabase database = OpenedDatabase::wholeFilesOf(*dir);
    const ExportMoment taken = exportMomentSaid();
    const CalendarMoment& moment = taken.moment;
    // 7.0 asks for the moment of the header in UTC.
    GedcomStamp stamp =
        job.gedcomVersion == GedcomVersion::v70 ? gedcomStampAt(taken.utc, true) : gedcomStampAt(moment);
    GedcomExport gedcom(database, std::move(stamp), KINSCRIBE_VERSION,
                        job.privateLiving ? std::optional<CalendarDay>(moment.day) : std::nullopt, job.gedcomVersion);

    for (std::string_view piece = gedcom.next(); !piece.empty(); piece = gedcom.next()) {
        for (const std::string& warning : gedcom.warnings) reportWarning(warning);
        gedcom.warnings.clear();
        if (!put(output, piece)) return exitJobFailed;
    }
    for (const std::string& warning : gedcom.warnings) reportWarning(warning);
    return finishOutput(output) ? exitSuccess : exitJobFailed;
}

// --- site ------------------------------------------------------------------

int runSiteJob(const SiteJob& job) {
    std::optional<std::string> dir = findDatabase(job.database);
    if (!dir) return exitJobFailed;
    // Every page reads the records again: the four files whole, now.
    const OpenedDatabase database = OpenedDatabase::wholeFilesOf(*dir, reportWarning);
    SiteOptions options;
    options.title = job.title;
    options.includeLiving = job.includeLiving;
    options.exportDay = exportMomentSaid().moment.day;
    SiteWriting writing;
    const FolderPlacement placement =
        placeFolder(job.folder, siteMarkerFile, siteMarkerText, [&](const std::string& newFolder) {
            writing = writeSite(database, options, newFolder);
            return writing.failure.empty() ? writing.failure : "cannot write " + job.folder + "/" + writing.failure;
        });
    if (!placement.failure.empty()) {
        reportFailure("site: " + placement.failure);
        return exitJobFailed;
    }
    // What was done is the job's output, on standard output as a listing of
    // what a command did is: the pages themselves are in the folder.
    JobOutput output;
    const bool said = put(output, controlsEscaped(siteSummary(writing.counts, job.folder, job.includeLiving)) + "\n") &&
                      finishOutput(output);
    if (!placement.leftOver.empty())
        reportWarning("the old site could not be removed: it is left in " + placement.leftOver);
    return said ? exitSuccess : exitJobFailed;
}

// --- check -----------------------------------------------------------------

namespace {

// RIN, check and sentence, tab-separated; the sentence made in message,
// whose room is kept from one finding to the next.
void appendFindingLine(std::string& lines, const DatabaseFindings& findings, const Finding& finding,
                       std::string& message) {
    std::array<char, 12> rin{};
    lines.append(rin.data(), std::to_chars(rin.data(), rin.data() + rin.size(), finding.rin).ptr);
    lines += '\t';
    lines += listedCheck(finding.check).name;
    lines += '\t';
    message.clear();
    findings.appendMessage(message, finding);
    appendCp437GlyphsAsUtf8(lines, message);
    lines += '\n';
}

void appendFindingJson(std::string& lines, const DatabaseFindings& findings, const Finding& finding,
                       std::string& message) {
    message.clear();
    findings.appendMessage(message, finding);
    JsonWriter json(lines, JsonEscaping::plain);
    json.beginObject().key("check").string(listedCheck(finding.check).name);
    json.key("rin").number(finding.rin).key("marriage").numberOrNull(finding.marriage);
    json.key("others").beginArray();
    for (std::int32_t rin : findings.others(finding)) json.number(rin);
    json.endArray().key("message").cp437(message).endObject();
    lines += '\n';
}

// "3 findings: 1 death-before-birth, 2 broken-link", in the order of the checks.
std::string findingCounts(const std::vector<Finding>& findings) {
    if (findings.empty()) return "no findings";
    std::array<std::size_t, checkCount> counts{};
    for (const Finding& finding : findings) ++counts[static_cast<std::size_t>(finding.check)];
    std::string text = std::to_string(findings.size()) + (findings.size() == 1 ? " finding:" : " findings:");
    const char* separator = " ";
    for (const CheckListing& check : checkList()) {
        const std::size_t count = counts[static_cast<std::size_t>(check.check)];
        if (count == 0) continue;
        text += separator + std::to_string(count) + " " + std::string(check.name);
        separator = ", ";
    }
    return text;
}

}  // namespace

int runCheckJob(const CheckJob& job) {
    std::optional<std::string> dir = findDatabase(job.database);
    if (!dir) return exitJobFailed;
    if (refusesOutputPath(*dir, job.outputPath)) return exitJobFailed;
    JobOutput output;
    if (!openJobOutput(output, job.outputPath)) return exitJobFailed;
    // Every record is read: the four files whole, now.
    OpenedDatabase database = OpenedDatabase::wholeFilesOf(*dir, reportWarning);
    CheckOptions options = job.options;
    if (job.privateLiving) options.privateLivingOn = exportMomentSaid().moment.day;
    const DatabaseFindings findings = checkDatabase(database.family(), options);
    std::string lines;
    std::string message;
    for (const Finding& finding : findings.all()) {
        if (job.format == FindFormat::json) {
            appendFindingJson(lines, findings, finding, message);
        } else {
            appendFindingLine(lines, findings, finding, message);
        }
        if (lines.size() >= 65536) {
            if (!put(output, lines)) return exitJobFailed;
            lines.clear();
        }
    }
    if (!put(output, lines) || !finishOutput(output)) return exitJobFailed;
    std::fprintf(stderr, "kinscribe: %s\n", findingCounts(findings.all()).c_str());
    return findings.all().empty() ? exitSuccess : exitFindings;
}

std::optional<int> runCommandLine(int argc, char** argv) {
    CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
    case CommandAction::interactive: return std::nullopt;
    case CommandAction::help: std::fputs(helpText().c_str(), stdout); return exitSuccess;
    case CommandAction::version: std::puts("kinscribe " KINSCRIBE_VERSION); return exitSuccess;
    case CommandAction::usageError:
        if (!line.error.empty()) reportFailure(line.error);
        std::fprintf(stderr, "%s\nTry 'kinscribe --help' for more information.\n", line.usage.c_str());
        return exitUsageError;
    case CommandAction::report:
    case CommandAction::find:
    case CommandAction::gedcom:
    case CommandAction::site:
    case CommandAction::check:
        // A reader that goes away is seen as a failed write, not a signal;
        // a signal that ends the job takes its half-written file with it.
        prepareStandardOutput();
        keepFreedMemoryForTheJob();
        removePendingFileOnSignals();
        try {
            if (line.action == CommandAction::gedcom) return runGedcomJob(line.gedcom);
            if (line.action == CommandAction::site) return runSiteJob(line.site);
            if (line.action == CommandAction::check) return runCheckJob(line.check);
            return line.action == CommandAction::report ? runReportJob(line.report) : runFindJob(line.find);
        } catch (const FatalError& failure) {
            reportFailure(failure.commandLineMessage.empty() ? failure.message : failure.commandLineMessage);
            return failure.exitStatus;
        } catch (const std::bad_alloc&) {
            // The job's files are gone with the stack: the output's name keeps
            // what it had.
            reportFailure("memory ran out");
            return exitJobFailed;
        }
    }
    return std::nullopt;
}
