// `kinscribe --help` is where the command line's options are listed: the
// README's command line and the manual page name every option it names, and
// none that it lacks, and every report of the list.
#include "driver/commandline.h"
#include "report/reportlist.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

// The options a text names, "--name" and "-x", in the order they come; not
// a hyphen inside a word ("dot-matrix"), a number ("-1") or "--" alone. A
// range "--birth-place1 ... --birth-place4" names the levels between too.
std::set<std::string> optionsNamed(const std::string& text) {
    std::set<std::string> options;
    std::string previous;
    std::size_t previousEnd = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '-' || (i > 0 && (nameCharacter(text[i - 1]) || text[i - 1] == '_'))) continue;
        bool isLong = i + 1 < text.size() && text[i + 1] == '-';
        std::size_t start = i + (isLong ? 2 : 1);
        std::size_t end = start;
        while (end < text.size() && nameCharacter(text[end])) ++end;
        if (end == start || !std::isalpha(static_cast<unsigned char>(text[start])) || (!isLong && end != start + 1)) {
            i = end;
            continue;
        }
        std::string option = text.substr(i, end - i);
        std::string stem = option.substr(0, option.size() - 1);
        if (previous == stem + '1' && text.substr(previousEnd, i - previousEnd).find("...") != std::string::npos) {
            for (char level = '2'; level < option.back(); ++level) options.insert(stem + level);
        }
        options.insert(option);
        previous = option;
        previousEnd = end;
        i = end;
    }
    return options;
}

// The README's section on the command line: elsewhere it names options of
// other programs (cmake's, ctest's).
std::string readmeCommandLine() {
    std::string readme = fileText(KINSCRIBE_README);
    std::size_t start = readme.find("\n## The command line\n");
    EXPECT_NE(start, std::string::npos);
    std::size_t end = readme.find("\n## ", start + 1);
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The manual page's synopsis, options and commands, and the command lines of
// its examples up to a pipe, with roff's escapes for a hyphen ("\-") and for
// fonts and spacing taken out. The other sections name options of other
// programs (lpoptions -d, ulimit -f).
std::string manualPageOptionText() {
    std::istringstream page(fileText(KINSCRIBE_MANUAL_PAGE));
    std::string kept;
    std::string section;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SH ")) section = line.substr(4);
        if (section == "EXAMPLES") {
            if (!line.starts_with("kinscribe ")) continue;
            line = line.substr(0, line.find('|'));
        } else if (section != "SYNOPSIS" && section != "OPTIONS" && section != "COMMANDS") {
            continue;
        }
        std::string plain;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The character after a backslash, which makes an escape.
            const char escaped = line[i] == '\\' && i + 1 < line.size() ? line[i + 1] : '\0';
            if (escaped == '-') {
                plain += '-';
                ++i;
            } else if (escaped == 'f' && i + 2 < line.size()) {
                i += 2;  // a font: \fB, \fI, \fR, \fP
            } else if (escaped == '&' || escaped == '|' || escaped == '~') {
                ++i;
            } else {
                plain += line[i];
            }
        }
        kept += plain + '\n';
    }
    return kept;
}

std::vector<std::string> missingFrom(const std::set<std::string>& options, const std::set<std::string>& named) {
    std::vector<std::string> missing;
    for (const std::string& option : options) {
        if (!named.contains(option)) missing.push_back(option);
    }
    return missing;
}

TEST(OptionHelp, NamesEveryCriterionOfFind) {
    std::set<std::string> help = optionsNamed(helpText());
    std::set<std::string> criteria;
    for (const std::string& name : findOptionNames()) criteria.insert("--" + name);
    EXPECT_EQ(missingFrom(criteria, help), std::vector<std::string>());
    for (const char* option :
         {"-h", "--help", "-V", "--version", "--no-notes", "--format", "--encoding", "-o", "--output"}) {
        EXPECT_TRUE(help.contains(option)) << option;
    }
}

TEST(OptionHelp, TheReadmeAndTheManualPageNameTheOptionsOfTheHelp) {
    std::set<std::string> help = optionsNamed(helpText());
    std::set<std::string> readme = optionsNamed(readmeCommandLine());
    std::set<std::string> manualPage = optionsNamed(manualPageOptionText());
    EXPECT_EQ(missingFrom(help, readme), std::vector<std::string>()) << "in the help, not in the README";
    EXPECT_EQ(missingFrom(readme, help), std::vector<std::string>()) << "in the README, not in the help";
    EXPECT_EQ(missingFrom(help, manualPage), std::vector<std::string>()) << "in the help, not in the manual page";
    EXPECT_EQ(missingFrom(manualPage, help), std::vector<std::string>()) << "in the manual page, not in the help";
}

// Each report of the list has its command in the help (its line, and its
// defaults said there), in the README's command line and in the manual
// page's synopsis and commands.
TEST(OptionHelp, TheHelpTheReadmeAndTheManualPageNameEveryReport) {
    const std::string help = helpText();
    const std::string readme = readmeCommandLine();
    const std::string manualPage = fileText(KINSCRIBE_MANUAL_PAGE);
    for (const ReportListing& report : reportList()) {
        const std::string command(report.command);
        SCOPED_TRACE(command);
        EXPECT_NE(help.find("\nkinscribe " + command + " [OPTIONS] DATABASE RIN"), std::string::npos);
        EXPECT_NE(help.find(report.help), std::string::npos);
        if (report.generations.byDefault > 0) {
            EXPECT_NE(report.help.find(std::to_string(report.generations.byDefault) + " by default"),
                      std::string::npos);
            if (!report.generations.all) {
                EXPECT_NE(report.help.find(std::to_string(report.generations.least) + " to " +
                                           std::to_string(report.generations.most)),
                          std::string::npos);
            }
        }
        EXPECT_NE(readme.find("\nkinscribe " + command + " [OPTIONS] DATABASE RIN"), std::string::npos);
        EXPECT_NE(manualPage.find("\n.SY \"kinscribe " + command + "\"\n"), std::string::npos);
        EXPECT_NE(manualPage.find("\n.SS " + command + " "), std::string::npos);
    }
}

}  // namespace
