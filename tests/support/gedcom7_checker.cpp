/*
 * Reads the bytes of a GEDCOM 7.0 file, gathers what breaks the format as a list of fault
 * messages, and returns the records as a tree. The bytes go through three steps in order: the
 * characters, the line grammar, which builds the tree, and the records, which are held against a
 * structure table parsed once from text. The last step recurses through each record, choosing a
 * child's type from its parent's type and its own tag. The steps share one Checker, whose faults,
 * records, cross-references and extension tags pile up as they run, and a fault does not end the
 * run.
 */
#include "gedcom7_checker.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// ---- The structure tables ----------------------------------------------------
//
// The standard's structure organization, transcribed for the records and
// substructures a file of people and families uses: the header, INDI, FAM,
// SUBM and SNOTE records and every substructure they may reach but source
// citations, multimedia links and the ordinances. One structure type a
// line: its name (the standard's URI without "g7:"), its tag, its payload,
// and after "|" its substructures, each a structure type or a <RULE> the
// standard instantiates, with its cardinality: 1 {1:1}, ? {0:1}, * {0:M},
// + {1:M}. A rule is a line "<RULE> = ...". Payloads: - none, a data type
// (Enum:SET and List:Enum:SET name their set of values), Y for [Y|<NULL>],
// @TAG a pointer to a record of that tag.
constexpr std::string_view structureTable = R"(
HEAD HEAD - | GEDC 1, SCHMA ?, HEAD-SOUR ?, DEST ?, HEAD-DATE ?, SUBM ?, COPR ?, HEAD-LANG ?, HEAD-PLAC ?, <NOTE_STRUCTURE> ?
GEDC GEDC - | GEDC-VERS 1
GEDC-VERS VERS Special
SCHMA SCHMA - | TAG *
TAG TAG Special
HEAD-SOUR SOUR Special | VERS ?, NAME ?, CORP ?, HEAD-SOUR-DATA ?
VERS VERS Special
NAME NAME Text
CORP CORP Text | <ADDRESS_STRUCTURE> ?, PHON *, EMAIL *, FAX *, WWW *
HEAD-SOUR-DATA DATA Text | DATE-exact ?, COPR ?
DATE-exact DATE DateExact | TIME ?
TIME TIME Time
COPR COPR Text
DEST DEST Special
HEAD-DATE DATE DateExact | TIME ?
SUBM SUBM @SUBM
HEAD-LANG LANG Language
HEAD-PLAC PLAC - | HEAD-PLAC-FORM 1
HEAD-PLAC-FORM FORM List:Text

record-FAM FAM - | RESN ?, <FAMILY_ATTRIBUTE_STRUCTURE> *, <FAMILY_EVENT_STRUCTURE> *, <NON_EVENT_STRUCTURE> *, FAM-HUSB ?, FAM-WIFE ?, CHIL *, <ASSOCIATION_STRUCTURE> *, SUBM *, <IDENTIFIER_STRUCTURE> *, <NOTE_STRUCTURE> *, <CHANGE_DATE> ?, <CREATION_DATE> ?
FAM-HUSB HUSB @INDI | PHRASE ?
FAM-WIFE WIFE @INDI | PHRASE ?
CHIL CHIL @INDI | PHRASE ?
PHRASE PHRASE Text
RESN RESN List:Enum:RESN

record-INDI INDI - | RESN ?, <PERSONAL_NAME_STRUCTURE> *, SEX ?, <INDIVIDUAL_ATTRIBUTE_STRUCTURE> *, <INDIVIDUAL_EVENT_STRUCTURE> *, <NON_EVENT_STRUCTURE> *, INDI-FAMC *, FAMS *, SUBM *, <ASSOCIATION_STRUCTURE> *, ALIA *, ANCI *, DESI *, <IDENTIFIER_STRUCTURE> *, <NOTE_STRUCTURE> *, <CHANGE_DATE> ?, <CREATION_DATE> ?
SEX SEX Enum:SEX
INDI-FAMC FAMC @FAM | PEDI ?, FAMC-STAT ?, <NOTE_STRUCTURE> *
PEDI PEDI Enum:PEDI | PHRASE ?
FAMC-STAT STAT Enum:FAMC-STAT | PHRASE ?
FAMS FAMS @FAM | <NOTE_STRUCTURE> *
ALIA ALIA @INDI | PHRASE ?
ANCI ANCI @SUBM
DESI DESI @SUBM

record-SUBM SUBM - | NAME 1, <ADDRESS_STRUCTURE> ?, PHON *, EMAIL *, FAX *, WWW *, SUBM-LANG *, <IDENTIFIER_STRUCTURE> *, <NOTE_STRUCTURE> *, <CHANGE_DATE> ?, <CREATION_DATE> ?
SUBM-LANG LANG Language
record-SNOTE SNOTE Text | MIME ?, LANG ?, NOTE-TRAN *, <IDENTIFIER_STRUCTURE> *, <CHANGE_DATE> ?, <CREATION_DATE> ?
MIME MIME MediaType
LANG LANG Language
NOTE-TRAN TRAN Text | MIME ?, LANG ?

<ADDRESS_STRUCTURE> = ADDR 1
ADDR ADDR Special | ADR1 ?, ADR2 ?, ADR3 ?, CITY ?, STAE ?, POST ?, CTRY ?
ADR1 ADR1 Special
ADR2 ADR2 Special
ADR3 ADR3 Special
CITY CITY Special
STAE STAE Special
POST POST Special
CTRY CTRY Special
PHON PHON Special
EMAIL EMAIL Special
FAX FAX Special
WWW WWW Special

<ASSOCIATION_STRUCTURE> = ASSO 1
ASSO ASSO @INDI | PHRASE ?, ROLE 1, <NOTE_STRUCTURE> *
ROLE ROLE Enum:ROLE | PHRASE ?

<CHANGE_DATE> = CHAN 1
CHAN CHAN - | DATE-exact 1, <NOTE_STRUCTURE> *
<CREATION_DATE> = CREA 1
CREA CREA - | DATE-exact 1

<DATE_VALUE> = DATE 1
DATE DATE DateValue | TIME ?, PHRASE ?

<EVENT_DETAIL> = <DATE_VALUE> ?, <PLACE_STRUCTURE> ?, <ADDRESS_STRUCTURE> ?, PHON *, EMAIL *, FAX *, WWW *, AGNC ?, RELI ?, CAUS ?, RESN ?, SDATE ?, <ASSOCIATION_STRUCTURE> *, <NOTE_STRUCTURE> *, UID *
AGNC AGNC Text
RELI RELI Text
CAUS CAUS Text
SDATE SDATE DateValue | TIME ?, PHRASE ?
UID UID Special

<FAMILY_ATTRIBUTE_STRUCTURE> = FAM-NCHI 1, FAM-RESI 1, FAM-FACT 1
FAM-NCHI NCHI Integer | TYPE ?, <FAMILY_EVENT_DETAIL> ?
FAM-RESI RESI Text | TYPE ?, <FAMILY_EVENT_DETAIL> ?
FAM-FACT FACT Text | TYPE 1, <FAMILY_EVENT_DETAIL> ?
TYPE TYPE Text

<FAMILY_EVENT_DETAIL> = HUSB ?, WIFE ?, <EVENT_DETAIL> ?
HUSB HUSB - | AGE 1
WIFE WIFE - | AGE 1
AGE AGE Age | PHRASE ?

<FAMILY_EVENT_STRUCTURE> = ANUL 1, FAM-CENS 1, DIV 1, DIVF 1, ENGA 1, MARB 1, MARC 1, MARL 1, MARR 1, MARS 1, FAM-EVEN 1
ANUL ANUL Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
FAM-CENS CENS Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
DIV DIV Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
DIVF DIVF Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
ENGA ENGA Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
MARB MARB Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
MARC MARC Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
MARL MARL Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
MARR MARR Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
MARS MARS Y | TYPE ?, <FAMILY_EVENT_DETAIL> ?
FAM-EVEN EVEN Text | TYPE 1, <FAMILY_EVENT_DETAIL> ?

<IDENTIFIER_STRUCTURE> = REFN 1, UID 1, EXID 1
REFN REFN Special | TYPE ?
EXID EXID Special | EXID-TYPE ?
EXID-TYPE TYPE Special

<INDIVIDUAL_ATTRIBUTE_STRUCTURE> = CAST 1, DSCR 1, EDUC 1, IDNO 1, NATI 1, INDI-NCHI 1, NMR 1, OCCU 1, PROP 1, INDI-RELI 1, INDI-RESI 1, SSN 1, INDI-TITL 1, INDI-FACT 1
CAST CAST Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
DSCR DSCR Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
EDUC EDUC Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
IDNO IDNO Special | TYPE 1, <INDIVIDUAL_EVENT_DETAIL> ?
NATI NATI Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
INDI-NCHI NCHI Integer | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
NMR NMR Integer | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
OCCU OCCU Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
PROP PROP Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
INDI-RELI RELI Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
INDI-RESI RESI Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
SSN SSN Special | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
INDI-TITL TITL Text | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
INDI-FACT FACT Text | TYPE 1, <INDIVIDUAL_EVENT_DETAIL> ?

<INDIVIDUAL_EVENT_DETAIL> = <EVENT_DETAIL> 1, AGE ?

<INDIVIDUAL_EVENT_STRUCTURE> = ADOP 1, BAPM 1, BARM 1, BASM 1, BIRT 1, BLES 1, BURI 1, INDI-CENS 1, CHR 1, CHRA 1, CONF 1, CREM 1, DEAT 1, EMIG 1, FCOM 1, GRAD 1, IMMI 1, NATU 1, ORDN 1, PROB 1, RETI 1, WILL 1, INDI-EVEN 1
ADOP ADOP Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?, ADOP-FAMC ?
ADOP-FAMC FAMC @FAM | FAMC-ADOP ?
FAMC-ADOP ADOP Enum:ADOP | PHRASE ?
BAPM BAPM Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
BARM BARM Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
BASM BASM Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
BIRT BIRT Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?, FAMC ?
FAMC FAMC @FAM
BLES BLES Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
BURI BURI Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
INDI-CENS CENS Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
CHR CHR Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?, FAMC ?
CHRA CHRA Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
CONF CONF Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
CREM CREM Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
DEAT DEAT Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
EMIG EMIG Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
FCOM FCOM Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
GRAD GRAD Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
IMMI IMMI Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
NATU NATU Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
ORDN ORDN Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
PROB PROB Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
RETI RETI Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
WILL WILL Y | TYPE ?, <INDIVIDUAL_EVENT_DETAIL> ?
INDI-EVEN EVEN Text | TYPE 1, <INDIVIDUAL_EVENT_DETAIL> ?

<NON_EVENT_STRUCTURE> = NO 1
NO NO Enum:EVEN | NO-DATE ?, <NOTE_STRUCTURE> *
NO-DATE DATE DatePeriod | PHRASE ?

<NOTE_STRUCTURE> = NOTE 1, SNOTE 1
NOTE NOTE Text | MIME ?, LANG ?, NOTE-TRAN *
SNOTE SNOTE @SNOTE

<PERSONAL_NAME_PIECES> = NPFX *, GIVN *, NICK *, SPFX *, SURN *, NSFX *
NPFX NPFX Text
GIVN GIVN Text
NICK NICK Text
SPFX SPFX Text
SURN SURN Text
NSFX NSFX Text

<PERSONAL_NAME_STRUCTURE> = INDI-NAME 1
INDI-NAME NAME PersonalName | NAME-TYPE ?, <PERSONAL_NAME_PIECES> ?, NAME-TRAN *, <NOTE_STRUCTURE> *
NAME-TYPE TYPE Enum:NAME-TYPE | PHRASE ?
NAME-TRAN TRAN PersonalName | LANG 1, <PERSONAL_NAME_PIECES> ?

<PLACE_STRUCTURE> = PLAC 1
PLAC PLAC List:Text | PLAC-FORM ?, LANG ?, PLAC-TRAN *, MAP ?, EXID *, <NOTE_STRUCTURE> *
PLAC-FORM FORM List:Text
PLAC-TRAN TRAN List:Text | LANG 1
MAP MAP - | LATI 1, LONG 1
LATI LATI Special
LONG LONG Special
)";

// The standard values of the enumeration sets the tables name.
const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> enumerationSets = {
    {"SEX", {"M", "F", "X", "U"}},
    {"RESN", {"CONFIDENTIAL", "LOCKED", "PRIVACY"}},
    {"PEDI", {"ADOPTED", "BIRTH", "FOSTER", "SEALING", "OTHER"}},
    {"FAMC-STAT", {"CHALLENGED", "DISPROVEN", "PROVEN"}},
    {"NAME-TYPE", {"AKA", "BIRTH", "IMMIGRANT", "MAIDEN", "MARRIED", "PROFESSIONAL", "OTHER"}},
    {"ADOP", {"HUSB", "WIFE", "BOTH"}},
    {"ROLE",
     {"CHIL", "CLERGY", "FATH", "FRIEND", "GODP", "HUSB", "MOTH", "MULTIPLE", "NGHBR", "OFFICIATOR", "PARENT", "SPOU",
      "WIFE", "WITN", "OTHER"}},
    {"EVEN", {"ADOP", "BAPM", "BARM", "BASM", "BIRT", "BLES", "BURI", "CENS", "CHR",  "CHRA", "CONF",
              "CREM", "DEAT", "EMIG", "FCOM", "GRAD", "IMMI", "NATU", "ORDN", "PROB", "RETI", "WILL",
              "ANUL", "DIV",  "DIVF", "ENGA", "MARB", "MARC", "MARL", "MARR", "MARS"}},
};

// The records by tag.
const std::map<std::string, std::string, std::less<>> recordTypes = {
    {"INDI", "record-INDI"}, {"FAM", "record-FAM"}, {"SUBM", "record-SUBM"}, {"SNOTE", "record-SNOTE"}};

// Required means at least one and singular means at most one. With both false, the default, any
// number may occur, none included.
struct Cardinality {
    bool required = false;
    bool singular = false;
};

// A structure type or a rule among the substructures of another.
struct Member {
    // A leading '<' marks a rule, looked up with its brackets in Tables::rules; any other name is
    // a key of Tables::types.
    std::string name;
    Cardinality cardinality;
};

// One type line of the table without its name. A tag does not identify a type: DATE and NO-DATE
// both have the tag DATE, but one takes a DateValue and the other a DatePeriod.
struct StructureType {
    std::string tag;
    // The table's third word as written, such as "-", "Enum:SEX" or "@INDI". It must not be empty,
    // because checkPayload reads its first character.
    std::string payload;
    // Kept as the table lists them, rules unresolved; expand turns them into tags when a structure
    // is checked.
    std::vector<Member> members;
};

// Both maps are keyed by the names the table uses and not by tags, so members can be looked up
// without any conversion.
struct Tables {
    std::map<std::string, StructureType, std::less<>> types;
    std::map<std::string, std::vector<Member>, std::less<>> rules;
};

// Splits a list such as "GEDC 1, SCHMA ?" at its commas. Reading with >> drops the blank after
// each comma, so the second item gives the name "SCHMA" and the mark "?".
std::vector<Member> membersOf(std::string_view text) {
    std::vector<Member> members;
    std::istringstream list{std::string(text)};
    for (std::string item; std::getline(list, item, ',');) {
        std::istringstream words(item);
        Member member;
        std::string mark;
        words >> member.name >> mark;
        // "1" gives required and singular, "?" only singular, "+" only required, and "*" neither.
        member.cardinality = {mark == "1" || mark == "+", mark == "1" || mark == "?"};
        members.push_back(member);
    }
    return members;
}

// Parses the table on the first call and returns the same object afterwards, so references into it
// stay good for the rest of the run.
const Tables& tables() {
    static const Tables read = [] {
        Tables result;
        std::istringstream lines{std::string(structureTable)};
        for (std::string line; std::getline(lines, line);) {
            // The raw string opens with a line break and has blank lines between its groups. They
            // must be skipped before line.front() is read.
            if (line.empty()) continue;
            if (line.front() == '<') {
                // The key keeps its angle brackets: "<CHANGE_DATE> = CHAN 1" is stored under
                // "<CHANGE_DATE>", the very text a member list uses to name it.
                const std::size_t equals = line.find(" = ");
                result.rules[line.substr(0, equals)] = membersOf(line.substr(equals + 3));
                continue;
            }
            // A type without substructures has no bar. The position is then npos, substr takes the
            // whole line, and the member list stays empty, as for "SEX SEX Enum:SEX".
            const std::size_t bar = line.find(" | ");
            std::istringstream words(line.substr(0, bar));
            std::string name;
            StructureType type;
            words >> name >> type.tag >> type.payload;
            if (bar != std::string::npos) type.members = membersOf(line.substr(bar + 3));
            result.types[name] = type;
        }
        return result;
    }();
    return read;
}

// A substructure a structure may hold: its type and its cardinality there,
// a rule's cardinality combined with its members' (required only where both
// are, singular only where both are).
struct Allowed {
    // The key into Tables::types with which checkStructure goes on to check a child that has this
    // tag.
    std::string type;
    Cardinality cardinality;
};

// Flattens a member list into a map from tag to what is allowed there, following rules by
// recursion. For DATE under BIRT the path is <INDIVIDUAL_EVENT_DETAIL> ?, <EVENT_DETAIL> 1,
// <DATE_VALUE> ?, DATE 1: one optional step makes it optional, and since each step is singular, at
// most one DATE may occur. PHON on the same path is marked "*" and so may repeat.
void expand(const std::vector<Member>& members, Cardinality outer, std::map<std::string, Allowed>& allowed) {
    for (const Member& member : members) {
        const Cardinality combined{outer.required && member.cardinality.required,
                                   outer.singular && member.cardinality.singular};
        if (member.name.front() == '<') {
            // at() throws when the table names a rule or type that has no line of its own, so a
            // new member needs its definition in the table as well.
            expand(tables().rules.at(member.name), combined, allowed);
        } else {
            // emplace keeps the first entry for a tag. A type's expanded members therefore need
            // distinct tags, or the later type would be ignored.
            allowed.emplace(tables().types.at(member.name).tag, Allowed{member.name, combined});
        }
    }
}

// ---- The grammars of the payloads ------------------------------------------

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool isUcletter(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool isTagchar(char ch) { return isUcletter(ch) || isDigit(ch) || ch == '_'; }

// The test for empty text is needed because all_of is true for an empty range.
bool isInteger(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isDigit); }
bool isStdTag(std::string_view text) {
    return !text.empty() && isUcletter(text.front()) && std::all_of(text.begin(), text.end(), isTagchar);
}
// An underscore alone is not enough; at least one more tag character must follow.
bool isExtTag(std::string_view text) {
    return text.size() >= 2 && text.front() == '_' && std::all_of(text.begin(), text.end(), isTagchar);
}
// At least one character must stand between the two @ signs, and only capitals, digits and
// underscores may: "@I1@" passes, "@@" and "@i1@" do not.
bool isXref(std::string_view text) {
    return text.size() >= 3 && text.front() == '@' && text.back() == '@' &&
           std::all_of(text.begin() + 1, text.end() - 1, isTagchar);
}

// Splits at each single blank and keeps empty words, so a doubled, leading or trailing blank shows
// up as "". The callers rely on that to find bad spacing. Empty text gives one empty word, so the
// result is never empty and front() may be read.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t start = 0;;) {
        const std::size_t blank = text.find(' ', start);
        // On the last word blank is npos, and the huge count that results makes substr take the
        // rest of the text.
        words.emplace_back(text.substr(start, blank - start));
        if (blank == std::string_view::npos) return words;
        start = blank + 1;
    }
}

// The order matters: dateFault passes a month's position here, counted from zero, to mostDays.
const std::vector<std::string> gregorianMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// COMP stands last, at index 12, which mostDays treats as the short month of at most 6 days.
const std::vector<std::string> frenchMonths = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                               "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
const std::vector<std::string> hebrewMonths = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                               "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
// Words that introduce or join dates. dateFault refuses them anywhere inside a single date, so
// callers must cut them off first.
const std::set<std::string, std::less<>> dateRestrict = {"FROM", "TO", "BET", "AND", "BEF", "AFT", "ABT", "CAL", "EST"};

// The most days a month of the calendar has in the year (a year of the
// Gregorian and Julian calendars counted after the epoch unless bce).
int mostDays(std::string_view calendar, std::size_t month, int year, bool bce) {
    if (calendar == "GREGORIAN" || calendar == "JULIAN") {
        constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Months count from zero, so 1 is February, the one month here whose length depends on the
        // year.
        if (month != 1) return days[month];
        // Before the epoch no leap year is worked out, and 29 February is accepted in any year.
        if (bce) return 29;
        // 1900 divides by 4 and by 100 but not by 400, so February has 28 days in the Gregorian
        // calendar and 29 in the Julian one. 2000 divides by 400 and has 29 in both.
        const bool leap = calendar == "JULIAN" ? year % 4 == 0 : (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    if (calendar == "FRENCH_R") return month == 12 ? 6 : 30;
    if (calendar == "HEBREW") return 30;
    return 36;  // the largest any known calendar has
}

// Why the words [begin, end) are not a `date`; empty when they are one.
std::string dateFault(const std::vector<std::string>& words, std::size_t begin, std::size_t end) {
    // This comes first so that a misplaced keyword is named as such and not reported as a bad year
    // or month: "ABT BEF 1850" gives "BEF out of place".
    for (std::size_t at = begin; at < end; ++at) {
        if (dateRestrict.count(words[at])) return words[at] + " out of place";
    }
    std::string calendar = "GREGORIAN";
    // The calendar is optional and Gregorian by default. Taking it moves begin on, so from here
    // the range holds only day, month, year and epoch.
    if (begin < end && (words[begin] == "GREGORIAN" || words[begin] == "JULIAN" || words[begin] == "FRENCH_R" ||
                        words[begin] == "HEBREW" || isExtTag(words[begin]))) {
        calendar = words[begin++];
    }
    if (begin == end) return "no year";
    bool bce = false;
    // An epoch needs a word before it to be the year. A lone "BCE" is left in place and fails
    // below as a year that is not an integer.
    if (end - begin >= 2 && (words[end - 1] == "BCE" || isExtTag(words[end - 1]))) {
        const bool standardCalendar = calendar == "GREGORIAN" || calendar == "JULIAN";
        // BCE belongs to the Gregorian and Julian calendars, and an extension tag can be an epoch
        // only in an extension calendar.
        if (words[end - 1] == "BCE" ? !standardCalendar : !isExtTag(calendar)) {
            return "epoch " + words[end - 1] + " in the " + calendar + " calendar";
        }
        bce = true;
        --end;
    }
    // The date is read from its end, because the year is the one part that must be there: "1850",
    // "JAN 1850" and "5 JAN 1850" all end with it.
    const std::string& year = words[end - 1];
    if (!isInteger(year)) return "year " + year + " is not an integer";
    if (year.size() > 1 && year.front() == '0') return "year " + year + " with a leading zero";
    if (year == "0") return "year 0";
    if (end - begin > 3) return "too many words";
    if (end - begin == 1) return {};
    const std::string& month = words[end - 2];
    // An extension calendar has no list of months here, so the pointer is null, and its months are
    // only checked for the form of an extension tag.
    const std::vector<std::string>* months = calendar == "FRENCH_R" ? &frenchMonths
                                             : calendar == "HEBREW" ? &hebrewMonths
                                             : isExtTag(calendar)   ? nullptr
                                                                    : &gregorianMonths;
    std::size_t monthIndex = 0;
    if (months == nullptr) {
        if (!isExtTag(month)) return "month " + month + " of an extension calendar is not an extension tag";
    } else {
        auto found = std::find(months->begin(), months->end(), month);
        if (found == months->end()) return "month " + month + " is not one of the " + calendar + " calendar";
        monthIndex = static_cast<std::size_t>(found - months->begin());
    }
    if (end - begin == 2) return {};
    const std::string& day = words[begin];
    if (!isInteger(day) || day.front() == '0') return "day " + day + " is not a day";
    // Traced for "29 FEB 1900": month index 1 and year 1900 give 28, so the day is refused.
    // "JULIAN 29 FEB 1900" gives 29 and passes.
    const int most = months == nullptr ? 36 : mostDays(calendar, monthIndex, std::stoi(year), bce);
    // The length is tested before stoi, so a long run of digits is refused without being
    // converted.
    if (day.size() > 2 || std::stoi(day) > most) return "day " + day + " past the end of " + month;
    return {};
}

// Returns the reason a date value is wrong, or an empty string when it is right. With periodOnly
// set, only the FROM and TO forms are accepted. The first word chooses the form, and dateFault
// then checks each date without its keywords.
std::string dateValueFault(std::string_view value, bool periodOnly) {
    // An empty date value is allowed; whether the payload as a whole may be empty is settled in
    // checkPayload.
    if (value.empty()) return {};
    const std::vector<std::string> words = wordsOf(value);
    if (std::find(words.begin(), words.end(), "") != words.end()) return "not one blank between its words";
    const std::string& first = words.front();
    // Checks a form of two dates joined by the word second. "BET 1850 AND 1860" has AND at index
    // 2, so the words [1, 2) and [3, 4) are checked as dates. When the joining word is missing,
    // FROM is read as an open period with one date, while BET is a fault.
    auto pair = [&](const char* second, bool secondNeeded) -> std::string {
        auto at = std::find(words.begin() + 1, words.end(), second);
        if (at == words.end()) {
            if (secondNeeded) return "no " + std::string(second);
            return dateFault(words, 1, words.size());
        }
        const auto split = static_cast<std::size_t>(at - words.begin());
        std::string fault = dateFault(words, 1, split);
        // Only the first fault is returned; the second date is looked at when the first one is
        // good.
        return fault.empty() ? dateFault(words, split + 1, words.size()) : fault;
    };
    if (first == "FROM") return pair("TO", false);
    if (first == "TO") return dateFault(words, 1, words.size());
    if (periodOnly) return "not a date period";
    if (first == "BET") return pair("AND", true);
    if (first == "AFT" || first == "BEF" || first == "ABT" || first == "CAL" || first == "EST") {
        return dateFault(words, 1, words.size());
    }
    if (dateRestrict.count(first)) return first + " out of place";
    return dateFault(words, 0, words.size());
}

// Asks for exactly three words, the first starting with a digit. That rules out keywords and a
// leading calendar name, so dateFault reads the words as a Gregorian day, month and year.
std::string dateExactFault(std::string_view value) {
    const std::vector<std::string> words = wordsOf(value);
    if (words.size() != 3 || words[0].empty() || !isDigit(words[0].front())) return "not day, month and year";
    return dateFault(words, 0, 3);
}

bool twoDigitsBelow(std::string_view text, int limit) {
    // The digits are checked before stoi, which would throw on other text. Both must be there, so
    // "5" is refused where "05" is accepted.
    return text.size() == 2 && isDigit(text[0]) && isDigit(text[1]) && std::stoi(std::string(text)) < limit;
}

// Accepts hours and minutes with optional seconds, a fraction of a second and a final Z. The hour
// may have one or two digits, the other parts need two: "5:47" and "05:47:41.5Z" pass, "5:7" does
// not.
bool isTime(std::string_view value) {
    if (value.ends_with('Z')) value.remove_suffix(1);
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2) return false;
    const std::string_view hour = value.substr(0, colon);
    if (!isInteger(hour) || std::stoi(std::string(hour)) > 23) return false;
    std::string_view rest = value.substr(colon + 1);
    // substr gives fewer than two characters when the text is short, and twoDigitsBelow refuses
    // those. Only after that is it sound to remove two characters.
    if (!twoDigitsBelow(rest.substr(0, 2), 60)) return false;
    rest.remove_prefix(2);
    if (rest.empty()) return true;
    if (rest.front() != ':' || !twoDigitsBelow(rest.substr(1, 2), 60)) return false;
    rest.remove_prefix(3);
    // A point needs at least one digit after it, since isInteger refuses empty text.
    return rest.empty() || (rest.front() == '.' && isInteger(rest.substr(1)));
}

// Reads an optional "< " or "> " and then numbers with the units y, m, w and d, each at most once
// and in that order. An empty age is accepted, but a bound with nothing after it is not.
bool isAge(std::string_view value) {
    if (value.empty()) return true;
    if (value.starts_with("< ") || value.starts_with("> ")) value.remove_prefix(2);
    const std::string units = "ymwd";
    std::size_t next = 0;
    const std::vector<std::string> words = wordsOf(value);
    for (const std::string& word : words) {
        if (word.size() < 2 || !isInteger(word.substr(0, word.size() - 1))) return false;
        const std::size_t unit = units.find(word.back());
        // next is the first unit still allowed. "8y 3m" moves it from 0 to 1 and then to 2 and
        // passes; in "3m 8y" the m moves it to 2, and y at position 0 is refused.
        if (unit == std::string::npos || unit < next) return false;
        next = unit + 1;
    }
    return true;
}

// Refuses an empty name and control characters. Slashes must come as one pair, as in "Johann
// /Weber/", or not at all.
bool isPersonalName(std::string_view value) {
    if (value.empty()) return false;
    for (char ch : value) {
        if (static_cast<unsigned char>(ch) < 0x20) return false;
    }
    const auto slashes = std::count(value.begin(), value.end(), '/');
    return slashes == 0 || slashes == 2;
}

// Checks the shape of a language tag, not whether the language exists. The first part needs two to
// eight letters; later parts need one to eight letters or digits, so "de" and "de-1996" pass and
// "d" and "de-" do not.
bool isLanguage(std::string_view value) {
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t dash = value.find('-', start);
        const std::string_view subtag = value.substr(start, dash - start);
        const bool alphanumeric = std::all_of(subtag.begin(), subtag.end(), [&](char ch) {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (!first && isDigit(ch));
        });
        if (!alphanumeric || subtag.empty() || subtag.size() > 8 || (first && subtag.size() < 2)) return false;
        if (dash == std::string_view::npos) return true;
        start = dash + 1;
        first = false;
    }
}

// Extension tags are accepted in every set. Any other value must have the form of a standard tag
// or an integer before its set is searched, so "f" is refused for SEX.
bool isEnumeration(std::string_view value, std::string_view set) {
    if (isExtTag(value)) return true;
    if (!isStdTag(value) && !isInteger(value)) return false;
    auto found = enumerationSets.find(set);
    // A set without an entry in enumerationSets accepts every well-formed value, so a new set
    // named in the table needs its values added there to be enforced.
    return found == enumerationSets.end() || found->second.count(value) != 0;
}

// Each item is checked without the blanks around it, so "PRIVACY, LOCKED" passes. A trailing comma
// leaves an empty item, which is refused.
bool isEnumerationList(std::string_view value, std::string_view set) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = value.find(',', start);
        std::string_view item = value.substr(start, comma - start);
        while (item.starts_with(' ')) item.remove_prefix(1);
        while (item.ends_with(' ')) item.remove_suffix(1);
        if (!isEnumeration(item, set)) return false;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

// Expects a slash with text on both sides, and a semicolon if anything follows the subtype:
// "text/plain" and "text/html; charset=utf-8" pass, "text/" does not.
bool isMediaType(std::string_view value) {
    auto tokenChar = [](char ch) {
        return isalnum(static_cast<unsigned char>(ch)) ||
               std::string_view("!#$&^_.+-").find(ch) != std::string_view::npos;
    };
    const std::size_t slash = value.find('/');
    if (slash == std::string_view::npos || slash == 0) return false;
    std::size_t end = slash + 1;
    while (end < value.size() && tokenChar(value[end])) ++end;
    return end > slash + 1 && (end == value.size() || value.substr(end).find(';') != std::string_view::npos);
}

// ---- Reading the lines -----------------------------------------------------

struct Node {
    // Counted from 1 and used in fault messages.
    int line = 0;
    int level = 0;
    std::string xref;
    std::string tag;
    std::string value;  // CONT lines joined with "\n"; a leading "@@" read as "@"
    // Set only for a value with a single leading @ in the form of a cross-reference. It tells a
    // real pointer "@I1@" from the text "@@I1@", whose value reads the same once its first @ is
    // dropped.
    bool pointer = false;
    std::vector<Node> children;
};

// Holds the state of one check. checkCharacters, readLines and checkRecords are to be called in
// that order on a fresh object; the last needs the finished records, and nothing is cleared
// between runs.
struct Checker {
    std::vector<std::string> faults;
    // byXref points into this vector, so it must not grow once checkRecords has begun.
    std::vector<Node> records;
    std::map<std::string, const Node*> byXref;
    // Filled while structures are walked and compared with the header's SCHMA at the end.
    std::set<std::string> extensionTagsUsed;

    void fault(int line, const std::string& what) {
        faults.push_back((line > 0 ? "line " + std::to_string(line) + ": " : "") + what);
    }

    // Every character UTF-8 and none of those the standard bans.
    void checkCharacters(std::string_view bytes) {
        int line = 1;
        for (std::size_t at = 0; at < bytes.size();) {
            const auto lead = static_cast<unsigned char>(bytes[at]);
            // The high bits of the first byte give the length of the sequence. 0 marks a byte that
            // cannot start one, such as a stray continuation byte.
            std::size_t length = lead < 0x80             ? 1
                                 : (lead & 0xE0) == 0xC0 ? 2
                                 : (lead & 0xF0) == 0xE0 ? 3
                                 : (lead & 0xF8) == 0xF0 ? 4
                                                         : 0;
            char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
            // A sequence cut off by the end of the data is invalid. The test also keeps the loop
            // below from reading past the end.
            bool valid = length != 0 && at + length <= bytes.size();
            for (std::size_t i = 1; valid && i < length; ++i) {
                const auto next = static_cast<unsigned char>(bytes[at + i]);
                valid = (next & 0xC0) == 0x80;
                code = code << 6 | (next & 0x3F);
            }
            // The smallest code each length may carry, indexed by length. C0 80 decodes to 0,
            // which is below 0x80, so this overlong form is refused although its bits have the
            // right shape.
            constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (!valid || code < least[length] || code > 0x10FFFF) {
                fault(line, "a byte that is not UTF-8");
                // Only one byte is skipped, so a good character right after a broken one is still
                // read from its start.
                ++at;
                continue;
            }
            // Surrogates such as ED A0 80 pass the tests of length and least value above and are
            // caught here. Tab, line feed and carriage return are the control characters allowed.
            const bool banned = (code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D) ||
                                (code >= 0x7F && code <= 0x9F) || (code >= 0xD800 && code <= 0xDFFF) ||
                                code == 0xFFFE || code == 0xFFFF;
            if (banned) fault(line, "a character the standard bans, U+" + std::to_string(code));
            if (code == '\n') ++line;
            at += length;
        }
    }

    // The lines as a tree, by the line grammar and the rules of levels and
    // continuation lines.
    void readLines(std::string_view text) {
        // Entry n is the latest structure of level n, so the size is the level of the latest
        // placed line plus one, and the last entry is the parent for a line one level deeper.
        std::vector<Node*> open;  // the structure each level's nearest line opened; nullptr for a CONT
        // Null after a line that could not be placed, so that a CONT following it is reported and
        // not joined to an older structure.
        Node* last = nullptr;     // the structure of the line before, whose CONT may come next
        std::string terminator;
        int number = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            ++number;
            std::size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) {
                fault(number, "no line terminator at the end of the file");
                end = text.size();
            }
            std::string_view line = text.substr(pos, end - pos);
            std::size_t next = end;
            // Takes CR, LF or CR LF as one terminator. The first one found sets the style that
            // later lines are compared with.
            if (next < text.size() && text[next] == '\r') ++next;
            if (next < text.size() && text[next] == '\n') ++next;
            const std::string_view thisTerminator = text.substr(end, next - end);
            if (terminator.empty()) terminator = thisTerminator;
            if (thisTerminator != terminator) fault(number, "another line terminator than the first line's");
            pos = std::max(next, end + 1);

            // Level D [Xref D] Tag [D LineVal]
            std::size_t at = 0;
            while (at < line.size() && isDigit(line[at])) ++at;
            const std::string_view level = line.substr(0, at);
            // Also catches an empty line. A level has no leading zero, so "01 NAME" is refused
            // while "0 HEAD" passes.
            if (level.empty() || (level.size() > 1 && level.front() == '0') || at >= line.size() || line[at] != ' ') {
                fault(number, "no level and blank: " + std::string(line));
                last = nullptr;
                continue;
            }
            Node node;
            node.line = number;
            node.level = std::stoi(std::string(level));
            std::string_view rest = line.substr(at + 1);
            if (rest.starts_with('@')) {
                const std::size_t blank = rest.find(' ');
                node.xref = std::string(rest.substr(0, blank));
                // "@VOID@" has the form of a cross-reference but is kept for pointers that lead
                // nowhere, so no record may be named by it.
                if (!isXref(node.xref) || node.xref == "@VOID@") fault(number, "not a cross-reference: " + node.xref);
                rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
            }
            const std::size_t blank = rest.find(' ');
            node.tag = std::string(rest.substr(0, blank));
            if (!isStdTag(node.tag) && !isExtTag(node.tag)) fault(number, "not a tag: " + node.tag);
            if (blank != std::string_view::npos) {
                const std::string_view value = rest.substr(blank + 1);
                if (value.empty()) fault(number, "a blank after the tag and no value");
                // A doubled @ marks text that begins with @. One is dropped, so "@@home" is stored
                // as "@home" and is not taken for a pointer.
                if (value.starts_with("@@")) {
                    node.value = std::string(value.substr(1));
                } else if (value.starts_with('@')) {
                    node.pointer = isXref(value);
                    if (!node.pointer) fault(number, "a value starting with a single @ that is no pointer");
                    node.value = std::string(value);
                } else {
                    node.value = std::string(value);
                }
            }

            // A line may go at most one level deeper than the one before. After a level 1 line
            // open has two entries, so level 2 is accepted and level 3 is not.
            if (node.level > static_cast<int>(open.size())) {
                fault(number, "level " + std::to_string(node.level) + " with no line of level " +
                                  std::to_string(node.level - 1) + " before it");
                last = nullptr;
                continue;
            }
            // Closes the structures at this level and below. After a level 3 line, a level 1 line
            // cuts open to one entry, the record, which becomes its parent.
            open.resize(static_cast<std::size_t>(node.level));
            if (node.tag == "CONC") fault(number, "CONC, which 7.0 does not have");
            if (node.tag == "CONT") {
                // last stays at the structure through a run of CONT lines, so each is joined to
                // the same value. A CONT after another substructure fails here, because last has
                // by then moved to that deeper structure.
                if (last == nullptr || last->level != node.level - 1) {
                    fault(number, "a CONT that does not follow its structure's line or another CONT");
                } else {
                    if (!node.xref.empty() || node.pointer) fault(number, "a CONT with a cross-reference or pointer");
                    if (last->pointer) fault(number, "a CONT after a pointer");
                    last->value += "\n" + node.value;
                }
                // The null entry takes up the level of the CONT, so a line placed beneath it is
                // reported and not hung on the wrong parent.
                open.push_back(nullptr);
                continue;
            }
            if (node.level == 0) {
                // The vector may move its records when it grows. By now open is empty and last is
                // set anew, so no pointer to a moved record is used again.
                records.push_back(std::move(node));
                last = &records.back();
                open.push_back(last);
                continue;
            }
            // The level is at least 1 here and open has exactly that many entries, so back()
            // exists.
            Node* parent = open.back();
            if (parent == nullptr) {
                fault(number, "a substructure under a CONT");
                last = nullptr;
                continue;
            }
            if (!node.xref.empty()) fault(number, "a substructure with a cross-reference: " + node.xref);
            // Growth may move the parent's earlier children. open was cut back to the parent and
            // last is replaced at once, so neither keeps a pointer into the moved ones.
            parent->children.push_back(std::move(node));
            last = &parent->children.back();
            open.push_back(last);
        }
    }

    // Checks a node's value against the payload its type asks for: pointers first, then the
    // payload "-", then empty values, and last the grammar of the data type. Text, Special and
    // List:Text have no grammar test here. byXref must be complete beforehand.
    void checkPayload(const Node& node, const StructureType& type) {
        const std::string& payload = type.payload;
        const std::string where = node.tag + " " + node.value;
        if (payload.front() == '@') {
            if (node.value.empty()) {
                fault(node.line, node.tag + " without its pointer");
            } else if (!node.pointer) {
                fault(node.line, where + ": not a pointer");
            } else if (node.value != "@VOID@") {
                auto target = byXref.find(node.value);
                if (target == byXref.end()) {
                    fault(node.line, where + ": a pointer to no record");
                } else if (target->second->tag != payload.substr(1)) {
                    // The payload "@INDI" without its @ is the tag the target record must have, so
                    // a HUSB pointing at a FAM is reported.
                    fault(node.line, where + ": points at a " + target->second->tag + ", not a " + payload.substr(1));
                }
            }
            return;
        }
        if (node.pointer) {
            fault(node.line, where + ": a pointer where the payload is " + payload);
            return;
        }
        const std::string& value = node.value;
        if (payload == "-") {
            if (!value.empty()) fault(node.line, where + ": a payload where none may be");
            return;
        }
        // For the other data types, such as Integer, PersonalName and the enumerations, an empty
        // value is a fault.
        const bool mayBeEmpty = payload == "Text" || payload == "Special" || payload == "DateValue" ||
                                payload == "DatePeriod" || payload == "Age" || payload == "List:Text" || payload == "Y";
        if (value.empty()) {
            if (!mayBeEmpty) fault(node.line, node.tag + ": no payload, where a " + payload + " must be");
            return;
        }
        // The value holds a line break only where CONT lines were joined to it, and only Text and
        // Special may run over several lines.
        if (value.find('\n') != std::string::npos && payload != "Text" && payload != "Special") {
            fault(node.line, where + ": a line break in a " + payload);
        }
        std::string why;
        // Each branch below joins the payload's name with a failed test, so a good value matches
        // none of them and leaves why empty.
        if (payload == "DateValue" || payload == "DatePeriod") {
            why = dateValueFault(value, payload == "DatePeriod");
        } else if (payload == "DateExact") {
            why = dateExactFault(value);
        } else if (payload == "Time" && !isTime(value)) {
            why = "not a time";
        } else if (payload == "Age" && !isAge(value)) {
            why = "not an age";
        } else if (payload == "PersonalName" && !isPersonalName(value)) {
            why = "not a personal name";
        } else if (payload == "Language" && !isLanguage(value)) {
            why = "not a language tag";
        } else if (payload == "Integer" && !isInteger(value)) {
            why = "not an integer";
        } else if (payload == "Y" && value != "Y") {
            why = "neither Y nor empty";
        } else if (payload == "MediaType" && !isMediaType(value)) {
            // The prefix "Enum:" has 5 characters and "List:Enum:" has 10; what follows is the key
            // into enumerationSets, "SEX" for "Enum:SEX".
            why = "not a media type";
        } else if (payload.starts_with("Enum:") && !isEnumeration(value, payload.substr(5))) {
            why = "not a value of " + payload.substr(5);
        } else if (payload.starts_with("List:Enum:") && !isEnumerationList(value, payload.substr(10))) {
            why = "not a list of " + payload.substr(10);
        }
        if (!why.empty()) fault(node.line, where + ": " + why);
    }

    // Checks one node as the named type and then its children by recursion. The type comes from
    // the caller because the tag is not enough: TYPE under EXID is another type than TYPE under
    // BIRT. The name must be in the table, or at() throws.
    void checkStructure(const Node& node, const std::string& typeName) {
        const StructureType& type = tables().types.at(typeName);
        checkPayload(node, type);
        // A bare "1 BIRT" is a fault, while "1 BIRT Y" or a BIRT with a DATE below it is not.
        if (node.value.empty() && node.children.empty()) {
            fault(node.line, node.tag + " with neither a payload nor a substructure");
        }
        std::map<std::string, Allowed> allowed;
        // Required and singular is the neutral start, since expand joins cardinalities with "and"
        // and the members then keep their own.
        expand(type.members, Cardinality{true, true}, allowed);
        std::map<std::string, int> counts;
        for (const Node& child : node.children) {
            if (isExtTag(child.tag)) {
                // Extension structures may stand anywhere. They are recorded for the schema check,
                // and their contents are not held against the table.
                noteExtensions(child);
                continue;
            }
            auto found = allowed.find(child.tag);
            if (found == allowed.end()) {
                fault(child.line, node.tag + " may not hold " + child.tag);
                continue;
            }
            ++counts[child.tag];
            checkStructure(child, found->second.type);
        }
        for (const auto& [tag, substructure] : allowed) {
            // The index operator gives 0 for a tag that never came up, so missing required
            // substructures are found by the same loop as repeated ones.
            const int count = counts[tag];
            if (substructure.cardinality.required && count == 0) fault(node.line, node.tag + " without its " + tag);
            if (substructure.cardinality.singular && count > 1) {
                fault(node.line, node.tag + " with " + std::to_string(count) + " " + tag + ", where one may be");
            }
        }
    }

    // An extension structure: its tag and those of its own extensions.
    void noteExtensions(const Node& node) {
        if (isExtTag(node.tag)) extensionTagsUsed.insert(node.tag);
        // Children with standard tags are followed too, since an extension may lie deeper below
        // them.
        for (const Node& child : node.children) noteExtensions(child);
    }

    // Must run after the other records, because it compares SCHMA with the extension tags they
    // used. Those in the header itself are added by checkStructure before the comparison is made.
    void checkHeader(const Node& head) {
        if (!head.xref.empty() || !head.value.empty()) fault(head.line, "HEAD with a cross-reference or a value");
        checkStructure(head, "HEAD");
        const Node* gedc = nullptr;
        const Node* schema = nullptr;
        for (const Node& child : head.children) {
            if (child.tag == "GEDC") gedc = &child;
            if (child.tag == "SCHMA") schema = &child;
        }
        if (gedc != nullptr) {
            for (const Node& version : gedc->children) {
                // "7.0" and forms such as "7.0.14" are accepted. A GEDC without any VERS is
                // reported by checkStructure.
                if (version.tag == "VERS" && version.value != "7.0" && !version.value.starts_with("7.0.")) {
                    fault(version.line, "GEDC VERS " + version.value + ", not 7.0");
                }
            }
        }
        std::set<std::string> documented;
        if (schema != nullptr) {
            for (const Node& definition : schema->children) {
                const std::size_t blank = definition.value.find(' ');
                const std::string tag = definition.value.substr(0, blank);
                // The value must be an extension tag, one blank and a nonempty rest without
                // blanks. The form of the URI itself is not examined.
                if (!isExtTag(tag) || blank == std::string::npos || blank + 1 == definition.value.size() ||
                    definition.value.find(' ', blank + 1) != std::string::npos) {
                    fault(definition.line, "TAG " + definition.value + ": not an extension tag and a URI");
                }
                if (!documented.insert(tag).second) fault(definition.line, "TAG " + tag + " defined twice");
            }
        }
        // The two sets must match: a tag in use needs a definition, and a definition needs a use.
        // Both faults concern the whole file and carry no line.
        for (const std::string& tag : extensionTagsUsed) {
            if (!documented.count(tag)) fault(0, "extension tag " + tag + " used and not in SCHMA");
        }
        for (const std::string& tag : documented) {
            if (!extensionTagsUsed.count(tag)) fault(0, "extension tag " + tag + " in SCHMA and not used");
        }
    }

    // A family's partners name it with FAMS, its children with FAMC.
    void checkLinksBack(const Node& family) {
        for (const Node& link : family.children) {
            const char* back = link.tag == "CHIL"                         ? "FAMC"
                               : link.tag == "HUSB" || link.tag == "WIFE" ? "FAMS"
                                                                          : nullptr;
            // Substructures other than CHIL, HUSB and WIFE have no link to look for. A missing or
            // malformed pointer has already been reported by checkPayload.
            if (back == nullptr || !link.pointer) continue;
            auto individual = byXref.find(link.value);
            // A target that is missing or of the wrong kind was reported by checkPayload as well,
            // so it does not get a second message.
            if (individual == byXref.end() || individual->second->tag != "INDI") continue;
            const std::vector<Node>& links = individual->second->children;
            const bool named = std::any_of(links.begin(), links.end(), [&](const Node& node) {
                return node.tag == back && node.value == family.xref;
            });
            if (!named)
                fault(link.line, family.xref + " " + link.tag + " " + link.value + " with no " + back + " back");
        }
    }

    // Takes two passes, because a pointer may lead to a record further down: the first collects
    // the cross-references, the second checks the structures against them.
    void checkRecords() {
        if (records.empty() || records.front().tag != "HEAD") fault(1, "the file does not start with HEAD");
        if (records.empty() || records.back().tag != "TRLR") fault(0, "the file does not end with TRLR");
        for (const Node& record : records) {
            // emplace keeps the first record of a doubled cross-reference, and pointers to that
            // name are resolved to it.
            if (!record.xref.empty() && !byXref.emplace(record.xref, &record).second) {
                fault(record.line, "cross-reference " + record.xref + " used twice");
            }
        }
        for (std::size_t index = 0; index < records.size(); ++index) {
            const Node& record = records[index];
            if (record.tag == "HEAD") {
                if (index != 0) fault(record.line, "HEAD other than first");
                // The header waits until the end. Only one in first place is checked then; any
                // other has just been reported.
                continue;
            }
            if (record.tag == "TRLR") {
                if (index + 1 != records.size()) fault(record.line, "TRLR other than last");
                if (!record.xref.empty() || !record.value.empty() || !record.children.empty()) {
                    fault(record.line, "TRLR with more than its tag");
                }
                // TRLR is handled here because checkStructure would fault it for having neither a
                // payload nor a substructure, which is just what it must be.
                continue;
            }
            if (isExtTag(record.tag)) {
                noteExtensions(record);
                continue;
            }
            auto type = recordTypes.find(record.tag);
            if (type == recordTypes.end()) {
                fault(record.line, "not a record this checker knows: " + record.tag);
                continue;
            }
            checkStructure(record, type->second);
            if (record.tag == "FAM") checkLinksBack(record);
        }
        // Last: the header's schema is held against every extension tag used.
        if (!records.empty() && records.front().tag == "HEAD") checkHeader(records.front());
    }
};

// Copies a node with its whole subtree. The line number and the pointer flag are left behind, so
// in the result a pointer "@I1@" and text written as "@@I1@" have the same value.
GedcomNode asGedcomNode(const Node& node) {
    GedcomNode read;
    read.level = node.level;
    read.xref = node.xref;
    read.tag = node.tag;
    read.value = node.value;
    for (const Node& child : node.children) read.children.push_back(asGedcomNode(child));
    return read;
}

}  // namespace

// Returns the tree even when there are faults, holding the lines that could be placed; an empty
// fault list means that no check objected.
GedcomFile checkGedcom7(const std::string& bytes) {
    Checker checker;
    std::string_view text = bytes;
    // A UTF-8 byte order mark is allowed only at the very start. Left in place, it would make the
    // first line fail for not beginning with a level.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    checker.checkCharacters(text);
    checker.readLines(text);
    checker.checkRecords();

    GedcomFile file;
    for (const Node& record : checker.records) file.records.push_back(asGedcomNode(record));
    // The addresses are taken in a loop of their own, after the last record is added, since adding
    // more could move those already there. As in the checker, the first record of a doubled
    // cross-reference is kept.
    for (const GedcomNode& record : file.records) {
        if (!record.xref.empty()) file.byXref.emplace(record.xref, &record);
    }
    file.faults = checker.faults;
    return file;
}
