/*
 * Builds small family databases from text descriptions and checks the resulting files byte by
 * byte. Most tests go through written, which builds into a scratch folder and reads the four files
 * back, and then pick out values with word, bytesAt and textAt. Records have fixed sizes, 92 bytes
 * for individuals, 28 for marriages, 21 for names and 256 for notes, and record 0 comes before the
 * numbered ones, so record n starts at n times the size. Records refer to each other by number,
 * with 0 for none, and the chain helpers follow those numbers. Other tests call the parser, the
 * builder or fixtureDate directly.
 */
#include "fixture_builder.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds the contents themselves, so it stays usable after the scratch folder object is gone.
struct WrittenDatabase {
    Bytes individuals, marriages, names, notes;
};

// Builds the description into a scratch folder and reads the four files back.
WrittenDatabase written(std::string_view description) {
    TempDir folder;
    buildFixture(folder.path, description);
    // All four files are read before folder is destroyed at the end of this function.
    return {readFile(folder.prefix() + "INDIV2.DAT"), readFile(folder.prefix() + "MARR2.DAT"),
            readFile(folder.prefix() + "NAME2.DAT"), readFile(folder.prefix() + "NOTES2.DAT")};
}

// Reads two bytes, low byte first, as a signed number: 01 00 is 1 and FF FF is -1. at() throws
// beyond the end, so a file that is too short fails the test.
int word(const Bytes& file, std::size_t offset) {
    return static_cast<std::int16_t>(file.at(offset) | file.at(offset + 1) << 8);
}

// The whole range must lie inside the file, which is why several tests assert the file size before
// they look at its records.
Bytes bytesAt(const Bytes& file, std::size_t offset, std::size_t count) {
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(offset),
                 file.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

std::string textAt(const Bytes& file, std::size_t offset, std::size_t count) {
    Bytes bytes = bytesAt(file, offset, count);
    return std::string(bytes.begin(), bytes.end());
}

// The text of a NAME2.DAT record: from offset 2 to its NUL.
std::string nameText(const WrittenDatabase& db, int number) {
    // The text field is the 17 bytes between the link at offset 0 and the one at offset 19. If it
    // holds no NUL, find gives npos and all 17 bytes are returned.
    std::string field = textAt(db.names, static_cast<std::size_t>(number) * 21 + 2, 17);
    return field.substr(0, field.find('\0'));
}

// A person's marriages, following the link of the side the person is on.
std::vector<int> marriageChain(const WrittenDatabase& db, int rin) {
    std::vector<int> chain;
    // Starts from the person's first marriage at offset 76. The limit of ten entries ends the walk
    // if wrong links form a loop, so the comparison fails instead of hanging.
    for (int m = word(db.individuals, rin * 92u + 76); m != 0 && chain.size() < 10;) {
        chain.push_back(m);
        std::size_t record = static_cast<std::size_t>(m) * 28;
        // The word at offset 0 is the husband. If he is this person the chain goes on at offset
        // 23, otherwise at offset 25.
        m = word(db.marriages, record) == rin ? word(db.marriages, record + 23) : word(db.marriages, record + 25);
    }
    return chain;
}

std::vector<int> childChain(const WrittenDatabase& db, int marriage) {
    std::vector<int> chain;
    // The marriage names only its first child, at offset 4. Each child's own record then names the
    // next one at offset 74, and the walk stops at ten as in marriageChain.
    for (int c = word(db.marriages, marriage * 28u + 4); c != 0 && chain.size() < 10;
         c = word(db.individuals, static_cast<std::size_t>(c) * 92 + 74)) {
        chain.push_back(c);
    }
    return chain;
}

TEST(FixtureBuilderTest, APersonRecordHoldsNamesSexEventsIdAndNotes) {
    WrittenDatabase db = written(R"(
person 1
  surname     Müller
  given       Jürgen, , Åsa
  title       Dr.
  sex         M
  birth       5 JAN 1850 | Lyon, , Rhône, France
  christening | , Bern
  death       BEF 12 DEC 1901
  burial      AFT 1 MAY 1776 | Köln
  id          A-17
  note        First line
  note        Second line
)");
    ASSERT_EQ(db.individuals.size(), 2u * 92);
    // Byte 0 is zero, and the count follows in ten characters filled up with blanks. The literal
    // is in two parts because "\01" would be read as a single octal escape.
    EXPECT_EQ(textAt(db.individuals, 0, 11), std::string("\0"
                                                         "1         ",
                                                         11));

    const std::size_t r = 92;
    // Text words, with "" for a word that must be 0.
    const std::pair<std::size_t, std::string> texts[] = {
        {0, "M\x81ller"}, {2, "J\x81rgen"}, {4, ""},         {6, "\x8Fsa"}, {8, "Dr."},   {15, "Lyon"},
        {17, ""},         {19, "Rh\x93ne"}, {21, "France"},  {27, ""},      {29, "Bern"}, {31, ""},
        {33, ""},         {39, ""},         {51, "K\x94ln"}, {53, ""},
    };
    for (const auto& [offset, text] : texts) {
        // The person record holds the number of a stored text, not the text. Parts left empty in
        // the description keep their place: "Jürgen, , Åsa" leaves 0 at offset 4 and puts the
        // third name at offset 6.
        int number = word(db.individuals, r + offset);
        if (text.empty())
            EXPECT_EQ(number, 0) << "offset " << offset;
        else
            EXPECT_EQ(nameText(db, number), text) << "offset " << offset;
    }
    EXPECT_EQ(db.individuals[r + 10], 'M');
    EXPECT_EQ(bytesAt(db.individuals, r + 11, 4), (Bytes{0x73, 0xA0, 0x96, 0x00}));
    // The christening was given a place but no date, so its four date bytes stay zero.
    EXPECT_EQ(bytesAt(db.individuals, r + 23, 4), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(bytesAt(db.individuals, r + 35, 4), (Bytes{0x76, 0xD6, 0x30, 0x00}));
    EXPECT_EQ(bytesAt(db.individuals, r + 47, 4), (Bytes{0x6F, 0x02, 0x87, 0x00}));
    EXPECT_EQ(bytesAt(db.individuals, r + 59, 21), Bytes(21, 0));  // reserved groups and the three links
    // The id is filled up with NULs, unlike the header's count, which is filled up with blanks.
    EXPECT_EQ(textAt(db.individuals, r + 80, 10), std::string("A-17\0\0\0\0\0\0", 10));
    ASSERT_EQ(word(db.individuals, r + 90), 1);

    ASSERT_EQ(db.notes.size(), 2u * 256);
    EXPECT_EQ(bytesAt(db.notes, 0, 256), Bytes(256, 0));
    // The first two bytes are the link to a further record, here 0, and byte 1 separates the
    // lines: 2 + 10 + 1 + 11 makes the length of 24.
    std::string expected = std::string("\0\0First line\x01Second line", 24);
    expected.resize(256, '\0');
    EXPECT_EQ(textAt(db.notes, 256, 256), expected);
}

TEST(FixtureBuilderTest, AMarriageChainsItsChildrenInOrder) {
    WrittenDatabase db = written(R"(
person 1
  sex M
person 2
  sex F
person 3
person 4
person 5
person 7
marriage 2
  husband  1
  wife     2
  married  15 SEP 1750/51 | Bern, , , Schweiz
  children 5, 3, 4
)");
    // Only marriage 2 is described, yet record 1 must exist, because a record's place is its
    // number. In the same way the individuals' header says 7, the highest RIN, although six
    // persons are described, and the records skipped are all zero.
    ASSERT_EQ(db.marriages.size(), 3u * 28);
    EXPECT_EQ(textAt(db.marriages, 1, 10), "2         ");
    EXPECT_EQ(textAt(db.individuals, 1, 10), "7         ");
    EXPECT_EQ(bytesAt(db.marriages, 28, 28), Bytes(28, 0));
    EXPECT_EQ(bytesAt(db.individuals, 6 * 92, 92), Bytes(92, 0));

    const std::size_t m = 56;
    EXPECT_EQ(word(db.marriages, m), 1);
    EXPECT_EQ(word(db.marriages, m + 2), 2);
    EXPECT_EQ(bytesAt(db.marriages, m + 6, 4), (Bytes{0x6D, 0x64, 0xBE, 0x01}));
    EXPECT_EQ(nameText(db, word(db.marriages, m + 10)), "Bern");
    EXPECT_EQ(word(db.marriages, m + 12), 0);
    EXPECT_EQ(word(db.marriages, m + 14), 0);
    EXPECT_EQ(nameText(db, word(db.marriages, m + 16)), "Schweiz");
    EXPECT_EQ(bytesAt(db.marriages, m + 18, 10), Bytes(10, 0));  // reserved, and no next marriages

    // The children come in the order they are listed, 5, 3, 4, not by RIN.
    EXPECT_EQ(childChain(db, 2), (std::vector<int>{5, 3, 4}));
    // Offset 78 of a person holds the marriage the person is a child of, which is why it is 0 for
    // the husband below.
    for (int child : {3, 4, 5}) EXPECT_EQ(word(db.individuals, child * 92u + 78), 2) << child;
    EXPECT_EQ(word(db.individuals, 1 * 92 + 76), 2);
    EXPECT_EQ(word(db.individuals, 2 * 92 + 76), 2);
    EXPECT_EQ(word(db.individuals, 1 * 92 + 78), 0);
}

TEST(FixtureBuilderTest, EachPersonsMarriagesChainThroughTheirOwnSide) {
    // 1 marries 2 and then 4; 4 marries 5 (marriage 2) before 1 (marriage 3);
    // 6's marriages are put in the order 5, 4.
    WrittenDatabase db = written(R"(
person 1
  sex M
person 2
  sex F
person 4
  sex F
person 5
  sex M
person 6
  sex M
  marriage-order 5, 4
person 7
person 8
marriage 1
  husband 1
  wife 2
marriage 2
  husband 5
  wife 4
marriage 3
  husband 1
  wife 4
marriage 4
  husband 6
  wife 7
marriage 5
  husband 6
  wife 8
)");
    // Person 4 starts at marriage 2, where the husband is 5, so the link at offset 25 leads to
    // marriage 3, and 0 ends the chain there. Person 3 is not described and has a zero record,
    // hence the empty chain.
    const std::pair<int, std::vector<int>> chains[] = {
        {1, {1, 3}}, {2, {1}}, {4, {2, 3}}, {5, {2}}, {6, {5, 4}}, {7, {4}}, {3, {}},
    };
    for (const auto& [rin, chain] : chains) EXPECT_EQ(marriageChain(db, rin), chain) << "RIN " << rin;
    // The other side's links stay 0: marriage 1 ends the wife's chain, marriage 3 both.
    EXPECT_EQ(word(db.marriages, 28 + 25), 0);
    EXPECT_EQ(word(db.marriages, 3 * 28 + 23), 0);
    EXPECT_EQ(word(db.marriages, 3 * 28 + 25), 0);
}

// Visits the left link at offset 0, then the text itself, then the right link at offset 19, so a
// correct search tree yields its texts in sorted order. The depth limit ends the walk if links
// form a loop. The caller sets deepest to 0 and counts the root as depth 1.
void collectInOrder(const WrittenDatabase& db, int number, int depth, std::vector<std::string>& texts, int& deepest) {
    if (number == 0 || depth > 20) return;
    std::size_t record = static_cast<std::size_t>(number) * 21;
    collectInOrder(db, word(db.names, record), depth + 1, texts, deepest);
    texts.push_back(nameText(db, number));
    deepest = std::max(deepest, depth);
    collectInOrder(db, word(db.names, record + 19), depth + 1, texts, deepest);
}

TEST(FixtureBuilderTest, TextsAreStoredOnceInABalancedSearchTreeRootedAtTextOne) {
    WrittenDatabase db = written(R"(
text Smith
text Zed
text smith
text SMITHSON
text Smi
text Åsa
text abc
text ABD
text Müller
text Mueller
text MÜLLER
)");
    // Texts that differ only in the case of plain letters share one record, which keeps the
    // spelling seen first.
    ASSERT_EQ(db.names.size(), 11u * 21);  // header and ten texts: smith is Smith
    std::vector<std::string> texts;
    int deepest = 0;
    collectInOrder(db, 1, 1, texts, deepest);
    // Upper case compared bytewise: U before ü (129) before Ü (154), a
    // beginning before the longer text, Å (143) after Z.
    EXPECT_EQ(texts, (std::vector<std::string>{"abc", "ABD", "Mueller", "M\x81ller", "M\x9ALLER", "Smi", "Smith",
                                               "SMITHSON", "Zed", "\x8Fsa"}));
    // Three levels hold at most 1 + 2 + 4 = 7 texts, so four is the least depth possible for ten.
    EXPECT_LE(deepest, 4);
    for (int number = 1; number <= 10; ++number) {
        // Checks that a NUL follows each text inside its field, for example at offset 5 of the
        // record for "Smi".
        EXPECT_EQ(db.names[number * 21u + 2 + nameText(db, number).size()], 0) << "text " << number;
    }
}

TEST(FixtureBuilderTest, LongNotesChainOverRecords) {
    WrittenDatabase db = written("person 1\n  note " + std::string(300, 'x') + "\n  note end\n" +
                                 "person 2\n  note\n  note after an empty line\n");
    // Record 0, two records for person 1 and one for person 2. A record has room for 254 bytes
    // after its link, so the 300 letters split into 254 and 46.
    ASSERT_EQ(db.notes.size(), 4u * 256);
    EXPECT_EQ(word(db.individuals, 92 + 90), 1);
    EXPECT_EQ(word(db.notes, 256), 2);
    EXPECT_EQ(textAt(db.notes, 256 + 2, 254), std::string(254, 'x'));
    EXPECT_EQ(word(db.notes, 512), 0);
    // The literal is split after \x01 because the e of "end" is a hexadecimal digit and would be
    // taken into the escape.
    std::string second = std::string(46, 'x') + "\x01"
                                                "end";
    EXPECT_EQ(textAt(db.notes, 512 + 2, second.size()), second);
    EXPECT_EQ(bytesAt(db.notes, 512 + 2 + second.size(), 254 - second.size()), Bytes(254 - second.size(), 0));

    EXPECT_EQ(word(db.individuals, 2 * 92 + 90), 3);
    // The empty first note leaves only its separator, so the text begins with byte 1.
    EXPECT_EQ(textAt(db.notes, 768, 24), std::string("\0\0\x01"
                                                     "after an empty line\0\0",
                                                     24));
}

TEST(FixtureBuilderTest, DatesPackAsStored) {
    // Letter case makes no difference, and a double year gives the same bytes whether its second
    // part is written 51 or 1751. An empty text gives four zero bytes, and hex takes the four
    // bytes as they are written.
    const std::pair<const char*, Bytes> cases[] = {
        {"5 JAN 1850", {0x73, 0xA0, 0x96, 0x00}},      {"31 oct 2000", {0x7D, 0x05, 0x7E, 0x00}},
        {"BEF 12 DEC 1901", {0x76, 0xD6, 0x30, 0x00}}, {"ABT 1850", {0x73, 0xA0, 0x01, 0x00}},
        {"AFT 1850", {0x73, 0xA0, 0x03, 0x00}},        {"1850", {0x73, 0xA0, 0x02, 0x00}},
        {"AFT 1 MAY 1776", {0x6F, 0x02, 0x87, 0x00}},  {"JAN 1850", {0x73, 0xA0, 0x82, 0x00}},
        {"5 JAN", {0x00, 0x00, 0x96, 0x00}},           {"JAN", {0x00, 0x00, 0x82, 0x00}},
        {"15 SEP 1750/51", {0x6D, 0x64, 0xBE, 0x01}},  {"15 SEP 1750/1751", {0x6D, 0x64, 0xBE, 0x01}},
        {"1799/00", {0x70, 0x70, 0x02, 0x01}},         {"SUBMITTED", {0x00, 0x07, 0x00, 0x00}},
        {"see notes", {0x00, 0x06, 0x80, 0x00}},       {"STILLBORN", {0x00, 0x09, 0x80, 0x00}},
        {"DNS/CAN", {0x00, 0x0A, 0x80, 0x00}},         {"DNS", {0x00, 0x0B, 0x00, 0x00}},
        {"CHILD", {0x00, 0x0C, 0x00, 0x00}},           {"", {0x00, 0x00, 0x00, 0x00}},
        {"hex 00 0C 80 00", {0x00, 0x0C, 0x80, 0x00}},
    };
    for (const auto& [text, bytes] : cases) {
        std::array<std::uint8_t, 4> date = fixtureDate(text);
        EXPECT_EQ(Bytes(date.begin(), date.end()), bytes) << text;
    }
    // These must be refused and not stored as something near: a day out of range, a day without
    // its month, parts in the wrong order, a qualifier with no date or before a word such as
    // STILLBORN, and fewer than four hex bytes.
    for (const char* bad : {"40 JAN 1850", "0 JAN 1850", "5 JAN 5000", "ABT", "5 1850", "JANUARY 1850", "1850 JAN",
                            "ABT STILLBORN", "hex 01 02", "1750/", "5TH JAN 1850"}) {
        EXPECT_THROW(fixtureDate(bad), FixtureError) << bad;
    }
}

TEST(FixtureBuilderTest, RawOverridesLandAfterWhatIsDerived) {
    // Each override meets a value the builder has already derived: person 1's first marriage would
    // be 1 and person 2's birth date 1850. The second poke on "weber" must still find its record
    // after the first has overwritten the text, so the lookup cannot go by the changed bytes.
    WrittenDatabase db = written(R"(
individual-count "      1234"
marriage-count 123456789012
person 1
  surname Weber
  sex M
  note a
  set firstMarriageNo -1
  set @74 0x0001
person 2
  sex F
  birth 1850
  note b
  set sexCode byte 0
  set birth.date bytes 00 0C 80 00
marriage 1
  husband 1
  wife 2
  set husbandNextMarriageNo 1
poke NOTES2.DAT 2 @0 word 1
poke NAME2.DAT "weber" @2 text "ABCDEFGHIJKLMNOPQ"
poke NAME2.DAT "weber" @19 bytes 41 00
poke NAME2.DAT 1 @0 word 1
)");
    // file is a reference into db, so db has to outlive the table.
    struct Expected {
        const Bytes& file;
        std::size_t offset;
        Bytes bytes;
    };
    // The twelve digits of marriage-count run two bytes past the ten-character count and must not
    // be cut. The 17 letters poked into the name fill its field completely, leaving no NUL before
    // the link.
    const Expected cases[] = {
        {db.individuals, 1, {' ', ' ', ' ', ' ', ' ', ' ', '1', '2', '3', '4'}},
        {db.marriages, 1, {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2'}},
        {db.individuals, 92 + 76, {0xFF, 0xFF}},
        {db.individuals, 92 + 74, {0x01, 0x00}},
        {db.individuals, 2 * 92 + 10, {0x00}},
        {db.individuals, 2 * 92 + 11, {0x00, 0x0C, 0x80, 0x00}},
        {db.marriages, 28 + 23, {0x01, 0x00}},
        {db.notes, 2 * 256, {0x01, 0x00, 'b'}},
        {db.names, 21, {0x01, 0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G',  'H', 'I',
                        'J',  'K',  'L', 'M', 'N', 'O', 'P', 'Q', 0x41, 0x00}},
    };
    for (const Expected& expected : cases) {
        EXPECT_EQ(bytesAt(expected.file, expected.offset, expected.bytes.size()), expected.bytes)
            << "offset " << expected.offset;
    }
}

TEST(FixtureBuilderTest, TruncateCutsAFileToItsLength) {
    // One person makes 2 * 92 = 184 bytes, so 300 lengthens the file, while 15 cuts into the
    // header itself. The file name is accepted in either case.
    const std::pair<const char*, std::size_t> cases[] = {
        {"person 1\ntruncate INDIV2.DAT 15\n", 15},
        {"person 1\nperson 2\ntruncate indiv2.dat 200\n", 200},
        {"person 1\ntruncate INDIV2.DAT 300\n", 300},  // longer: zero bytes added
    };
    for (const auto& [description, length] : cases) {
        EXPECT_EQ(written(description).individuals.size(), length) << description;
    }
}

TEST(FixtureBuilderTest, ABadDescriptionNamesItsLine) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"person 1\n  brith 1850\n", 2, "unknown keyword"},
        {"person 1\n  sex M\n  birth 40 JAN 1850\n", 3, "day 40"},
        {"person 1\n  surname Konstantinopolitan\n", 2, "at most 16"},
        {"# a family\r\ntext \xC5\x81\xC3\xB3\x64\xC5\xBA\r\n", 2, "code page 437"},
        {"person 1\nmarriage 1\n  husband 1\n  wife 9\n", 4, "person 9"},
        {"person 1\nperson 2\nmarriage 1\n  children 2\nmarriage 2\n  children 1, 2\n", 6, "two marriages"},
        {"surname Weber\n", 1, "person block"},
        {"person 1\n  sex M\n  sex F\n", 3, "twice"},
        {"person 1\nperson 1\n", 2, "twice"},
        {"person 1\n  given A, B, C, D\n", 2, "three"},
        {"person 1\n  set @90 text \"ABC\"\n", 2, "past the end"},
        {"person 1\n  set nextSibling 2\n", 2, "no field"},
        {"poke NAME2.DAT \"Weber\" @0 word 1\n", 1, "no stored text"},
        {"person 0\n", 1, "a RIN"},
        {"person 1\n  id \"ABCDEFGHIJK\"\n", 2, "10 bytes"},
        {"person 1\n  sex M\n  marriage-order 1\nperson 2\nmarriage 1\n  husband 2\n", 3, "marriage-order"},
        {"person 1\n  surname Bad\x1B[2J\n", 2, "\"Bad\\x1B[2J\""},  // never echoes a control byte
    };
    for (const auto& [description, line, words] : cases) {
        try {
            // Parsing and building are both inside the try, so an error from either step is
            // checked in the same way.
            buildFixtureFiles(parseFixtureDescription(description));
            ADD_FAILURE() << "no error for: " << description;
        } catch (const FixtureError& error) {
            EXPECT_EQ(error.line, line) << description;
            EXPECT_NE(error.message.find(words), std::string::npos) << error.what();
        }
    }
}

TEST(FixtureBuilderTest, TheSampleFamilyBuilds) {
    // Opened in binary mode so that the parser gets the file's own bytes, line ends included.
    std::ifstream in(KINSCRIBE_SAMPLE_DESCRIPTION, std::ios::binary);
    ASSERT_TRUE(in) << KINSCRIBE_SAMPLE_DESCRIPTION;
    std::ostringstream text;
    text << in.rdbuf();
    FixtureFiles files = buildFixtureFiles(parseFixtureDescription(text.str()));
    EXPECT_GE(files.individuals.size(), 41u * 92);
}

TEST(FixtureBuilderTest, BuildsTheLargestDatabaseFromADescriptionMadeInCode) {
    FixtureDescription description;
    // 32767 is the largest number a signed 16-bit link can hold, so this is the highest RIN that
    // other records can refer to.
    for (int rin = 1; rin <= 32767; ++rin) {
        FixturePerson person;
        person.rin = rin;
        person.surname = "Surname" + std::to_string(rin % 500);
        person.given[0] = "Given" + std::to_string(rin % 300);
        person.sex = rin % 2 ? "M" : "F";
        // The day runs from 1 to 28, so every generated date is a valid one in March.
        person.birth = {std::to_string(1 + rin % 28) + " MAR " + std::to_string(1700 + rin % 300),
                        {"Place", "", "Land"}};
        description.persons.push_back(person);
    }
    FixtureFiles files = buildFixtureFiles(description);
    EXPECT_EQ(files.individuals.size(), 32768u * 92);
    EXPECT_EQ(std::string(files.individuals.begin() + 1, files.individuals.begin() + 11), "32767     ");
    // The remainders give 500 surnames and 300 given names, and "Place" and "Land" add two more.
    // The empty middle part of the place is not stored as a text.
    EXPECT_EQ(files.texts.size(), 500u + 300u + 2u);
    // The lookup ignores case, since the text was stored as "Surname499", and 0 would mean that it
    // was not found. Person 499 is the first to have this surname, at offset 0 of the record.
    int surname = fixtureTextNumber(files, "surname499");
    ASSERT_NE(surname, 0);
    EXPECT_EQ(word(files.individuals, 499 * 92u), surname);
}

}  // namespace
