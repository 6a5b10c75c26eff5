// The GEDCOM export read back with a GEDCOM reader and held against the
// database, field by field; and the damaged links it leaves out.
#include "damaged_links.h"
#include "database/fileset.h"
#include "database/individual.h"
#include "database/marriage.h"
#include "database/names.h"
#include "exchange/gedcom.h"
#include "fixture_builder.h"
#include "gedcom7_checker.h"
#include "gedcom_reader.h"
#include "headless.h"
#include "output/destination.h"
#include "platform/codepage.h"
#include "render/filetext.h"
#include "report/worksheet.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The pieces of one export put together, and the warnings it had gathered by the time it was done.
struct Exported {
    std::string text;
    std::vector<std::string> warnings;
};

// Exports the whole database with a fixed time stamp and program version, so that two runs over
// the same files can be compared byte for byte. The empty optional stands where exportPrivately
// passes a day: here nobody is hidden.
Exported exportDatabase(const std::string& databaseDir, GedcomVersion version = GedcomVersion::v551) {
    const OpenedDatabase database = OpenedDatabase::wholeFilesOf(databaseDir);
    GedcomExport gedcom(database, GedcomStamp{"24 DEC 2026", "05:47:41"}, "1.0.0", std::nullopt, version);
    Exported exported;
    // An empty piece is the end of the export. Each piece is appended before the next is asked
    // for, so its view need not outlive that call, and the warnings are taken only after the last
    // piece so that those met on the way are among them.
    for (std::string_view piece = gedcom.next(); !piece.empty(); piece = gedcom.next()) exported.text += piece;
    exported.warnings = gedcom.warnings;
    return exported;
}

// The database holds its texts in code page 437 and the export writes UTF-8, so the expected text
// is converted before any comparison.
std::string text(const OpenedDatabase& db, std::int16_t ref) { return cp437GlyphsAsUtf8(db.text(ref)); }

// The type of the EXID that says a RIN in 7.0.
const std::string rinType = "https://gedcom.io/terms/v7/RIN#KINSCRIBE";

// For example 'I' and 3 give "@I3@", and 'F' and 2 give "@F2@".
std::string xref(char kind, std::int32_t number) { return "@" + std::string(1, kind) + std::to_string(number) + "@"; }

// The date value as the packed date says it: the parts parsed back from
// GEDCOM's form, a phrase against the display text.
void expectSameDate(const DateField& stored, const std::string& value) {
    const std::string shown = formatDate(stored);
    // This display text is that of a field without a date. An export without a value is right for
    // such a field and for no other.
    if (value.empty()) {
        EXPECT_EQ(shown, " ___ ____ _____");
        return;
    }
    // The phrase is the display text without its first character, put in brackets, as in
    // "(STILLBORN)" or "(5 ____ 1850)". There are no parts to parse back from it, so the
    // comparison ends here.
    if (value.front() == '(') {
        EXPECT_EQ(value, "(" + shown.substr(1) + ")");
        return;
    }
    std::istringstream words(value);
    std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
    DateParts read;
    read.qualifier = qualifierPlain;
    const std::pair<const char*, int> qualifiers[] = {
        {"BEF", qualifierBefore}, {"ABT", qualifierAbout}, {"AFT", qualifierAfter}};
    // Once the qualifier is taken off, the words left are the day, the month and the year, of
    // which only the year must be there. The code below relies on this and counts from the end.
    for (auto [name, qualifier] : qualifiers) {
        if (word.front() == name) {
            read.qualifier = qualifier;
            word.erase(word.begin());
        }
    }
    // Three letters to a month make the position give the number: SEP stands at 24, and 24 / 3 + 1
    // is 9.
    const std::string months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    ASSERT_FALSE(word.empty());
    std::string year = word.back();
    // In "1875/76" the conversion stops at the slash and gives 1875, and (1875 + 1) % 100 is 76.
    // The remainder also covers the turn of a century, where 1899 is followed by "00". A second
    // year further off than one has no such form and comes as a phrase instead.
    if (std::size_t slash = year.find('/'); slash != std::string::npos) {
        read.secondYearOffset = 1;
        EXPECT_EQ(std::stoi(year.substr(slash + 1)), (std::stoi(year) + 1) % 100) << value;
    }
    read.year = std::stoi(year);
    // Two words are month and year, three are day, month and year. A part the value lacks keeps
    // the default of DateParts and is compared all the same, so a day or month that the export
    // dropped is noticed.
    if (word.size() >= 2) read.monthCode = static_cast<int>(months.find(word[word.size() - 2]) / 3 + 1);
    if (word.size() == 3) read.day = std::stoi(word[0]);
    const DateParts parts = unpackDate(stored);
    EXPECT_EQ(read.year, parts.year) << value;
    EXPECT_EQ(read.monthCode, parts.monthCode) << value;
    EXPECT_EQ(read.day, parts.day) << value;
    EXPECT_EQ(read.qualifier, parts.qualifier) << value;
    EXPECT_EQ(read.secondYearOffset, parts.secondYearOffset) << value;
}

// Whether 7.0's date grammar cannot say the field at all: a status word, no
// year, a day without a month or past the end of its month, about a span.
bool beyondGedcom7(const DateParts& parts) {
    // Codes above 12 stand for words instead of months. They have to leave here, before the month
    // is used as an index into the twelve lengths below.
    if (parts.monthCode > 12 || parts.year == 0 || (parts.day != 0 && parts.monthCode == 0)) return true;
    // February has 29 here, so the table alone refuses the 30th in any year; the 29th in a common
    // year is refused two lines further down.
    constexpr int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 1848 is a leap year, 1900 is not, 2000 is.
    const bool leap = (parts.year % 4 == 0 && parts.year % 100 != 0) || parts.year % 400 == 0;
    if (parts.monthCode != 0 && parts.day > days[parts.monthCode - 1]) return true;
    if (parts.monthCode == 2 && parts.day == 29 && !leap) return true;
    // A second year becomes a span, and the grammar does not let ABT stand before BET.
    return parts.secondYearOffset != 0 && parts.qualifier == qualifierAbout;
}

// The 7.0 date as the packed date says it: the worksheet's text as the
// phrase wherever the grammar cannot say all of it, the value the date or,
// with a second year, the span from the first date to the second year.
void expectSameDate7(const DateField& stored, const GedcomNode& date) {
    const std::string shown = formatDate(stored).substr(1);
    DateParts parts = unpackDate(stored);
    const GedcomNode* phrase = date.child("PHRASE");
    // A second year needs its phrase even where a span can be written, because the span alone no
    // longer shows how the worksheet puts the date.
    const bool phrased = beyondGedcom7(parts) || parts.secondYearOffset != 0;
    // Checked both ways: a phrase that is missing fails, and so does one added to a date the
    // grammar can say in full. The assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(phrase != nullptr, phrased) << shown;
    if (phrased) {
        EXPECT_EQ(phrase->value, shown);
    }
    if (beyondGedcom7(parts)) {
        EXPECT_EQ(date.value, "") << shown;
        return;
    }
    // Without a second year and without a phrase both versions write a date alike, so the 5.5.1
    // comparison serves here too.
    if (parts.secondYearOffset == 0) {
        expectSameDate(stored, date.value);
        return;
    }
    // Computed before the offset is cleared on the next line. The cleared parts, packed again, are
    // the first date alone, which can then be compared like any plain date.
    const std::string secondYear = std::to_string(parts.year + parts.secondYearOffset);
    parts.secondYearOffset = 0;
    // "Before" takes the late end of the span and "after" the early one: before 1750/51 is "BEF
    // 1751", with day and month gone, while after it keeps the first date whole.
    if (parts.qualifier == qualifierBefore) {
        EXPECT_EQ(date.value, "BEF " + secondYear);
    } else if (parts.qualifier == qualifierAfter) {
        expectSameDate(packDate(parts), date.value);
    } else {
        // In "BET 11 FEB 1750 AND 1751" the " AND " is at 15, so the 11 characters from 4 on are
        // the first date and those from 20 on the second year. A date with "about" never comes
        // this far, as beyondGedcom7 has taken it out above.
        const std::size_t and_ = date.value.find(" AND ");
        ASSERT_TRUE(date.value.starts_with("BET ") && and_ != std::string::npos) << date.value;
        expectSameDate(packDate(parts), date.value.substr(4, and_ - 4));
        EXPECT_EQ(date.value.substr(and_ + 5), secondYear);
    }
}

// Holds one event of the database against its structure in the file. A null event is right exactly
// when neither a date nor a place is stored, so an event lost and an event made up both fail.
void expectSameEvent(const OpenedDatabase& db, const EventEntry& stored, const GedcomNode* event,
                     GedcomVersion version) {
    // Empty levels at the end are not written, but those before a filled one are, since the
    // position says which level it is: two empty levels, "Bern" and an empty one give ", , Bern".
    std::vector<std::string> levels;
    for (std::int16_t ref : stored.placeRefs) levels.push_back(text(db, ref));
    while (!levels.empty() && levels.back().empty()) levels.pop_back();
    const bool dated = formatDate(stored.date) != " ___ ____ _____";
    ASSERT_EQ(event != nullptr, dated || !levels.empty());
    if (event == nullptr) return;
    const GedcomNode* date = event->child("DATE");
    // In 7.0 the DATE line itself must be there exactly when a date is stored, since it may be
    // empty above a phrase. In 5.5.1 a missing line is passed on as an empty value, which
    // expectSameDate accepts only for a field without a date.
    if (version == GedcomVersion::v70) {
        ASSERT_EQ(date != nullptr, dated);
        if (date != nullptr) expectSameDate7(stored.date, *date);
    } else {
        expectSameDate(stored.date, date ? date->value : "");
    }
    const GedcomNode* place = event->child("PLAC");
    std::vector<std::string> read;
    if (place != nullptr) {
        // "Lyon, , Rhône, France" splits into four levels, the second empty. The piece is stored
        // before the test for the end, so the last level is not lost; with no comma left the
        // length is huge and substr takes all the rest.
        for (std::size_t start = 0;;) {
            std::size_t comma = place->value.find(", ", start);
            read.push_back(place->value.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    }
    EXPECT_EQ(read, levels);
}

// The notes text as the worksheet's notes section shows it.
std::string worksheetNotes(OpenedDatabase& db, std::int32_t rin) {
    MemoryWriter bytes;
    FileTextRenderer text(TextEncoding::utf8, bytes);
    // Held until the function returns, so that the files stay open from one record to the next
    // while the worksheet is composed.
    const ReadOperation reads = db.readOperation();
    composeWorksheet(db.family(), rin, true, text);
    const std::string& sheet = bytes.bytes;
    // The last heading of the sheet is the one wanted, and the 8 characters skipped are the
    // heading with the line breaks on both sides of it. The breaks at the end belong to the page
    // and not to the notes, so they are cut off before the comparison.
    std::string notes = sheet.substr(sheet.rfind("\nNOTES:\n") + 8);
    while (!notes.empty() && notes.back() == '\n') notes.pop_back();
    return notes;
}

// Whether a reference leads to an individual the file has to hold. The range is tested first, so
// that zero, a negative number or one past the count never causes a record to be read.
bool exported(const OpenedDatabase& db, std::int16_t rin) {
    return rin >= 1 && rin <= db.counts().individualCount && !isDeleted(db.family().individual(rin));
}

// One partner in the file is enough for the family to be there. Children do not count: a marriage
// with nobody but children is left out, and so are the links to it.
bool exportedFamily(const OpenedDatabase& db, std::int16_t marriageNo) {
    if (marriageNo < 1 || marriageNo > db.counts().marriageCount) return false;
    MarriageRecord marriage = db.family().marriage(marriageNo);
    return exported(db, marriage.husbandRin) || exported(db, marriage.wifeRin);
}

// Every individual and family of a sound database against the file read back.
void expectTheDatabase(const std::string& databaseDir, const GedcomFile& file,
                       GedcomVersion version = GedcomVersion::v551) {
    // Opened anew from the directory, so what is expected comes from the stored records and from
    // nothing the export has kept.
    OpenedDatabase db = OpenedDatabase::forTheProgram(databaseDir);
    const DatabaseCounts counts = db.counts();
    std::size_t individuals = 0;
    for (std::int32_t rin = 1; rin <= counts.individualCount; ++rin) {
        SCOPED_TRACE("RIN " + std::to_string(rin));
        const IndividualRecord individual = db.family().individual(rin);
        auto found = file.byXref.find(xref('I', rin));
        // A deleted individual must be missing and every other one present. The loop cannot go on
        // after a failure here, because the record found is used below.
        ASSERT_EQ(found != file.byXref.end(), !isDeleted(individual));
        if (isDeleted(individual)) continue;
        ++individuals;
        const GedcomNode& node = *found->second;
        EXPECT_EQ(node.tag, "INDI");

        // Empty names are passed over and the rest joined by single blanks, so a gap between the
        // first and the third leaves no double blank.
        std::string given;
        for (std::int16_t ref : {individual.given1Ref, individual.given2Ref, individual.given3Ref}) {
            if (text(db, ref).empty()) continue;
            given += (given.empty() ? "" : " ") + text(db, ref);
        }
        const std::string surname = text(db, individual.surnameRef);
        const GedcomNode* name = node.child("NAME");
        ASSERT_NE(name, nullptr);
        // The slashes are written even around nothing: a given name alone is "Jakob //", a surname
        // alone "/Weber/", and no name at all "//".
        EXPECT_EQ(name->value, given + (given.empty() ? "" : " ") + "/" + surname + "/");
        // An empty list asks for the line to be missing. An empty GIVN or SURN would give a list
        // with one empty value and fail.
        EXPECT_EQ(name->values("GIVN"), given.empty() ? std::vector<std::string>{} : std::vector{given});
        EXPECT_EQ(name->values("SURN"), surname.empty() ? std::vector<std::string>{} : std::vector{surname});
        const std::string title = text(db, individual.titleRef);
        EXPECT_EQ(node.values("TITL"), title.empty() ? std::vector<std::string>{} : std::vector{title});
        const std::string sex = individual.sexCode == 'M' ? "M" : individual.sexCode == 'F' ? "F" : "U";
        EXPECT_EQ(node.values("SEX"), std::vector{sex});
        expectSameEvent(db, individual.birth, node.child("BIRT"), version);
        expectSameEvent(db, individual.christening, node.child("CHR"), version);
        expectSameEvent(db, individual.death, node.child("DEAT"), version);
        expectSameEvent(db, individual.burial, node.child("BURI"), version);
        // The field has a fixed width and is filled up with zero bytes, which are cut. What is
        // left may be empty or all blanks, and both mean no REFN; otherwise its blanks are kept as
        // stored.
        std::string id(individual.idText.begin(), individual.idText.end());
        while (!id.empty() && id.back() == '\0') id.pop_back();
        const bool blank = id.find_first_not_of(' ') == std::string::npos;
        EXPECT_EQ(node.values("REFN"), blank ? std::vector<std::string>{} : std::vector{cp437GlyphsAsUtf8(id)});
        // In 7.0 the number moves from RIN to an EXID whose TYPE says what kind of number it is,
        // so the old tag must be gone altogether.
        if (version == GedcomVersion::v70) {
            EXPECT_EQ(node.values("RIN"), std::vector<std::string>{});
            EXPECT_EQ(node.values("EXID"), std::vector{std::to_string(rin)});
            EXPECT_EQ(node.child("EXID")->values("TYPE"), std::vector<std::string>{rinType});
        } else {
            EXPECT_EQ(node.values("RIN"), std::vector{std::to_string(rin)});
        }
        const std::string notes = worksheetNotes(db, rin);
        EXPECT_EQ(node.values("NOTE"), notes.empty() ? std::vector<std::string>{} : std::vector{notes});

        std::vector<std::string> famc;
        // A link to parents is expected only if their family is in the file; otherwise it would be
        // a pointer to no record.
        if (exportedFamily(db, individual.parentsMarriageNo)) {
            famc.push_back(xref('F', individual.parentsMarriageNo));
        }
        EXPECT_EQ(node.values("FAMC"), famc);
        std::vector<std::string> fams;
        std::set<std::int16_t> seen;
        // Follows the person's chain of marriages. It ends at a number out of range, zero among
        // them, or at one seen before. A marriage record carries a next link for each partner, so
        // the sex code decides which of the two is followed.
        for (std::int16_t m = individual.firstMarriageNo; m >= 1 && m <= counts.marriageCount && seen.insert(m).second;
             m = spouseAndNextMarriage(db.family().marriage(m), individual.sexCode).nextMarriageNo) {
            if (exportedFamily(db, m)) fams.push_back(xref('F', m));
        }
        EXPECT_EQ(node.values("FAMS"), fams);
    }

    std::size_t families = 0;
    for (std::int32_t m = 1; m <= counts.marriageCount; ++m) {
        SCOPED_TRACE("marriage " + std::to_string(m));
        auto found = file.byXref.find(xref('F', m));
        // exportedFamily applies the rule from the database's side, so a family missing from the
        // file and one that should not be there both fail.
        ASSERT_EQ(found != file.byXref.end(), exportedFamily(db, static_cast<std::int16_t>(m)));
        if (found == file.byXref.end()) continue;
        ++families;
        const GedcomNode& node = *found->second;
        const MarriageRecord marriage = db.family().marriage(m);
        // A partner who is missing, deleted or out of range must leave no line at all, not an
        // empty one.
        auto partner = [&](std::int16_t rin) {
            return exported(db, rin) ? std::vector{xref('I', rin)} : std::vector<std::string>{};
        };
        EXPECT_EQ(node.values("HUSB"), partner(marriage.husbandRin));
        EXPECT_EQ(node.values("WIFE"), partner(marriage.wifeRin));
        std::vector<std::string> children;
        std::set<std::int16_t> seen;
        // A deleted child is not listed, but its link to the next sibling is still followed, so
        // the children behind it are not lost.
        for (std::int16_t rin = marriage.firstChildRin;
             rin >= 1 && rin <= counts.individualCount && seen.insert(rin).second;
             rin = db.family().individual(rin).nextSiblingRin) {
            if (exported(db, rin)) children.push_back(xref('I', rin));
        }
        // 7.0 lists them as the worksheet does: from the chain's far end.
        if (version == GedcomVersion::v70) std::reverse(children.begin(), children.end());
        EXPECT_EQ(node.values("CHIL"), children);
        expectSameEvent(db, marriage.marriage, node.child("MARR"), version);
        const std::vector<std::string> number{std::to_string(m)};
        // 5.5.1 gives the marriage number as the RIN of the family. In 7.0 it is given neither as
        // a RIN nor as an EXID, unlike the number of an individual.
        EXPECT_EQ(node.values("RIN"), version == GedcomVersion::v70 ? std::vector<std::string>{} : number);
        EXPECT_EQ(node.values("EXID"), std::vector<std::string>{});
    }
    // The lookups above go from the database to the file and would not notice a record too many.
    // The count does, including a second record under a cross-reference already used.
    std::size_t records = 0;
    for (const GedcomNode& record : file.records) records += record.tag == "INDI" || record.tag == "FAM";
    EXPECT_EQ(records, individuals + families);
}

// Read as binary, so that CR LF stays as it is on every platform; the comparison with the stored
// sample file depends on that.
std::string descriptionIn(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream description;
    description << in.rdbuf();
    return description.str();
}

// Each test gets an object of its own and with it an empty directory, so no database is left over
// from the test before.
class GedcomExportTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }
    TempDir folder;
};

TEST_F(GedcomExportTest, TheSampleReadsBackAsTheDatabase) {
    buildFixture(folder.path, descriptionIn(KINSCRIBE_SAMPLE_DESCRIPTION));
    Exported exported = exportDatabase(folder.prefix());
    EXPECT_EQ(exported.warnings, std::vector<std::string>{});
    // The faults are looked at before the contents: on a file the reader could not follow, the
    // differences reported below would mislead.
    GedcomFile file = readGedcom(exported.text);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    expectTheDatabase(folder.prefix(), file);

    ASSERT_GE(file.records.size(), 3u);
    const GedcomNode& head = file.records[0];
    EXPECT_EQ(head.child("SOUR")->value, "KINSCRIBE");
    EXPECT_EQ(head.child("SOUR")->child("VERS")->value, "1.0.0");
    EXPECT_EQ(head.child("SOUR")->child("NAME")->value, "Kinscribe");
    EXPECT_EQ(head.child("DATE")->value, "24 DEC 2026");
    EXPECT_EQ(head.child("DATE")->child("TIME")->value, "05:47:41");
    EXPECT_EQ(head.child("GEDC")->child("VERS")->value, "5.5.1");
    EXPECT_EQ(head.child("GEDC")->child("FORM")->value, "LINEAGE-LINKED");
    EXPECT_EQ(head.child("CHAR")->value, "UTF-8");
    // The header must name a submitter, and the pointer has to lead to a record of that type in
    // the same file.
    EXPECT_EQ(file.byXref.at(head.child("SUBM")->value)->tag, "SUBM");
}

TEST_F(GedcomExportTest, AwkwardRecordsReadBackAsTheDatabase) {
    buildFixture(folder.path, descriptionIn(KINSCRIBE_AWKWARD_DESCRIPTION));
    Exported exported = exportDatabase(folder.prefix());
    EXPECT_EQ(exported.warnings, std::vector<std::string>{"marriage 2: child RIN 7 is deleted; left out"});
    GedcomFile file = readGedcom(exported.text);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    expectTheDatabase(folder.prefix(), file);
    // A few lines as they stand in the file.
    for (const char* line : {"1 NAME Johann Georg /Weber/\r\n", "1 TITL Dr.\r\n", "2 DATE (5 ____ 1850)\r\n",
                             "2 PLAC Lyon, , Rhône, France\r\n", "2 DATE 15 SEP 1875/76\r\n", "2 DATE (STILLBORN)\r\n",
                             "2 DATE (15 Sep 1750/ 1752)\r\n", "2 PLAC , , Bern\r\n", "1 NAME Jakob //\r\n",
                             "0 @I6@ INDI\r\n1 NAME //\r\n1 SEX U\r\n1 RIN 6\r\n1 FAMS @F4@\r\n", "weber@@bern.example",
                             "\r\n2 CONT\r\n2 CONT Two apprentices.\r\n"}) {
        // Searched in the raw text, because the reader joins the CONT lines, so their written form
        // no longer shows in what it returns.
        EXPECT_NE(exported.text.find(line), std::string::npos) << line;
    }
    // The families stand in the order of the person's chain of marriages, which need not be that
    // of their numbers.
    EXPECT_EQ(file.byXref.at("@I1@")->values("FAMS"), (std::vector<std::string>{"@F1@", "@F2@", "@F3@"}));
    EXPECT_EQ(file.byXref.at("@I4@")->values("FAMS"), (std::vector<std::string>{"@F2@", "@F4@"}));
}

TEST_F(GedcomExportTest, DamagedLinksAreLeftOutWithAWarningEach) {
    buildFixture(folder.path, damagedLinksDatabase);
    Exported exported = exportDatabase(folder.prefix());
    // The whole list is compared, so the order counts too: first the header, then the individuals
    // by RIN, then the marriages by number. The header's 40 is cut to the 17 records the file
    // holds, which is why RIN 30 is reported as not in the database.
    EXPECT_EQ(exported.warnings,
              (std::vector<std::string>{
                  folder.prefix() +
                      "INDIV2.DAT: the header counts 40 individuals, the file holds 17; the others are left out",
                  "RIN 1: the chain of marriages comes back to marriage 1; it ends there",
                  "RIN 3: marriage 40 is not in the database; the chain of marriages ends there",
                  "RIN 4: marriage -1 is not in the database; the chain of marriages ends there",
                  "RIN 5: parents' marriage 99 is not in the database; left out",
                  "RIN 15: parents' marriage 5 has no husband or wife to export; left out",
                  "RIN 16: the notes chain comes back to notes record 1; it ends there",
                  "RIN 17: the birth date (73 AD 80 00) is not a date; left out",
                  "marriage 1: the chain of children comes back to RIN 6; it ends there",
                  "marriage 2: child RIN 500 is not in the database; the chain of children ends there",
                  "marriage 3: child RIN 9 is deleted; left out",
                  "marriage 4: wife RIN 12 is deleted; left out",
                  "marriage 6: husband RIN 30 is not in the database; left out",
              }));
    // Still a whole file whose every pointer names one of its records, each
    // record once.
    GedcomFile file = readGedcom(exported.text);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    // The chain runs from RIN 6 to RIN 7 and back to 6. Each child is listed once, and what came
    // before the break in the chain is kept.
    EXPECT_EQ(file.byXref.at("@F1@")->values("CHIL"), (std::vector<std::string>{"@I6@", "@I7@"}));
    EXPECT_EQ(file.byXref.at("@F3@")->values("CHIL"), (std::vector<std::string>{"@I10@"}));
    EXPECT_EQ(file.byXref.count("@F5@"), 0u);
    EXPECT_EQ(file.byXref.at("@I16@")->values("NOTE"), (std::vector<std::string>{"Round and round."}));
    // With its date left out and no place to show, the birth has nothing to say, so the whole
    // event is missing and not just its DATE.
    EXPECT_EQ(file.byXref.at("@I17@")->child("BIRT"), nullptr);
}

TEST_F(GedcomExportTest, EveryRecordOfAnyDatabaseIsWrittenOnceAndTheExportEnds) {
    // Random bytes in every file: no crash, no pointer to nothing.
    std::uint32_t seed = 12345;
    // The start value is fixed, so a failure can be repeated. The records are not compared with
    // the database, since expectTheDatabase needs sound links; what counts is that the reader
    // finds no fault and that a chain running in a ring does not keep the export from ending.
    for (int round = 0; round < 20; ++round) {
        writeRandomDatabase(folder.prefix(), seed, round % 2 ? 59 : 70);
        Exported exported = exportDatabase(folder.prefix());
        GedcomFile read = readGedcom(exported.text);
        EXPECT_EQ(read.faults, std::vector<std::string>{}) << "round " << round;
    }
}

TEST_F(GedcomExportTest, TheSampleIsTheSameFileByteForByte) {
    // The 5.5.1 file as the export wrote it before 7.0 came beside it.
    buildFixture(folder.path, descriptionIn(KINSCRIBE_SAMPLE_DESCRIPTION));
    EXPECT_EQ(exportDatabase(folder.prefix()).text, descriptionIn(KINSCRIBE_GOLDEN_DIR "/sample_5.5.1.ged"));
}

TEST_F(GedcomExportTest, TheSampleInGedcom7HoldsToTheStandardAndReadsBackAsTheDatabase) {
    buildFixture(folder.path, descriptionIn(KINSCRIBE_SAMPLE_DESCRIPTION));
    const Exported exported = exportDatabase(folder.prefix(), GedcomVersion::v70);
    EXPECT_EQ(exported.warnings, std::vector<std::string>{});
    // The checker returns the records it has parsed along with the faults, so the same result goes
    // on to the comparison with the database.
    const GedcomFile file = checkGedcom7(exported.text);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    expectTheDatabase(folder.prefix(), file, GedcomVersion::v70);

    // The byte order mark is a string literal of its own because a hexadecimal escape takes in
    // every hexadecimal digit that follows: written together, the "0" of "0 HEAD" would become
    // part of the last byte.
    EXPECT_TRUE(exported.text.starts_with("\xEF\xBB\xBF"
                                          "0 HEAD\r\n1 GEDC\r\n2 VERS 7.0\r\n"))
        << exported.text.substr(0, 40);
    // 7.0 has no CONC, so a long value has to stay on one line.
    EXPECT_EQ(exported.text.find("CONC"), std::string::npos);
    const GedcomNode& head = file.records[0];
    std::vector<std::string> tags;
    for (const GedcomNode& node : head.children) tags.push_back(node.tag);
    // The exact list also shows what is not there: the CHAR and SUBM of the 5.5.1 header.
    EXPECT_EQ(tags, (std::vector<std::string>{"GEDC", "SOUR", "DATE", "LANG"}));
    EXPECT_EQ(head.child("SOUR")->value, "KINSCRIBE");
    EXPECT_EQ(head.child("SOUR")->child("VERS")->value, "1.0.0");
    EXPECT_EQ(head.child("SOUR")->child("NAME")->value, "Kinscribe");
    EXPECT_EQ(head.child("DATE")->value, "24 DEC 2026");
    EXPECT_EQ(head.child("DATE")->child("TIME")->value, "05:47:41");
    EXPECT_EQ(head.child("LANG")->value, "en");
    // The dual year of the sample's eldest, and a moment in UTC marked so.
    EXPECT_NE(exported.text.find("1 BIRT\r\n2 DATE BET 11 FEB 1750 AND 1751\r\n3 PHRASE 11 Feb 1750/ 1751\r\n"),
              std::string::npos);
    // A second export with the UTC mark set in its stamp. Its first piece is enough, as the header
    // is in it.
    const OpenedDatabase database = OpenedDatabase::wholeFilesOf(folder.prefix());
    GedcomExport utc(database, GedcomStamp{"24 DEC 2026", "05:47:41", true}, "1.0.0", std::nullopt, GedcomVersion::v70);
    EXPECT_NE(utc.next().find("\r\n2 TIME 05:47:41Z\r\n"), std::string::npos);
}

TEST_F(GedcomExportTest, AwkwardRecordsInGedcom7HoldToTheStandardAndReadBack) {
    buildFixture(folder.path, descriptionIn(KINSCRIBE_AWKWARD_DESCRIPTION));
    const Exported exported = exportDatabase(folder.prefix(), GedcomVersion::v70);
    EXPECT_EQ(exported.warnings, std::vector<std::string>{"marriage 2: child RIN 7 is deleted; left out"});
    const GedcomFile file = checkGedcom7(exported.text);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    expectTheDatabase(folder.prefix(), file, GedcomVersion::v70);
    // Notes with line breaks, a long line whole, an "@" inside a value as it
    // is, dates that need a phrase, an unknown sex, the RIN as an EXID.
    for (const char* line :
         {"1 CHR\r\n2 DATE\r\n3 PHRASE 5 ____ 1850\r\n",
          "2 DATE BET 15 SEP 1875 AND 1876\r\n3 PHRASE 15 Sep 1875/ 1876\r\n",
          "1 DEAT\r\n2 DATE\r\n3 PHRASE STILLBORN\r\n",
          "2 DATE BET 15 SEP 1750 AND 1752\r\n3 PHRASE 15 Sep 1750/ 1752\r\n", "2 DATE BEF 12 DEC 1901\r\n",
          "2 DATE AFT 1 MAY 1874\r\n", "2 PLAC Lyon, , Rhône, France\r\n", "to weber@bern.example are kept",
          "which also names his father, the watchmaker Jakob Weber of Lyon.\r\n2 CONT\r\n2 CONT Two apprentices.\r\n",
          "0 @I5@ INDI\r\n1 NAME Ingrid /Öberg/\r\n2 GIVN Ingrid\r\n2 SURN Öberg\r\n1 SEX U\r\n",
          "0 @I6@ INDI\r\n1 NAME //\r\n1 SEX U\r\n1 EXID 6\r\n2 TYPE https://gedcom.io/terms/v7/RIN#KINSCRIBE\r\n",
          "1 REFN A-17\r\n", "1 TITL Dr.\r\n"}) {
        // The raw text is searched for the written forms again. Here the "@" inside a note stands
        // single where 5.5.1 doubles it, and a date beyond the grammar is an empty DATE with a
        // PHRASE below it instead of words in brackets.
        EXPECT_NE(exported.text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(file.byXref.at("@I1@")->values("FAMS"), (std::vector<std::string>{"@F1@", "@F2@", "@F3@"}));
    // RIN 7 is deleted and left out, so one child remains. The families above keep the order of
    // the chain; only children are turned round in 7.0.
    EXPECT_EQ(file.byXref.at("@F2@")->values("CHIL"), (std::vector<std::string>{"@I8@"}));
}

TEST_F(GedcomExportTest, DamagedLinksInGedcom7AreLeftOutWithTheSameWarnings) {
    buildFixture(folder.path, damagedLinksDatabase);
    const Exported plain = exportDatabase(folder.prefix());
    const Exported seven = exportDatabase(folder.prefix(), GedcomVersion::v70);
    // The warnings tell of the database and not of the format, so both versions must word and
    // order them alike.
    EXPECT_EQ(seven.warnings, plain.warnings);
    const GedcomFile file = checkGedcom7(seven.text);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    // The same children as in 5.5.1, in reverse: the ring is cut after RIN 7 first, and what is
    // left is then turned round.
    EXPECT_EQ(file.byXref.at("@F1@")->values("CHIL"), (std::vector<std::string>{"@I7@", "@I6@"}));
    EXPECT_EQ(file.byXref.count("@F5@"), 0u);
    EXPECT_EQ(file.byXref.at("@I16@")->values("NOTE"), (std::vector<std::string>{"Round and round."}));
}

TEST_F(GedcomExportTest, EveryPointerOfAnyDatabaseInGedcom7NamesARecordOfTheRightType) {
    std::uint32_t seed = 12345;
    for (int round = 0; round < 20; ++round) {
        // The seed starts as in the 5.5.1 test, so a failure in only one of the two points at the
        // version and not at the data.
        writeRandomDatabase(folder.prefix(), seed, round % 2 ? 59 : 70);
        const GedcomFile file = checkGedcom7(exportDatabase(folder.prefix(), GedcomVersion::v70).text);
        // Random names may hold a "/", which no personal name of 7.0 can.
        std::vector<std::string> faults;
        for (const std::string& fault : file.faults) {
            // Only this one fault is passed over, by its wording; everything else the checker
            // reports, pointers above all, still fails the round.
            if (fault.find("not a personal name") == std::string::npos) faults.push_back(fault);
        }
        EXPECT_EQ(faults, std::vector<std::string>{}) << "round " << round;
    }
}

}  // namespace

namespace {

// Does the same as exportDatabase, but hands over the day on which it is judged who may be living.
// The caller gives the day, so the result does not change with the clock.
Exported exportPrivately(const std::string& databaseDir, CalendarDay day, GedcomVersion version = GedcomVersion::v551) {
    const OpenedDatabase database = OpenedDatabase::wholeFilesOf(databaseDir);
    GedcomExport gedcom(database, GedcomStamp{"24 DEC 2026", "05:47:41"}, "1.0.0", day, version);
    Exported exported;
    for (std::string_view piece = gedcom.next(); !piece.empty(); piece = gedcom.next()) exported.text += piece;
    exported.warnings = gedcom.warnings;
    return exported;
}

}  // namespace

TEST_F(GedcomExportTest, PrivateLivingKeepsTheLinksAndNothingElseOfTheLiving) {
    buildFixture(folder.path, descriptionIn(KINSCRIBE_LIVING_DESCRIPTION));
    const Exported exported = exportPrivately(folder.prefix(), CalendarDay{2026, 6, 15});
    EXPECT_EQ(exported.warnings, std::vector<std::string>{"marriage 1: child RIN 7 is deleted; left out"});
    for (const char* hidden : {"Zephyrine", "Maud", "Dr.", "1985", "Vexholm", "ZA-85", "Whisperline", "Quillon",
                               "Tamsin", "Ottoline", "2012", "2015", "2010", "Kallby", "Vanishedname"}) {
        // The whole text is searched and not single tags, so a detail that slips into a note, a
        // place or a family is found as well.
        EXPECT_EQ(exported.text.find(hidden), std::string::npos) << hidden;
    }
    GedcomFile file = readGedcom(exported.text);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    const GedcomNode& living = *file.byXref.at("@I3@");
    std::vector<std::string> tags;
    for (const GedcomNode& node : living.children) tags.push_back(node.tag);
    // The exact list of tags: the events, title, ID and notes are gone altogether instead of being
    // left empty, while the number and both links to families remain.
    EXPECT_EQ(tags, (std::vector<std::string>{"NAME", "SEX", "RIN", "FAMC", "FAMS"}));
    // The given names are replaced by one word and the surname stays, in the NAME line and in its
    // pieces alike.
    EXPECT_EQ(living.child("NAME")->value, "Living /Ahlgren/");
    EXPECT_EQ(living.child("NAME")->values("GIVN"), std::vector<std::string>{"Living"});
    EXPECT_EQ(living.child("NAME")->values("SURN"), std::vector<std::string>{"Ahlgren"});
    EXPECT_EQ(living.child("SEX")->value, "F");
    for (const char* xref : {"@I4@", "@I5@", "@I6@"}) {
        EXPECT_EQ(file.byXref.at(xref)->child("NAME")->value, "Living /Brisk/") << xref;
    }
    // Their family keeps its links, not its event; her parents' keeps both.
    const GedcomNode& family = *file.byXref.at("@F2@");
    EXPECT_EQ(family.values("HUSB"), std::vector<std::string>{"@I4@"});
    EXPECT_EQ(family.values("WIFE"), std::vector<std::string>{"@I3@"});
    EXPECT_EQ(family.values("CHIL"), (std::vector<std::string>{"@I5@", "@I6@"}));
    EXPECT_EQ(family.child("MARR"), nullptr);
    // A marriage is hidden for the sake of its partners. That a living daughter is linked to this
    // one does not hide it.
    EXPECT_NE(file.byXref.at("@F1@")->child("MARR"), nullptr);
    EXPECT_EQ(file.byXref.at("@I1@")->child("NAME")->value, "Oskar /Ahlgren/");
    EXPECT_NE(file.byXref.at("@I1@")->child("BIRT"), nullptr);

    // On a day when none of them is within the years, as recorded, byte for byte.
    EXPECT_EQ(exportPrivately(folder.prefix(), CalendarDay{2200, 1, 1}).text, exportDatabase(folder.prefix()).text);
}

// The rules of the 5.5.1 test hold here too; what differs is how 7.0 writes the number and orders
// the children.
TEST_F(GedcomExportTest, PrivateLivingInGedcom7KeepsTheLinksAndNothingElseOfTheLiving) {
    buildFixture(folder.path, descriptionIn(KINSCRIBE_LIVING_DESCRIPTION));
    const Exported exported = exportPrivately(folder.prefix(), CalendarDay{2026, 6, 15}, GedcomVersion::v70);
    EXPECT_EQ(exported.warnings, std::vector<std::string>{"marriage 1: child RIN 7 is deleted; left out"});
    for (const char* hidden : {"Zephyrine", "Maud", "Dr.", "1985", "Vexholm", "ZA-85", "Whisperline", "Quillon",
                               "Tamsin", "Ottoline", "2012", "2015", "2010", "Kallby", "Vanishedname"}) {
        EXPECT_EQ(exported.text.find(hidden), std::string::npos) << hidden;
    }
    const GedcomFile file = checkGedcom7(exported.text);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    std::vector<std::string> tags;
    for (const GedcomNode& node : file.byXref.at("@I3@")->children) tags.push_back(node.tag);
    // The number of a living person is kept here as well, as an EXID where 5.5.1 has RIN.
    EXPECT_EQ(tags, (std::vector<std::string>{"NAME", "SEX", "EXID", "FAMC", "FAMS"}));
    EXPECT_EQ(file.byXref.at("@I3@")->child("NAME")->value, "Living /Ahlgren/");
    EXPECT_EQ(file.byXref.at("@F2@")->child("MARR"), nullptr);
    // The living children keep their links, in the reverse of the 5.5.1 order as for any other
    // family.
    EXPECT_EQ(file.byXref.at("@F2@")->values("CHIL"), (std::vector<std::string>{"@I6@", "@I5@"}));
    // On so late a day nobody counts as living, so the private export must equal the plain one of
    // the same version.
    EXPECT_EQ(exportPrivately(folder.prefix(), CalendarDay{2200, 1, 1}, GedcomVersion::v70).text,
              exportDatabase(folder.prefix(), GedcomVersion::v70).text);
}

TEST_F(GedcomExportTest, PrivateLivingWarnsOfTheSameDamage) {
    buildFixture(folder.path, damagedLinksDatabase);
    const Exported plain = exportDatabase(folder.prefix());
    const Exported hidden = exportPrivately(folder.prefix(), CalendarDay{2026, 6, 15});
    // Hiding people must not hide damage: a warning is due even where the record it speaks of is
    // cut down in the file.
    EXPECT_EQ(hidden.warnings, plain.warnings);
    // The reader would report a pointer to no record, so this also shows that no link is left
    // pointing at something hidden.
    EXPECT_EQ(readGedcom(hidden.text).faults, std::vector<std::string>{});
}
