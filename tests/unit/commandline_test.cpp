// The chart commands' arguments as the command line reads them: their
// options, defaults and operands, and the usage errors of each.
#include "driver/commandline.h"
#include "report/descendants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the parser as main would: the program's name goes in front as argv[0], and the caller lists
// only what follows it. The list is taken by value because argv needs writable char pointers.
// Those point into the strings of this copy, which lives until the parser has returned, so a
// CommandLine must not be read for pointers into argv afterwards.
CommandLine parsed(std::vector<std::string> arguments) {
    // The name has to go in before any pointer is collected: inserting moves the strings, and a
    // pointer taken earlier would dangle.
    arguments.insert(arguments.begin(), "kinscribe");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // The C convention wants argv[argc] to be null, and getopt_long is used to that. The count
    // passed below comes from arguments, so it leaves this entry out.
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

// Options may stand before the operands or after them, take their value after = or as the next
// argument, and end at --. The rows without --generations pin the defaults: 3 for a pedigree, 4
// for descendants, and 0 for a relationship, which has no such option.
TEST(ChartCommandLine, OptionsAndOperands) {
    // Each row gives the arguments and then the whole report request expected, so a field that an
    // option should not touch is checked along with the one it sets. "all" must arrive as
    // allDescendantGenerations, while 250 arrives as the plain number.
    const struct {
        std::vector<std::string> arguments;
        ReportKind kind;
        int generations;
        std::vector<std::string> rins;
        WorksheetFormat format;
        TextEncoding encoding;
        std::string output;  // empty for standard output
    } cases[] = {
        {{"pedigree", "db", "1"}, ReportKind::pedigree, 3, {"1"}, WorksheetFormat::text, TextEncoding::utf8, ""},
        {{"pedigree", "--generations=30", "db", "7"},
         ReportKind::pedigree,
         30,
         {"7"},
         WorksheetFormat::text,
         TextEncoding::utf8,
         ""},
        {{"pedigree", "db", "1", "--generations", "1", "--format=pdf", "-o", "p.pdf"},
         ReportKind::pedigree,
         1,
         {"1"},
         WorksheetFormat::pdf,
         TextEncoding::utf8,
         "p.pdf"},
        {{"descendants", "db", "2"}, ReportKind::descendants, 4, {"2"}, WorksheetFormat::text, TextEncoding::utf8, ""},
        {{"descendants", "--generations=all", "--encoding=cp437", "db", "2"},
         ReportKind::descendants,
         allDescendantGenerations,
         {"2"},
         WorksheetFormat::text,
         TextEncoding::cp437,
         ""},
        {{"descendants", "--generations=250", "--format=printer", "--output=d.prn", "db", "2"},
         ReportKind::descendants,
         250,
         {"2"},
         WorksheetFormat::printer,
         TextEncoding::utf8,
         "d.prn"},
        {{"relationship", "db", "3", "9"},
         ReportKind::relationship,
         0,
         {"3", "9"},
         WorksheetFormat::text,
         TextEncoding::utf8,
         ""},
        {{"relationship", "--", "db", "9", "3"},
         ReportKind::relationship,
         0,
         {"9", "3"},
         WorksheetFormat::text,
         TextEncoding::utf8,
         ""},
    };
    for (const auto& c : cases) {
        // The checks below are the same statements for every row, so the trace is what tells which
        // arguments failed.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = parsed(c.arguments);
        // Stops the test at the first row that is not taken as a report, since the fields of
        // line.report would say nothing then. The parser's own error is printed as the reason.
        ASSERT_EQ(line.action, CommandAction::report) << line.error;
        EXPECT_EQ(line.report.kind, c.kind);
        EXPECT_EQ(line.report.database, "db");
        EXPECT_EQ(line.report.generations, c.generations);
        // The RINs stay text and in the order typed: "9 3" must not come back as 3 and 9.
        EXPECT_EQ(line.report.rins, c.rins);
        EXPECT_EQ(line.report.format, c.format);
        EXPECT_EQ(line.report.encoding, c.encoding);
        // No output path and an empty one compare equal here, so this check cannot tell the two
        // apart.
        EXPECT_EQ(line.report.outputPath.value_or(""), c.output);
    }
    // Help is given although DATABASE and RIN are both absent, which without --help would be a
    // usage error.
    EXPECT_EQ(parsed({"descendants", "--help"}).action, CommandAction::help);
}

// The bounds are tried from both sides: 0 and 31 are refused for a pedigree, whose table above
// accepts 1 and 30. Descendants have no upper limit of that kind and take "all", yet 99999999999
// is refused because it is beyond a 32-bit int. A RIN of -1 begins with a dash, so it is read as
// an unknown option and never reaches the check for a number.
TEST(ChartCommandLine, UsageErrorsSayWhatIsWrongWithTheCommandsUsage) {
    const std::string pedigree = "Usage: kinscribe pedigree [OPTIONS] DATABASE RIN";
    const std::string descendants = "Usage: kinscribe descendants [OPTIONS] DATABASE RIN";
    const std::string relationship = "Usage: kinscribe relationship [OPTIONS] DATABASE RIN RIN";
    const struct {
        std::vector<std::string> arguments;
        std::string error;  // empty: getopt_long has said it
        // Refers to one of the three strings above instead of holding a copy, so they have to be
        // declared before the table and outlive it.
        const std::string& usage;
    } cases[] = {
        {{"pedigree"}, "pedigree: no DATABASE given", pedigree},
        {{"pedigree", "db"}, "pedigree: no RIN given", pedigree},
        {{"pedigree", "db", "1", "2"}, "pedigree: one RIN only, not also '2'", pedigree},
        {{"pedigree", "db", "all"}, "'all' is not a RIN: a RIN is a number", pedigree},
        {{"pedigree", "db", "-1"}, "", pedigree},
        {{"pedigree", "--generations=0", "db", "1"}, "--generations must be a number from 1 to 30, not '0'", pedigree},
        {{"pedigree", "--generations=31", "db", "1"},
         "--generations must be a number from 1 to 30, not '31'",
         pedigree},
        {{"pedigree", "--generations=all", "db", "1"},
         "--generations must be a number from 1 to 30, not 'all'",
         pedigree},
        {{"pedigree", "--generations=", "db", "1"}, "--generations must be a number from 1 to 30, not ''", pedigree},
        {{"pedigree", "--generations=3x", "db", "1"},
         "--generations must be a number from 1 to 30, not '3x'",
         pedigree},
        {{"pedigree", "--no-notes", "db", "1"}, "", pedigree},
        {{"pedigree", "--format=html", "db", "1"}, "--format must be text, printer, pdf or svg, not 'html'", pedigree},
        {{"pedigree", "--format=pdf", "--encoding=cp437", "db", "1"}, "--encoding is for --format=text only", pedigree},
        {{"descendants", "--generations=-4", "db", "1"},
         "--generations must be a number from 1 up, or all, not '-4'",
         descendants},
        {{"descendants", "--generations=99999999999", "db", "1"},
         "--generations must be a number from 1 up, or all, not '99999999999'",
         descendants},
        {{"descendants", "--encoding=latin1", "db", "1"},
         "--encoding must be utf-8 or cp437, not 'latin1'",
         descendants},
        {{"descendants", "db", "1", "-o"}, "", descendants},
        {{"relationship", "db", "1"}, "relationship: two RINs are needed", relationship},
        {{"relationship", "db"}, "relationship: no RIN given", relationship},
        {{"relationship", "db", "1", "2", "3"}, "relationship: two RINs only, not also '3'", relationship},
        {{"relationship", "db", "1", "x"}, "'x' is not a RIN: a RIN is a number", relationship},
        {{"relationship", "--generations=2", "db", "1", "2"}, "", relationship},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(line.action, CommandAction::usageError);
        // Rows with an empty error are compared as well: where getopt_long has reported the
        // problem, the parser must leave its own message empty.
        EXPECT_EQ(line.error, c.error);
        EXPECT_EQ(line.usage, c.usage);
    }
}

// find's --name, --born and --died: what none of them can mean is a usage
// error that names it, as an empty or wrong --title is the site's.
TEST(FindCommandLine, CriteriaThatMeanNothingAreUsageErrors) {
    // No usage column is needed, as every row belongs to find. A name of blanks counts as empty,
    // and a backward range is caught inside --name too, even after a good word. In "anna ~ 1850"
    // the ~ stands alone, so the year after the blank does not serve as its surname. The last two
    // rows are a byte that cannot begin a UTF-8 character and a lead byte with nothing after it.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"find", "--born=", "db"}, "--born needs a year or a range (1840, 1840-1850, -1850, 1840-)"},
        {{"find", "--died=", "db"}, "--died needs a year or a range (1840, 1840-1850, -1850, 1840-)"},
        {{"find", "--name=", "db"}, "--name needs a word, a year or a range, or ~ and a surname"},
        {{"find", "--name=   ", "db"}, "--name needs a word, a year or a range, or ~ and a surname"},
        {{"find", "--born=1900-1800", "db"}, "--born: the range 1900-1800 ends before it starts"},
        {{"find", "--died=2000-1999", "db"}, "--died: the range 2000-1999 ends before it starts"},
        {{"find", "--name=anna 1900-1800", "db"}, "--name: the range 1900-1800 ends before it starts"},
        {{"find", "--name=~", "db"}, "--name: a ~ needs a surname after it (~Smith)"},
        {{"find", "--name=anna ~ 1850", "db"}, "--name: a ~ needs a surname after it (~Smith)"},
        {{"find", "--name=M\xfcller", "db"}, "--name must be UTF-8 text"},
        {{"find", "--name=\xc3", "db"}, "--name must be UTF-8 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(line.action, CommandAction::usageError);
        EXPECT_EQ(line.error, c.error);
        EXPECT_EQ(line.usage, "Usage: kinscribe find [CRITERIA] DATABASE");
    }
    // What they can mean is taken as given.
    for (const std::vector<std::string>& fine : std::vector<std::vector<std::string>>{
             {"find", "--born=1800-1900", "--died=1850", "db"},
             {"find", "--born=1850-1850", "--name=-1900", "db"},
             {"find", "--name=~Smith anna M\xc3\xbcller 1800-", "db"},
         }) {
        // The edges that must pass: a range of one year (1850-1850), ranges open at either end,
        // and a value that starts with a dash, which the = keeps from being read as an option.
        SCOPED_TRACE(testing::PrintToString(fine));
        // The second parse runs only when the check fails, to print the reason.
        EXPECT_EQ(parsed(fine).action, CommandAction::find) << parsed(fine).error;
    }
}

// Every command that shows people takes --private-living, each report of the
// list among them; the site, whose default it is, refuses it beside
// --include-living. Without it every command but the site shows everyone.
TEST(PrivacyCommandLine, EveryCommandThatShowsPeopleTakesPrivateLiving) {
    // Going through reportList() means a report added to the list is tested here without a new
    // row.
    for (const ReportListing& report : reportList()) {
        SCOPED_TRACE(std::string(report.command));
        // As many RINs as the report takes, all "1": two for a report on two people, otherwise
        // one. The round brackets matter, as they ask for a count of copies. A report on two
        // people is therefore parsed with the same RIN twice, which the parser has to accept.
        const std::vector<std::string> rins(report.people == ReportPeople::two ? 2 : 1, "1");
        std::vector<std::string> arguments = {std::string(report.command), "db"};
        arguments.insert(arguments.end(), rins.begin(), rins.end());
        EXPECT_FALSE(parsed(arguments).report.privateLiving);
        // Goes in right after the command and before the database. Since the same list is parsed
        // before and after, the option alone accounts for the change. The find line below tries it
        // after the operand instead.
        arguments.insert(arguments.begin() + 1, "--private-living");
        const CommandLine line = parsed(arguments);
        ASSERT_EQ(line.action, CommandAction::report) << line.error;
        EXPECT_TRUE(line.report.privateLiving);
    }
    EXPECT_FALSE(parsed({"find", "db"}).find.privateLiving);
    EXPECT_TRUE(parsed({"find", "--title=Dr.", "db", "--private-living"}).find.privateLiving);
    // find's criteria are numbered options of their own: --title stays one.
    EXPECT_EQ(parsed({"find", "--private-living", "--title=Dr.", "db"}).find.criteria.size(), 1u);
    EXPECT_FALSE(parsed({"gedcom", "db"}).gedcom.privateLiving);
    EXPECT_TRUE(parsed({"gedcom", "--private-living", "db"}).gedcom.privateLiving);

    // The site keeps the opposite flag, includeLiving, so false is the private setting.
    // --private-living only restates that default and must still be accepted.
    EXPECT_FALSE(parsed({"site", "db"}).site.includeLiving);
    const CommandLine site = parsed({"site", "--private-living", "db"});
    EXPECT_EQ(site.action, CommandAction::site);
    EXPECT_FALSE(site.site.includeLiving);
    // Neither option wins by coming last: the pair is refused whatever the default would be.
    const CommandLine both = parsed({"site", "--include-living", "--private-living", "db"});
    EXPECT_EQ(both.action, CommandAction::usageError);
    EXPECT_EQ(both.error, "--private-living and --include-living ask for the opposite: give one");
}

}  // namespace
