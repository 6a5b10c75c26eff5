/*
 * Checks the search for individuals at three levels: criteria against a single record, the scan
 * over a whole database, and the full search with its form and questions. Two matchers, one on the
 * decoded record and one on its raw bytes, get the same criteria and must agree. The scan tests
 * build a database in a temporary folder first and then either step through a scan directly or
 * play a list of keys into the search. A search that runs out of keys stops where it waits, and
 * the test then reads the screen it left.
 */
#include "database/dateencode.h"
#include "database/individual.h"
#include "database/names.h"
#include "fixture_builder.h"
#include "headless.h"
#include "platform/fatalerror.h"
#include "search/fieldeditor.h"
#include "search/matching.h"
#include "search/scan.h"
#include "test_files.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

TEST(MatchesCriteriaTest, EachCriterionAgainstItsOwnField) {
    IndividualRecord stored;
    // The text numbers differ from field to field, so a criterion compared with the wrong field
    // cannot match by accident. The second and third given names and the christening keep their
    // defaults.
    stored.surnameRef = 10;
    stored.given1Ref = 11;
    stored.titleRef = 12;
    stored.sexCode = 'M';
    stored.birth.date = {0x73, 0xA0, 0x96, 0x00};
    stored.birth.placeRefs = {20, 21, 0, 0};
    stored.death.date = {0x76, 0xE6, 0x30, 0x00};
    stored.burial.date = {0x6D, 0x64, 0xBE, 0x01};  // with a second year

    struct Case {
        const char* what;
        // None of these lambdas captures anything, so a plain function pointer can hold them.
        void (*set)(SearchCriteria&);
        bool matches;
    };
    const Case cases[] = {
        {"no criterion", [](SearchCriteria&) {}, true},
        {"the surname", [](SearchCriteria& c) { c.surname = 10; }, true},
        {"another surname", [](SearchCriteria& c) { c.surname = 11; }, false},
        {"the first given name", [](SearchCriteria& c) { c.given1 = 11; }, true},
        {"the first given name as the second", [](SearchCriteria& c) { c.given2 = 11; }, false},
        {"a third given name the record lacks", [](SearchCriteria& c) { c.given3 = 11; }, false},
        {"the title", [](SearchCriteria& c) { c.title = 12; }, true},
        {"the title as a surname", [](SearchCriteria& c) { c.surname = 12; }, false},
        {"the sex", [](SearchCriteria& c) { c.sex = "M"; }, true},
        {"the other sex", [](SearchCriteria& c) { c.sex = "F"; }, false},
        {"the birth date",
         [](SearchCriteria& c) {
             c.birth.date = {0x73, 0xA0, 0x96, 0x00};
         },
         true},
        {"the birth date with another qualifier",
         [](SearchCriteria& c) {
             // Only the third byte differs from the stored date, 0x95 against 0x96, and that is
             // enough to fail.
             c.birth.date = {0x73, 0xA0, 0x95, 0x00};
         },
         false},
        {"the birth date as the christening date",
         [](SearchCriteria& c) {
             // The very bytes of the stored birth date, asked of an event for which the record has
             // no date.
             c.christening.date = {0x73, 0xA0, 0x96, 0x00};
         },
         false},
        {"a date that differs in its first byte only",
         [](SearchCriteria& c) {
             c.death.date = {0x77, 0xE6, 0x30, 0x00};
         },
         false},
        {"a burial date without its second year",
         [](SearchCriteria& c) {
             // Only the last byte differs, 0x00 against 0x01, so a comparison of the first three
             // bytes would wrongly match.
             c.burial.date = {0x6D, 0x64, 0xBE, 0x00};
         },
         false},
        {"the birth places by level",
         [](SearchCriteria& c) {
             // A level of 0 asks for nothing. The next case shows it: with 21 at the second level
             // and 0 at the first, the record matches although its first level holds 20.
             c.birth.placeRefs = {20, 21, 0, 0};
         },
         true},
        {"the second level alone", [](SearchCriteria& c) { c.birth.placeRefs[1] = 21; }, true},
        {"the first level as the second", [](SearchCriteria& c) { c.birth.placeRefs[1] = 20; }, false},
        {"a birth place as the death place", [](SearchCriteria& c) { c.death.placeRefs[0] = 20; }, false},
        {"a fourth level the record lacks", [](SearchCriteria& c) { c.birth.placeRefs[3] = 20; }, false},
        {"all that holds",
         [](SearchCriteria& c) {
             c.surname = 10;
             c.given1 = 11;
             c.sex = "M";
             c.birth.placeRefs[0] = 20;
         },
         true},
        {"all but one",
         [](SearchCriteria& c) {
             // The criteria are joined by "and": surname and given name hold, and the sex alone
             // rejects the record.
             c.surname = 10;
             c.given1 = 11;
             c.sex = "F";
         },
         false},
    };
    // The same record as the bytes INDIV2.DAT holds, which the scan tests
    // without decoding them.
    std::vector<std::uint8_t> raw(individualRecordSize, 0);
    // Words are stored low byte first, so 10 becomes 0x0A 0x00.
    auto putWord = [&](std::size_t offset, std::uint16_t value) {
        raw[offset] = static_cast<std::uint8_t>(value & 0xFF);
        raw[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    // The offsets must follow the layout of the file: the surname at 0, the first given name at 2,
    // the title at 8 and the sex at 10. Whatever is not written stays 0, as in a record without
    // that field.
    putWord(0, 10);
    putWord(2, 11);
    putWord(8, 12);
    raw[10] = 'M';
    std::copy(stored.birth.date.begin(), stored.birth.date.end(), raw.begin() + 11);
    // The places follow the four bytes of the date, 11 + 4 = 15, with two bytes for each level.
    putWord(15, 20);
    putWord(17, 21);
    // An event takes twelve bytes, four for the date and two for each of four place levels. From
    // the birth at 11 the next ones begin at 23, 35 and 47; the one at 23 is left zero.
    std::copy(stored.death.date.begin(), stored.death.date.end(), raw.begin() + 35);
    std::copy(stored.burial.date.begin(), stored.burial.date.end(), raw.begin() + 47);
    for (const Case& c : cases) {
        SearchCriteria criteria;
        c.set(criteria);
        EXPECT_EQ(matchesCriteria(stored, criteria), c.matches) << c.what;
        EXPECT_EQ(meetsFieldChecks(raw.data(), fieldChecks(criteria)), c.matches)
            << c.what << ", on the record's bytes";
    }
    SearchCriteria anyone;
    EXPECT_TRUE(matchesCriteria(IndividualRecord{}, anyone));
    // The sex is compared as the character it is, not checked against M and F, so an odd code in a
    // record can still be searched for.
    anyone.sex = "1";
    IndividualRecord odd;
    odd.sexCode = '1';
    EXPECT_TRUE(matchesCriteria(odd, anyone));
}

// RINs 6 and 8 to 11 are left out and become blank records below the highest RIN, 12. Persons 4
// and 5 have dates close to 5 JAN 1850 that must not match it, and person 7 has Bern at the second
// place level where person 1 has it at the first.
const char* const people = R"(
person 1
  surname Weber
  given   Johann
  sex     M
  birth   5 JAN 1850 | Bern
person 2
  surname Huber
  given   Anna
  sex     F
person 3
  surname Weber
  given   Anna
  sex     D
person 4
  surname Weber
  given   Karl
  sex     M
  birth   ABT 5 JAN 1850
person 5
  surname Weber
  given   Peter
  sex     M
  birth   5 JAN 1850/51
person 7
  surname Keller
  given   Rosa
  sex     F
  birth   5 JAN 1850 | , Bern
person 12
  surname Keller
  given   Max
  sex     M
)";

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }

    // May be called again within a test; the next run then reads the new files.
    void build(std::string_view description) { buildFixture(folder.path, description); }

    // The search's result, or nothing while it waits for a key.
    std::optional<std::int32_t> runSearch(const std::vector<KeyCode>& keys) {
        // Clears the keys and the screen of the run before, so what is read afterwards comes from
        // this run alone.
        headless::reset();
        for (KeyCode key : keys) headless::pushKey(key);
        std::int32_t rin = 0;
        try {
            // The database is opened anew for each run, so nothing read from earlier files is
            // carried over.
            findIndividual(OpenedDatabase::forTheProgram(folder.prefix()), rin, normalColours, highlightColours);
        } catch (const InputExhausted&) {
            return std::nullopt;
        }
        return rin;
    }

    // The RIN the question on row 23 offers, 0 when there is none.
    static int offeredRin() {
        std::string line = headless::shownText(23);
        // rfind from position 0 tests for a prefix. The number starts after its six characters and
        // stoi stops at the first character that is no digit: "RIN = 12  Is this" gives 12.
        if (line.rfind("RIN = ", 0) != 0) return 0;
        return std::stoi(line.substr(6));
    }

    // The RINs offered in turn when each is answered N and then Y, and the
    // search's result at the end.
    std::vector<int> offeredRins(const std::vector<KeyCode>& formKeys, std::int32_t& result) {
        std::vector<int> offered;
        std::vector<KeyCode> keys = formKeys;
        // Each round plays the search again from the form, with one more refusal than before. For
        // the Kellers the first round waits at 7, the second at 12, and the third comes to the end
        // with a result of 0.
        for (;;) {
            std::optional<std::int32_t> done = runSearch(keys);
            if (done) {
                result = *done;
                return offered;
            }
            int rin = offeredRin();
            // The limit ends the loop if the search goes on offering without end; the largest list
            // expected here has 14 RINs.
            if (rin == 0 || offered.size() > 40) {
                ADD_FAILURE() << "waiting without an offer: " << headless::shownText(23);
                return offered;
            }
            offered.push_back(rin);
            // N refuses the candidate, and Y answers the question whether to continue.
            keys.push_back('N');
            keys.push_back('Y');
        }
    }

    // Types one part into each field, going on with Tab, and starts the search with F1 in place of
    // the last Tab. An empty part skips its field: "weber", "", "m" fills the first and the third.
    // At least one part is needed, as the last key is replaced.
    static std::vector<KeyCode> typed(std::initializer_list<std::string_view> parts) {
        std::vector<KeyCode> keys;
        for (std::string_view part : parts) {
            // Through unsigned char, so that a character above 127 does not turn into a negative
            // key code.
            for (char c : part) keys.push_back(static_cast<KeyCode>(static_cast<unsigned char>(c)));
            keys.push_back(keys::tab);
        }
        keys.back() = keys::f1;
        return keys;
    }

    // googletest makes a new fixture object for each test, so each has a folder of its own.
    TempDir folder;
};

// The scan on its own, with criteria made from texts the way a caller
// without the form makes them.
TEST_F(ScanTest, TheScanGivesTheMatchingRinsInOrderWithoutTheScreen) {
    build(people);
    const OpenedDatabase database = OpenedDatabase::forTheProgram(folder.prefix());
    // Gives the number under which the database keeps a text, found whatever its case. An unknown
    // text gives 0, which asks for nothing, so a failed lookup shows up as too many RINs.
    auto text = [&](const char* typed) { return database.textNumber(typed).value_or(0); };
    struct Case {
        const char* what;
        // A std::function, since some of these lambdas capture text and a function pointer could
        // not hold them.
        std::function<void(SearchCriteria&)> set;
        std::vector<std::int32_t> rins;
    };
    const Case cases[] = {
        {"no criterion: every RIN, deleted and blank ones too",
         [](SearchCriteria&) {},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a surname", [&](SearchCriteria& c) { c.surname = text("weber"); }, {1, 3, 4, 5}},
        {"a surname and a sex",
         [&](SearchCriteria& c) {
             c.surname = text("weber");
             c.sex = "M";
         },
         {1, 4, 5}},
        {"the deleted mark as a sex", [](SearchCriteria& c) { c.sex = "D"; }, {3}},
        {"a first given name", [&](SearchCriteria& c) { c.given1 = text("ANNA"); }, {2, 3}},
        {"a birth date", [](SearchCriteria& c) { c.birth.date = encodeDateText("5 jan 1850"); }, {1, 7}},
        {"a first place level", [&](SearchCriteria& c) { c.birth.placeRefs[0] = text("bern"); }, {1}},
        {"a second place level", [&](SearchCriteria& c) { c.birth.placeRefs[1] = text("bern"); }, {7}},
        {"criteria that no one meets",
         [&](SearchCriteria& c) {
             c.surname = text("keller");
             c.given1 = text("johann");
         },
         {}},
    };
    for (const Case& c : cases) {
        SearchCriteria criteria;
        c.set(criteria);
        // Declared before the scan, and so destroyed after it.
        const DirectorySource source(folder.prefix());
        MatchScan scan(source, criteria);
        std::vector<std::int32_t> rins;
        while (std::optional<ScanMatch> match = scan.next()) {
            rins.push_back(match->rin);
            // The individual given is the one of that RIN.
            const IndividualRecord stored = database.family().individual(match->rin);
            EXPECT_EQ(match->individual.surnameRef, stored.surnameRef) << c.what << " RIN " << match->rin;
            EXPECT_EQ(match->individual.given1Ref, stored.given1Ref) << c.what << " RIN " << match->rin;
            EXPECT_EQ(match->individual.sexCode, stored.sexCode) << c.what << " RIN " << match->rin;
        }
        EXPECT_EQ(rins, c.rins) << c.what;
        EXPECT_FALSE(scan.next()) << c.what << ": a scan at its end stays there";
    }
    // No key was waited for (a wait would have thrown) and nothing was written.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(headless::shownText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(headless::displayUpdates(), 0);
}

TEST_F(ScanTest, TheScanStopsPastTheEndOfTheFile) {
    // The header claims far more individuals than the file holds. The scan has to notice the end
    // of the file, as counting on to the header's number would mean over two thousand million
    // records.
    build(std::string(people) + "individual-count 2147483647\n");
    SearchCriteria kellers;
    kellers.surname = OpenedDatabase::forTheProgram(folder.prefix()).textNumber("keller").value_or(0);
    const DirectorySource source(folder.prefix());
    MatchScan scan(source, kellers);
    EXPECT_EQ(scan.next()->rin, 7);
    EXPECT_EQ(scan.next()->rin, 12);
    EXPECT_FALSE(scan.next());
    EXPECT_FALSE(scan.next());
}

TEST_F(ScanTest, MatchesAreOfferedInRinOrder) {
    build(people);
    struct Case {
        const char* what;
        std::vector<KeyCode> form;
        std::vector<int> offered;
    };
    const std::vector<KeyCode> tabs(6, keys::tab);  // Surname to the birth date
    // Six Tabs lead to the birth date and the parts go on from there: "", "bern" skips the date
    // and types into the first place level.
    auto birth = [&](std::initializer_list<std::string_view> parts) {
        std::vector<KeyCode> keys = tabs;
        std::vector<KeyCode> rest = typed(parts);
        keys.insert(keys.end(), rest.begin(), rest.end());
        return keys;
    };
    const Case cases[] = {
        {"no criterion: every RIN, deleted and blank ones too", {keys::f1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a surname", typed({"weber"}), {1, 3, 4, 5}},
        {"a surname and a sex", typed({"weber", "", "m"}), {1, 4, 5}},
        {"a first given name", typed({"", "anna"}), {2, 3}},
        {"a birth date typed in lower case", birth({"5 jan 1850"}), {1, 7}},
        {"a first place level", birth({"", "bern"}), {1}},
        {"a second place level", birth({"", "", "bern"}), {7}},
        {"criteria that no one meets", typed({"keller", "johann"}), {}},
    };
    for (const Case& c : cases) {
        // A value the search is not expected to give, so a result that was not set cannot pass for
        // the 0 of a scan that ended without a match.
        std::int32_t result = -9;
        EXPECT_EQ(offeredRins(c.form, result), c.offered) << c.what;
        EXPECT_EQ(result, 0) << c.what;
    }
}

TEST_F(ScanTest, TheCandidateIsShownWithTheQuestion) {
    build(people);
    // The keys end with the form, so the search stops at its first question and the checks below
    // see the screen as it waits there.
    ASSERT_FALSE(runSearch(typed({"keller"})));
    EXPECT_EQ(headless::shownText(1, 31, 47), "Individual Search");
    EXPECT_EQ(headless::shownText(3, 10, 15), "Keller");
    EXPECT_EQ(headless::shownText(3, 36, 39), "Rosa");
    EXPECT_EQ(headless::shownText(3, 59, 59), "F");
    EXPECT_EQ(headless::shownText(7, 44, 47), "Bern");
    // The question takes 33 columns and the 47 blanks fill the row to 80, so leftovers of an
    // earlier text would show.
    EXPECT_EQ(headless::shownText(23), "RIN = 7  Is this the match? (Y/N)" + std::string(47, ' '));
    EXPECT_EQ(headless::shownCell(23, 1).attribute, makeAttribute(14, 4));
    EXPECT_EQ(headless::shownCell(23, 33).attribute, makeAttribute(14, 4));
    EXPECT_EQ(headless::shownCell(3, 10).attribute, makeAttribute(7, 1));
    // The form's key legend went with the form.
    EXPECT_EQ(headless::shownText(25), std::string(80, ' '));
    EXPECT_EQ(currentColours().background, 1);
}

TEST_F(ScanTest, TheAnswers) {
    build(people);
    std::vector<KeyCode> keller = typed({"keller"});
    auto with = [&](std::initializer_list<KeyCode> answers) {
        std::vector<KeyCode> keys = keller;
        keys.insert(keys.end(), answers);
        return keys;
    };
    EXPECT_EQ(runSearch(with({'Y'})), 7);
    EXPECT_EQ(runSearch(with({'N', 'Y', 'Y'})), 12);
    // Declining to continue gives -1, while a scan that has run out of candidates, as in the next
    // line, gives 0.
    EXPECT_EQ(runSearch(with({'N', 'N'})), -1);
    EXPECT_EQ(runSearch(with({'N', 'Y', 'N', 'Y'})), 0);
    EXPECT_EQ(runSearch(with({'n', 'y', 'y'})), 12);
    // Other keys are ignored at both questions.
    EXPECT_EQ(runSearch(with({keys::escape, keys::enter, keys::up, 'x', 'n', keys::escape, keys::down, 'y', 'y'})), 12);

    // After N: the question is blanked and the next one asked.
    ASSERT_FALSE(runSearch(with({'N'})));
    EXPECT_EQ(headless::shownText(23), "Continue with the search? (Y/N)" + std::string(49, ' '));
    EXPECT_EQ(headless::shownCell(23, 31).attribute, makeAttribute(14, 4));
    // Column 40 lies past the end of the question and has the colours of the screen, so the
    // highlight covers just the text.
    EXPECT_EQ(headless::shownCell(23, 40).attribute, makeAttribute(7, 1));
    EXPECT_EQ(headless::shownText(3, 10, 15), "Keller");

    // After Y the answer is echoed and stays with the candidate until the
    // next; at the end of the scan the row is blanked.
    ASSERT_FALSE(runSearch(with({'N', 'y', keys::f1})));
    EXPECT_EQ(headless::shownText(23, 1, 34), "RIN = 12  Is this the match? (Y/N)");
    // This run goes through to the end, and the checks that follow read the screen it leaves, with
    // the last candidate, Max, still shown.
    EXPECT_EQ(runSearch(with({'N', 'Y', 'N', 'y'})), 0);
    EXPECT_EQ(headless::shownText(23), std::string(80, ' '));
    // With every key queued no wait updated the terminal: "Searching ..."
    // and each echoed Y did.
    EXPECT_EQ(headless::displayUpdates(), 3);
    EXPECT_EQ(headless::shownCell(23, 1).attribute, makeAttribute(7, 1));
    EXPECT_EQ(headless::shownText(3, 36, 38), "Max");
}

TEST_F(ScanTest, QuittingTheFormEndsTheSearch) {
    build(people);
    // Leaving the form takes F2 and a confirming y, and gives the same -1 as declining to
    // continue.
    EXPECT_EQ(runSearch({keys::f2, 'y'}), -1);
    EXPECT_EQ(headless::shownText(23, 1, 19), "Are you sure? (Y/N)");
}

TEST_F(ScanTest, SearchingIsShownBeforeTheScan) {
    build("text Weber\n");  // no individuals
    EXPECT_EQ(runSearch({keys::f1}), 0);
    // With nobody to offer, no question replaces the message, so it is still on the row when the
    // search has returned.
    EXPECT_EQ(headless::shownText(23), "Searching ..." + std::string(67, ' '));
    EXPECT_EQ(headless::shownCell(23, 1).attribute, makeAttribute(7, 1));
    // Every key was queued, so no wait brought the terminal up to date:
    // the one update is the scan's own.
    EXPECT_EQ(headless::displayUpdates(), 1);
}

TEST_F(ScanTest, TheCountComesFromTheHeaderAtEachSearch) {
    // The count is lower than the number of records, so the scan ends at RIN 4 and the records
    // from 5 to 12 are not offered.
    build(std::string(people) + "individual-count 4\n");
    std::int32_t result = -9;
    EXPECT_EQ(offeredRins({keys::f1}, result), (std::vector<int>{1, 2, 3, 4}));

    // A count past the end of the file: the missing records read as blank
    // individuals, offered when nothing is asked for, and no others.
    build(std::string(people) + "individual-count 14\n");
    EXPECT_EQ(offeredRins({keys::f1}, result).size(), 14u);
    EXPECT_EQ(offeredRins(typed({"keller"}), result), (std::vector<int>{7, 12}));
    EXPECT_EQ(result, 0);
    build(std::string(people) + "individual-count 2147483647\n");
    EXPECT_EQ(offeredRins(typed({"keller"}), result), (std::vector<int>{7, 12}));
    EXPECT_EQ(result, 0);

    // A file cut down to 15 bytes is not read as blank records but ends the search with a fatal
    // error that names the file. runSearch catches InputExhausted alone, so the error reaches this
    // test.
    build(std::string(people) + "truncate INDIV2.DAT 15\n");
    try {
        runSearch({keys::f1});
        FAIL() << "the search went on";
    } catch (const FatalError& ended) {
        EXPECT_NE(ended.message.find("INDIV2.DAT"), std::string::npos);
    }
}

TEST_F(ScanTest, MatchesAcrossReadsOfManyRecords) {
    FixtureDescription description;
    // The first and the last RIN, and RINs on both sides of multiples of 1024, where a scan that
    // reads many records at once could lose or repeat one.
    const std::vector<int> kellers = {1, 1023, 1024, 1025, 2048, 2049, 3000};
    for (int rin = 1; rin <= 3000; ++rin) {
        FixturePerson person;
        person.rin = rin;
        person.surname = std::find(kellers.begin(), kellers.end(), rin) != kellers.end() ? "Keller" : "Weber";
        person.sex = "M";
        description.persons.push_back(person);
    }
    writeFixtureFiles(folder.path, buildFixtureFiles(description));
    std::int32_t result = -9;
    EXPECT_EQ(offeredRins(typed({"keller"}), result), kellers);
    EXPECT_EQ(result, 0);
    // A cut-short last record: its bytes that are there still count.
    writeFixtureFiles(folder.path, buildFixtureFiles(description));
    std::vector<std::uint8_t> individuals = readFile(folder.prefix() + "INDIV2.DAT");
    // Takes 80 bytes off the last record, that of RIN 3000. Its surname number stands in the first
    // two bytes and is still there, so 3000 must be offered as before.
    individuals.resize(individuals.size() - 80);
    writeFile(folder.prefix() + "INDIV2.DAT", individuals);
    EXPECT_EQ(offeredRins(typed({"keller"}), result), kellers);
}

}  // namespace
