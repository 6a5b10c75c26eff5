/*
 * Turns the program's arguments into one CommandLine: which action to take and, for a job, its
 * filled-in settings, or a usage error with the usage line to show beside it. parseCommandLine
 * picks a parser by the first word; that parser builds a getopt table, runs an OptionScan to its
 * end and only then reads the operands, because getopt moves them behind the options as it goes.
 * Checks that involve two options also wait until after the loop, as options may come in any
 * order. Report commands come from reportList, and the find criteria, thresholds and check names
 * from lists too, so tables and help follow those lists. No database is opened and no file written
 * here. getopt keeps its state in globals, so two scans must not overlap.
 */
#include "driver/commandline.h"

#include "platform/codepage.h"
#include "search/namematch.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// These four lines stand beside the errors of their own parsers. programUsage and helpText spell
// the same options out again, so a changed option has to be changed in all of these places.
constexpr const char* findUsage = "Usage: kinscribe find [CRITERIA] DATABASE";
constexpr const char* gedcomUsage =
    "Usage: kinscribe gedcom [-o FILE] [--gedcom-version=VERSION] [--private-living] DATABASE";
constexpr const char* siteUsage = "Usage: kinscribe site [-o DIR] [--title=TEXT] [--include-living] DATABASE";
constexpr const char* checkUsage = "Usage: kinscribe check [OPTIONS] DATABASE";

// What a report's command takes after its options.
std::string_view operandsOf(ReportPeople people) {
    // There is no default case, so a compiler that warns of unhandled enumerators can point to
    // this switch when a kind is added. The return after it only serves a value outside the
    // enumeration.
    switch (people) {
    case ReportPeople::oneOrMore: return "RIN...|all";
    case ReportPeople::one: return "RIN";
    case ReportPeople::two: return "RIN RIN";
    }
    return "";
}

// "kinscribe worksheet [OPTIONS] DATABASE RIN...|all"
std::string reportCommandLine(const ReportListing& report) {
    // One builder serves the program's usage, the error usage of parseReport and the headings in
    // helpText, so the three cannot drift apart.
    return "kinscribe " + std::string(report.command) + " [OPTIONS] DATABASE " + std::string(operandsOf(report.people));
}

// Every command's usage line: the program's own options, the reports of the
// list, then the other jobs.
const std::string& programUsage() {
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. The last line has no line end; helpText adds its own after it.
    static const std::string usage = [] {
        std::string lines = "Usage: kinscribe [--help | --version]\n";
        for (const ReportListing& report : reportList()) lines += "       " + reportCommandLine(report) + "\n";
        return lines + "       kinscribe find [CRITERIA] DATABASE\n"
                       "       kinscribe gedcom [-o FILE] [--gedcom-version=VERSION] [--private-living] DATABASE\n"
                       "       kinscribe site [-o DIR] [--title=TEXT] [--include-living] DATABASE\n"
                       "       kinscribe check [OPTIONS] DATABASE";
    }();
    return usage;
}

// Makes a fresh CommandLine, so whatever a parser had already filled in is dropped with the error.
// An empty error means that getopt's own message is already on stderr and only the usage is left
// to show.
CommandLine usageError(std::string error, std::string usage) {
    CommandLine line;
    line.action = CommandAction::usageError;
    line.error = std::move(error);
    line.usage = std::move(usage);
    return line;
}

// Steps through the text character by character until nextUtf8Character refuses one or the end is
// reached; the text passes only if the end was reached. An empty text passes, so a caller that
// needs some text tests for that first, as parseSite does for --title.
bool isUtf8Text(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && nextUtf8Character(text, at)) {
    }
    return at == text.size();
}

// For the actions that need no settings: help, version and the interactive program. The parsers
// return it in the middle of a scan, which drops the options read before.
CommandLine simpleAction(CommandAction action) {
    CommandLine line;
    line.action = action;
    return line;
}

// getopt_long over a command's arguments, with "kinscribe" as the name its
// own messages begin with. GNU order: options and operands may mix, and
// "--" ends the options. getopt's messages quote what was typed, so they are
// made from a copy of the arguments with their control characters escaped:
// no argument reaches the terminal as a control sequence.
struct OptionScan {
    // Starts from index 1, because argv[0] is either the program's path or, for a command, the
    // command's own word: parseCommandLine passes argv + 1. The closing null pointer keeps the
    // shape of a real argv. The const_cast is for getopt's signature, which takes char pointers;
    // getopt reorders the pointers and does not write to the characters.
    OptionScan(int argc, char** argv) {
        arguments.push_back(const_cast<char*>("kinscribe"));
        for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        // Zero, not one, makes GNU getopt also forget its hidden position within an argument and
        // read the leading "+" of the short options again.
        optind = 0;  // GNU getopt starts afresh
    }
    // '?' when an option is wrong, once getopt has said why on stderr.
    int next(const char* shortOptions, const option* longOptions, int* index) {
        // The first pass is silent. If getopt spoke here it would quote the raw argument, so the
        // message is left to the second pass over the escaped copy.
        opterr = 0;
        // The count leaves out the closing null pointer. The short options do not begin with ":",
        // so a missing argument comes back as '?', just as an unknown option does.
        int found =
            getopt_long(static_cast<int>(arguments.size() - 1), arguments.data(), shortOptions, longOptions, index);
        if (found == '?') sayWhatIsWrong(shortOptions, longOptions);
        return found;
    }
    // The same scan again over the escaped copy, up to its first wrong
    // option, with getopt's messages on. An escaped argument is wrong where
    // the argument is: no option's name has a control character or "\".
    void sayWhatIsWrong(const char* shortOptions, const option* longOptions) {
        // The strings are all in place before a pointer to one is taken: growing the vector later
        // could move them and leave getopt with dangling pointers.
        std::vector<std::string> escaped;
        for (std::size_t i = 0; i + 1 < arguments.size(); ++i) escaped.push_back(controlsEscaped(arguments[i]));
        std::vector<char*> pointers;
        for (std::string& argument : escaped) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        // The second pass starts afresh from the first argument, since the scan so far has moved
        // getopt's position on. From here optind belongs to the copy, so operands() has no meaning
        // after a '?'; the parsers return a usage error at once instead.
        optind = 0;
        opterr = 1;
        // Valid options before the wrong one are passed over again without effect. Stopping at the
        // first '?' keeps it to one message, and the test for -1 ends the loop in any case.
        for (int index = 0, found = 0; found != '?' && found != -1;) {
            found = getopt_long(static_cast<int>(escaped.size()), pointers.data(), shortOptions, longOptions, &index);
        }
        opterr = 0;
    }
    // Valid only once next() has returned -1. By then GNU getopt has moved the operands to the end
    // of arguments, with optind at the first of them: "worksheet DB --no-notes 5" has become
    // "kinscribe --no-notes DB 5" with optind 2, which gives DB and 5. The bound i + 1 leaves out
    // the closing null pointer.
    std::vector<std::string> operands() const {
        std::vector<std::string> rest;
        for (std::size_t i = static_cast<std::size_t>(optind); i + 1 < arguments.size(); ++i) {
            rest.emplace_back(arguments[i]);
        }
        return rest;
    }
    // Borrowed pointers into the caller's argv, which must outlive the scan. Their order changes
    // as getopt moves operands behind options; the caller's own array keeps its order.
    std::vector<char*> arguments;
};

// Numbered from 1000, beyond the character codes that 'h', 'o', 'L' and getopt's '?' use, so an
// option with only a long name cannot be taken for one of those.
enum ReportOption { noNotesOption = 1000, formatOption, encodingOption, generationsOption, paperOption };

// The option of every command that shows people, which shows them all as
// recorded unless it is given; its value is one no command's other options
// have (find's criteria are numbered from 1000).
constexpr int privateLivingOption = 'L';
// No short option string here contains L, so -L is refused as unknown and only the long name
// works.
constexpr option privateLivingLongOption = {"private-living", no_argument, nullptr, privateLivingOption};

// The options of where a report goes and in what form, which the worksheet
// and the charts share: --format, --encoding and -o. What is wrong with one,
// or nothing.
template <typename Job>
std::optional<std::string> takeOutputOption(int option, std::string_view value, Job& job, bool& encodingGiven) {
    // Three results are possible: nothing when the option was taken, a message when its value is
    // wrong, and an empty message for a code that is none of these options. A caller must
    // therefore test whether there is a result and not whether the text is empty.
    switch (option) {
    case formatOption:
        if (value == "text") {
            job.format = WorksheetFormat::text;
        } else if (value == "printer") {
            job.format = WorksheetFormat::printer;
        } else if (value == "pdf") {
            job.format = WorksheetFormat::pdf;
        } else if (value == "svg") {
            job.format = WorksheetFormat::svg;
        } else {
            return "--format must be text, printer, pdf or svg, not '" + std::string(value) + "'";
        }
        break;
    case paperOption:
        if (value == "a4" || value == "A4") {
            job.paper = PaperChoice::a4;
        } else if (value == "letter" || value == "Letter") {
            job.paper = PaperChoice::letter;
        } else {
            return "--paper must be a4 or letter, not '" + std::string(value) + "'";
        }
        break;
    case encodingOption:
        // Remembered apart from the value, because the job's encoding alone does not show whether
        // it was asked for or is just the default. outputOptionsClash needs to know that.
        encodingGiven = true;
        if (value == "utf-8") {
            job.encoding = TextEncoding::utf8;
        } else if (value == "cp437") {
            job.encoding = TextEncoding::cp437;
        } else {
            return "--encoding must be utf-8 or cp437, not '" + std::string(value) + "'";
        }
        break;
    case 'o':
        // getopt accepts an empty argument, as in --output= or -o "", so an empty name has to be
        // turned away here.
        if (value.empty()) return "--output needs a file name";
        job.outputPath = std::string(value);
        break;
    default: return "";  // getopt_long has said what is wrong
    }
    return std::nullopt;
}

template <typename Job>
std::optional<std::string> outputOptionsClash(const Job& job, bool encodingGiven) {
    // Called after the scan, so the order typed does not matter: --encoding=cp437 before or after
    // --format=pdf is refused alike. Naming the encoding at all is enough for the refusal, even
    // when it is the default one.
    if (encodingGiven && job.format != WorksheetFormat::text) return "--encoding is for --format=text only";
    return std::nullopt;
}

// Judges the form alone: digits and nothing else, so "+5", "-5", "5 " and the empty text fail. The
// size of the number is not looked at, and the RIN stays text in the job.
bool isRinNumber(const std::string& rin) {
    return !rin.empty() && rin.find_first_not_of("0123456789") == std::string::npos;
}

// --generations: a number from 1 to the report's most, or where it takes
// it "all", the most.
std::optional<int> generationsAsked(const ReportGenerations& rule, std::string_view value) {
    // The word "all" is tried before the number and turns into the rule's most, so the job needs
    // no special value for it.
    if (rule.all && value == "all") return rule.most;
    int generations = 0;
    // from_chars stops at the first character that is no digit, so the end must be the end of the
    // whole value: "5x" is read as 5 with the end at the x, and is refused. A number too large for
    // int comes back as an error rather than a wrong value.
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), generations);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || generations < rule.least ||
        generations > rule.most) {
        return std::nullopt;
    }
    return generations;
}

// A report's command: the output options, and --no-notes and --generations
// for the reports that have them; its RINs, as many as it is of.
CommandLine parseReport(const ReportListing& report, int argc, char** argv) {
    // The table is made for the report at hand, so getopt itself refuses --no-notes for a report
    // without notes, with no test in the loop. getopt_long also accepts an unambiguous beginning
    // of a long name, so an added option can make a shortened form that used to work ambiguous.
    std::vector<option> longOptions;
    if (report.notes) longOptions.push_back({"no-notes", no_argument, nullptr, noNotesOption});
    // A default of zero marks a report that has no generations to choose.
    if (report.generations.byDefault > 0)
        longOptions.push_back({"generations", required_argument, nullptr, generationsOption});
    longOptions.push_back({"format", required_argument, nullptr, formatOption});
    longOptions.push_back({"encoding", required_argument, nullptr, encodingOption});
    longOptions.push_back({"paper", required_argument, nullptr, paperOption});
    longOptions.push_back({"output", required_argument, nullptr, 'o'});
    longOptions.push_back(privateLivingLongOption);
    longOptions.push_back({"help", no_argument, nullptr, 'h'});
    // The all-zero entry is where getopt_long stops reading the table, so it has to stay last.
    longOptions.push_back({nullptr, 0, nullptr, 0});
    const std::string usage = "Usage: " + reportCommandLine(report);
    CommandLine line;
    line.action = CommandAction::report;
    ReportJob& job = line.report;
    job.kind = report.kind;
    // The report's own default, put in before the scan so that --generations simply replaces it.
    job.generations = report.generations.byDefault;
    bool encodingGiven = false;
    OptionScan scan(argc, argv);
    // In "ho:" the colon says that -o takes an argument, while -h takes none. The index is filled
    // by getopt for long options but is not used here; the returned code tells them apart.
    for (int index = 0, option; (option = scan.next("ho:", longOptions.data(), &index)) != -1;) {
        // optarg is null for an option without an argument, and a string_view must not be made
        // from a null pointer.
        std::string_view value = optarg == nullptr ? "" : optarg;
        // Help is returned as soon as it is met, so nothing after it is judged, and a missing
        // DATABASE is no error. A wrong option before it has already ended the scan.
        if (option == 'h') return simpleAction(CommandAction::help);
        if (option == noNotesOption) {
            job.notesWanted = false;
        } else if (option == privateLivingOption) {
            job.privateLiving = true;
        } else if (option == generationsOption) {
            std::optional<int> generations = generationsAsked(report.generations, value);
            if (!generations) {
                // Where "all" is allowed, the message gives no upper limit and offers "all"
                // instead; otherwise it names both ends of the range from the report's listing.
                const std::string allowed = report.generations.all
                                                ? "a number from 1 up, or all"
                                                : "a number from " + std::to_string(report.generations.least) + " to " +
                                                      std::to_string(report.generations.most);
                return usageError("--generations must be " + allowed + ", not '" + std::string(value) + "'", usage);
            }
            // The last branch also catches '?', which takeOutputOption answers with an empty
            // message, so a wrong option ends in a usage error here too.
            job.generations = *generations;
        } else if (std::optional<std::string> wrong = takeOutputOption(option, value, job, encodingGiven)) {
            return usageError(*wrong, usage);
        }
    }
    if (auto clash = outputOptionsClash(job, encodingGiven)) return usageError(*clash, usage);
    // A report without a draw function has no drawn form, so SVG is refused for it. This waits
    // until after the scan because it depends on the final format: with --format given twice, the
    // last one counts.
    if (job.format == WorksheetFormat::svg && report.draw == nullptr)
        return usageError("--format=svg is for the charts that are drawn: pedigree, descendants and fan", usage);
    // Safe to read now, since the loop above ended on -1. The first operand is the database and
    // the rest are RINs.
    std::vector<std::string> operands = scan.operands();
    const std::string name(report.command);
    if (operands.empty()) return usageError(name + ": no DATABASE given", usage);
    if (operands.size() == 1) return usageError(name + ": no RIN given", usage);
    // Reports of a fixed number of people: at this point there are at least two operands, a
    // database and one RIN. That is already enough for a report of one person, so only a report of
    // two can be short, which is why the message speaks of two RINs. For two people, "DB 5 6 7"
    // makes four operands where three are wanted, and operands[3], the 7, is quoted as the one too
    // many.
    if (report.people != ReportPeople::oneOrMore) {
        const std::size_t rinsWanted = report.people == ReportPeople::two ? 2 : 1;
        if (operands.size() < 1 + rinsWanted) return usageError(name + ": two RINs are needed", usage);
        if (operands.size() > 1 + rinsWanted) {
            return usageError(name + (rinsWanted == 1 ? ": one RIN only" : ": two RINs only") + ", not also '" +
                                  operands[1 + rinsWanted] + "'",
                              usage);
        }
    }
    job.database = operands.front();
    // Kept in the order typed, repeated RINs included.
    job.rins.assign(operands.begin() + 1, operands.end());
    for (const std::string& rin : job.rins) {
        // The word "all" is accepted only where a report takes any number of people; elsewhere it
        // fails as not being a number. It is not refused beside numbers here.
        if (report.people == ReportPeople::oneOrMore) {
            if (rin != "all" && !isRinNumber(rin))
                return usageError("'" + rin + "' is not a RIN: a RIN is a number, or all", usage);
        } else if (!isRinNumber(rin)) {
            return usageError("'" + rin + "' is not a RIN: a RIN is a number", usage);
        }
    }
    return line;
}

// "1900-1800" for a range that ends before it starts; empty for any other.
std::string backwardsRange(const YearRange& range) {
    // A single year such as 1840-1840 is in order. The text is put together again from the two
    // numbers, so the messages that quote it need no escaping.
    if (range.first <= range.last) return "";
    return std::to_string(range.first) + "-" + std::to_string(range.last);
}

constexpr const char* yearForms = "(1840, 1840-1850, -1850, 1840-)";

// What is wrong with --born's or --died's years, or nothing.
std::optional<std::string> wrongYears(const char* option, std::string_view years) {
    // An empty value is answered first, since "must be a year, not ''" would help less. The years
    // that do parse are only checked: the parser keeps them as typed and does not keep the range.
    if (years.empty()) return std::string(option) + " needs a year or a range " + yearForms;
    const std::optional<YearRange> range = parseYearRange(years);
    if (!range)
        return std::string(option) + " must be a year or a range " + yearForms + ", not '" + controlsEscaped(years) +
               "'";
    // parseYearRange accepts a range that runs backwards, so it is caught separately: 1900-1800 is
    // well formed, and gets a message that says what is wrong with it.
    if (const std::string backwards = backwardsRange(*range); !backwards.empty())
        return std::string(option) + ": the range " + backwards + " ends before it starts";
    return std::nullopt;
}

// What is wrong with --name's words, or nothing: each word must be able to
// match someone, and one at least given.
std::optional<std::string> wrongNameWords(std::string_view words) {
    // Tested before the conversion to code page 437, which starts from UTF-8. The query is then
    // parsed in the code page, as the search takes it.
    if (!isUtf8Text(words)) return "--name must be UTF-8 text";
    const std::string cp437 = utf8ToCp437ForSearch(words);
    const NameQuery query = parseNameQuery(cp437);
    // A text with a "~" in it goes on even when the query is empty, so that a lone "~" gets the
    // more exact message of the loop below.
    if (query.empty() && cp437.find('~') == std::string::npos)
        return "--name needs a word, a year or a range, or ~ and a surname";
    // Finds a "~" that begins a word and has nothing after it: in "John ~" it stands after a space
    // and at the end, so it is refused, while "~Smith" passes. Code page 437 has one byte to a
    // character, so the bytes on either side are the neighbouring characters.
    for (std::size_t at = 0; (at = cp437.find('~', at)) != std::string::npos; ++at) {
        const bool wordStart = at == 0 || cp437[at - 1] == ' ';
        if (wordStart && (at + 1 == cp437.size() || cp437[at + 1] == ' '))
            return "--name: a ~ needs a surname after it (~Smith)";
    }
    // The years among the words get the same test for order as --born and --died.
    for (const YearRange& range : query.years) {
        if (const std::string backwards = backwardsRange(range); !backwards.empty())
            return "--name: the range " + backwards + " ends before it starts";
    }
    return std::nullopt;
}

// Two groups of options share one table. The criteria have the codes 1000 + i, where i is the
// place in findOptionNames, and the others have character codes below 1000, so the code alone
// tells which group an option is in and leads back to the criterion's name.
CommandLine parseFind(int argc, char** argv) {
    const std::vector<std::string>& names = findOptionNames();
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // getopt keeps only the pointer to the name. It stays valid because findOptionNames
        // returns a static list that does not change once made.
        longOptions.push_back({names[i].c_str(), required_argument, nullptr, static_cast<int>(1000 + i)});
    }
    // This formatOption hides the one of ReportOption, whose value of 1001 would be the code of
    // --given1 here. The letters are codes only: the short option string is "h", so -n, -b, -d and
    // -f are refused.
    enum { nameOption = 'n', bornOption = 'b', diedOption = 'd', formatOption = 'f' };
    longOptions.push_back({"name", required_argument, nullptr, nameOption});
    longOptions.push_back({"born", required_argument, nullptr, bornOption});
    longOptions.push_back({"died", required_argument, nullptr, diedOption});
    longOptions.push_back({"format", required_argument, nullptr, formatOption});
    longOptions.push_back(privateLivingLongOption);
    longOptions.push_back({"help", no_argument, nullptr, 'h'});
    longOptions.push_back({nullptr, 0, nullptr, 0});

    CommandLine line;
    line.action = CommandAction::find;
    OptionScan scan(argc, argv);
    for (int index = 0, option; (option = scan.next("h", longOptions.data(), &index)) != -1;) {
        if (option == 'h') return simpleAction(CommandAction::help);
        if (option == privateLivingOption) {
            line.find.privateLiving = true;
            continue;
        }
        if (option == nameOption) {
            // optarg needs no test for null here, because getopt reports a missing argument as '?'
            // before an option that requires one gets this far. The words are stored as typed, in
            // UTF-8; the code page copy was for the check.
            if (std::optional<std::string> wrong = wrongNameWords(optarg)) return usageError(*wrong, findUsage);
            line.find.nameWords = optarg;
            continue;
        }
        if (option == bornOption || option == diedOption) {
            std::string years = optarg;
            if (std::optional<std::string> wrong = wrongYears(option == bornOption ? "--born" : "--died", years))
                return usageError(*wrong, findUsage);
            (option == bornOption ? line.find.bornYears : line.find.diedYears) = years;
            continue;
        }
        if (option == formatOption) {
            std::string_view format = optarg;
            if (format == "text") {
                line.find.format = FindFormat::text;
            } else if (format == "json") {
                line.find.format = FindFormat::json;
            } else {
                return usageError("--format must be text or json, not '" + controlsEscaped(format) + "'", findUsage);
            }
            continue;
        }
        // What is left below 1000 is getopt's '?', with its message already given. This must come
        // before the subtraction below, which would otherwise produce an index far outside the
        // list.
        if (option < 1000) return usageError("", findUsage);
        const std::string& name = names[static_cast<std::size_t>(option - 1000)];
        std::string text = optarg;
        // An empty sex is let through like an empty value of any other criterion, and a lower-case
        // letter is passed on as typed.
        if (name == "sex" && !text.empty() && text != "M" && text != "F" && text != "m" && text != "f") {
            return usageError("--sex must be M or F, not '" + text + "'", findUsage);
        }
        // Appended in the order typed, so a criterion given twice is in the job twice. --name,
        // --born, --died and --format instead keep the last value given.
        line.find.criteria.push_back({name, text});
    }
    std::vector<std::string> operands = scan.operands();
    if (operands.empty()) return usageError("find: no DATABASE given", findUsage);
    if (operands.size() > 1) return usageError("find: one DATABASE only, not also '" + operands[1] + "'", findUsage);
    line.find.database = operands.front();
    return line;
}

CommandLine parseGedcom(int argc, char** argv) {
    // Past every character an option may be, as getopt's own codes are.
    constexpr int versionOption = 1000;
    // The table is the same on every call, so it can be static, unlike those of the reports, find
    // and check, which are put together from lists.
    static const option longOptions[] = {
        {"output", required_argument, nullptr, 'o'},
        {"gedcom-version", required_argument, nullptr, versionOption},
        privateLivingLongOption,
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    CommandLine line;
    line.action = CommandAction::gedcom;
    OptionScan scan(argc, argv);
    for (int index = 0, option; (option = scan.next("ho:", longOptions, &index)) != -1;) {
        if (option == 'h') return simpleAction(CommandAction::help);
        if (option == privateLivingOption) {
            line.gedcom.privateLiving = true;
            continue;
        }
        if (option == versionOption) {
            const std::string_view version = optarg;
            // Matched as exact text and not as a number, so "7" and "5.5" are refused.
            if (version == "5.5.1") {
                line.gedcom.gedcomVersion = GedcomVersion::v551;
            } else if (version == "7.0") {
                line.gedcom.gedcomVersion = GedcomVersion::v70;
            } else {
                return usageError("--gedcom-version must be 5.5.1 or 7.0, not '" + std::string(version) + "'",
                                  gedcomUsage);
            }
            continue;
        }
        // The other codes were dealt with above, so anything but 'o' is getopt's '?'. From here on
        // optarg is the file name and not null.
        if (option != 'o') return usageError("", gedcomUsage);
        if (*optarg == '\0') return usageError("--output needs a file name", gedcomUsage);
        // Set only when -o is given; otherwise the path is left as the job starts with it, which
        // stands for standard output.
        line.gedcom.outputPath = std::string(optarg);
    }
    std::vector<std::string> operands = scan.operands();
    if (operands.empty()) return usageError("gedcom: no DATABASE given", gedcomUsage);
    if (operands.size() > 1) {
        return usageError("gedcom: one DATABASE only, not also '" + operands[1] + "'", gedcomUsage);
    }
    line.gedcom.database = operands.front();
    return line;
}

// --- site --------------------------------------------------------------------

CommandLine parseSite(int argc, char** argv) {
    enum { titleOption = 1000, includeLivingOption };
    static const option longOptions[] = {
        {"output", required_argument, nullptr, 'o'},
        {"title", required_argument, nullptr, titleOption},
        {"include-living", no_argument, nullptr, includeLivingOption},
        // The site's default, taken so that every command that shows people
        // takes it; asked beside --include-living it is a usage error.
        privateLivingLongOption,
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    CommandLine line;
    line.action = CommandAction::site;
    // The job has no field for this, because private is what the site does anyway. It is noted
    // only to find the contradiction with --include-living.
    bool privateLivingAsked = false;
    OptionScan scan(argc, argv);
    for (int index = 0, option; (option = scan.next("ho:", longOptions, &index)) != -1;) {
        std::string_view value = optarg == nullptr ? "" : optarg;
        switch (option) {
        case 'h': return simpleAction(CommandAction::help);
        case 'o':
            if (value.empty()) return usageError("--output needs a folder name", siteUsage);
            line.site.folder = std::string(value);
            break;
        case titleOption:
            if (value.empty()) return usageError("--title needs a text", siteUsage);
            // An empty title is caught on the line before, since isUtf8Text would let it pass.
            if (!isUtf8Text(value)) return usageError("--title must be UTF-8 text", siteUsage);
            line.site.title = std::string(value);
            break;
        case includeLivingOption: line.site.includeLiving = true; break;
        case privateLivingOption: privateLivingAsked = true; break;
        default: return usageError("", siteUsage);
        }
    }
    // Compared after the scan, so the two options clash in either order.
    if (privateLivingAsked && line.site.includeLiving)
        return usageError("--private-living and --include-living ask for the opposite: give one", siteUsage);
    std::vector<std::string> operands = scan.operands();
    if (operands.empty()) return usageError("site: no DATABASE given", siteUsage);
    if (operands.size() > 1) return usageError("site: one DATABASE only, not also '" + operands[1] + "'", siteUsage);
    line.site.database = operands.front();
    return line;
}

// The words as lines of at most width characters, each line ended.
std::string wrappedText(std::string_view words, std::size_t width) {
    // Fills each line with as many words as fit. lineStart is where the current line begins in the
    // text, so text.size() - lineStart is its length so far. At width 10, "one two three" gives
    // "one two", then 7 + 1 + 5 = 13 is too long and "three" starts the next line.
    std::string text;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t end = std::min(words.find(' ', at), words.size());
        const std::string_view word = words.substr(at, end - at);
        // The first test is false at the start of a line, so a word longer than the width stands
        // there uncut, with no empty line before it.
        if (text.size() > lineStart && text.size() - lineStart + 1 + word.size() > width) {
            text += '\n';
            lineStart = text.size();
        } else if (text.size() > lineStart) {
            text += ' ';
        }
        text += word;
        at = end + 1;
    }
    return text + '\n';
}

// Which commands keep the living private unless asked, which show everyone
// unless asked, and what a living person kept private shows.
std::string privacyHelp() {
    // The report commands are read from the list, so a new report appears in this paragraph by
    // itself. Each is followed by a comma because "find and gedcom" comes after them.
    std::string commands;
    for (const ReportListing& report : reportList()) commands += std::string(report.command) + ", ";
    return wrappedText("Privacy: " + commands +
                           "find and gedcom show everyone as recorded, the living too, unless --private-living; "
                           "site keeps the living private unless --include-living. Kept private, a living person "
                           "is Living and the surname, with no dates, places, notes, title or ID.",
                       76);
}

// --- check -------------------------------------------------------------------

// The thresholds of check, each an option of its own.
struct ThresholdOption {
    // The name has no leading dashes, as getopt's table wants it. The pointer to member says which
    // threshold the option sets, so one piece of code in parseCheck serves them all.
    const char* name;
    int CheckThresholds::*years;
};
// An entry's place here is also its option code, counted from thresholdOption. parseCheck takes
// both from this array, so entries can be moved or added freely; the lines about them in helpText
// are written by hand and have to follow.
constexpr ThresholdOption thresholdOptions[] = {
    {"max-age", &CheckThresholds::maxAge},
    {"min-parent-age", &CheckThresholds::minParentAge},
    {"max-mother-age", &CheckThresholds::maxMotherAge},
    {"max-father-age", &CheckThresholds::maxFatherAge},
    {"max-spouse-gap", &CheckThresholds::maxSpouseGap},
    {"min-marriage-age", &CheckThresholds::minMarriageAge},
};
// No date holds a year past this.
constexpr int mostThresholdYears = 4095;

// What is wrong with --only's names, or nothing; the checks named are wanted.
std::optional<std::string> takeOnly(std::string_view names, CheckOptions& options) {
    if (names.empty()) return "--only needs the names of checks, separated by commas";
    // The first --only turns off the default of all checks. A later one adds its names to those
    // already wanted, since no flag is cleared.
    options.allWanted = false;
    // The loop runs while at <= size, so that the empty name after a trailing comma is looked up
    // too: in "old-age," the comma is at 7 and at becomes 8, the length, which gives one more
    // round. Without the comma the length is 7 and at, again 8, ends the loop.
    for (std::size_t at = 0; at <= names.size();) {
        const std::size_t end = std::min(names.find(',', at), names.size());
        const std::string_view name = names.substr(at, end - at);
        const std::optional<CheckName> check = checkOfName(name);
        if (!check) return "--only: '" + controlsEscaped(name) + "' is not a check (kinscribe --help lists them)";
        // The check's enumerator is used as its place among the wanted flags, so the flags must
        // cover every value that checkOfName can return.
        options.wanted[static_cast<std::size_t>(*check)] = true;
        at = end + 1;
    }
    return std::nullopt;
}

CommandLine parseCheck(int argc, char** argv) {
    // thresholdOption has to stay last, because the thresholds take the codes from it upward: it
    // is 1002, so --max-spouse-gap, at place 4 of the array, is 1006. A name put after it would
    // share a code with a threshold.
    enum { formatOption = 1000, onlyOption, thresholdOption };
    std::vector<option> longOptions = {
        {"format", required_argument, nullptr, formatOption},
        {"output", required_argument, nullptr, 'o'},
        privateLivingLongOption,
        {"only", required_argument, nullptr, onlyOption},
        {"help", no_argument, nullptr, 'h'},
    };
    for (std::size_t i = 0; i < std::size(thresholdOptions); ++i)
        longOptions.push_back(
            {thresholdOptions[i].name, required_argument, nullptr, thresholdOption + static_cast<int>(i)});
    // Added only now, after the thresholds: getopt_long reads no further than the empty entry, and
    // would not know options placed behind it.
    longOptions.push_back({nullptr, 0, nullptr, 0});
    CommandLine line;
    line.action = CommandAction::check;
    CheckJob& job = line.check;
    OptionScan scan(argc, argv);
    for (int index = 0, option; (option = scan.next("ho:", longOptions.data(), &index)) != -1;) {
        const std::string_view value = optarg == nullptr ? "" : optarg;
        if (option == 'h') return simpleAction(CommandAction::help);
        if (option == formatOption) {
            if (value == "text") {
                job.format = FindFormat::text;
            } else if (value == "json") {
                job.format = FindFormat::json;
            } else {
                return usageError("--format must be text or json, not '" + controlsEscaped(value) + "'", checkUsage);
            }
        } else if (option == 'o') {
            if (value.empty()) return usageError("--output needs a file name", checkUsage);
            job.outputPath = std::string(value);
        } else if (option == privateLivingOption) {
            job.privateLiving = true;
        } else if (option == onlyOption) {
            // takeOnly writes straight into the job's options. When a later name is wrong, the
            // earlier ones are already set, which does no harm because the whole job is dropped
            // with the usage error.
            if (std::optional<std::string> wrong = takeOnly(value, job.options)) return usageError(*wrong, checkUsage);
        } else if (option >= thresholdOption &&
                   option < thresholdOption + static_cast<int>(std::size(thresholdOptions))) {
            const ThresholdOption& threshold = thresholdOptions[static_cast<std::size_t>(option - thresholdOption)];
            int years = -1;
            // The whole value must be a number: "110y" stops at the y and is refused, and a number
            // too large for int is an error. A minus sign is read, so "-5" is refused by the test
            // for years below 0.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), years);
            if (value.empty() || error != std::errc() || end != value.data() + value.size() || years < 0 ||
                years > mostThresholdYears) {
                return usageError("--" + std::string(threshold.name) + " must be a number of years from 0 to " +
                                      std::to_string(mostThresholdYears) + ", not '" + controlsEscaped(value) + "'",
                                  checkUsage);
            }
            // Sets the threshold that the entry's pointer to member names; those not given keep
            // the values CheckThresholds starts with.
            job.options.thresholds.*threshold.years = years;
        } else {
            return usageError("", checkUsage);
        }
    }
    std::vector<std::string> operands = scan.operands();
    if (operands.empty()) return usageError("check: no DATABASE given", checkUsage);
    if (operands.size() > 1) return usageError("check: one DATABASE only, not also '" + operands[1] + "'", checkUsage);
    job.database = operands.front();
    return line;
}

// The checks and what each finds, for the help: each meaning from column
// 31, wrapped within 80 columns, below a name too long to stand beside it.
std::string checksHelp() {
    // Counted from zero, so 30 characters stand before the meaning and it starts in column 31,
    // with 80 - 30 = 50 characters of room.
    constexpr std::size_t meaningColumn = 30;
    constexpr std::size_t helpWidth = 80;
    std::string lines;
    for (const CheckListing& check : checkList()) {
        std::string line = "      " + std::string(check.name);
        // The name is indented by six, so one of 23 characters makes 29 and still leaves a space
        // before the meaning. One of 24 reaches 30 and gets a line to itself, after which the
        // meaning starts on a blank, padded line.
        if (line.size() >= meaningColumn) {
            lines += line + "\n";
            line.clear();
        }
        line.resize(meaningColumn, ' ');
        std::string_view meaning = check.meaning;
        while (!meaning.empty()) {
            std::size_t room = helpWidth - meaningColumn;
            // Looks backwards from position 50 for a space. One at exactly 50 will do, as the
            // piece before it is then 50 characters long, which just fits.
            std::size_t cut = meaning.size() <= room ? meaning.size() : meaning.rfind(' ', room);
            // With no space to break at, or only one at the very start, the word is cut at the
            // room's end. This keeps cut above zero, and without it the loop would never use up
            // the meaning.
            if (cut == std::string_view::npos || cut == 0) cut = std::min(room, meaning.size());
            line += meaning.substr(0, cut);
            lines += line + "\n";
            // The space at the break is dropped along with the piece, so the next line does not
            // begin with it. After a cut inside a word there is no space to drop.
            meaning.remove_prefix(cut < meaning.size() && meaning[cut] == ' ' ? cut + 1 : cut);
            line.assign(meaningColumn, ' ');
        }
    }
    return lines;
}

}  // namespace

const std::vector<std::string>& findOptionNames() {
    // Six names, then five for each of four events, 26 in all, in a fixed order: surname is 0,
    // birth-date 6, birth-place1 7 and christening-date 11. parseFind makes its codes from these
    // places, and its table points into these strings, so the list must not change after it is
    // made.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = {"surname", "given1", "given2", "given3", "title", "sex"};
        for (const char* event : {"birth", "christening", "death", "burial"}) {
            list.push_back(std::string(event) + "-date");
            for (int level = 1; level <= 4; ++level)
                list.push_back(std::string(event) + "-place" + std::to_string(level));
        }
        return list;
    }();
    return names;
}

CommandLine parseCommandLine(int argc, char** argv) {
    // With no arguments there is nothing to parse, and argv[1] below would be the closing null
    // pointer.
    if (argc < 2) return simpleAction(CommandAction::interactive);
    std::string_view first = argv[1];
    // The reports are looked up before the other commands. Passing argc - 1 and argv + 1 puts the
    // command's word where the program's name was, and OptionScan skips it there.
    if (const ReportListing* report = reportOfCommand(first)) return parseReport(*report, argc - 1, argv + 1);
    if (first == "find") return parseFind(argc - 1, argv + 1);
    if (first == "gedcom") return parseGedcom(argc - 1, argv + 1);
    if (first == "site") return parseSite(argc - 1, argv + 1);
    if (first == "check") return parseCheck(argc - 1, argv + 1);

    static const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    // Reached when the first argument is no command: an option of the program itself, or a word it
    // does not know.
    OptionScan scan(argc, argv);
    // The program's own options come before any command: "+" stops at the
    // first operand.
    for (int index = 0, option; (option = scan.next("+hV", longOptions, &index)) != -1;) {
        if (option == 'h') return simpleAction(CommandAction::help);
        if (option == 'V') return simpleAction(CommandAction::version);
        return usageError("", programUsage());
    }
    std::vector<std::string> operands = scan.operands();
    // Every option returns from the loop, so no operands here means that only "--" was given,
    // which is the same as giving nothing.
    if (operands.empty()) return simpleAction(CommandAction::interactive);
    return usageError("unknown command '" + operands.front() + "'", programUsage());
}

// Joins text from the lists (the usage lines, the reports' help, the privacy paragraph and the
// checks) with text written here by hand. The hand-written part repeats defaults kept elsewhere,
// such as the thresholds in brackets and the site's folder and title, so a changed default has to
// be changed here as well.
std::string helpText() {
    std::string reports;
    for (const ReportListing& report : reportList()) {
        reports += reportCommandLine(report) + "\n" + std::string(report.help) + "\n";
    }
    return programUsage() +
           "\n"
           "\n"
           "Worksheets of individuals from a database of the four files INDIV2.DAT,\n"
           "MARR2.DAT, NAME2.DAT and NOTES2.DAT. With no arguments, the interactive\n"
           "program, on the terminal. With a command, one job without a screen.\n"
           "\n"
           "DATABASE is the directory of the four files, written as the location\n"
           "prompt takes it (C:\\PAF\\DATA, A:, ~/gen or a Unix path; names case-blind).\n"
           "\n"
           "  -h, --help              this help, then exit\n"
           "  -V, --version           the program's version, then exit\n"
           "\n" +
           reports +
           "kinscribe find [CRITERIA] DATABASE\n"
           "  Every individual who meets all the criteria, by the search form's rules,\n"
           "  in RIN order: the RIN, the full name and the birth date, tab-separated;\n"
           "  a deleted record has a fourth field, \"deleted\"; everyone as recorded\n"
           "  unless --private-living. Names and places must be texts the database\n"
           "  holds.\n"
           "      --surname=TEXT --given1=TEXT --given2=TEXT --given3=TEXT --title=TEXT\n"
           "      --sex=M|F\n"
           "      --birth-date=DATE --birth-place1=TEXT ... --birth-place4=TEXT\n"
           "      --christening-date=DATE --christening-place1=TEXT ... --christening-place4=TEXT\n"
           "      --death-date=DATE --death-place1=TEXT ... --death-place4=TEXT\n"
           "      --burial-date=DATE --burial-place1=TEXT ... --burial-place4=TEXT\n"
           "  A DATE is written as on the form: 12 JAN 1900, JAN 1900, 1900, abt 1850.\n"
           "      --name=WORDS        the name list's matching: each word the start of\n"
           "                          the surname or of a given name, case and accents\n"
           "                          folded; a year or a range (1840, 1840-1850, -1850,\n"
           "                          1840-) a birth or death year in it; ~WORD a surname\n"
           "                          of the same Soundex code\n"
           "      --born=YEARS --died=YEARS  the birth or the death year in a year or range\n"
           "  With --name, --born or --died a deleted record is not listed, as in the\n"
           "  name list; all the criteria given must hold.\n"
           "      --format=FORMAT     text (the default, tab-separated) or json: one\n"
           "                          object a line with the names, sex, ID and events\n"
           "                          (a date as the charts write it, null if none)\n"
           "      --private-living    the living matched and listed as Living and the\n"
           "                          surname alone, deleted records left out (everyone\n"
           "                          is listed as recorded unless it is given)\n"
           "\n"
           "kinscribe gedcom [-o FILE] [--gedcom-version=VERSION] [--private-living] DATABASE\n"
           "  The whole database as a GEDCOM file (UTF-8), for other genealogy\n"
           "  programs to import: every individual that is not deleted and every\n"
           "  marriage, everyone as recorded unless --private-living. Damaged links are\n"
           "  left out, each with a warning on standard error; the export still ends\n"
           "  with status 0.\n"
           "  -o, --output=FILE       write to FILE instead of standard output\n"
           "      --gedcom-version=VERSION  5.5.1 (the default), which nearly every\n"
           "                          genealogy program imports, or 7.0, the current\n"
           "                          standard, which newer programs and services read\n"
           "      --private-living    the living as Living and the surname alone: no\n"
           "                          events, notes, title or ID, the family links kept\n"
           "                          (everyone is shown as recorded unless it is given)\n"
           "\n"
           "kinscribe site [-o DIR] [--title=TEXT] [--include-living] DATABASE\n"
           "  A web site of the database, the living kept private unless\n"
           "  --include-living: static HTML pages in DIR (index.html, a page per surname\n"
           "  and per individual, a search) that read from file:// or any web server.\n"
           "  The site is written beside DIR and put in its place whole; a DIR that this\n"
           "  command did not write is never replaced. Once written, it says on\n"
           "  standard output where, how many pages and how many living kept private.\n"
           "  -o, --output=DIR        the site's folder (default: site)\n"
           "      --title=TEXT        the site's title (default: Family tree)\n"
           "      --include-living    show the living as recorded; by default a person\n"
           "                          with no death or burial born or christened less\n"
           "                          than 110 years ago (or with no dates but such a\n"
           "                          parent, spouse or child) shows as Living and the\n"
           "                          surname alone\n"
           "      --private-living    the default, taken as every command takes it\n"
           "\n" +
           privacyHelp() +
           "\n"
           "kinscribe check [--format=text|json] [-o FILE] [--private-living]\n"
           "                [--only=NAMES] [THRESHOLDS] DATABASE\n"
           "  Checks every individual and marriage and writes what it finds, a finding a\n"
           "  line in RIN order: the RIN, the check's name and a sentence naming the\n"
           "  people, tab-separated; then the count of each check on standard error.\n"
           "  Dates are compared by their years (by the day where both are full dates);\n"
           "  a check that needs a date that is not there is not made. A damaged\n"
           "  database is checked all the same: its damage is the broken-link findings.\n"
           "      --format=FORMAT     text (the default) or json: one object a line with\n"
           "                          check, rin, marriage (or null), others and message\n"
           "  -o, --output=FILE       write to FILE instead of standard output\n"
           "      --private-living    the living named as Living and the surname, with no\n"
           "                          dates in the sentence\n"
           "      --only=NAMES        only the checks named, separated by commas\n"
           "  THRESHOLDS, in years:\n"
           "      --max-age=N         old-age beyond N (110)\n"
           "      --min-parent-age=N  parent-too-young under N (13)\n"
           "      --max-mother-age=N  mother-too-old beyond N (55)\n"
           "      --max-father-age=N  father-too-old beyond N (80)\n"
           "      --max-spouse-gap=N  spouse-age-gap beyond N (30)\n"
           "      --min-marriage-age=N  married-too-young under N (13)\n"
           "  The checks:\n" +
           checksHelp() +
           "\n"
           "Exit status: 0 when the job is done, 1 when it could not be done (no\n"
           "database there, a damaged header, a RIN out of range or deleted, a name\n"
           "not in the database, no match, output that could not be written, a site's\n"
           "DIR that is not one this command wrote, memory run out), 2 for a usage\n"
           "error; 3 when check has found something.\n";
}
