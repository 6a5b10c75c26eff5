// "2.  Do not know RIN" on the sample family in a real terminal: the blank
// search form and its legend, the candidates offered in RIN order, names
// looked up case-blind (a to z only) in NAME2.DAT, dates typed in lower case,
// the quit dialogue, no match and no more matches, a deleted individual
// refused, and a found individual's worksheet written to a file.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "open_holdup.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::coloured;
using e2e::fileBytes;
using e2e::identifyMenuReturns;
using e2e::Screen;
using e2e::textAppears;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// --- The form ------------------------------------------------------------------

// Where a field's value starts, and how many Tabs take the cursor there from
// Surname (the fields' order on the form).
struct FormField {
    const char* name;
    int tabsFromSurname;
    int row;
    int column;
};

constexpr FormField surname{"Surname", 0, 3, 10};
constexpr FormField given1{"Given1", 1, 3, 36};
constexpr FormField sex{"Sex", 2, 3, 59};
constexpr FormField title{"Title", 5, 4, 61};
constexpr FormField birthDate{"Birth date", 6, 6, 13};
constexpr FormField birthPlace1{"Birth Place1", 7, 7, 9};
constexpr FormField christeningDate{"Christening date", 11, 10, 19};
constexpr FormField deathDate{"Death date", 16, 14, 13};
constexpr FormField burialDate{"Burial date", 21, 18, 14};

const std::string doubleRule(79, '=');
const std::string singleRule(79, '-');
const std::string placeLevels12 = "Place1:                            Place2:";
const std::string placeLevels34 = "Place3:                            Place4:";

// Rows 1 to 21 of the form, without their trailing blanks.
const std::array<std::string, 21> formRows = {
    std::string(30, ' ') + "Individual Search",
    doubleRule,
    "Surname:                   Given1:                   Sex:",
    "Given2:                    Given3:                   Title:",
    singleRule,
    "Birth date:",
    placeLevels12,
    placeLevels34,
    singleRule,
    "Christening date:",
    placeLevels12,
    placeLevels34,
    singleRule,
    "Death date:",
    placeLevels12,
    placeLevels34,
    singleRule,
    "Burial date:",
    placeLevels12,
    placeLevels34,
    doubleRule,
};

std::string trimmedRow(const Screen& screen, int row) {
    std::string text = screen.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool rowBlank(const Screen& screen, int row) { return trimmedRow(screen, row).empty(); }

// --- The program on the sample family ------------------------------------------

// The sample family built into a scratch folder, the program started there
// on "1.  A:" and waiting in the identify menu.
class SampleSearch : public testing::Test, public e2e::ProgramRun {
protected:
    void SetUp() override {
        buildFixture(folder.path().string(), e2e::sampleFamily());
        ASSERT_TRUE(startAtIdentifyMenu());
    }

    // The terminal's cursor in the field, where the editor puts it.
    AssertionResult cursorIn(const FormField& field) { return e2e::cursorMovesTo(*session, field.row, field.column); }

    // Texts typed into fields, in the order of the form, from Surname on.
    AssertionResult fillIn(const std::vector<std::pair<FormField, std::string>>& entries) {
        int at = 0;
        for (const auto& [field, text] : entries) {
            for (; at < field.tabsFromSurname; ++at) session->pressKeys({"Tab"});
            if (auto there = cursorIn(field); !there) return there << "(moving to " << field.name << ")";
            session->typeText(text);
            if (auto echoed = textAppears(*session, field.row, field.column, text); !echoed) return echoed;
        }
        return AssertionSuccess();
    }

    // A candidate on the form with the question under it.
    AssertionResult offered(int rin, std::string_view storedSurname) {
        const std::string question = "RIN = " + std::to_string(rin) + "  Is this the match? (Y/N)";
        if (auto asked = textAppears(*session, 23, 1, question); !asked) return asked;
        const Screen screen = session->lastScreen();
        if (auto colours = coloured(screen, 23, 1, question, 14, 4); !colours) return colours;
        if (auto shown = coloured(screen, surname.row, surname.column, storedSurname, 7, 1); !shown) return shown;
        if (screen.text(1, 31, 17) != "Individual Search" || !rowBlank(screen, 25)) {
            return AssertionFailure() << "the candidate is not on a freshly drawn form:\n" << screen.dump();
        }
        return AssertionSuccess();
    }

    // N to the candidate, then the answer to "Continue with the search?".
    AssertionResult passOver(const std::string& continueKey) {
        session->pressKeys({"n"});
        const std::string prompt = "Continue with the search? (Y/N)";
        if (auto asked = textAppears(*session, 23, 1, prompt); !asked) return asked;
        const Screen screen = session->lastScreen();
        if (auto colours = coloured(screen, 23, 1, prompt, 14, 4); !colours) return colours;
        // The question before it is blanked, not left standing after it.
        if (auto blanked = coloured(screen, 23, 32, std::string(15, ' '), 7, 1); !blanked) return blanked;
        session->pressKeys({continueKey});
        return AssertionSuccess();
    }

    // A message in 14 on 4 at row 23, column 1, alone on its row.
    AssertionResult message(std::string_view text) {
        if (auto shown = textAppears(*session, 23, 1, text); !shown) return shown;
        const Screen screen = session->lastScreen();
        if (auto colours = coloured(screen, 23, 1, text, 14, 4); !colours) return colours;
        if (trimmedRow(screen, 23) != text) {
            return AssertionFailure() << "more than the message on row 23:\n" << screen.dump();
        }
        return AssertionSuccess();
    }

    // The scan's last word, then any key and the identify menu: "No match
    // found" when it offered nobody, "No more matches" after the user passed
    // over every one it offered.
    AssertionResult scanEndAndBack(std::string_view text, const std::string& dismissKey) {
        if (auto shown = message(text); !shown) return shown;
        session->pressKeys({dismissKey});
        return identifyMenuReturns(*session);
    }
    AssertionResult noMatchAndBack(const std::string& dismissKey) {
        return scanEndAndBack("No match found.  Hit <Enter>", dismissKey);
    }
    AssertionResult noMoreMatchesAndBack(const std::string& dismissKey) {
        return scanEndAndBack("No more matches.  Hit <Enter>", dismissKey);
    }

    // From now on, the program's next open of the database file waits there,
    // and the screen shows what the program had put out before. Skips the
    // test where opens cannot be held up.
    void holdUpOpening(const std::string& databaseFile) {
        heldOpen.emplace(folder.path() / databaseFile);
        if (!heldOpen->holding()) GTEST_SKIP() << "opens cannot be held up here: " << heldOpen->failure();
    }

    // Let go before the session ends, so that the program can be stopped.
    std::optional<e2e::OpenHoldUp> heldOpen;
};

// --- The form and the candidates ------------------------------------------------

using SearchForm = SampleSearch;

TEST_F(SearchForm, IsTheBlankIndividualFormWithTheKeyLegend) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    const Screen screen = session->lastScreen();
    for (int row = 1; row <= 21; ++row) {
        const std::string& expected = formRows[static_cast<std::size_t>(row - 1)];
        EXPECT_EQ(trimmedRow(screen, row), expected) << "row " << row << "\n" << screen.dump();
        EXPECT_TRUE(coloured(screen, row, 1, expected, 7, 1));
    }
    for (int row = 22; row <= 24; ++row) EXPECT_TRUE(rowBlank(screen, row)) << "row " << row << "\n" << screen.dump();
    EXPECT_TRUE(coloured(screen, 25, 1, "F1 - Search", 14, 4));
    EXPECT_EQ(screen.text(25, 12, 3), "   ");
    EXPECT_TRUE(coloured(screen, 25, 15, "F2 - Quit", 14, 4));
    EXPECT_EQ(trimmedRow(screen, 25), "F1 - Search   F2 - Quit   F3 - Name list");
    ASSERT_TRUE(e2e::leaveSearchForm(*session));
}

TEST_F(SearchForm, OffersEveryMatchInRinOrderUntilTheScanEnds) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(fillIn({{surname, "tremblay"}}));
    session->pressKeys({"F1"});
    // The four Tremblays, each with the names stored for that RIN.
    const struct {
        int rin;
        const char* given1;
        const char* sexCode;
        const char* title;
    } matches[] = {
        {7, "Jean-Baptiste", "M", ""}, {8, "Joseph", "M", "Rev."}, {30, "Marie", "F", ""}, {31, "Louis", "M", ""}};
    for (const auto& match : matches) {
        SCOPED_TRACE(match.rin);
        ASSERT_TRUE(offered(match.rin, "Tremblay"));
        const Screen screen = session->lastScreen();
        EXPECT_TRUE(coloured(screen, given1.row, given1.column, match.given1, 7, 1));
        EXPECT_TRUE(coloured(screen, sex.row, sex.column, match.sexCode, 7, 1));
        EXPECT_EQ(screen.text(title.row, title.column, 4), (std::string(match.title) + "    ").substr(0, 4));
        ASSERT_TRUE(passOver("y"));
    }
    // Y after the last match lets the scan run to the end.
    ASSERT_TRUE(noMoreMatchesAndBack("Enter"));
}

TEST_F(SearchForm, OtherKeysAreIgnoredAndNToContinueEndsTheSearchSilently) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(fillIn({{surname, "tremblay"}}));
    session->pressKeys({"F1"});
    ASSERT_TRUE(offered(7, "Tremblay"));
    // Taken for Y, one of them would lead to the output menu; taken for N at
    // the second question, it would end the search before RIN 8.
    session->pressKeys({"Enter", "Up", "x"});
    session->pressKeys({"n"});
    ASSERT_TRUE(textAppears(*session, 23, 1, "Continue with the search? (Y/N)"));
    session->pressKeys({"Enter", "Down", "q", "y"});
    ASSERT_TRUE(offered(8, "Tremblay"));
    ASSERT_TRUE(passOver("N"));
    ASSERT_TRUE(identifyMenuReturns(*session));
    EXPECT_FALSE(session->lastScreen().contains("No match found"));
}

TEST_F(SearchForm, YAtAMatchTakesThatIndividualOnToTheOutputMenu) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(fillIn({{surname, "tremblay"}}));
    session->pressKeys({"F1"});
    ASSERT_TRUE(offered(7, "Tremblay"));
    ASSERT_TRUE(passOver("Y"));
    ASSERT_TRUE(offered(8, "Tremblay"));
    session->pressKeys({"y"});
    ASSERT_TRUE(textAppears(*session, 10, 21, " What is the location of the output?"));
    session->pressKeys({"4"});
    ASSERT_TRUE(identifyMenuReturns(*session));
}

// The program is held up where it opens a file, to see what stands on the
// terminal while it works.
using WhileTheScanRuns = SampleSearch;

TEST_F(WhileTheScanRuns, SearchingIsShownBeforeTheDatabaseIsRead) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    holdUpOpening("INDIV2.DAT");
    if (IsSkipped()) return;
    session->pressKeys({"F1"});
    ASSERT_TRUE(textAppears(*session, 23, 1, "Searching ..."));
    const Screen screen = session->lastScreen();
    EXPECT_TRUE(coloured(screen, 23, 1, "Searching ...", 7, 1));
    EXPECT_EQ(trimmedRow(screen, 3), formRows[2]) << "the form is still there";
    EXPECT_EQ(trimmedRow(screen, 25), "F1 - Search   F2 - Quit   F3 - Name list");
}

TEST_F(WhileTheScanRuns, TheAnsweredQuestionStaysUntilTheNextCandidate) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(fillIn({{surname, "tremblay"}}));
    session->pressKeys({"F1"});
    ASSERT_TRUE(offered(7, "Tremblay"));
    // Showing RIN 8 needs NAME2.DAT for the names.
    holdUpOpening("NAME2.DAT");
    if (IsSkipped()) return;
    ASSERT_TRUE(passOver("y"));
    ASSERT_TRUE(textAppears(*session, 23, 1, "Continue with the search? (Y/N) Y"));
    const Screen screen = session->lastScreen();
    EXPECT_TRUE(coloured(screen, 23, 32, " Y", 7, 1));
    EXPECT_TRUE(coloured(screen, given1.row, given1.column, "Jean-Baptiste", 7, 1)) << "RIN 7 is still shown";
}

// --- Names and places looked up in NAME2.DAT ------------------------------------

using NameLookup = SampleSearch;

TEST_F(NameLookup, ATextNotStoredIsRefusedAndItsFieldEditedAgain) {
    // Whole texts only: "rev" is not the stored "Rev.". Every key dismisses the
    // message, F1 included, and none of them reaches the field.
    const struct {
        FormField field;
        const char* typed;
        const char* exitKey;
        const char* dismissKey;
    } cases[] = {
        {surname, "brandtx", "F1", "F1"},
        {given1, "heinrichx", "Tab", "Left"},
        {title, "rev", "Down", "Enter"},
        {birthPlace1, "bremenx", "Enter", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field.name) + " " + c.typed);
        ASSERT_TRUE(e2e::openSearchForm(*session));
        ASSERT_TRUE(fillIn({{c.field, c.typed}}));
        session->pressKeys({c.exitKey});
        ASSERT_TRUE(message("Name not found in NAME2.DAT.  Hit <Enter>"));
        session->pressKeys({c.dismissKey});
        ASSERT_TRUE(e2e::screenShows(
            *session, [](const Screen& screen) { return rowBlank(screen, 23); }, "row 23 blank"));
        EXPECT_TRUE(cursorIn(c.field));
        // The text stands as typed, with a blank after it.
        const std::string typedAndBlank = c.typed + std::string(" ");
        EXPECT_EQ(session->lastScreen().text(c.field.row, c.field.column, static_cast<int>(typedAndBlank.size())),
                  typedAndBlank);
        ASSERT_TRUE(e2e::leaveSearchForm(*session));
    }
}

TEST_F(NameLookup, TheRefusedTextCanBeMendedAndSearchedWith) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(fillIn({{surname, "tremblayx"}}));
    session->pressKeys({"F1"});
    ASSERT_TRUE(message("Name not found in NAME2.DAT.  Hit <Enter>"));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(cursorIn(surname));
    // End goes to the x, Delete takes it away.
    session->pressKeys({"End", "DC", "F1"});
    ASSERT_TRUE(offered(7, "Tremblay"));
    ASSERT_TRUE(passOver("n"));
    ASSERT_TRUE(identifyMenuReturns(*session));
}

TEST_F(NameLookup, AccentedLettersAreTypedInUtf8AndOnlyAToZAreCaseBlind) {
    // ô, é and ü are stored as the code page 437 bytes that the typed
    // letters stand for; É and Ü are other bytes, which the lookup does not
    // take for é and ü. Ô, which the code page lacks, is typed as its ô.
    const struct {
        const char* typed;
        int firstRin;  // 0: not found
        const char* stored;
    } cases[] = {
        {"côté", 6, "Côté"},     {"CôTé", 6, "Côté"}, {"müller", 2, "Müller"},
        {"MüLLER", 2, "Müller"}, {"MÜLLER", 0, ""},   {"CôTÉ", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(e2e::openSearchForm(*session));
        ASSERT_TRUE(fillIn({{surname, c.typed}}));
        session->pressKeys({"F1"});
        if (c.firstRin == 0) {
            ASSERT_TRUE(message("Name not found in NAME2.DAT.  Hit <Enter>"));
            session->pressKeys({"Enter"});
            ASSERT_TRUE(textAppears(*session, surname.row, surname.column, c.typed));
            ASSERT_TRUE(e2e::leaveSearchForm(*session));
        } else {
            ASSERT_TRUE(offered(c.firstRin, c.stored));
            ASSERT_TRUE(passOver("n"));
            ASSERT_TRUE(identifyMenuReturns(*session));
        }
    }
    // Ô, which the code page lacks, is typed as its ô rather than refused
    // with a bell.
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(cursorIn(surname));
    session->startOutputCapture();
    session->typeText("CÔTé");
    ASSERT_TRUE(textAppears(*session, surname.row, surname.column, "CôTé"));
    EXPECT_EQ(session->capturedOutput().find('\a'), std::string::npos);
    session->pressKeys({"F1"});
    ASSERT_TRUE(offered(6, "Côté"));
    ASSERT_TRUE(passOver("n"));
    ASSERT_TRUE(identifyMenuReturns(*session));
}

// --- Dates ----------------------------------------------------------------------

using DateCriteria = SampleSearch;

TEST_F(DateCriteria, ADateTypedInLowerCaseFindsTheOnlyIndividualWithItInThatEvent) {
    // 14 Feb 1851 is Elisabeth's birth and Anna Katharina's death.
    const struct {
        FormField field;
        const char* typed;
        int rin;
        const char* storedSurname;
        const char* shownDate;
    } cases[] = {
        {birthDate, "21 jul 1829", 6, "Côté", " 21 Jul 1829"},
        {birthDate, "14 feb 1851", 5, "Brandt", " 14 Feb 1851"},
        {deathDate, "14 feb 1851", 2, "Müller", " 14 Feb 1851"},
        {christeningDate, "18 mar 1821", 1, "Brandt", " 18 Mar 1821"},
        {burialDate, "7 nov 1889", 1, "Brandt", " 7 Nov 1889"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field.name) + " " + c.typed);
        ASSERT_TRUE(e2e::openSearchForm(*session));
        ASSERT_TRUE(fillIn({{c.field, c.typed}}));
        session->pressKeys({"F1"});
        ASSERT_TRUE(offered(c.rin, c.storedSurname));
        EXPECT_TRUE(coloured(session->lastScreen(), c.field.row, c.field.column, c.shownDate, 7, 1));
        ASSERT_TRUE(passOver("y"));
        ASSERT_TRUE(noMoreMatchesAndBack("q"));
    }
}

// --- The quit dialogue ------------------------------------------------------------

using QuitDialogue = SampleSearch;

TEST_F(QuitDialogue, NKeepsWhatWasTypedAndGoesBackToSurname) {
    // F2 ends the field it is pressed in without taking its text as a
    // criterion: Marie counts only when Given1 was left with Tab.
    const struct {
        bool leaveGiven1;
        int firstRin;
    } cases[] = {{true, 30}, {false, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaveGiven1 ? "F2 in Sex" : "F2 in Given1");
        ASSERT_TRUE(e2e::openSearchForm(*session));
        ASSERT_TRUE(fillIn({{surname, "tremblay"}, {given1, "marie"}}));
        if (c.leaveGiven1) {
            session->pressKeys({"Tab"});
            ASSERT_TRUE(cursorIn(sex));
        }
        session->pressKeys({"F2"});
        ASSERT_TRUE(textAppears(*session, 23, 1, "Are you sure? (Y/N)"));
        EXPECT_TRUE(coloured(session->lastScreen(), 23, 1, "Are you sure? (Y/N)", 7, 1));
        // Other keys leave the question standing.
        session->pressKeys({"x", "Enter"});
        ASSERT_TRUE(textAppears(*session, 23, 1, "Are you sure? (Y/N)"));
        session->pressKeys({"n"});
        ASSERT_TRUE(e2e::screenShows(
            *session, [](const Screen& screen) { return rowBlank(screen, 23); }, "row 23 blank"));
        ASSERT_TRUE(cursorIn(surname));
        const Screen screen = session->lastScreen();
        EXPECT_EQ(screen.text(surname.row, surname.column, 9), "tremblay ");
        EXPECT_EQ(screen.text(given1.row, given1.column, 6), "marie ");
        EXPECT_EQ(trimmedRow(screen, 25), "F1 - Search   F2 - Quit   F3 - Name list");
        session->pressKeys({"F1"});
        ASSERT_TRUE(offered(c.firstRin, "Tremblay"));
        ASSERT_TRUE(passOver("n"));
        ASSERT_TRUE(identifyMenuReturns(*session));
    }
}

TEST_F(QuitDialogue, YLeavesTheSearchSilently) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(fillIn({{surname, "tremblay"}}));
    ASSERT_TRUE(e2e::leaveSearchForm(*session));
    EXPECT_FALSE(session->lastScreen().contains("No match found"));
}

// --- What the search ends in ------------------------------------------------------

using SearchResult = SampleSearch;

TEST_F(SearchResult, CriteriaThatMatchNobodyGiveNoMatchFound) {
    // Texts and dates that the database holds, but never together: no Müller
    // is a Heinrich, the only Vogt is a woman, Heinrich's birth date is not
    // marked about, and it is nobody's death date.
    const struct {
        std::vector<std::pair<FormField, std::string>> criteria;
        const char* dismissKey;
    } cases[] = {
        {{{surname, "müller"}, {given1, "heinrich"}}, "Enter"},
        {{{surname, "vogt"}, {sex, "m"}}, "F1"},
        {{{birthDate, "abt 12 mar 1821"}}, "Left"},
        {{{deathDate, "12 mar 1821"}}, "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria.front().second);
        ASSERT_TRUE(e2e::openSearchForm(*session));
        ASSERT_TRUE(fillIn(c.criteria));
        session->pressKeys({"F1"});
        ASSERT_TRUE(noMatchAndBack(c.dismissKey));
    }
}

TEST_F(SearchResult, ADeletedIndividualFoundIsRefusedAfterY) {
    // RIN 18's first given name is Wilhelm; Heinrich's second one is.
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(fillIn({{given1, "wilhelm"}}));
    session->pressKeys({"F1"});
    ASSERT_TRUE(offered(18, "Brandt"));
    EXPECT_TRUE(coloured(session->lastScreen(), sex.row, sex.column, "D", 7, 1));
    session->pressKeys({"Y"});
    ASSERT_TRUE(e2e::deletedIndividualRefused(*session, "Down"));
}

TEST_F(SearchResult, TheChosenIndividualsWorksheetIsWrittenToAFile) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    ASSERT_TRUE(fillIn({{surname, "müller"}}));
    session->pressKeys({"F1"});
    ASSERT_TRUE(offered(2, "Müller"));
    ASSERT_TRUE(passOver("y"));
    ASSERT_TRUE(offered(20, "Müller"));
    session->pressKeys({"y"});
    ASSERT_TRUE(textAppears(*session, 10, 21, " What is the location of the output?"));
    ASSERT_TRUE(e2e::nameFile(*session, "georg.txt"));
    ASSERT_TRUE(e2e::answerNotes(*session, "n", 7, 1));
    ASSERT_TRUE(e2e::fileWritten(*session, folder.path(), "georg.txt"));

    // Code page 437 in the file: the surname's Ü is byte 154.
    std::vector<std::string> lines = e2e::crLfLines(fileBytes(folder.path() / "georg.txt"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(27, ' ') + "Worksheet for Georg M\x9ALLER");
    EXPECT_EQ(lines[1], "RIN:  20 " + std::string(10, ' ') + "Sex: M" + std::string(39, ' ') + "ID: ");
    EXPECT_EQ(lines[2], "Birth: ABT  ___ ____ 1790 at Bremen, ____________, Bremen, Germany");
}

}  // namespace
