// The list of reports: every report reached from the read-back by its key and
// from the command line by its command, and each composer writing its own
// report with what it is asked.
#include "database/opendatabase.h"
#include "driver/commandline.h"
#include "fixture_builder.h"
#include "headless.h"
#include "report/reportlist.h"
#include "test_files.h"
#include "ui/console.h"
#include "ui/scrollback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// Puts the program's name in front, since a real argv carries it at index 0, and only then
// collects the pointers: the insertion moves the strings, so pointers taken earlier would dangle.
// The pointers hold until the return, as long as arguments itself.
CommandLine parsed(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "kinscribe");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // A null pointer closes argv as it does for main; the count passed on leaves it out.
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

// The RINs put on the command line for a report, two for a report of two people and one for the
// others. The same list serves as what the parser is expected to give back.
std::vector<std::string> rinsFor(const ReportListing& report) {
    if (report.people == ReportPeople::two) return {"1", "2"};
    return {"1"};
}

TEST(ReportList, EveryCommandParsesToItsReportWithItsOptions) {
    for (const ReportListing& report : reportList()) {
        const std::string command(report.command);
        SCOPED_TRACE(command);
        // The command comes first, then the database, then the RINs. The option variants below
        // insert at begin() + 1, so the option stands between the command and the database.
        std::vector<std::string> arguments = {command, "db"};
        for (const std::string& rin : rinsFor(report)) arguments.push_back(rin);
        const CommandLine line = parsed(arguments);
        ASSERT_EQ(line.action, CommandAction::report) << line.error;
        EXPECT_EQ(line.report.kind, report.kind);
        EXPECT_EQ(line.report.rins, rinsFor(report));
        // With no option given the listing's own default holds. A default of 0 marks a report that
        // takes no generations, which is how hasGenerations reads it below.
        EXPECT_EQ(line.report.generations, report.generations.byDefault);
        EXPECT_TRUE(line.report.notesWanted);

        // --no-notes and --generations are options of the reports that have them.
        std::vector<std::string> noNotes = arguments;
        noNotes.insert(noNotes.begin() + 1, "--no-notes");
        const CommandLine withoutNotes = parsed(noNotes);
        EXPECT_EQ(withoutNotes.action, report.notes ? CommandAction::report : CommandAction::usageError);
        if (report.notes) {
            EXPECT_FALSE(withoutNotes.report.notesWanted);
        }
        // The fewest generations a report takes (for most of them 1), and one fewer.
        const int least = report.generations.least;
        std::vector<std::string> fewest = arguments;
        fewest.insert(fewest.begin() + 1, "--generations=" + std::to_string(least));
        const CommandLine generations = parsed(fewest);
        const bool hasGenerations = report.generations.byDefault > 0;
        EXPECT_EQ(generations.action, hasGenerations ? CommandAction::report : CommandAction::usageError);
        if (hasGenerations) {
            EXPECT_EQ(generations.report.generations, least);
            // One below the least must be refused rather than raised to it: where least is 1,
            // --generations=0 is a usage error.
            std::vector<std::string> tooFew = arguments;
            tooFew.insert(tooFew.begin() + 1, "--generations=" + std::to_string(least - 1));
            EXPECT_EQ(parsed(tooFew).action, CommandAction::usageError);
        }

        // Its usage line is its line in the help, and in the program's usage.
        const CommandLine wrong = parsed({command});
        ASSERT_EQ(wrong.action, CommandAction::usageError);
        // An ASSERT, because the lines below cut off the first seven characters, "Usage: ". The
        // text compared ends at the first RIN, so a report of two people may go on with a second.
        ASSERT_TRUE(wrong.usage.starts_with("Usage: kinscribe " + command + " [OPTIONS] DATABASE RIN"));
        // The newlines on both sides make this match a whole line of the help. In the program's
        // usage seven spaces take the place of "Usage: ", which keeps the commands in one column.
        EXPECT_NE(helpText().find("\n" + wrong.usage.substr(7) + "\n"), std::string::npos);
        EXPECT_NE(parsed({"nonsense"}).usage.find("       " + wrong.usage.substr(7) + "\n"), std::string::npos);
    }
}

// A page read back: nothing scrolled off, no names, its prompt on row 24.
ReadBackPage promptPage(const ReadBackReport& report) {
    clearScreen();
    // Starting at column 30 the prompt leaves columns 1 to 28 free, and that is where the test
    // looks for the row of keys.
    writeAt(24, 30, "Hit <Enter>");
    ReadBackPage made;
    made.rin = report.rin;
    made.view = report.view;
    made.otherRin = report.otherRin;
    return made;
}

TEST(ReportList, EveryKeyOfTheReadBackShowsItsReportOfThePersonShownAndIsNamed) {
    for (const ReportListing& report : reportList()) {
        // A key of 0 means the report cannot be reached from the read-back, so there is nothing to
        // press.
        if (report.readBackKey == 0) continue;
        // From another report, the key in either case.
        const auto other = std::find_if(reportList().begin(), reportList().end(),
                                        [&report](const ReportListing& listed) { return listed.kind != report.kind; });
        ASSERT_NE(other, reportList().end());
        for (const char key : {report.readBackKey, static_cast<char>(std::tolower(report.readBackKey))}) {
            SCOPED_TRACE(std::string(report.command) + " by " + key);
            headless::reset(true);
            std::vector<ReadBackReport> composed;
            const PageComposer compose = [&composed](const ReadBackReport& asked) {
                composed.push_back(asked);
                return promptPage(asked);
            };
            // The x after the key must not compose a page: when the screen returns, exactly one
            // report has been asked for.
            headless::pushKeys({static_cast<KeyCode>(key), 'x'});
            // The page begins with person 7 and a second person 8. The change of report has to
            // keep 7 and drop 8, so the composer is asked with otherRin 0.
            readBackScreen(promptPage({other->kind, 7, 8}), compose);
            ASSERT_EQ(composed.size(), 1u);
            EXPECT_EQ(composed[0].view, report.kind);
            EXPECT_EQ(composed[0].rin, 7);
            EXPECT_EQ(composed[0].otherRin, 0);
            const std::string keysRow = headless::shownText(24, 1, 28);
            // Cut at the first space, so a letter in a later word of the row cannot pass for the
            // key. Without a space the whole text is taken.
            const std::string keys = keysRow.substr(0, keysRow.find(' '));
            EXPECT_NE(keys.find(report.readBackKey), std::string::npos) << keysRow;
        }
    }
}

// Grandparents 4 and 7 of 1, whose parents are 2 and 3; 1 and 6 have a son, 5.
constexpr const char* threeGenerations = "person 1\n surname Weber\n given Hans\n sex M\n note Clockmaker.\n"
                                         "person 2\n surname Weber\n given Karl\n sex M\n"
                                         "person 3\n surname Roth\n given Lena\n sex F\n"
                                         "person 4\n surname Weber\n given Georg\n sex M\n"
                                         "person 5\n surname Weber\n given Paul\n sex M\n"
                                         "person 6\n surname Huber\n given Eva\n sex F\n"
                                         "person 7\n surname Kurz\n given Anna\n sex F\n"
                                         "marriage 1\n husband 4\n wife 7\n children 2\n"
                                         "marriage 2\n husband 2\n wife 3\n children 1\n"
                                         "marriage 3\n husband 1\n wife 6\n children 5\n";

TEST(ReportList, EachComposerWritesItsReportAsAsked) {
    TempDir folder;
    buildFixture(folder.path, threeGenerations);
    OpenedDatabase database = OpenedDatabase::forTheProgram(folder.prefix());
    FamilyNavigator& family = database.family();
    // Each request gives the kind, the person, the second person, the generations and whether
    // notes are wanted, with 0 where the report takes no such number. Pedigree and descendants
    // each run with one generation and with two, so that the limit shows: one generation back from
    // 1 reaches 2 and 3, two reach 4 and 7 as well.
    const struct {
        const char* what;
        ReportAsked asked;
        std::string title;
        std::set<std::int32_t> named;
        // People just beyond what was asked, such as grandchild 5 for one generation of
        // descendants of 2. RINs in neither set are not checked.
        std::set<std::int32_t> notNamed;
        // Whether a notes line is expected, not whether one was asked for: the pedigrees ask for
        // notes too and must write none, although person 1 has a note.
        bool notes;
    } cases[] = {
        {"a worksheet with its notes",
         {ReportKind::worksheet, 1, 0, 0, true},
         "Worksheet for ",
         {1, 2, 3, 5, 6},
         {4},
         true},
        {"a worksheet without", {ReportKind::worksheet, 1, 0, 0, false}, "Worksheet for ", {1, 2, 3}, {}, false},
        {"a pedigree of one generation",
         {ReportKind::pedigree, 1, 0, 1, true},
         "Pedigree of ",
         {1, 2, 3},
         {4, 7},
         false},
        {"... of two", {ReportKind::pedigree, 1, 0, 2, true}, "Pedigree of ", {1, 2, 3, 4, 7}, {5}, false},
        {"descendants of one generation",
         {ReportKind::descendants, 2, 0, 1, true},
         "Descendants of ",
         {2, 1},
         {5},
         false},
        {"... of two", {ReportKind::descendants, 2, 0, 2, true}, "Descendants of ", {2, 1, 5}, {4}, false},
        {"a relationship of both", {ReportKind::relationship, 5, 4, 0, true}, "Relationship of ", {5, 4}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so that pieces of the report before it cannot satisfy the
        // checks.
        ReportDocument document;
        composeListedReport(family, c.asked, document);
        const auto title =
            std::find_if(document.pieces.begin(), document.pieces.end(),
                         [](const ReportDocument::Piece& piece) { return piece.kind == PieceKind::title; });
        ASSERT_NE(title, document.pieces.end());
        EXPECT_EQ(title->text, c.title);
        // A set, since a report may name the same person more than once and what counts is whether
        // the RIN appears at all.
        std::set<std::int32_t> named;
        bool notes = false;
        for (const ReportDocument::Piece& piece : document.pieces) {
            if (piece.kind == PieceKind::name) named.insert(piece.rin);
            if (piece.kind == PieceKind::notesLine) notes = true;
        }
        for (std::int32_t rin : c.named) EXPECT_TRUE(named.contains(rin)) << rin;
        for (std::int32_t rin : c.notNamed) EXPECT_FALSE(named.contains(rin)) << rin;
        EXPECT_EQ(notes, c.notes);
    }
}

}  // namespace
