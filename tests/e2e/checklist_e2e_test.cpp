// The findings of the check on the screen, in a real terminal: F5 at the
// name list shows them a row a finding (the person, the check, the message
// cut at the page's edge), the name list's typing narrows them, Enter reads
// the person's worksheet back with its links, and Esc comes back to the
// findings, then to the name list; read cell by cell.
#include "check_findings.h"
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::coloured;
using e2e::Screen;
using e2e::textAppears;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// One finding's row as it stands on 80 columns: the name at column 2, the
// RIN ending at 29, the check at 32 and the message from 57, cut at 80.
struct ListedFinding {
    std::string name;
    int rin;
    std::string check;
    std::string message;
};

std::string rowOf(const ListedFinding& finding) {
    std::string row(80, ' ');
    row.replace(1, finding.name.size(), finding.name);
    const std::string rin = std::to_string(finding.rin);
    row.replace(29 - rin.size(), rin.size(), rin);
    row.replace(31, finding.check.size(), finding.check);
    row.replace(56, std::min<std::size_t>(finding.message.size(), 24), finding.message.substr(0, 24));
    return row;
}

const ListedFinding adamFrueh{"Adam FRUEH", 1, "death-before-birth", "the death (1840) is before the birth (1850)"};
const ListedFinding ritaRoth{"Rita ROTH", 22, "children-close", "the children Rosa ROTH (RIN 24)"};
const ListedFinding rudiRoth{"Rudi ROTH", 23, "born-after-mother-death", "born 1872, was born after"};

class CheckList : public testing::Test, public e2e::ProgramRun {
protected:
    void SetUp() override {
        buildFixture(folder.path().string(), plantedFindingsDatabase);
        ASSERT_TRUE(startAtIdentifyMenu());
    }

    // The findings exactly these, the first under the bar, with the filter,
    // the count of the 20 planted and the keys.
    AssertionResult findingsShow(const std::string& filter, const std::vector<ListedFinding>& findings) {
        const std::string count = " " + std::to_string(findings.size()) + " of 20 findings";
        if (auto counted = textAppears(*session, 24, 1, count); !counted) return counted << "(filter " << filter << ")";
        const Screen screen = session->lastScreen();
        if (screen.rowText(1) != "Find:    " + filter + std::string(71 - filter.size(), ' ')) {
            return AssertionFailure() << "the filter line is not " << filter << "\n" << screen.dump();
        }
        // "RIN" ends over the RIN's last digit.
        if (screen.rowText(2) != rowOf({"Person", 0, "Check", "Message"}).replace(26, 3, "RIN")) {
            return AssertionFailure() << "no headings\n" << screen.dump();
        }
        for (int row = 4; row <= 23; ++row) {
            const std::size_t index = static_cast<std::size_t>(row - 4);
            const std::string expected = index < findings.size() ? rowOf(findings[index]) : std::string(80, ' ');
            if (screen.rowText(row) != expected) {
                return AssertionFailure() << "row " << row << " is not\n[" << expected << "]\n" << screen.dump();
            }
        }
        if (!findings.empty()) {
            if (auto bar = coloured(screen, 4, 2, findings[0].name, 14, 4); !bar) return bar;
        }
        if (auto keys = coloured(screen, 25, 1, "Enter - Worksheet", 14, 4); !keys) return keys;
        if (auto back = coloured(screen, 25, 21, "Esc - Back", 14, 4); !back) return back;
        return coloured(screen, 25, 53, "Type 1840-1850 ~soundex #RIN", 14, 4);
    }
};

TEST_F(CheckList, F5ShowsTheFindingsNarrowedByTypingAndEnterReadsTheWorksheetBack) {
    session->pressKeys({"F3"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 41 of 41 match"));
    session->pressKeys({"F5"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 20 of 20 findings"));
    EXPECT_EQ(session->lastScreen().rowText(4), rowOf(adamFrueh));

    // The name list's typing: a surname, a RIN, nobody.
    const struct {
        std::string typed;
        std::vector<ListedFinding> findings;
    } cases[] = {
        {"roth", {ritaRoth, rudiRoth}},
        {"#1", {adamFrueh}},
        {"~rot 1872", {rudiRoth}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        session->typeText(c.typed);
        EXPECT_TRUE(findingsShow(c.typed, c.findings));
        for (std::size_t i = 0; i < c.typed.size(); ++i) session->pressKeys({"BSpace"});
        ASSERT_TRUE(textAppears(*session, 24, 1, " 20 of 20 findings")) << c.typed;
    }
    // A letter the code page lacks is typed as the nearest it holds (Ř: R).
    session->typeText("ŘOTH");
    EXPECT_TRUE(findingsShow("ROTH", {ritaRoth, rudiRoth}));
    session->pressKeys({"BSpace", "BSpace", "BSpace", "BSpace"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 20 of 20 findings"));

    // Enter on the second of the Roths: Rudi's worksheet, read back with its
    // links; a link leads to his father's and Esc comes back to the findings
    // as they were left.
    session->typeText("roth");
    ASSERT_TRUE(findingsShow("roth", {ritaRoth, rudiRoth}));
    session->pressKeys({"Down", "Enter"});
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for Rudi ROTH"));
    session->pressKeys({"Tab", "Enter"});
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for Rolf ROTH"));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 2 of 20 findings"));
    EXPECT_TRUE(coloured(session->lastScreen(), 5, 2, "Rudi ROTH", 14, 4));

    // Esc: the name list as it was, then the identify menu.
    session->pressKeys({"Escape"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 41 of 41 match"));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

}  // namespace
