/*
 * Checks the worksheet of one person byte for byte, from a small database to the finished report.
 * A test first builds database files in a temporary folder from a text description, then has the
 * worksheet composed from that folder, either into an output file that is read back or into a
 * printer job held in memory. Descriptions are written in UTF-8, while expected output is in code
 * page 437 with CR LF line ends. The tests cover the layout, the order of relatives, the printer's
 * codes and widths, the notes, and links that are missing or run in circles.
 */
#include "database/fileset.h"
#include "database/opendatabase.h"
#include "driver/channel.h"
#include "fixture_builder.h"
#include "headless.h"
#include "report/worksheet.h"
#include "search/individualform.h"
#include "search/searchform.h"
#include "test_database.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Puts CR LF after every text, the last one too, so an expected block ends just as a finished line
// does.
std::string lines(std::initializer_list<std::string> texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "\r\n";
    return joined;
}

// Stands where a parent's name would, when the person has no such parent.
const std::string noParent(27, '_');
const std::string noPlace = "____________, ____________, ____________, ____________";
// The leading blank belongs to the empty date: "Death:" + noDate needs no blank between them, and
// a grandchild's line, which writes a blank of its own, shows two.
const std::string noDate = " ___ ____ _____";

// GoogleTest makes a new fixture object for each test, so each test has its own folder; the
// simulated screen and keyboard are shared and are therefore reset in SetUp.
class WorksheetTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }

    void build(std::string_view description) { buildFixture(folder.path, description); }
    // The worksheet as the output file receives it.
    std::string fileWorksheet(std::int32_t rin, bool notes = false) {
        // A second call in the same test replaces the file of the first, so the result holds one
        // worksheet only.
        ChannelOpening file = openFileChannel(folder.prefix() + "out.txt", "out.txt");
        EXPECT_TRUE(file.channel);
        composeWorksheetIn(folder.prefix(), rin, notes, reportDocument(*file.channel));
        // The report has to be finished before the file is read back; an empty text means that it
        // ended without an error.
        EXPECT_EQ(finishReport(*file.channel), "");
        std::vector<std::uint8_t> bytes = readFile(folder.prefix() + "out.txt");
        return std::string(bytes.begin(), bytes.end());
    }
    // The width is the caller's variable and the renderer changes it: after a worksheet with
    // condensed lines it stays at the condensed width, so a second call with the same variable
    // behaves like the next worksheet of one run.
    std::string printedWorksheet(std::int32_t rin, int& width, bool notes = false) {
        MemoryWriter job;
        PrinterStreamRenderer printer(width, job);
        composeWorksheetIn(folder.prefix(), rin, notes, printer);
        // Writes the codes that close the job, which the expected bytes include.
        printer.finish();
        return job.bytes;
    }

    TempDir folder;
};

// Person 1 is the subject, with parents from marriage 1 and two marriages of his own. Children
// come out in the reverse of the order given here: 6, 7, 8 are listed as Emma (8), Lina (7), Karl
// (6), although Karl is the oldest, so the worksheet does not sort by date. Emma marries twice and
// Lina not at all, which gives both forms of the lines under a child.
const char* const family = R"(
person 1
  surname  Weber
  given    Johann, Georg
  sex      M
  birth    5 JAN 1850 | Bern, , Bern, Schweiz
  christening 12 JAN 1850 | Bern
  death    BEF 12 DEC 1901
  burial   AFT 1 MAY 1902 | Köln
  id       AB12
  note     First line
  note     Second line
person 2
  surname  weber
  given    Peter
  sex      M
person 3
  surname  Côté
  given    Marie
  sex      F
person 4
  surname  Huber
  given    Anna
  sex      F
person 5
  surname  Keller
  given    Rosa
  sex      F
person 6
  surname  Weber
  given    Karl
  sex      M
  birth    1875 | Basel
person 7
  surname  Weber
  given    Lina
  sex      F
person 8
  surname  Weber
  given    Emma
  sex      F
  birth    3 MAR 1879
person 9
  surname  Frei
  given    Ida
  sex      F
person 10
  surname  Weber
  given    Paul
  sex      M
  birth    ABT 1900 | Basel
person 11
  surname  Weber
  given    Ruth
  sex      F
person 12
  surname  Graf
  given    Otto
  sex      M
person 13
  surname  Roth
  given    Max
  sex      M
person 14
  surname  Graf
  given    Eva
  sex      F
marriage 1
  husband  2
  wife     3
  children 1
marriage 2
  husband  1
  wife     4
  married  10 JUN 1874 | Bern
  children 6, 7, 8
marriage 3
  husband  1
  wife     5
  married  1890
marriage 4
  husband  6
  wife     9
  married  1899 | Basel
  children 10, 11
marriage 5
  husband  12
  wife     8
  children 14
marriage 6
  husband  13
  wife     8
)";

TEST_F(WorksheetTest, AWholeWorksheetAsTheFileReceivesIt) {
    build(family);
    std::string heading = "Worksheet for Johann Georg WEBER";
    // The heading has 32 characters, so (80 - 32) / 2 = 24 blanks go before it. Empty parts of a
    // place or date are filled with underscores one by one, as in "Bern, , Bern, Schweiz" and the
    // bare year 1875.
    EXPECT_EQ(
        fileWorksheet(1, true),
        lines({
            std::string((80 - heading.size()) / 2, ' ') + heading,
            "RIN:  1 " + std::string(11, ' ') + "Sex: M" + std::string(39, ' ') + "ID: AB12",
            "Birth: 5 Jan 1850 at Bern, ____________, Bern, Schweiz",
            "",
            "Father: Peter WEBER",
            "",
            "Mother: Marie C\x93T\x90",
            "",
            "Christening: 12 Jan 1850 at Bern, ____________, ____________, ____________",
            "Death: BEF  12 Dec 1901 at " + noPlace,
            "Burial: AFT  1 May 1902 at K\x94ln, ____________, ____________, ____________",
            "",
            "Spouse: Anna HUBER marriage date: 10 Jun 1874 at Bern, ____________, ____________, ____________",
            "  Child: (F) Emma WEBER 3 Mar 1879 " + noPlace,
            "    husband: Otto GRAF marriage date:" + noDate + " at " + noPlace,
            "        grandchild: (F) Eva GRAF " + noDate + " at " + noPlace,
            "    husband: Max ROTH marriage date:" + noDate + " at " + noPlace,
            "  Child: (F) Lina WEBER" + noDate + " " + noPlace,
            "    No marriage",
            "  Child: (M) Karl WEBER ___ ____ 1875 Basel, ____________, ____________, ____________",
            "    wife: Ida FREI marriage date: ___ ____ 1899 at Basel, ____________, ____________, ____________",
            "        grandchild: (F) Ruth WEBER " + noDate + " at " + noPlace,
            "        grandchild: (M) Paul WEBER  ABT  ___ ____ 1900 at Basel, ____________, ____________, ____________",
            "",
            "Spouse: Rosa KELLER marriage date: ___ ____ 1890 at " + noPlace,
            "",
            "NOTES:",
        }) + "First line\r\nSecond line\r\n");
}

TEST_F(WorksheetTest, SurnamesAreInCapitalsAccentedLettersTooWhereTheCodePageHasThem) {
    // One of each kind of name line. ö, ü, ñ and ç have capitals in code
    // page 437 (Ö 153, Ü 154, Ñ 165, Ç 128); ú, è and ß have none.
    build(R"(
person 1
  surname  Müller
  given    Hans
  sex      M
person 2
  surname  Schröder
  given    Peter
  sex      M
person 3
  surname  Ångström
  given    Åsa
  sex      F
person 4
  surname  Çelik
  given    Ayla
  sex      F
person 5
  surname  Núñez
  given    José
  sex      M
person 6
  surname  Lefèvre
  given    Éloïse
  sex      F
person 7
  surname  Straße
  given    Jörg
  sex      M
person 8
  surname  Françon
  given    Anaïs
  sex      F
marriage 1
  husband  2
  wife     3
  children 1
marriage 2
  husband  1
  wife     4
  children 5, 8
marriage 3
  husband  5
  wife     6
  children 7
)");
    // The line feed in front lets the search below anchor every expected text to the start of a
    // line, the heading on the first line included.
    const std::string sheet = "\n" + fileWorksheet(1);
    const std::string heading = "Worksheet for Hans M\x9A"
                                "LLER";
    // Some literals are split after a hex escape because the escape would take in a following
    // letter that is a hex digit, as the D after \x99 or the E after \x80. The texts are only
    // beginnings of lines, so what follows them is not compared.
    for (const std::string& line : {
             std::string((80 - heading.size()) / 2, ' ') + heading,
             std::string("Father: Peter SCHR\x99"
                         "DER"),
             std::string("Mother: \x8F"
                         "sa \x8FNGSTR\x99M"),
             std::string("Spouse: Ayla \x80"
                         "ELIK marriage date:"),
             std::string("  Child: (M) Jos\x82 N\xA3\xA5"
                         "EZ" +
                         noDate),
             std::string("    wife: \x90lo\x8Bse LEF\x8AVRE marriage date:"),
             std::string("        grandchild: (M) J\x94rg STRA\xE1"
                         "E " +
                         noDate),
             std::string("  Child: (F) Ana\x8Bs FRAN\x80ON" + noDate),
         }) {
        EXPECT_NE(sheet.find("\n" + line), std::string::npos) << line << sheet;
    }

    // The form shows the names as they are stored.
    drawIndividualForm();
    const OpenedDatabase database = OpenedDatabase::forTheProgram(folder.prefix());
    // This local name hides the description called family above.
    const FamilyNavigator& family = database.family();
    showIndividual(family, 7, 1, family.individual(1));
    // Columns 10 to 16 are seven cells: the six letters of the name and one blank after it. The
    // \x81 is the small ü, unchanged.
    EXPECT_EQ(headless::shownText(3, 10, 16), "M\x81ller ");
    // The lookup still upper-cases a to z only: the stored Müller is found
    // as müller, and MÜLLER is another text, which the database lacks.
    const std::int16_t mueller = family.individual(1).surnameRef;
    EXPECT_EQ(lookupTextNumber(database, "m\x81ller"), mueller);
    EXPECT_EQ(lookupTextNumber(database, "M\x81LLER"), mueller);
    // The key has to be queued before the lookup that fails, because its message waits for one;
    // the two lookups above succeed and need none.
    headless::pushKey('x');
    EXPECT_EQ(lookupTextNumber(database, "M\x9ALLER"), 0);
    EXPECT_EQ(headless::pendingEvents(), 0) << "the not-found message waited for the key";
}

TEST_F(WorksheetTest, TheSampleFamilyListsChildrenAndGrandchildrenOldestFirst) {
    std::ifstream in(KINSCRIBE_SAMPLE_DESCRIPTION, std::ios::binary);
    ASSERT_TRUE(in) << KINSCRIBE_SAMPLE_DESCRIPTION;
    std::ostringstream description;
    description << in.rdbuf();
    build(description.str());

    // Heinrich's three marriages: RIN 1, where the manual (doc/manual.md) starts.
    std::string heinrich = fileWorksheet(1);
    std::vector<std::string> listed;
    for (std::size_t at = heinrich.find("Child: ("); at != std::string::npos; at = heinrich.find("Child: (", at + 1)) {
        // "Child: (" is 8 characters and the sex with its bracket and blank 3 more, so the given
        // name starts at 11 and runs to the next blank. The capital C keeps the grandchild lines
        // out of the search.
        listed.push_back(heinrich.substr(at + 11, heinrich.find(' ', at + 11) - at - 11));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Johann", "Margarethe", "Elisabeth", "Friedrich", "Louise", "Karl",
                                                "Erik", "Ingrid"}));

    // On every worksheet of the family, each run of children under a spouse
    // and of grandchildren under a marriage is in the order of birth years.
    const std::regex year("\\b[0-9]{4}\\b");
    int runs = 0;
    for (std::int32_t rin = 1; rin <= OpenedDatabase::forTheProgram(folder.prefix()).counts().individualCount; ++rin) {
        std::istringstream sheet(fileWorksheet(rin));
        int lastChild = 0;
        int lastGrandchild = 0;
        for (std::string line; std::getline(sheet, line);) {
            const bool child = line.rfind("  Child: ", 0) == 0;
            const bool grandchild = line.rfind("        grandchild: ", 0) == 0;
            // A new spouse starts a new run of children, and any line other than a grandchild's
            // ends a run of grandchildren, so years are compared only among children of the same
            // marriage. Zero means that there is no earlier one to compare with.
            if (line.rfind("Spouse: ", 0) == 0) lastChild = 0;
            if (!grandchild) lastGrandchild = 0;
            if (!child && !grandchild) continue;
            std::smatch born;
            ASSERT_TRUE(std::regex_search(line, born, year)) << line;
            int& last = child ? lastChild : lastGrandchild;
            // Counts the pairs compared, not the groups: three children in a row add 2.
            if (last != 0) ++runs;
            // Equal years pass, since only the year is compared.
            EXPECT_LE(last, std::stoi(born.str())) << "worksheet of RIN " << rin << ": " << line;
            last = std::stoi(born.str());
        }
    }
    // Without this the test would also pass if no line matched the prefixes and nothing was
    // compared.
    EXPECT_GT(runs, 20);
}

TEST_F(WorksheetTest, PrinterCodesFallAtTheirPointsAndTheWidthGrowsFor135) {
    build(R"(
person 1
  surname  Abcdefghijklmnop
  given    Abcdefghijklmnop, Abcdefghijklmnop, Abcdefghijklmnop
  sex      F
)");
    // The heading is 14 + 67 = 81 characters, one more than the normal width, so its last letter
    // goes to a second line at 80 columns and the whole fits at 135.
    std::string heading = "Worksheet for Abcdefghijklmnop Abcdefghijklmnop Abcdefghijklmnop ABCDEFGHIJKLMNOP";
    ASSERT_GE(heading.size(), 80u);
    std::string rinLine = "RIN:  1 " + std::string(11, ' ') + "Sex: F" + std::string(39, ' ') + "ID: ";
    // The bytes 0F 1B 4E 04 switch condensed print on and 12 switches it off. Here it comes on
    // after the mother's line and stays on to the end of the worksheet, where finish() writes the
    // closing 12 0C and a line end.
    std::string rest = lines({"Father: " + noParent, "", "Mother: " + noParent}) + "\x0F\x1B\x4E\x04" +
                       lines({"", "Christening:" + noDate + " at " + noPlace, "Death:" + noDate + " at " + noPlace,
                              "Burial:" + noDate + " at " + noPlace, "  No marriage"}) +
                       "\x12\x0C\r\n";
    // The birth line is condensed by itself; the 0A after the 12 supplies the empty line below it,
    // without a CR.
    std::string birth = "\x0F\x1B\x4E\x04" + lines({"Birth:" + noDate + " at " + noPlace}) + "\x12\x0A";

    int width = printerNormalWidth;
    EXPECT_EQ(printedWorksheet(1, width),
              heading.substr(0, 80) + "\r\n" + heading.substr(80) + "\r\n" + lines({rinLine}) + birth + rest);
    // The condensed lines have raised the caller's width, and the next worksheet starts from
    // there.
    EXPECT_EQ(width, printerCondensedWidth);
    // The second worksheet of the run: heading and RIN line at 135.
    EXPECT_EQ(printedWorksheet(1, width), lines({heading, rinLine}) + birth + rest);

    // The same worksheet in a file has no control bytes and no broken lines.
    std::string file = fileWorksheet(1);
    // The cast matters where char is signed: a code page letter above 127 would be negative and
    // count as a control byte.
    for (char c : file) EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\r' || c == '\n');
    EXPECT_EQ(file.substr(0, heading.size() + 2), heading + "\r\n");
}

// The blanks are (80 - length) / 2 in whole numbers: 60 characters give 10, and 61 give 19 / 2 =
// 9. The persons have no surname, so the given names alone make up the length.
TEST_F(WorksheetTest, HeadingsAreCentredBelow80Columns) {
    // "Worksheet for " is 14 characters: a name of 46 makes 60, of 47 makes 61.
    const std::pair<std::string, std::size_t> names[] = {
        {"given Abcdefghijklmnop, Abcdefghijklmnop, Abcdefghijkl", 10},  // 16+1+16+1+12 = 46: 60
        {"given Abcdefghijklmnop, Abcdefghijklmnop, Abcdefghijklm", 9},  // 47: 61
        {"given Ab", 32},                                                // 16: (80 - 16) / 2
    };
    for (const auto& [given, blanks] : names) {
        // Each case has its own folder, so the fixture's folder and its helpers are not used here.
        TempDir scratch;
        buildFixture(scratch.path, "person 1\n  " + given + "\n  sex M\n");
        ChannelOpening file = openFileChannel(scratch.prefix() + "out.txt", "out.txt");
        ASSERT_TRUE(file.channel);
        composeWorksheetIn(scratch.prefix(), 1, false, reportDocument(*file.channel));
        finishReport(*file.channel);
        std::vector<std::uint8_t> bytes = readFile(scratch.prefix() + "out.txt");
        // Everything up to the first CR is the heading line, and the position of its first
        // character that is not a blank equals the number of blanks before it.
        std::string first(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\r'));
        EXPECT_EQ(first.find_first_not_of(' '), blanks) << first;
    }
}

TEST_F(WorksheetTest, ParentsAndMarriagesOutsideTheCountsAreAbsent) {
    build(R"(
person 1
  given    Solo
  sex      M
  id       "          "
person 2
  given    Kid
  sex      F
person 12
  given    Mum
  sex      F
marriage 1
  wife     12
  children 2
marriage 2
  set husbandRin 40
  set wifeRin -1
)");
    // A father of RIN 0 and a mother in range.
    std::string kid = fileWorksheet(2);
    EXPECT_NE(kid.find("Father: " + noParent + "\r\n\r\nMother: Mum\r\n"), std::string::npos) << kid;
    // No parents' marriage, and ten blanks of ID kept as they are.
    std::string solo = fileWorksheet(1);
    EXPECT_NE(solo.find("Father: " + noParent + "\r\n\r\nMother: " + noParent + "\r\n"), std::string::npos);
    // Eleven blanks follow the colon: the one of the label and the ten of the stored ID.
    EXPECT_NE(solo.find("ID:           \r\n"), std::string::npos) << solo;
    // No own marriage: one line straight after the burial line.
    EXPECT_NE(solo.find("Burial:" + noDate + " at " + noPlace + "\r\n  No marriage\r\n"), std::string::npos);
}

// Marriages 1, 3 and 4 are the woman's. Marriage 2 shares her first husband but belongs to another
// wife, so following the husband's links from marriage 1 would lead there instead of to marriage
// 3.
TEST_F(WorksheetTest, AWomansMarriagesFollowTheWifesLinksAndOneWorksheetDoesNotLeakIntoTheNext) {
    build(R"(
person 1
  given    Frau
  sex      F
person 2
  given    Erst
  sex      M
person 3
  given    Zweit
  sex      M
person 4
  given    Dritt
  sex      M
person 5
  given    Ledig
  sex      M
person 6
  given    Einzig
  sex      F
marriage 1
  husband  2
  wife     1
marriage 2
  husband  2
  wife     6
marriage 3
  husband  3
  wife     1
marriage 4
  husband  4
  wife     1
)");
    std::string woman = fileWorksheet(1);
    std::size_t first = woman.find("Spouse: Erst");
    std::size_t second = woman.find("Spouse: Zweit");
    std::size_t third = woman.find("Spouse: Dritt");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // A text not found gives npos, the largest value, which would satisfy the comparison above;
    // this check rules that out for the third spouse.
    EXPECT_NE(third, std::string::npos);
    EXPECT_EQ(woman.find("Einzig"), std::string::npos);

    // Person 6 shares only the husband of marriage 2, so the other two names could come only from
    // the worksheet composed before.
    std::string next = fileWorksheet(6);
    EXPECT_NE(next.find("Spouse: Erst"), std::string::npos);
    EXPECT_EQ(next.find("Zweit"), std::string::npos);
    EXPECT_EQ(next.find("Dritt"), std::string::npos);
}

TEST_F(WorksheetTest, NotesBytesBecomeLinesAcrossRecords) {
    build(R"(
person 1
  given    A
  sex      M
  note     First line
  note
  note     Third line
person 2
  given    B
  sex      F
)");
    std::string notes = fileWorksheet(1, true);
    // Comparing to the end of the file also shows that the note without text gives an empty line
    // and that nothing follows the last note.
    EXPECT_EQ(notes.substr(notes.find("\r\n\r\nNOTES:")), "\r\n\r\nNOTES:\r\nFirst line\r\n\r\nThird line\r\n");
    // No notes: the heading alone, after its empty line.
    std::string none = fileWorksheet(2, true);
    // Twelve bytes: two line ends (4), "NOTES:" (6) and its own line end (2).
    EXPECT_EQ(none.substr(none.size() - 12), "\r\n\r\nNOTES:\r\n");
    // Notes not wanted: no heading at all.
    EXPECT_EQ(fileWorksheet(1, false).find("NOTES:"), std::string::npos);
}

TEST_F(WorksheetTest, NotesTextRunsOnFromRecordToRecord) {
    std::string longLine(300, 'n');
    build("person 1\n  given A\n  sex M\n  note " + longLine + "\n");
    std::string notes = fileWorksheet(1, true);
    // The text comes back as a single line: no break is put in at a page width either, though 300
    // characters exceed even the condensed 135.
    EXPECT_EQ(notes.substr(notes.find("NOTES:")), "NOTES:\r\n" + longLine + "\r\n");
}

TEST_F(WorksheetTest, AZeroFirstByteBreaksTheLineOnlyAfterANonZeroLinkHighByte) {
    // Record 1 (text, then zeros) links to 300; record 300 links to 258
    // (high byte 1) and starts with a 0; record 258 links to 0 (high byte 0)
    // and starts with a 0 too.
    build(R"(
person 1
  given    A
  sex      M
  set notesNo 1
poke NOTES2.DAT 1 @0 word 300
poke NOTES2.DAT 1 @2 bytes 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41
poke NOTES2.DAT 300 @0 word 258
poke NOTES2.DAT 300 @3 bytes 42 42
poke NOTES2.DAT 258 @3 bytes 43
)");
    std::string notes = fileWorksheet(1, true);
    // The run of zeros after the A's gives one break. In record 300 the first
    // byte 0 follows the high byte 1 and breaks (an empty line); "BB"; the
    // zeros break once. In record 258 the first 0 follows the high byte 0
    // and gives nothing; "C"; the zeros break once.
    EXPECT_EQ(notes.substr(notes.find("NOTES:")), "NOTES:\r\n" + std::string(16, 'A') + "\r\n\r\nBB\r\nC\r\n");
}

TEST_F(WorksheetTest, DamagedChainsComeToAnEnd) {
    // Sibling loop 2 -> 3 -> 2, a marriage chain 1 -> 2 -> 1, a child's
    // marriage chain 3 -> 3, a notes chain 1 -> 1, and a child's marriage
    // whose husband is RIN 0.
    build(R"(
person 1
  given    Vater
  sex      M
  note     once
person 2
  given    Kind
  sex      M
person 3
  given    Tochter
  sex      F
person 4
  given    Mutter
  sex      F
marriage 1
  husband  1
  wife     4
  children 2, 3
marriage 2
  husband  1
  wife     4
marriage 3
  wife     3
  set wifeNextMarriageNo 3
poke INDIV2.DAT 3 @74 word 2
poke MARR2.DAT 2 @23 word 1
poke NOTES2.DAT 1 @0 word 1
)");
    std::string sheet = fileWorksheet(1, true);
    // Compares to the end of the file, so a notes record that links to itself is written once.
    EXPECT_EQ(sheet.substr(sheet.find("NOTES:")), "NOTES:\r\nonce\r\n");
    std::size_t spouses = 0;
    for (std::size_t at = sheet.find("Spouse:"); at != std::string::npos; at = sheet.find("Spouse:", at + 1)) ++spouses;
    EXPECT_EQ(spouses, 2u);
    // This count also covers the sibling loop: if the daughter were listed a second time, her
    // husband line would appear twice.
    std::size_t husbands = 0;
    for (std::size_t at = sheet.find("    husband: "); at != std::string::npos;
         at = sheet.find("    husband: ", at + 1)) {
        ++husbands;
    }
    EXPECT_EQ(husbands, 1u);  // the daughter's looping chain is written once
    // The two blanks stand on either side of an empty name: a husband of RIN 0 still gets his
    // line.
    EXPECT_NE(sheet.find("    husband:  marriage date:"), std::string::npos) << sheet;
}

TEST_F(WorksheetTest, TablesHoldTwentyMarriagesAndThirtyChildren) {
    std::string description = "person 1\n  given Many\n  sex M\n";
    for (int rin = 2; rin <= 60; ++rin)
        description += "person " + std::to_string(rin) + "\n  given P" + std::to_string(rin) + "\n";
    // Marriage m has person m + 1 as the wife, so the 22 marriages use persons 2 to 23 and the
    // children start at 24.
    for (int m = 1; m <= 22; ++m) {
        description += "marriage " + std::to_string(m) + "\n  husband 1\n  wife " + std::to_string(m + 1) + "\n";
    }
    // Added after the loop, so all 35 children, 24 to 58, belong to marriage 22, the last one
    // described.
    description += "  children";
    for (int rin = 24; rin <= 58; ++rin) description += (rin == 24 ? " " : ", ") + std::to_string(rin);
    description += "\n";
    build(description);
    std::string sheet = fileWorksheet(1);
    std::size_t spouses = 0;
    for (std::size_t at = sheet.find("Spouse:"); at != std::string::npos; at = sheet.find("Spouse:", at + 1)) ++spouses;
    EXPECT_EQ(spouses, 20u);
    // P22 is the wife of marriage 21, the first beyond the twenty that are listed.
    EXPECT_EQ(sheet.find("Spouse: P22"), std::string::npos);
}

}  // namespace
