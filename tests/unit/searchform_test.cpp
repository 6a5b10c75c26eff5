/*
 * Tests the search form from its keys to the criteria it returns, and the lookup in NAME2.DAT that
 * turns a typed name or place into its text number. Both fixtures work on a simulated screen and
 * keyboard with a temporary database folder. Keys are queued first, then the form or lookup runs,
 * and then the result, cursor, colours and screen rows are checked. When the queue runs dry the
 * next wait throws InputExhausted, which lets a test look at a message or field while the code is
 * still waiting on it.
 */
#include "database/dateencode.h"
#include "database/names.h"
#include "fixture_builder.h"
#include "headless.h"
#include "platform/codepage.h"
#include "platform/fatalerror.h"
#include "search/fieldeditor.h"
#include "search/individualform.h"
#include "search/searchform.h"
#include "test_files.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

namespace {

const std::string noMessage(80, ' ');

// The database of a test's folder, opened as the program opens it.
OpenedDatabase opened(const std::string& databaseDir) { return OpenedDatabase::forTheProgram(databaseDir); }
// The text is 41 characters long, which is why the checks below read columns 1 to 41 or add 39
// blanks to fill the row.
const std::string notFound = "Name not found in NAME2.DAT.  Hit <Enter>";

// An unknown name records a failure but still returns 0, so that the caller's index into the field
// table stays valid and the test can run on.
int fieldNumber(const char* name) {
    for (int field = 0; field < formFieldCount; ++field) {
        if (std::strcmp(individualFormFields[static_cast<std::size_t>(field)].name, name) == 0) return field;
    }
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// The folder lasts for a whole test while SetUp clears only the simulated machine. A test can
// therefore build its database once and call SetUp again before each further run of the form.
class SearchFormTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }

    FixtureFiles build(std::string_view description) { return buildFixture(folder.path, description); }

    std::optional<SearchCriteria> runForm() {
        // The form searches a database opened as the program opens it, even
        // where its fields look nothing up: one without records for those.
        if (!holdsIndividualsFile(folder.prefix())) build("");
        // The opened database is a temporary that lives until the end of this statement, long
        // enough for the whole form but gone before the caller sees the criteria.
        return enterSearchCriteria(opened(folder.prefix()), normalColours, highlightColours);
    }
    // True when the form is still waiting for a key once the queued ones are used up.
    bool formWaits() {
        // The criteria are dropped, as only the way the form ended matters. False means that it
        // returned, by a search or by quitting; a FatalError is not caught and fails the test.
        try {
            runForm();
        } catch (const InputExhausted&) {
            return true;
        }
        return false;
    }
    // From Surname to the field with Tab, over empty fields.
    void tabTo(int field) {
        // One Tab for each field works because the field numbers follow the Tab order: Sex is
        // number 2, reached by two Tabs from Surname. A filled field on the way would be checked
        // as it is left and might stop the walk with a message.
        for (int i = 0; i < field; ++i) headless::pushKey(keys::tab);
    }
    // Compares with the first cell of the field's value, so it fits only a field just entered or
    // taken up again, before a key has moved the cursor within it.
    void expectCursorIn(int field, const std::string& context = "") {
        const FormField& position = individualFormFields[static_cast<std::size_t>(field)];
        EXPECT_EQ(cursorRow(), position.valueRow) << position.name << " " << context;
        EXPECT_EQ(cursorColumn(), position.valueColumn) << position.name << " " << context;
    }

    TempDir folder;
};

TEST_F(SearchFormTest, F1OnTheBlankFormSetsNoCriterion) {
    // No database was built, so runForm makes an empty one before the form starts.
    headless::pushKey(keys::f1);
    std::optional<SearchCriteria> criteria = runForm();
    ASSERT_TRUE(criteria.has_value());
    EXPECT_EQ(criteria->surname, 0);
    // The four numbers are joined bit by bit, so the result is 0 only if each of them is 0.
    EXPECT_EQ(criteria->given1 | criteria->given2 | criteria->given3 | criteria->title, 0);
    EXPECT_EQ(criteria->sex, "");
    for (const EventEntry* event : {&criteria->birth, &criteria->christening, &criteria->death, &criteria->burial}) {
        EXPECT_EQ(event->date, (DateField{}));
        EXPECT_EQ(event->placeRefs, (std::array<std::int16_t, 4>{}));
    }

    EXPECT_EQ(headless::shownText(1, 31, 47), "Individual Search");
    EXPECT_EQ(headless::shownText(25), "F1 - Search   F2 - Quit" + std::string(57, ' '));
    // These are the first and last columns of the two labels: "F1 - Search" covers 1 to 11 and "F2
    // - Quit" covers 15 to 23. Column 13, checked next, lies in the gap and keeps the ordinary
    // colours.
    for (int column : {1, 11, 15, 23}) {
        EXPECT_EQ(headless::shownCell(25, column).attribute, makeAttribute(14, 4)) << column;
    }
    EXPECT_EQ(headless::shownCell(25, 13).attribute, makeAttribute(7, 1));
    EXPECT_EQ(headless::shownCell(3, 10).attribute, makeAttribute(7, 1));
    // The form must leave the normal colours current after drawing its highlighted labels, or
    // later output would take on the wrong ones.
    EXPECT_EQ(currentColours().foreground, 7);
    EXPECT_EQ(currentColours().background, 1);
}

TEST_F(SearchFormTest, EveryMoveOfTheNavigationTable) {
    // Field: Next, Previous, Up, Down.
    const char* const table[formFieldCount][5] = {
        {"Surname", "Given1", "Burial Place4", "Burial Place3", "Given2"},
        {"Given1", "Sex", "Surname", "Burial Place4", "Given3"},
        {"Sex", "Given2", "Given1", "Burial Place4", "Title"},
        {"Given2", "Given3", "Sex", "Surname", "Birth date"},
        {"Given3", "Title", "Given2", "Given1", "Birth date"},
        {"Title", "Birth date", "Given3", "Sex", "Birth date"},
        {"Birth date", "Birth Place1", "Title", "Given2", "Birth Place1"},
        {"Birth Place1", "Birth Place2", "Birth date", "Birth date", "Birth Place3"},
        {"Birth Place2", "Birth Place3", "Birth Place1", "Birth date", "Birth Place4"},
        {"Birth Place3", "Birth Place4", "Birth Place2", "Birth Place1", "Christening date"},
        {"Birth Place4", "Christening date", "Birth Place3", "Birth Place2", "Christening date"},
        {"Christening date", "Christening Place1", "Birth Place4", "Birth Place3", "Christening Place1"},
        {"Christening Place1", "Christening Place2", "Christening date", "Christening date", "Christening Place3"},
        {"Christening Place2", "Christening Place3", "Christening Place1", "Christening date", "Christening Place4"},
        {"Christening Place3", "Christening Place4", "Christening Place2", "Christening Place1", "Death date"},
        {"Christening Place4", "Death date", "Christening Place3", "Christening Place2", "Death date"},
        {"Death date", "Death Place1", "Christening Place4", "Christening Place3", "Death Place1"},
        {"Death Place1", "Death Place2", "Death date", "Death date", "Death Place3"},
        {"Death Place2", "Death Place3", "Death Place1", "Death date", "Death Place4"},
        {"Death Place3", "Death Place4", "Death Place2", "Death Place1", "Burial date"},
        {"Death Place4", "Burial date", "Death Place3", "Death Place2", "Burial date"},
        {"Burial date", "Burial Place1", "Death Place4", "Death Place3", "Burial Place1"},
        {"Burial Place1", "Burial Place2", "Burial date", "Burial date", "Burial Place3"},
        {"Burial Place2", "Burial Place3", "Burial Place1", "Burial date", "Burial Place4"},
        {"Burial Place3", "Burial Place4", "Burial Place2", "Burial Place1", "Surname"},
        {"Burial Place4", "Surname", "Burial Place3", "Burial Place2", "Surname"},
    };
    // The order must match the table's columns after the starting field, since move picks the key
    // here and row[move + 1] the target. In the Sex row, move 3 is Down and expects Title.
    const KeyCode moveKeys[4] = {keys::tab, keys::shiftTab, keys::up, keys::down};
    const char* const moveNames[4] = {"Next", "Previous", "Up", "Down"};
    for (const auto& row : table) {
        for (int move = 0; move < 4; ++move) {
            // Each move gets a form of its own, as the run before it ended in the middle of a wait
            // with its keys used up.
            SetUp();
            tabTo(fieldNumber(row[0]));
            headless::pushKey(moveKeys[move]);
            ASSERT_TRUE(formWaits());
            expectCursorIn(fieldNumber(row[move + 1]), std::string(moveNames[move]) + " from " + row[0]);
        }
    }
    // Enter moves like Tab.
    SetUp();
    // Two Enters lead from Surname by Given1 to Sex.
    headless::pushKeys({keys::enter, keys::enter});
    ASSERT_TRUE(formWaits());
    expectCursorIn(fieldNumber("Sex"));
}

TEST_F(SearchFormTest, EveryFieldFillsItsOwnCriterion) {
    FixtureFiles files = build(R"(
text Weber
text Anna
text Maria
text Louise
text Dr.
text Bern
text Thun
text Basel
text Luzern
text Chur
text Sion
)");
    // The cast gives the numbers the type of the criteria, so that they can also fill the arrays
    // of place references compared below.
    auto number = [&](const char* text) { return static_cast<std::int16_t>(fixtureTextNumber(files, text)); };
    // One entry for each field in Tab order, with the letter case changed from the stored texts.
    // The empty entries show that a skipped place keeps its position: "bern", "thun", "" and
    // "basel" must give a 0 in the third birth place rather than move Basel up.
    const char* const typed[formFieldCount] = {
        "weber", "anna",           "f",    "maria",  "louise", "DR.",  "5 jan 1850",      "bern", "thun", "",
        "basel", "abt 1 may 1851", "",     "luzern", "",       "",     "bef 12 dec 1901", "",     "",     "chur",
        "",      "aft 3 jun 1902", "sion", "",       "",       "bern",
    };
    // The Tab after the last field wraps round to Surname, so F1 is pressed there and every field
    // has been left by a Tab before the search starts.
    for (const char* text : typed) {
        headless::pushText(text);
        headless::pushKey(keys::tab);
    }
    headless::pushKey(keys::f1);
    std::optional<SearchCriteria> criteria = runForm();
    ASSERT_TRUE(criteria.has_value());
    EXPECT_EQ(criteria->surname, number("Weber"));
    EXPECT_EQ(criteria->given1, number("Anna"));
    EXPECT_EQ(criteria->sex, "F");
    EXPECT_EQ(criteria->given2, number("Maria"));
    EXPECT_EQ(criteria->given3, number("Louise"));
    EXPECT_EQ(criteria->title, number("Dr."));
    EXPECT_EQ(criteria->birth.date, fixtureDate("5 JAN 1850"));
    EXPECT_EQ(criteria->birth.placeRefs,
              (std::array<std::int16_t, 4>{number("Bern"), number("Thun"), 0, number("Basel")}));
    EXPECT_EQ(criteria->christening.date, fixtureDate("ABT 1 MAY 1851"));
    EXPECT_EQ(criteria->christening.placeRefs, (std::array<std::int16_t, 4>{0, number("Luzern"), 0, 0}));
    EXPECT_EQ(criteria->death.date, fixtureDate("BEF 12 DEC 1901"));
    EXPECT_EQ(criteria->death.placeRefs, (std::array<std::int16_t, 4>{0, 0, number("Chur"), 0}));
    EXPECT_EQ(criteria->burial.date, fixtureDate("AFT 3 JUN 1902"));
    EXPECT_EQ(criteria->burial.placeRefs, (std::array<std::int16_t, 4>{number("Sion"), 0, 0, number("Bern")}));
    EXPECT_EQ(headless::bellCount(), 0);
}

TEST_F(SearchFormTest, EachDateIsTakenFromItsOwnField) {
    tabTo(fieldNumber("Birth date"));
    headless::pushText("5 JAN 1850");
    // Up by Given2, Surname, Burial Place3 and Burial Place1 to the burial date.
    headless::pushKeys({keys::up, keys::up, keys::up, keys::up, keys::up});
    headless::pushText("12 jun 1900");
    headless::pushKey(keys::f1);
    std::optional<SearchCriteria> criteria = runForm();
    ASSERT_TRUE(criteria.has_value());
    EXPECT_EQ(criteria->birth.date, fixtureDate("5 JAN 1850"));
    // The date is checked against the program's own encoder and against the fixture's, so
    // lower-case month letters must give the same date as capitals.
    EXPECT_EQ(criteria->burial.date, encodeDateText("12 jun 1900"));
    EXPECT_EQ(criteria->burial.date, fixtureDate("12 JUN 1900"));
    // Death lies between the two dates filled in, and must stay empty.
    EXPECT_EQ(criteria->death.date, (DateField{}));
}

TEST_F(SearchFormTest, TheSexRule) {
    struct Case {
        const char* typed;
        const char* criterion;
    };
    // Letters come back as capitals and a single blank counts as no criterion. The digit is
    // accepted as typed: the refusals tested below are for letters other than M and F.
    const Case accepted[] = {{"m", "M"}, {"F", "F"}, {"1", "1"}, {"", ""}, {" ", ""}};
    for (const Case& c : accepted) {
        SetUp();
        tabTo(fieldNumber("Sex"));
        headless::pushText(c.typed);
        headless::pushKey(keys::f1);
        std::optional<SearchCriteria> criteria = runForm();
        ASSERT_TRUE(criteria.has_value()) << c.typed;
        EXPECT_EQ(criteria->sex, c.criterion) << c.typed;
    }
    // Refused, then cleared and accepted.
    SetUp();
    tabTo(fieldNumber("Sex"));
    // Tab brings up the refusal of x and q only takes the message away. Ctrl-Y then clears the
    // field, so m is typed into an empty one and F1 can accept it.
    headless::pushKeys({'x', keys::tab, 'q', keys::ctrlY, 'm', keys::f1});
    std::optional<SearchCriteria> criteria = runForm();
    ASSERT_TRUE(criteria.has_value());
    EXPECT_EQ(criteria->sex, "M");
}

TEST_F(SearchFormTest, AnotherSexLetterIsAnsweredWithAMessageWhicheverKeyLeavesTheField) {
    const std::string message = "Sex must be M, F or blank.  Hit <Enter>";
    // Every key that would take the value must meet the same check. F2 is not among them, because
    // it leaves the field without taking its text.
    const KeyCode leaveKeys[] = {keys::enter, keys::tab, keys::shiftTab, keys::up, keys::down, keys::f1};
    for (const char* typed : {"x", "D"}) {
        for (KeyCode leave : leaveKeys) {
            const std::string context = std::string(typed) + " key " + std::to_string(leave);
            SetUp();
            tabTo(fieldNumber("Sex"));
            headless::pushText(typed);
            headless::pushKey(leave);
            // No key follows the leaving key, so the form stops at the message and the row can be
            // read while it stands.
            ASSERT_TRUE(formWaits()) << context;
            for (int column = 1; column <= 80; ++column) {
                // The message has 39 characters, so columns 1 to 39 are compared with it and 40 to
                // 80 must still be blank in the form's own colours.
                const bool inMessage = column <= static_cast<int>(message.size());
                const Cell cell = headless::shownCell(23, column);
                EXPECT_EQ(cell.glyph, inMessage ? message[static_cast<std::size_t>(column - 1)] : ' ')
                    << context << " column " << column;
                EXPECT_EQ(cell.attribute, inMessage ? makeAttribute(14, 4) : makeAttribute(7, 1))
                    << context << " column " << column;
            }

            // Any key takes the message away, blanks in the form's colours,
            // and the field is edited again; the key does not reach it.
            SetUp();
            tabTo(fieldNumber("Sex"));
            headless::pushText(typed);
            headless::pushKeys({leave, 'q'});
            ASSERT_TRUE(formWaits()) << context;
            for (int column = 1; column <= 80; ++column) {
                const Cell cell = headless::shownCell(23, column);
                EXPECT_EQ(cell.glyph, ' ') << context << " column " << column;
                EXPECT_EQ(cell.attribute, makeAttribute(7, 1)) << context << " column " << column;
            }
            expectCursorIn(fieldNumber("Sex"), context);
            // The refused letter stays in the field as a capital: x is shown as X, and not as the
            // q that answered the message.
            EXPECT_EQ(headless::shownText(3, 59, 59), upperCaseLetters(typed)) << context;
            EXPECT_EQ(currentColours().foreground, 7);
            EXPECT_EQ(currentColours().background, 1);
        }
    }
}

TEST_F(SearchFormTest, ANameNotFoundIsEditedAgain) {
    // Smith is stored so that "SMITH JR" begins with a whole stored text and must still be
    // refused. The files are built once, since SetUp in the loop leaves the folder alone.
    FixtureFiles files = build("text Smith\ntext Weber\ntext Zander\n");
    for (KeyCode leave : {keys::f1, keys::tab, keys::down}) {
        SetUp();
        headless::pushText("SMITH JR");
        headless::pushKey(leave);
        ASSERT_TRUE(formWaits());
        EXPECT_EQ(headless::shownText(23, 1, 41), notFound);
        EXPECT_EQ(headless::shownCell(23, 1).attribute, makeAttribute(14, 4));
        EXPECT_EQ(currentColours().background, 1);

        // Any key takes the message away and the surname is edited again,
        // its text unchanged.
        SetUp();
        headless::pushText("SMITH JR");
        // Left would move the cursor if it reached the field, so a cursor at the start of Surname
        // with the text unchanged shows that the message swallowed it.
        headless::pushKeys({leave, keys::left});
        ASSERT_TRUE(formWaits());
        EXPECT_EQ(headless::shownText(23), noMessage);
        EXPECT_EQ(headless::shownCell(23, 1).attribute, makeAttribute(7, 1));
        expectCursorIn(fieldNumber("Surname"));
        EXPECT_EQ(headless::shownText(3, 10, 26), "SMITH JR         ");
    }
    // Cleared with Ctrl-Y, the surname sets no criterion.
    SetUp();
    headless::pushText("Smit");
    // The first Tab brings up the message for "Smit" and x takes it away. Ctrl-Y empties the
    // surname, and the second Tab can then move on to Given1, where "weber" is typed.
    headless::pushKeys({keys::tab, 'x', keys::ctrlY, keys::tab});
    headless::pushText("weber");
    headless::pushKey(keys::f1);
    std::optional<SearchCriteria> criteria = runForm();
    ASSERT_TRUE(criteria.has_value());
    EXPECT_EQ(criteria->surname, 0);
    EXPECT_EQ(criteria->given1, fixtureTextNumber(files, "Weber"));
}

TEST_F(SearchFormTest, TheQuitDialogue) {
    build("text Weber\n");
    // Other keys show the prompt again; Y and y quit.
    for (KeyCode yes : {KeyCode{'Y'}, KeyCode{'y'}}) {
        SetUp();
        // The x and the Enter answer neither way, so the question must still be open when the last
        // key comes; otherwise the form would not return empty.
        headless::pushKeys({keys::f2, 'x', keys::enter, yes});
        EXPECT_FALSE(runForm().has_value());
        EXPECT_EQ(headless::shownText(23, 1, 20), "Are you sure? (Y/N) ");
        // The question stands in the form's normal colours, unlike the messages that wait for a
        // key.
        EXPECT_EQ(headless::shownCell(23, 1).attribute, makeAttribute(7, 1));
    }

    // N from Burial Place4: back to Surname with everything kept.
    for (KeyCode no : {KeyCode{'N'}, KeyCode{'n'}}) {
        SetUp();
        headless::pushText("weber");
        headless::pushKey(keys::tab);
        headless::pushText("m");
        tabTo(fieldNumber("Burial Place4") - fieldNumber("Given1"));
        headless::pushKeys({keys::f2, no});
        ASSERT_TRUE(formWaits());
        EXPECT_EQ(headless::shownText(23), noMessage);
        expectCursorIn(fieldNumber("Surname"));
        EXPECT_EQ(headless::shownText(3, 10, 14), "weber");
        EXPECT_EQ(headless::shownText(3, 36, 36), "m");
    }
    SetUp();
    headless::pushText("weber");
    // The two Tabs take the surname and reach Sex, where f is typed but not taken because F2
    // follows. The n goes back to Surname, so F1 checks that field and not Sex.
    headless::pushKeys({keys::tab, keys::tab, 'f', keys::f2, 'n', keys::f1});
    std::optional<SearchCriteria> criteria = runForm();
    ASSERT_TRUE(criteria.has_value());
    // Texts are numbered from 1, and Weber is the only one in this database.
    EXPECT_EQ(criteria->surname, 1);
    // The field F2 was pressed in was not taken: its criterion is as before.
    EXPECT_EQ(criteria->sex, "");
}

TEST_F(SearchFormTest, ANameNotFoundThenQuitKeepsItsTextButSetsNoCriterion) {
    build("text Weber\ntext Anna\n");
    headless::pushKey(keys::tab);
    headless::pushText("Nobody");
    // Tab brings up the message and Enter only takes it away, so the cursor is still in Given1
    // when F2 is pressed. N then returns to Surname, ready for the next text.
    headless::pushKeys({keys::tab, keys::enter, keys::f2, 'N'});
    headless::pushText("Weber");
    headless::pushKey(keys::f1);
    std::optional<SearchCriteria> criteria = runForm();
    ASSERT_TRUE(criteria.has_value());
    // F1 checks the field it is pressed in, here Surname. "Nobody" can therefore stay visible in
    // Given1 while its criterion keeps the 0 it started with.
    EXPECT_EQ(criteria->given1, 0);
    EXPECT_NE(criteria->surname, 0);
    EXPECT_EQ(headless::shownText(3, 36, 41), "Nobody");
}

}  // namespace

namespace {

// Calls the lookup directly, without the form around it. As in the form's fixture, a reset clears
// the simulated machine but leaves the folder's database in place.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }

    // The lookup of a text that the tree lacks: the message waits for a key.
    bool showsNotFound(std::string_view text) {
        // The queued x tells the two outcomes apart: a miss shows the message, which takes the
        // key, while a hit leaves it pending and gives false. The reset afterwards keeps a
        // left-over key from answering a later message.
        headless::pushKey('x');
        std::int16_t number = lookupTextNumber(opened(folder.prefix()), text);
        bool shown = number == 0 && headless::pendingEvents() == 0 && headless::shownText(23) == std::string(80, ' ');
        headless::reset();
        return shown;
    }

    TempDir folder;
};

TEST_F(LookupTest, EveryStoredTextIsFoundWhateverItsCase) {
    std::string description;
    for (const char* name : {"Weber", "SMITH", "Brandt", "Vogt", "Haas", "Keller", "Côté", "Müller", "Bern", "Ängby",
                             "Zürich", "Dr.", "van der Berg", "Abel", "Ab", "Abelson", "Z", "1850"}) {
        description += std::string("text ") + name + "\n";
    }
    FixtureFiles files = buildFixture(folder.path, description);
    for (std::size_t i = 0; i < files.texts.size(); ++i) {
        // Only A to Z are lowered, by adding 32 as from 'A' (65) to 'a' (97). Accented letters
        // keep their stored bytes, because the lookup does not match them across case.
        std::string lower = files.texts[i];
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        // Texts are numbered from 1 in the order of files.texts, so index 0 must come back as 1.
        // With no key queued, a miss would throw at its message instead of returning 0.
        EXPECT_EQ(lookupTextNumber(opened(folder.prefix()), lower), static_cast<std::int16_t>(i + 1)) << files.texts[i];
        EXPECT_EQ(lookupTextNumber(opened(folder.prefix()), files.texts[i]), static_cast<std::int16_t>(i + 1))
            << files.texts[i];
    }
    EXPECT_EQ(headless::pendingEvents(), 0);
    EXPECT_EQ(headless::shownText(23), std::string(80, ' '));
}

TEST_F(LookupTest, FindTextNumberGivesTheNumberOrNothingAndTouchesNoScreen) {
    FixtureFiles files = buildFixture(folder.path, "text Mayer\ntext Abel\ntext Zander\ntext Müller\n");
    auto number = [&](const char* text) { return static_cast<std::int16_t>(fixtureTextNumber(files, text)); };
    struct Case {
        const char* typed;
        std::optional<std::int16_t> found;
    };
    // A \x escape takes in every hexadecimal digit that follows it. These strings work because l
    // and L are not such digits; a name going on with a letter from a to f would need the literal
    // split after the escape.
    const Case cases[] = {
        {"Mayer", number("Mayer")},   {"abel", number("Abel")},
        {"ZANDER", number("Zander")}, {"m\x81ller", number("Müller")},  // the ü as stored
        {"M\x9ALLER", std::nullopt},                                    // its capital is another text
        {"Maye", std::nullopt},                                         // a beginning of a text
        {"Mayers", std::nullopt},     {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Unlike lookupTextNumber, which answers a miss with a message and 0, this call reports it
        // as an empty optional and leaves any message to the caller.
        EXPECT_EQ(opened(folder.prefix()).textNumber(c.typed), c.found) << c.typed;
    }
    // No key was waited for (a wait would have thrown) and nothing was written.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(headless::shownText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(headless::displayUpdates(), 0);
}

TEST_F(LookupTest, OnlyWholeTextsMatch) {
    FixtureFiles files = buildFixture(folder.path, "text Smith\ntext Abel\ntext Weber\n");
    EXPECT_EQ(lookupTextNumber(opened(folder.prefix()), "smith"), fixtureTextNumber(files, "Smith"));
    // The misses cover a text too long, too short, with a leading blank, with a star that must not
    // act as a wildcard, empty, and with a high byte after a complete match.
    for (const char* text : {"SMITH JR", "SMIT", "SMITHS", " SMITH", "S*", "", "Smith\xFF"}) {
        EXPECT_TRUE(showsNotFound(text)) << text;
    }
}

TEST_F(LookupTest, OnlyATooZAreUpperCased) {
    // ü is byte 129 as typed and as stored; its capital Ü is byte 154.
    FixtureFiles files = buildFixture(folder.path, "text Müller\ntext Weber\n");
    const int mueller = fixtureTextNumber(files, "Müller");
    EXPECT_EQ(lookupTextNumber(opened(folder.prefix()), "m\x81ller"), mueller);
    // Both sides have their plain letters raised before comparing, so M and LLER match while byte
    // 129 is compared as it is.
    EXPECT_EQ(lookupTextNumber(opened(folder.prefix()), "M\x81LLER"), mueller);
    EXPECT_TRUE(showsNotFound("M\x9ALLER"));

    // The reverse case has the capital stored. It gets a folder of its own, so Müller from the
    // first database cannot be the text that is found.
    TempDir capitals;
    buildFixture(capitals.path, "text MÜLLER\n");
    EXPECT_EQ(lookupTextNumber(opened(capitals.prefix()), "M\x9Aller"), 1);
    // Only the second lookup misses, so one key is queued, and only after the successful one.
    headless::pushKey('x');
    EXPECT_EQ(lookupTextNumber(opened(capitals.prefix()), "m\x81ller"), 0);
}

TEST_F(LookupTest, TheMessageWaitsForAnyKeyAndIsBlankedInTheCurrentColours) {
    buildFixture(folder.path, "text Weber\n");
    // No form has set the colours here, so the test sets the pair that the blanked row must come
    // back in.
    setColours(7, 1);
    try {
        // With no key queued the wait throws, which leaves the message on the screen for the
        // checks that follow.
        lookupTextNumber(opened(folder.prefix()), "Nobody");
        FAIL() << "the message did not wait";
    } catch (const InputExhausted&) {
    }
    EXPECT_EQ(headless::shownText(23), notFound + std::string(39, ' '));
    // Column 41 holds the last character of the message, so the highlight must reach its very end.
    EXPECT_EQ(headless::shownCell(23, 41).attribute, makeAttribute(14, 4));

    headless::reset();
    setColours(7, 1);
    headless::pushKey(keys::f1);
    EXPECT_EQ(lookupTextNumber(opened(folder.prefix()), "Nobody"), 0);
    EXPECT_EQ(headless::shownText(23), std::string(80, ' '));
    // Column 60 lies beyond the 41 characters of the message: the whole row is blanked in the
    // current colours, not just the part that was written on.
    EXPECT_EQ(headless::shownCell(23, 60).attribute, makeAttribute(7, 1));
    EXPECT_EQ(currentColours().foreground, 7);
    EXPECT_EQ(currentColours().background, 1);
}

TEST_F(LookupTest, ATreeOfOneNode) {
    buildFixture(folder.path, "text Weber\n");
    EXPECT_EQ(lookupTextNumber(opened(folder.prefix()), "WEBER"), 1);
    // With a single node each search ends at once on its less or greater side. The texts sort
    // before and after Weber, and include a beginning of it and a longer word.
    for (const char* text : {"Abel", "Zander", "Webe", "Weberin"}) EXPECT_TRUE(showsNotFound(text)) << text;
}

TEST_F(LookupTest, DamagedTreesEndAsNotFound) {
    // Abel, Mayer and Zander: Mayer is text 1, Abel 2, Zander 3.
    const std::string texts = "text Abel\ntext Mayer\ntext Zander\n";
    // The damage is a line in the fixture's own language, added after the texts so that it changes
    // files that already hold them.
    struct Case {
        const char* damage;
        const char* typed;
    };
    const Case cases[] = {
        {"poke NAME2.DAT \"Zander\" @19 word 1\n", "Zz"},       // greater link back to the root
        {"poke NAME2.DAT \"Abel\" @0 word 1\n", "Aa"},          // less link back to the root
        {"poke NAME2.DAT \"Mayer\" @19 word 1\n", "Zander"},    // the root greater than itself
        {"poke NAME2.DAT \"Mayer\" @19 word -5\n", "Zander"},   // a link to no text
        {"poke NAME2.DAT \"Mayer\" @19 word 999\n", "Zander"},  // a link past the end of the file
        {"truncate NAME2.DAT 26\n", "Mayer"},                   // the root cut short: "May"
        {"truncate NAME2.DAT 0\n", "Mayer"},                    // no tree at all
    };
    // Each case has a fresh folder, so one kind of damage cannot carry over into the next. The
    // lookup must come to an end by itself: following a looping link without a limit would hang
    // the test here.
    for (const Case& c : cases) {
        TempDir damaged;
        buildFixture(damaged.path, texts + c.damage);
        headless::pushKey('x');
        // "Zz" shows the loop: it sorts after Mayer and after Zander, whose greater link leads
        // back to Mayer, so the search would go round for ever. It must end with the usual
        // message, which takes the x.
        EXPECT_EQ(lookupTextNumber(opened(damaged.prefix()), c.typed), 0) << c.damage;
        EXPECT_EQ(headless::pendingEvents(), 0) << c.damage;
        headless::reset();
    }
    // A loop that still passes the text on its way finds it.
    TempDir looping;
    buildFixture(looping.path, texts + "poke NAME2.DAT \"Zander\" @19 word 1\n");
    // The search goes from Mayer to Zander and matches there, before the damaged link is followed.
    EXPECT_EQ(lookupTextNumber(opened(looping.prefix()), "zander"), 3);
}

TEST_F(LookupTest, AMissingNamesFileEndsTheRun) {
    buildFixture(folder.path, "text Weber\n");
    // The file is removed only after a complete build, so the missing names are the one difference
    // from a working database.
    std::filesystem::remove(folder.prefix() + "NAME2.DAT");
    try {
        lookupTextNumber(opened(folder.prefix()), "Weber");
        FAIL() << "the lookup went on";
    } catch (const FatalError& ended) {
        // A missing file is no ordinary miss: the run must end with a failing exit status and a
        // message that names the file, instead of returning 0.
        EXPECT_NE(ended.exitStatus, 0);
        EXPECT_NE(ended.message.find("NAME2.DAT"), std::string::npos);
    }
}

// A Ctrl-Q belongs to the form it was typed in: still pending in the form's
// next field, where the y after it blanks the field, and gone with the form.
TEST_F(SearchFormTest, APendingCtrlQGoesFromFieldToFieldButNotToTheNextForm) {
    // The text Y has to exist: if the y were typed into the field after all, it would be found and
    // give a number other than 0, which the first check would notice.
    FixtureFiles files = build("text Y\n");
    const int y = fixtureTextNumber(files, "Y");

    // Ctrl-Q is pressed in Surname and its second key comes only after the Tab, in Given1. There y
    // completes the command instead of being typed, so F1 finds an empty field.
    headless::pushKeys({keys::ctrlQ, keys::tab, 'y', keys::f1});
    std::optional<SearchCriteria> one = runForm();
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->given1, 0) << "the y blanked Given1";

    // A form quit with a Ctrl-Q pending, then a fresh form: its y is typed.
    headless::pushKeys({keys::ctrlQ, keys::f2, 'Y'});
    EXPECT_FALSE(runForm().has_value());
    // There is no reset between the forms, because it might clear the very state whose carrying
    // over is being tested. The y must arrive in Given1 as plain text and be found.
    headless::pushKeys({keys::tab, 'y', keys::f1});
    std::optional<SearchCriteria> next = runForm();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->given1, y);
    EXPECT_EQ(headless::pendingEvents(), 0);
}

}  // namespace
