// Damaged databases in the real terminal: each damage built into a small
// family, the worksheet of an affected person written to a file, a search,
// and the program back at the identify menu. Nothing may crash, hang or
// write without end; every wait has its timeout and fails at once when the
// program ends on its way.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::fileBytes;
using e2e::identifyMenuReturns;
using e2e::textAppears;
using e2e::TmuxSession;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// Anders (RIN 1) with his parents Nils and Karin, his wife Elsa, their
// children Olof (5) and Greta (6) in that chain order, Olof's wife Maja and
// their son Per (8), and a note of one notes record. 8 individuals, 3
// marriages.
constexpr const char* family = R"(
person 1
  surname Berg
  given   Anders
  sex     M
  birth   2 MAR 1850 | Lund
  note    Anders kept the mill at Lund.
person 2
  surname Berg
  given   Nils
  sex     M
person 3
  surname Holm
  given   Karin
  sex     F
person 4
  surname Dahl
  given   Elsa
  sex     F
person 5
  surname Berg
  given   Olof
  sex     M
  birth   1875
person 6
  surname Berg
  given   Greta
  sex     F
  birth   1877
person 7
  surname Lind
  given   Maja
  sex     F
person 8
  surname Berg
  given   Per
  sex     M
  birth   1900
marriage 1
  husband  2
  wife     3
  children 1
marriage 2
  husband  1
  wife     4
  married  1874 | Lund
  children 5, 6
marriage 3
  husband  5
  wife     7
  married  1899
  children 8
)";

// A ninth person for the damages that need another partner.
constexpr const char* lisa = R"(
person 9
  surname Ek
  given   Lisa
  sex     F
)";

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string trimmed(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// The family with the lines of a damage. The builder takes each person and
// marriage block once, so lines under a `person N` or `marriage N` that the
// family already has go into the family's block; the rest is added at the end.
std::string withDamage(std::string_view damage) {
    struct Block {
        std::string opening;  // "person 6"; empty for the lines before the first block
        std::string lines;
    };
    auto blocksOf = [](std::string_view text) {
        std::vector<Block> blocks(1);
        for (const std::string& line : linesOf(text)) {
            std::string opening = trimmed(line);
            if (opening.starts_with("person ") || opening.starts_with("marriage ")) {
                blocks.push_back({opening, ""});
            } else {
                blocks.back().lines += line + "\n";
            }
        }
        return blocks;
    };
    std::vector<Block> merged = blocksOf(family);
    for (const Block& added : blocksOf(damage)) {
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const Block& block) { return block.opening == added.opening; });
        if (same != merged.end()) {
            same->lines += added.lines;
        } else {
            merged.push_back(added);
        }
    }
    std::string description;
    for (const Block& block : merged) {
        if (!block.opening.empty()) description += block.opening + "\n";
        description += block.lines;
    }
    return description;
}

std::string twoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// count persons from RIN first on: the surname, given names prefix01,
// prefix02, ... and the sex.
std::string numberedPersons(int first, int count, const std::string& surname, const std::string& prefix,
                            const std::string& sex) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "person " + std::to_string(first + i - 1) + "\n  surname " + surname + "\n  given " + prefix +
                twoDigits(i) + "\n  sex " + sex + "\n";
    }
    return text;
}

std::string rinList(int first, int count) {
    std::string list;
    for (int rin = first; rin < first + count; ++rin) list += (list.empty() ? "" : ", ") + std::to_string(rin);
    return list;
}

// Anders marries 21 wives more (RINs 9 to 29, marriages 4 to 24) after Elsa.
std::string twentyTwoMarriages() {
    std::string text = numberedPersons(9, 21, "Wife", "W", "F");
    for (int i = 0; i < 21; ++i) {
        text += "marriage " + std::to_string(4 + i) + "\n  husband 1\n  wife " + std::to_string(9 + i) + "\n";
    }
    return text;
}

// A marriage 4 of the husband and Lisa with 32 children, RINs 10 to 41.
std::string thirtyTwoChildren(int husband, const std::string& prefix, const std::string& sex) {
    return std::string(lisa) + numberedPersons(10, 32, "Berg", prefix, sex) + "marriage 4\n  husband " +
           std::to_string(husband) + "\n  wife 9\n  children " + rinList(10, 32) + "\n";
}

// --- What the worksheet holds ---------------------------------------------------

const std::string noPlace = "____________, ____________, ____________, ____________";
const std::string lund = "Lund, ____________, ____________, ____________";
const std::string noParent(27, '_');
const std::string andersNote = "Anders kept the mill at Lund.";
const std::string secondNote =
    "The lower wheel was lost in the flood of 1881 and rebuilt the next spring with oak from the estate at Dalby, "
    "paid for by the parish.";
const std::string thirdNote =
    "Olof took over the mill in 1902; the account books of both men, 1872 to 1931, are kept with the parish "
    "records at Lund.";

// The heading line, centred on 80 columns.
std::string heading(const std::string& name) {
    std::string text = "Worksheet for " + name;
    return std::string((80 - text.size()) / 2, ' ') + text + "\r\n";
}

// How many lines of the worksheet begin with text; a text that ends in
// CR LF is a whole line.
struct LineCount {
    std::string text;
    int times;
};

// A search from the identify menu. Names are typed into Surname and Given1;
// F1 starts the scan. Each RIN offered is declined; after the last one the
// search is ended, or the scan goes on to its end ("No match found" when it
// offered nobody, "No more matches" when it did). A name that
// NAME2.DAT does not give back is answered with its message, and F2 and Y
// then leave the form.
struct SearchRun {
    std::string surname = {};
    std::string given = {};
    bool nameNotFound = false;
    std::vector<int> offered = {};
    bool toTheEnd = false;
};

// F1 on the blank form: every individual matches, RIN 1 first.
const SearchRun blankForm{.offered = {1}};

struct Damage {
    std::string name;
    std::string description;           // added to the family (withDamage)
    std::vector<LineCount> worksheet;  // of Anders (RIN 1), notes included
    std::string lastLine;
    SearchRun search;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// A reference of -1 and one past the count (or past the end of its file,
// where nothing counts the records): the same worksheet either way.
struct BadReference {
    std::string name;
    std::string block;
    std::vector<std::string> fields;
    std::string pastTheCount;
    std::vector<LineCount> worksheet;
    std::string lastLine;
};

std::vector<Damage> damages() {
    std::vector<Damage> list = {
        // Chains that come back to a record they have visited end there.
        {"LoopingMarriageChain",
         std::string(lisa) + R"(
marriage 4
  husband 1
  wife    9
  married 1880
  # back to Anders's first marriage
  set husbandNextMarriageNo 2
)",
         {{"Spouse: ", 2},
          {"Spouse: Elsa DAHL marriage date: ___ ____ 1874 at " + lund + "\r\n", 1},
          {"Spouse: Lisa EK marriage date: ___ ____ 1880 at " + noPlace + "\r\n", 1}},
         andersNote,
         blankForm},
        {"LoopingSiblingChain",
         R"(
person 6
  # Greta, the last child, leads back to Olof, the first
  set nextSiblingRin 5
)",
         {{"  Child: ", 2},
          {"  Child: (M) Olof BERG ___ ____ 1875 " + noPlace + "\r\n", 1},
          {"  Child: (F) Greta BERG ___ ____ 1877 " + noPlace + "\r\n", 1},
          {"        grandchild: ", 1}},
         andersNote,
         blankForm},
        {"LoopingChildMarriageChain",
         std::string(lisa) + R"(
marriage 4
  husband 5
  wife    9
  married 1905
  # back to Olof's first marriage
  set husbandNextMarriageNo 3
)",
         {{"    wife: ", 2},
          {"    wife: Maja LIND marriage date: ___ ____ 1899 at " + noPlace + "\r\n", 1},
          {"    wife: Lisa EK marriage date: ___ ____ 1905 at " + noPlace + "\r\n", 1},
          {"        grandchild: (M) Per BERG  ___ ____ 1900 at " + noPlace + "\r\n", 1}},
         andersNote,
         blankForm},
        {"LoopingNotesChain",
         // Two notes records, the third line across their boundary.
         "person 1\n  note " + secondNote + "\n  note " + thirdNote +
             "\n# the second notes record leads back to the first\npoke NOTES2.DAT 2 @0 1\n",
         {{"NOTES:\r\n", 1}, {andersNote + "\r\n", 1}, {secondNote + "\r\n", 1}, {thirdNote + "\r\n", 1}},
         thirdNote,
         blankForm},

        // Sound chains longer than the tables: 20 marriages, 30 children, 30
        // grandchildren, the first ones in chain order.
        {"MoreThan20Marriages",
         twentyTwoMarriages(),
         {{"Spouse: ", 20},
          {"Spouse: Elsa DAHL marriage date:", 1},
          {"Spouse: W19 WIFE marriage date:", 1},
          {"Spouse: W20 WIFE", 0},
          {"Spouse: W21 WIFE", 0}},
         andersNote,
         blankForm},
        {"MoreThan30Children",
         thirtyTwoChildren(1, "Kid", "F"),
         {{"  Child: (F) Kid", 30},
          {"  Child: (F) Kid30 BERG ___ ____ _____ " + noPlace + "\r\n", 1},
          {"  Child: (F) Kid31 BERG", 0},
          {"  Child: (F) Kid32 BERG", 0},
          {"  Child: (M) Olof BERG", 1}},
         andersNote,
         blankForm},
        {"MoreThan30Grandchildren",
         thirtyTwoChildren(5, "Gc", "M"),
         {{"        grandchild: (M) Gc", 30},
          {"        grandchild: (M) Gc30 BERG  ___ ____ _____ at " + noPlace + "\r\n", 1},
          {"        grandchild: (M) Gc31 BERG", 0},
          {"        grandchild: (M) Gc32 BERG", 0},
          {"        grandchild: (M) Per BERG", 1},
          {"    wife: Lisa EK", 1}},
         andersNote,
         blankForm},

        // No digits in the marriage count: no marriage is followed.
        {"MarriageCountWithoutDigits",
         "marriage-count none\n",
         {{"Father: " + noParent + "\r\n", 1}, {"Mother: " + noParent + "\r\n", 1}, {"  No marriage\r\n", 1}},
         andersNote,
         blankForm},

        // Files cut short read as zero bytes past their end.
        {"IndividualsCutInARecord",
         // Olof's record (RIN 5) ends before his links at offset 74;
         // Greta, Maja and Per are gone.
         "truncate INDIV2.DAT " + std::to_string(5 * 92 + 60) + "\n",
         {{"  Child: ", 1},
          {"  Child: (M) Olof BERG ___ ____ 1875 " + noPlace + "\r\n", 1},
          {"    No marriage\r\n", 1},
          {"    wife: ", 0}},
         andersNote,
         {.surname = "Berg", .offered = {1, 2, 5}, .toTheEnd = true}},
        {"NamesCutInTheFirstText",
         // Text 1 ends after its less link: every text is empty.
         "truncate NAME2.DAT 23\n",
         {{heading(""), 1},
          {"Father: \r\n", 1},
          {"Mother: \r\n", 1},
          {"Birth: 2 Mar 1850 at , ____________, ____________, ____________\r\n", 1},
          {"Spouse:  marriage date: ___ ____ 1874 at , ____________, ____________, ____________\r\n", 1}},
         andersNote,
         {.surname = "Berg", .nameNotFound = true}},
        {"NotesCutInTheText",
         "truncate NOTES2.DAT " + std::to_string(256 + 2 + 10) + "\n",
         {{"NOTES:\r\n", 1}, {"Anders kept", 0}},
         "Anders kep",
         blankForm},
        {"MarriagesOnlyTheHeader",
         "truncate MARR2.DAT 28\n",
         {{"Father: " + noParent + "\r\n", 1},
          {"Mother: " + noParent + "\r\n", 1},
          {"Spouse: ", 0},
          {"  No marriage", 0}},
         andersNote,
         blankForm},

        // Name records whose text has no NUL of its own.
        {"NameWithoutNul",
         R"(
# Anders's given name: 17 letters, then a greater link of two letters
poke NAME2.DAT "Anders" @2 text Abcdefghijklmnopq
poke NAME2.DAT "Anders" @19 bytes 41 42
)",
         {{heading("BERG"), 1}},
         andersNote,
         {.given = "Anders", .nameNotFound = true}},
        {"NameFillingAll17Bytes",
         R"(
poke NAME2.DAT "Anders" @2 text Andersabcdefghijk
poke NAME2.DAT "Anders" @19 bytes 00 00
)",
         {{heading("Andersabcdefghijk BERG"), 1}},
         andersNote,
         {.given = "Andersabcdefghijk", .offered = {1}}},
        {"NameRunningIntoTheLink",
         R"(
# the greater link's low byte, Z, is the 18th character
poke NAME2.DAT "Anders" @2 text Andersabcdefghijk
poke NAME2.DAT "Anders" @19 bytes 5A 00
)",
         {{heading("AndersabcdefghijkZ BERG"), 1}},
         andersNote,
         {.given = "Andersabcdefghijk", .nameNotFound = true}},

        // A name tree whose links lead back to the root: the descent for a
        // name that is not there gives up.
        {"NameTreeLessLinkBackToTheRoot",
         "# Anders, the first text in order, leads on to text 1\npoke NAME2.DAT \"Anders\" @0 1\n",
         {{heading("Anders BERG"), 1}},
         andersNote,
         {.surname = "Aaberg", .nameNotFound = true}},
        {"NameTreeGreaterLinkBackToTheRoot",
         "# Per, the last text in order, leads on to text 1\npoke NAME2.DAT \"Per\" @19 1\n",
         {{heading("Anders BERG"), 1}},
         andersNote,
         {.surname = "Zorn", .nameNotFound = true}},
    };

    const BadReference references[] = {
        {"ParentsMarriage",
         "person 1",
         {"parentsMarriageNo"},
         "4",
         {{"Father: " + noParent + "\r\n", 1}, {"Mother: " + noParent + "\r\n", 1}},
         andersNote},
        {"FirstMarriage",
         "person 1",
         {"firstMarriageNo"},
         "4",
         {{"  No marriage\r\n", 1}, {"Spouse: ", 0}},
         andersNote},
        // After Greta: one child more, of no record, and none lost.
        {"ChildRin",
         "person 6",
         {"nextSiblingRin"},
         "9",
         {{"  Child: ", 3},
          {"  Child: (M) Olof BERG ___ ____ 1875 " + noPlace + "\r\n", 1},
          {"  Child: (F) Greta BERG ___ ____ 1877 " + noPlace + "\r\n", 1}},
         andersNote},
        {"SpouseRin",
         "marriage 2",
         {"wifeRin"},
         "9",
         {{"Spouse:  marriage date: ___ ____ 1874 at " + lund + "\r\n", 1}, {"  Child: ", 2}},
         andersNote},
        {"TextNumbers",
         "person 1",
         {"given1Ref", "birth.place1"},
         "32767",
         {{heading("BERG"), 1}, {"Birth: 2 Mar 1850 at , ____________, ____________, ____________\r\n", 1}},
         andersNote},
        {"NotesNumber", "person 1", {"notesNo"}, "32767", {{"NOTES:\r\n", 1}, {"Anders", 0}}, "NOTES:"},
    };
    for (const BadReference& reference : references) {
        for (const auto& [suffix, value] :
             {std::pair<std::string, std::string>{"MinusOne", "-1"},
              std::pair<std::string, std::string>{"PastTheCount", reference.pastTheCount}}) {
            std::string description = reference.block + "\n";
            for (const std::string& field : reference.fields) description += "  set " + field + " " + value + "\n";
            list.push_back({reference.name + suffix, description, reference.worksheet, reference.lastLine, blankForm});
        }
    }
    return list;
}

// --- Driving the program ----------------------------------------------------------

AssertionResult search(TmuxSession& session, const SearchRun& run) {
    if (auto form = e2e::openSearchForm(session); !form) return form;
    if (!run.surname.empty()) session.typeText(run.surname);
    if (!run.given.empty()) {
        session.pressKeys({"Tab"});
        session.typeText(run.given);
    }
    session.pressKeys({"F1"});
    if (run.nameNotFound) {
        if (auto message = textAppears(session, 23, 1, "Name not found in NAME2.DAT.  Hit <Enter>"); !message) {
            return message;
        }
        session.pressKeys({"Enter"});
        return e2e::leaveSearchForm(session);
    }
    for (std::size_t i = 0; i < run.offered.size(); ++i) {
        const std::string offer = "RIN = " + std::to_string(run.offered[i]) + "  Is this the match? (Y/N)";
        if (auto offered = textAppears(session, 23, 1, offer); !offered) return offered;
        session.pressKeys({"n"});
        if (auto asked = textAppears(session, 23, 1, "Continue with the search? (Y/N)"); !asked) return asked;
        bool last = i + 1 == run.offered.size();
        session.pressKeys({last && !run.toTheEnd ? "n" : "y"});
    }
    if (run.toTheEnd) {
        const char* const end = run.offered.empty() ? "No match found.  Hit <Enter>" : "No more matches.  Hit <Enter>";
        if (auto none = textAppears(session, 23, 1, end); !none) return none;
        session.pressKeys({"Enter"});
    }
    return identifyMenuReturns(session);
}

int linesBeginningWith(const std::string& text, const std::string& start) {
    const std::string lines = "\n" + text;
    const std::string wanted = "\n" + start;
    int count = 0;
    for (std::size_t at = lines.find(wanted); at != std::string::npos; at = lines.find(wanted, at + 1)) ++count;
    return count;
}

// The text's last line is lastLine, whole and ended.
AssertionResult endsWithLine(const std::string& text, const std::string& lastLine) {
    const std::string ending = "\r\n" + lastLine + "\r\n";
    if (text.size() >= ending.size() && text.ends_with(ending)) return AssertionSuccess();
    return AssertionFailure() << "the worksheet does not end with the line '" << lastLine << "':\n" << text;
}

// While it lives no file may grow past 8 MB, for this process and for what
// it starts meanwhile: the tmux server and the program under it inherit the
// limit. A worksheet that a damaged chain made endless then ends the program
// with SIGXFSZ, at once and without filling the disk.
class FileSizeLimit {
public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = std::min<rlim_t>(saved_.rlim_max, rlim_t{8} << 20);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

// --- The damages ------------------------------------------------------------------

class DamagedDatabase : public testing::TestWithParam<Damage>, public e2e::ProgramRun {
protected:
    FileSizeLimit fileSizeLimit;  // before any session starts
};

TEST_P(DamagedDatabase, WorksheetToAFileAndASearchComeBackToTheMenu) {
    const Damage& damage = GetParam();
    buildFixture(folder.path().string(), withDamage(damage.description));
    ASSERT_TRUE(startAtIdentifyMenu());

    ASSERT_TRUE(e2e::worksheetToFile(*session, folder.path(), 1, "damaged.txt", "Enter", "damaged.txt"));
    const fs::path file = folder.path() / "damaged.txt";
    ASSERT_TRUE(fs::exists(file));
    const std::string written = fileBytes(file);
    EXPECT_TRUE(endsWithLine(written, damage.lastLine));
    for (const LineCount& expected : damage.worksheet) {
        EXPECT_EQ(linesBeginningWith(written, expected.text), expected.times)
            << "lines beginning with '" << expected.text << "' in:\n"
            << written;
    }

    ASSERT_TRUE(search(*session, damage.search));
    EXPECT_TRUE(e2e::leavesCleanly(*session));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDatabase, testing::ValuesIn(damages()),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(DamagedHeader, NoDigitsInTheIndividualCountRefuseEveryRin) {
    e2e::ProgramRun run;
    buildFixture(run.folder.path().string(), withDamage("individual-count none\n"));
    ASSERT_TRUE(run.startAtIdentifyMenu({.bannerLine = e2e::bannerLine}));
    TmuxSession& session = *run.session;
    for (int rin : {1, 8}) {
        SCOPED_TRACE(rin);
        ASSERT_TRUE(e2e::knowRin(session, std::to_string(rin)));
        ASSERT_TRUE(textAppears(session, 18, 1, "RINs must be between 1 and 0 .  Hit <Enter>"));
        session.pressKeys({"Enter"});
        ASSERT_TRUE(identifyMenuReturns(session));
    }
    // The scan takes its count from the same header: nobody to offer.
    ASSERT_TRUE(search(session, {.toTheEnd = true}));
    EXPECT_TRUE(e2e::leavesCleanly(session));
    EXPECT_TRUE(e2e::terminalRestored(session));
}

class ShortHeader : public testing::TestWithParam<std::string> {};

TEST_P(ShortHeader, EndsAtStartUpWithAMessageNamingTheFile) {
    const std::string& fileName = GetParam();
    e2e::ProgramRun run;
    buildFixture(run.folder.path().string(), withDamage("truncate " + fileName + " 20\n"));
    run.start({.bannerLine = e2e::bannerLine});
    TmuxSession& session = *run.session;
    ASSERT_TRUE(e2e::locationMenuShown(session));
    session.pressKeys({"1"});
    std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << session.screen().dump();
    EXPECT_NE(*status, 0);
    EXPECT_NE(session.errorOutput().find(fileName), std::string::npos) << session.errorOutput();
    EXPECT_TRUE(e2e::terminalRestored(session));
}

INSTANTIATE_TEST_SUITE_P(Files, ShortHeader, testing::Values("INDIV2.DAT", "MARR2.DAT"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });

}  // namespace
