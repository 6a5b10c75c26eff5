// The web site: its files and links, the living kept out of every file,
// every database text escaped, the HTML renderer, and the site's folder
// refused, replaced and kept as it was after a failure.
#include "database/family.h"
#include "database/names.h"
#include "database/notestext.h"
#include "database/numbertext.h"
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "fixture_builder.h"
#include "hidden_years.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "render/htmlreport.h"
#include "site/lifefacts.h"
#include "site/site.h"
#include "site/sitefolder.h"
#include "small_filesystem.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// A set day, because who counts as living depends on it: with the real date the expected counts
// would drift as the fixtures age.
constexpr CalendarDay exportOn{2026, 6, 15};

// A file that cannot be opened reads as an empty string and not as an error. Binary mode keeps the
// bytes as written, which the exact comparisons depend on where text mode would change line ends.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string descriptionIn(const char* path) { return fileText(path); }

// Every file of a folder, by its path inside it.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are skipped and only files get a key. generic_string writes the separators as
        // "/" on every platform, so keys such as "people/1.html" can be used throughout the tests.
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = fileText(entry.path());
    }
    return files;
}

// The site of a database into a new folder of the scratch folder.
fs::path siteOf(const TempDir& scratch, const std::string& databaseDir, const SiteOptions& options,
                const char* name = "site") {
    const fs::path folder = fs::path(scratch.path) / name;
    fs::create_directory(folder);
    const SiteWriting writing = writeSite(OpenedDatabase::wholeFilesOf(databaseDir), options, folder.string());
    EXPECT_EQ(writing.failure, "");
    return folder;
}

SiteOptions optionsOn(CalendarDay day, bool includeLiving) {
    SiteOptions options;
    options.exportDay = day;
    options.includeLiving = includeLiving;
    return options;
}

// The forms a text can take in the files: as it is, and escaped for HTML.
std::vector<std::string> writtenForms(const std::string& utf8) {
    std::string escaped;
    // Both forms are needed: a private text that slipped out unescaped is as much a leak as an
    // escaped one.
    appendHtmlEscaped(escaped, utf8);
    return {utf8, escaped};
}

// Where a text stands in the files ("" when nowhere). A number stands only
// as a whole number: 1870 is not in "the 1870s", a decade of the statistics.
std::string whereFound(const std::map<std::string, std::string>& files, const std::string& utf8) {
    const bool number = !utf8.empty() && utf8.find_first_not_of("0123456789") == std::string::npos;
    const auto alphanumeric = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
    for (const std::string& form : writtenForms(utf8)) {
        for (const auto& [name, text] : files) {
            for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, at + 1)) {
                const bool whole = (at == 0 || !alphanumeric(text[at - 1])) &&
                                   (at + form.size() == text.size() || !alphanumeric(text[at + form.size()]));
                if (!number || whole) return name;
            }
        }
    }
    return "";
}

// What a person's record says that the privacy mask hides: the given names,
// the title, the ID, each event's date (in words, as the pages write it) and
// its places, the notes' lines and the marriages' dates and places (UTF-8).
// The dates as the reports write them ("14 Jul 1985") go into otherForms: no
// page of the site writes them so, but none may hold them either.
std::vector<std::string> privateTexts(FamilyNavigator& family, std::int32_t rin,
                                      std::vector<std::string>* otherForms = nullptr) {
    std::vector<std::string> texts;
    const auto addTo = [](std::vector<std::string>& to, const std::string& cp437) {
        const std::string trimmed = cp437.substr(0, cp437.find_last_not_of(' ') + 1);
        if (trimmed.find_first_not_of(" _") != std::string::npos) to.push_back(cp437GlyphsAsUtf8(trimmed));
    };
    const auto add = [&](const std::string& cp437) { addTo(texts, cp437); };
    const auto addEvent = [&](const EventEntry& event) {
        if (unpackDate(event.date).year != 0) {
            if (otherForms != nullptr) addTo(*otherForms, formatDate(event.date).substr(1));
            add(dateInWords(event.date));
            add(std::to_string(unpackDate(event.date).year));
        }
        for (std::int16_t ref : event.placeRefs) add(family.text(ref));
    };
    const IndividualRecord individual = family.individual(rin);
    for (std::int16_t ref : {individual.given1Ref, individual.given2Ref, individual.given3Ref, individual.titleRef})
        add(family.text(ref));
    add(storedIdText(individual));
    for (const EventEntry* event : {&individual.birth, &individual.christening, &individual.death, &individual.burial})
        addEvent(*event);
    std::string notes = family.notesText(individual.notesNo, rin);
    for (std::size_t end; (end = notes.find(notesLineBreak)) != std::string::npos; notes.erase(0, end + 1)) {
        add(notes.substr(0, end));
    }
    add(notes);
    for (const MarriageLink& link : family.marriagesOf(individual, rin)) {
        if (!link.pastCount) addEvent(link.marriage.marriage);
    }
    return texts;
}

// No text of a living person's that is not also a text of someone shown as
// recorded is anywhere in the private site; with the living included each
// of them is.
void expectLivingKeptOut(const std::string& databaseDir, CalendarDay day, std::int32_t livingExpected) {
    TempDir scratch;
    const fs::path privateSite = siteOf(scratch, databaseDir, optionsOn(day, false), "private");
    const fs::path fullSite = siteOf(scratch, databaseDir, optionsOn(day, true), "full");
    const std::map<std::string, std::string> privateFiles = filesIn(privateSite);
    const std::map<std::string, std::string> fullFiles = filesIn(fullSite);

    const DirectorySource source(databaseDir);
    FamilyNavigator family(source, OpenedDatabase::forTheProgram(databaseDir).counts());
    const PrivacyMask mask = privacyMask(family, day, true);
    std::string shownTexts;
    std::vector<std::pair<std::int32_t, std::string>> hidden;
    for (std::int32_t rin = 1; rin <= family.counts().individualCount; ++rin) {
        std::vector<std::string> otherForms;
        for (const std::string& text : privateTexts(family, rin, &otherForms)) {
            if (mask.of(rin) == Disclosure::asRecorded) {
                shownTexts += text + "\n";
            } else {
                hidden.emplace_back(rin, text);
            }
        }
        if (mask.of(rin) != Disclosure::asRecorded) {
            for (const std::string& text : otherForms) {
                EXPECT_EQ(whereFound(privateFiles, text), "") << "RIN " << rin << ": " << text;
            }
        }
    }
    std::int32_t living = 0;
    for (Disclosure disclosure : mask.byRin) living += disclosure == Disclosure::living;
    EXPECT_EQ(living, livingExpected);
    std::size_t checked = 0;
    for (const auto& [rin, text] : hidden) {
        if (shownTexts.find(text) != std::string::npos) continue;
        ++checked;
        EXPECT_EQ(whereFound(privateFiles, text), "") << "RIN " << rin << ": " << text;
        if (mask.of(rin) == Disclosure::living) {
            EXPECT_NE(whereFound(fullFiles, text), "") << "RIN " << rin << ": " << text;
        }
    }
    EXPECT_GT(checked, 0u);
    EXPECT_NE(privateFiles.at("index.html").find("Living people are shown as Living"), std::string::npos);
    EXPECT_NE(fullFiles.at("index.html").find("Everyone is shown as recorded"), std::string::npos);
}

TEST(Site, TheLivingAreInNoFileOfAPrivateSite) {
    TempDir database;
    buildFixture(database.path, descriptionIn(KINSCRIBE_LIVING_DESCRIPTION));
    expectLivingKeptOut(database.prefix(), exportOn, 4);

    TempDir scratch;
    const std::map<std::string, std::string> files =
        filesIn(siteOf(scratch, database.prefix(), optionsOn(exportOn, false)));
    for (const char* text : {"Zephyrine", "Maud", "Dr.", "1985", "Vexholm", "ZA-85", "Whisperline", "2010", "Kallby",
                             "Quillon", "Tamsin", "2012", "Ottoline", "2015", "Vanishedname", "GONE"}) {
        EXPECT_EQ(whereFound(files, text), "") << text;
    }
    // Living, with the surname, on the pages and in the search's names.
    EXPECT_NE(files.at("people/3.html").find("<h1>Living AHLGREN</h1>"), std::string::npos);
    // A living person's page: the name and the links to the family, nothing else.
    for (const char* part : {">Summary</h2>", ">Notes</h2>", ">Descendants</h2>", ">Pedigree</h2>", "Record:"}) {
        EXPECT_EQ(files.at("people/3.html").find(part), std::string::npos) << part;
    }
    EXPECT_NE(files.at("people/3.html").find("<a href=\"1.html\">Oskar AHLGREN</a>"), std::string::npos)
        << files.at("people/3.html");
    EXPECT_NE(
        files.at("names.js").find(R"({"r":3,"n":"Living AHLGREN","y":"","w":"ahlgren","x":"A426","b":null,"d":null})"),
        std::string::npos);
    EXPECT_NE(
        files.at("names.js")
            .find(R"({"r":1,"n":"Oskar AHLGREN","y":"1880-1950","w":"ahlgren oskar","x":"A426","b":1880,"d":1950})"),
        std::string::npos);
    EXPECT_NE(files.at("surnames/ahlgren.html").find(">Living</a>"), std::string::npos);
    // The deleted record has no page and is no entry.
    EXPECT_EQ(files.count("people/7.html"), 0u);
    EXPECT_EQ(files.at("names.js").find("\"r\":7,"), std::string::npos);
}

TEST(Site, TheSampleOnADayWhenMuchOfItWasLiving) {
    TempDir database;
    buildFixture(database.path, descriptionIn(KINSCRIBE_SAMPLE_DESCRIPTION));
    // The mask follows the day it is given: on this earlier day 22 of the sample's people have to
    // be kept out.
    expectLivingKeptOut(database.prefix(), CalendarDay{1960, 1, 1}, 22);
}

// Year bits that a date does not show are no year for the living rule and
// none on the site: the people behind them are shown as recorded, with no
// years beside their names and none in the search's index.
TEST(Site, AYearItsDateDoesNotShowIsNotKnown) {
    TempDir database;
    buildFixture(database.path, hiddenYearsDatabase);
    const DirectorySource source(database.prefix());
    FamilyNavigator family(source, OpenedDatabase::forTheProgram(database.prefix()).counts());
    const PrivacyMask mask = privacyMask(family, exportOn, true);
    const Disclosure expected[] = {Disclosure::asRecorded, Disclosure::asRecorded, Disclosure::asRecorded,
                                   Disclosure::living};
    for (std::int32_t rin = 1; rin <= 4; ++rin) {
        EXPECT_EQ(static_cast<int>(mask.of(rin)), static_cast<int>(expected[rin - 1])) << rin;
    }

    TempDir scratch;
    const std::map<std::string, std::string> files =
        filesIn(siteOf(scratch, database.prefix(), optionsOn(exportOn, false)));
    const std::string& names = files.at("names.js");
    for (const char* entry : {
             R"({"r":1,"n":"Ada HIDDEN","y":"","w":"hidden ada","x":"H350","b":null,"d":null})",
             R"({"r":2,"n":"Bo HIDDEN","y":"","w":"hidden bo","x":"H350","b":null,"d":null})",
             R"({"r":3,"n":"Cy HIDDEN","y":"b. 1900","w":"hidden cy","x":"H350","b":1900,"d":null})",
             R"({"r":4,"n":"Living SHOWN","y":"","w":"shown","x":"S500","b":null,"d":null})",
         }) {
        EXPECT_NE(names.find(entry), std::string::npos) << entry << "\n" << names;
    }
    for (const char* year : {"2002", "4000", "1944"}) EXPECT_EQ(whereFound(files, year), "") << year;
    EXPECT_NE(files.at("surnames/hidden.html").find("<td data-label=\"Born\">1900</td>"), std::string::npos);
}

// Every address in an href or a src names a file of the site (a fragment
// left aside); none leaves it or names a server.
void expectEveryLinkResolves(const fs::path& site, const std::map<std::string, std::string>& files) {
    // Captures what stands between the double quotes of the attribute. The raw string needs its
    // own delimiter because the pattern contains )" and would otherwise end there.
    const std::regex address(R"re((?:href|src|action)="([^"]*)")re");
    std::size_t links = 0;
    for (const auto& [name, text] : files) {
        if (!name.ends_with(".html")) continue;
        for (std::sregex_iterator it(text.begin(), text.end(), address), end; it != end; ++it) {
            std::string target = (*it)[1];
            // "a.html#x" becomes "a.html". A link within the same page, such as "#letter-o",
            // becomes empty and is passed over, as it names no file.
            target = target.substr(0, target.find('#'));
            if (target.empty()) continue;
            ++links;
            // A colon would mean a scheme such as "https:", that is, an address outside the site.
            EXPECT_EQ(target.find(':'), std::string::npos) << name << ": " << target;
            EXPECT_FALSE(target.starts_with("/")) << name << ": " << target;
            // Resolved from the folder of the linking page, as a browser does it: "../index.html"
            // in people/1.html leads to index.html at the top.
            const fs::path resolved = (site / name).parent_path() / target;
            EXPECT_TRUE(fs::is_regular_file(resolved)) << name << ": " << target;
            // A target may exist on the disk and still lie outside the site; its path relative to
            // the site would then begin with "..".
            EXPECT_FALSE(fs::relative(resolved, site).string().starts_with("..")) << name << ": " << target;
        }
    }
    // Every page should carry links, so a count this low would mean that the pattern had stopped
    // matching and nothing was checked.
    EXPECT_GT(links, files.size());
}

TEST(Site, TheFilesOfTheSampleAndTheirLinks) {
    TempDir database;
    buildFixture(database.path, descriptionIn(KINSCRIBE_SAMPLE_DESCRIPTION));
    TempDir scratch;
    const fs::path site = siteOf(scratch, database.prefix(), optionsOn(exportOn, false));
    const std::map<std::string, std::string> files = filesIn(site);
    // 42 people who are not deleted (RIN 18 is), 13 surnames, and the rest.
    std::size_t people = 0;
    std::size_t surnames = 0;
    for (const auto& [name, text] : files) {
        people += name.starts_with("people/");
        surnames += name.starts_with("surnames/");
        if (name.ends_with(".html")) {
            for (const char* part : {"<!DOCTYPE html>\n<html lang=\"en\">", "<meta charset=\"utf-8\">",
                                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
                                     "style.css\">", "</html>\n"}) {
                EXPECT_NE(text.find(part), std::string::npos) << name << ": " << part;
            }
        }
    }
    EXPECT_EQ(people, 42u);
    EXPECT_EQ(surnames, 13u);
    // The places A to Z, a page a letter.
    std::size_t placePages = 0;
    for (const auto& [name, text] : files) placePages += name.starts_with("places/");
    EXPECT_EQ(placePages, 9u);
    EXPECT_EQ(files.size(), 42u + 13u + placePages + 9u);
    EXPECT_EQ(files.count("people/18.html"), 0u);
    for (const char* name : {"index.html", "search.html", "search.js", "names.js", "style.css", "favicon.svg",
                             "places.html", "statistics.html", siteMarkerFile}) {
        EXPECT_EQ(files.count(name), 1u) << name;
    }
    const std::string& index = files.at("index.html");
    EXPECT_NE(index.find("42 people, 14 marriages, 13 surnames"), std::string::npos) << index;
    EXPECT_NE(index.find("<form class=\"search\" action=\"search.html\" method=\"get\""), std::string::npos);
    EXPECT_NE(index.find("name=\"q\""), std::string::npos);
    EXPECT_NE(index.find("<a href=\"surnames/brandt.html\">BRANDT</a> <span class=\"count\">21</span>"),
              std::string::npos);
    // A to Z by the folded surname: Åberg among the A's, before Brandt.
    EXPECT_LT(index.find("surnames/aberg.html"), index.find("surnames/brandt.html"));
    const std::string& search = files.at("search.html");
    EXPECT_NE(search.find("<ol id=\"results\"></ol>"), std::string::npos);
    EXPECT_LT(search.find("<script src=\"names.js\"></script>"), search.find("<script src=\"search.js\"></script>"));
    EXPECT_NE(search.find("<noscript>"), std::string::npos);
    EXPECT_TRUE(files.at("names.js").starts_with("window.kinscribeNames = {\"people\":["));

    // Every page: its description, its icon, the way to the others.
    for (const auto& [name, text] : files) {
        if (!name.ends_with(".html")) continue;
        EXPECT_NE(text.find("<meta name=\"description\" content=\""), std::string::npos) << name;
        EXPECT_NE(text.find("favicon.svg\" type=\"image/svg+xml\">"), std::string::npos) << name;
        EXPECT_NE(text.find("places.html\""), std::string::npos) << name;
        EXPECT_NE(text.find("statistics.html\""), std::string::npos) << name;
    }

    // A person's page: the sections in their order, the way back.
    const std::string& heinrich = files.at("people/1.html");
    std::size_t last = 0;
    for (const char* part :
         {"<a href=\"../index.html\">", "<a href=\"../surnames/brandt.html\">BRANDT</a>", "<a href=\"../search.html\">",
          "<h1>Heinrich Wilhelm BRANDT <span class=\"lifeyears\">1821-1889</span></h1>", ">Summary</h2>",
          "Father</td><td data-label=\"Name\" class=\"name\"><a href=\"15.html\">Johann Friedrich Christoph BRANDT</a>",
          "Mother</td>", "Sister</td>", "<h2 id=\"marriage-1\">Marriage with <a href=\"2.html\">", ">Notes</h2>",
          ">Descendants</h2>", ">Pedigree</h2>", "<svg ",
          "<a href=\"19.html\">Christoph BRANDT</a></text><text x=\"490.2\" y=\"33\">1750-1822</text>",
          "<p class=\"record\">Record: RIN 1, ID HWB-1821</p>"}) {
        const std::size_t at = heinrich.find(part, last);
        EXPECT_NE(at, std::string::npos) << part;
        if (at != std::string::npos) last = at;
    }
    expectEveryLinkResolves(site, files);
}

TEST(Site, AnyDatabaseMakesAWholeSiteWhoseLinksResolve) {
    // Random bytes in every file, with small counts and references so that
    // links are followed: no crash, no link to nothing.
    std::uint32_t seed = 2718;
    // The living are included in rounds 0, 3 and 6, which covers both of the alternating last
    // arguments, 29 and 59.
    for (int round = 0; round < 8; ++round) {
        TempDir database;
        writeRandomDatabase(database.prefix(), seed, round % 2 ? 59 : 29);
        TempDir scratch;
        const fs::path site = siteOf(scratch, database.prefix(), optionsOn(exportOn, round % 3 == 0));
        expectEveryLinkResolves(site, filesIn(site));
    }
}

// Names, places, notes and the title that would be markup if they were not
// escaped.
constexpr const char* markupFamily = R"(
person 1
  surname "</script>&\"'"
  given "<b onclick=x>", "<i>"
  sex M
  birth 1800 | "<em>a&b</em>", "\"q\" 'r'"
  death 1850
  note </script><script>alert("x")</script> & 'quotes'
person 2
  surname "<!--"
  given "-->&amp;"
  sex F
  birth 1801
  death 1860
marriage 1
  husband 1
  wife 2
  married 1820 | "<br>"
)";

TEST(Site, NoDatabaseTextOrTitleBecomesMarkup) {
    TempDir database;
    buildFixture(database.path, markupFamily);
    TempDir scratch;
    SiteOptions options = optionsOn(exportOn, false);
    // The title comes from the user and not from the database, but it is written into every page
    // and needs the same escaping.
    options.title = "</title><script>\"&'";
    const std::map<std::string, std::string> files = filesIn(siteOf(scratch, database.prefix(), options));
    for (const auto& [name, text] : files) {
        if (name.ends_with(".html")) {
            // These are not part of the pages' own markup, so any of them must have come from the
            // data. The blank in "<b " keeps the search from matching "<body".
            for (const char* markup : {"<b ", "<i>", "<em>", "<br>", "<!--", "-->", "</title><script>"}) {
                EXPECT_EQ(text.find(markup), std::string::npos) << name << ": " << markup;
            }
            // The site's own scripts are the only ones.
            std::size_t scripts = 0;
            // Searched for without the closing ">", so that a tag with attributes is counted too.
            // Starting again at + 1 moves past the tag just found.
            for (std::size_t at = text.find("<script"); at != std::string::npos; at = text.find("<script", at + 1))
                ++scripts;
            EXPECT_EQ(scripts, name == "search.html" ? 2u : 0u) << name;
        }
    }
    // A text that reads as a character reference is text all the same.
    EXPECT_NE(files.at("people/2.html").find("--&gt;&amp;amp;"), std::string::npos);
    const std::string& page = files.at("people/1.html");
    // The surname shows SCRIPT in capitals while "&lt;" stays in small letters: the name is
    // capitalised before it is escaped. The other way round, the references themselves would be
    // changed.
    for (const char* escaped :
         {"&lt;b onclick=x&gt; &lt;i&gt; &lt;/SCRIPT&gt;&amp;&quot;&#39;", "&lt;em&gt;a&amp;b&lt;/em&gt;",
          "&quot;q&quot; &#39;r&#39;", "&lt;/script&gt;&lt;script&gt;alert(&quot;x&quot;)", "&lt;br&gt;",
          "&lt;/title&gt;&lt;script&gt;&quot;&amp;&#39;"}) {
        EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
    }
    // In the names' script nothing can close it or open markup.
    const std::string& names = files.at("names.js");
    EXPECT_EQ(names.find('<'), std::string::npos) << names;
    EXPECT_EQ(names.find('>'), std::string::npos) << names;
    EXPECT_NE(names.find(R"("n":"\u003cb onclick=x\u003e \u003ci\u003e \u003c/SCRIPT\u003e\u0026\"'")"),
              std::string::npos)
        << names;
}

// Someone with no name is named by the RIN in the page's title, its heading
// and the search's names; a deleted spouse is a deleted record named by the
// RIN in the worksheet and the descendants alike, with nothing of the
// record's own.
TEST(Site, APersonWithNoNameAndADeletedSpouseAreNamedByTheirRins) {
    TempDir database;
    buildFixture(database.path, R"(
person 1
  surname Brandt
  given   Karl
  sex     M
  birth   1830
  death   1900
person 2
  surname Vogt
  given   Anna
  sex     D
  birth   1832
person 3
  sex     F
  birth   1835
  death   1899
marriage 1
  husband 1
  wife    2
  married 1855 | Bremen
marriage 2
  husband 1
  wife    3
  married 1860
)");
    TempDir scratch;
    const std::map<std::string, std::string> files =
        filesIn(siteOf(scratch, database.prefix(), optionsOn(exportOn, false)));
    const std::string& nameless = files.at("people/3.html");
    EXPECT_NE(nameless.find("<title>(no name) RIN 3 &middot; Family tree</title>"), std::string::npos) << nameless;
    EXPECT_NE(nameless.find("<h1>(no name) RIN 3 <span class=\"lifeyears\">1835-1899</span></h1>"), std::string::npos)
        << nameless;
    EXPECT_NE(files.at("names.js").find(R"({"r":3,"n":"(no name) RIN 3",)"), std::string::npos) << files.at("names.js");

    const std::string& page = files.at("people/1.html");
    EXPECT_NE(page.find("Marriage with (deleted record RIN 2)</h2>\n<p class=\"married\">Married 1855, Bremen</p>"),
              std::string::npos)
        << page;
    EXPECT_FALSE(files.contains("people/2.html"));
    EXPECT_EQ(whereFound(files, "Anna"), "");
    EXPECT_EQ(whereFound(files, "VOGT"), "");
}

// Ages at death from the dates the records allow: whole years where both
// days are known, the least and the most where a date is a year or a month,
// about where either date is.
TEST(Site, AgesAtDeath) {
    const auto date = [](int year, int month, int day, int qualifier = qualifierPlain, int second = 0) {
        return packDate({year, month, day, qualifier, second});
    };
    const struct {
        DateField birth;
        DateField death;
        const char* age;  // "" for none
    } cases[] = {
        {date(1821, 3, 12), date(1889, 11, 3), "aged 68"},
        {date(1821, 3, 12), date(1889, 3, 11), "aged 67"},
        {date(1840, 0, 0, qualifierAbout), date(1921, 0, 0), "aged about 81"},
        {date(1840, 5, 5), date(1921, 0, 0), "aged 80 or 81"},
        {date(1840, 0, 0), date(1840, 0, 0), "aged 0"},
        {date(1850, 1, 5), date(1921, 12, 12, qualifierBefore), ""},
        {date(1850, 1, 5), date(1921, 0, 0, qualifierAfter), ""},
        {date(1850, 1, 5), date(0, 19, 0), ""},  // a status word: no year
        {date(1850, 1, 5), date(0, 0, 0), ""},
        {date(1900, 1, 1), date(1850, 1, 1), ""},
        {date(1750, 2, 11, qualifierPlain, 1), date(1822, 0, 0, qualifierAbout), "aged about 71"},
    };
    for (const auto& c : cases) {
        const std::optional<AgeAtDeath> age = ageAtDeath(c.birth, c.death);
        EXPECT_EQ(age ? ageText(*age) : std::string(), c.age) << formatDate(c.birth) << " /" << formatDate(c.death);
    }
    const std::pair<DateField, const char*> words[] = {
        {date(1821, 3, 12), "12 March 1821"},
        {date(1840, 0, 0, qualifierAbout), "about 1840"},
        {date(1750, 2, 11, qualifierPlain, 1), "11 February 1750/51"},
        {date(0, 19, 0), "stillborn"},
        {date(0, 0, 0), ""},
        {date(0, 0, 0, qualifierAbout), ""},
        {date(1799, 0, 0, qualifierPlain, 1), "1799/1800"},
    };
    for (const auto& [field, text] : words) EXPECT_EQ(dateInWords(field), text) << formatDate(field);
}

// A fixture person's page holds each event, parent, sibling, spouse and child
// in its own section, with their dates in words and the age at death; no page
// of any site holds a blank where a date or place is not known.
TEST(Site, APersonsPageHoldsTheFamilyInItsSectionsAndNoBlanks) {
    TempDir database;
    buildFixture(database.path, R"(
person 1
  surname Brandt
  given   Karl, August
  title   Dr.
  sex     M
  birth   ABT 1840 | Bremen, , , Germany
  christening | Bremen
  death   1921
  id      KB-1
  note    First line
  note    and its second.
  note
  note    Another paragraph.
person 2
  surname Vogt
  given   Anna
  sex     F
  birth   3 MAR 1842
person 3
  surname Brandt
  given   Otto
  sex     M
  birth   1815
person 4
  surname Haas
  given   Lina
  sex     F
person 5
  surname Brandt
  given   Emil
  sex     M
  birth   1866 | Boston
  death   2 FEB 1867
person 6
  surname Brandt
  given   Frieda
  sex     F
  birth   1838
person 7
  surname Brandt
  given   Paul
  sex     M
  birth   1890
marriage 1
  husband 3
  wife    4
  children 1, 6
marriage 2
  husband 1
  wife    2
  married 12 MAY 1865 | Bremen
  children 5
marriage 3
  husband 5
  children 7
)");
    TempDir scratch;
    const std::map<std::string, std::string> files =
        filesIn(siteOf(scratch, database.prefix(), optionsOn(exportOn, false)));
    const std::string& page = files.at("people/1.html");
    // What stands between a section's heading and the next one.
    const auto section = [&page](const std::string& heading) {
        const std::size_t start = page.find(heading);
        EXPECT_NE(start, std::string::npos) << heading << "\n" << page;
        if (start == std::string::npos) return std::string();
        return page.substr(start, page.find("</section>", start) - start);
    };
    EXPECT_NE(page.find("<h1>Dr. Karl August BRANDT <span class=\"lifeyears\">1840-1921</span></h1>"),
              std::string::npos);
    const std::string summary = section(">Summary</h2>");
    for (const char* part : {"Sex: male",
                             "<th scope=\"row\">Born</th><td data-label=\"Date\">about 1840</td>"
                             "<td data-label=\"Place\">Bremen, Germany</td>",
                             "<th scope=\"row\">Christened</th><td data-label=\"Date\"></td><td data-label=\"Place\">"
                             "Bremen</td>",
                             "<th scope=\"row\">Died</th><td data-label=\"Date\">1921 <span class=\"age\">(aged about "
                             "81)</span></td>"}) {
        EXPECT_NE(summary.find(part), std::string::npos) << part << "\n" << summary;
    }
    EXPECT_EQ(summary.find("Buried"), std::string::npos);
    const std::string parents = section(">Parents and siblings</h2>");
    for (const char* part :
         {"Father</td><td data-label=\"Name\" class=\"name\"><a href=\"3.html\">Otto BRANDT</a></td>"
          "<td data-label=\"Born\">1815</td>",
          "Mother</td><td data-label=\"Name\" class=\"name\"><a href=\"4.html\">Lina HAAS</a>",
          "Sister</td><td data-label=\"Name\" class=\"name\"><a href=\"6.html\">Frieda BRANDT</a>"}) {
        EXPECT_NE(parents.find(part), std::string::npos) << part << "\n" << parents;
    }
    EXPECT_EQ(parents.find("1.html"), std::string::npos);
    const std::string marriage = section("Marriage with ");
    for (const char* part :
         {"<a href=\"2.html\">Anna VOGT</a> <span class=\"years\">b. 1842</span>", "Married 12 May 1865, Bremen",
          "Son</td><td data-label=\"Name\" class=\"name\"><a "
          "href=\"5.html\">Emil BRANDT</a></td><td data-label="
          "\"Born\">1866, Boston</td><td data-label=\"Died\">2 "
          "February 1867</td>"}) {
        EXPECT_NE(marriage.find(part), std::string::npos) << part << "\n" << marriage;
    }
    EXPECT_NE(section(">Notes</h2>").find("<p>First line and its second.</p>\n<p>Another paragraph.</p>"),
              std::string::npos);
    EXPECT_NE(section(">Descendants</h2>")
                  .find("<li><a href=\"5.html\">Emil BRANDT</a> <span class=\"years\">1866-1867</span>\n<ul>\n<li><a "
                        "href=\"7.html\">Paul BRANDT</a>"),
              std::string::npos);
    EXPECT_NE(page.find("<p class=\"record\">Record: RIN 1, ID KB-1</p>"), std::string::npos);
    // Someone without notes has no notes heading; the title stands in the surname's table.
    EXPECT_EQ(files.at("people/2.html").find("Notes"), std::string::npos);
    EXPECT_NE(files.at("surnames/brandt.html").find(">Karl August</a>, Dr.</td>"), std::string::npos);

    // The place index: each place with its events, who, what and when.
    EXPECT_NE(
        files.at("places.html").find("<a href=\"places/b.html#place-2\">Bremen</a> <span class=\"count\">2</span>"),
        std::string::npos)
        << files.at("places.html");
    const std::string& placesB = files.at("places/b.html");
    EXPECT_NE(
        placesB.find("<a href=\"../people/1.html\">Karl August BRANDT</a> and <a href=\"../people/2.html\">Anna "
                     "VOGT</a></td><td data-label=\"What\">Marriage</td><td data-label=\"When\">12 May 1865</td>"),
        std::string::npos)
        << placesB;

    // No blank on any page of this site, the sample's or the living's.
    TempDir sample;
    buildFixture(sample.path, descriptionIn(KINSCRIBE_SAMPLE_DESCRIPTION));
    TempDir living;
    buildFixture(living.path, descriptionIn(KINSCRIBE_LIVING_DESCRIPTION));
    std::map<std::string, std::string> all = files;
    for (const auto& [name, text] : filesIn(siteOf(scratch, sample.prefix(), optionsOn(exportOn, false), "sample")))
        all["sample/" + name] = text;
    for (const auto& [name, text] : filesIn(siteOf(scratch, living.prefix(), optionsOn(exportOn, true), "living")))
        all["living/" + name] = text;
    for (const auto& [name, text] : all) {
        if (name.ends_with(".html")) {
            EXPECT_EQ(text.find("__"), std::string::npos) << name;
        }
    }
}

// The statistics count the living kept private and name none of them: no
// given name, and no year of theirs among the births by decade.
TEST(Site, TheStatisticsCountTheLivingAndNameNone) {
    TempDir database;
    buildFixture(database.path, descriptionIn(KINSCRIBE_LIVING_DESCRIPTION));
    TempDir scratch;
    const std::map<std::string, std::string> privateFiles =
        filesIn(siteOf(scratch, database.prefix(), optionsOn(exportOn, false), "private"));
    const std::map<std::string, std::string> fullFiles =
        filesIn(siteOf(scratch, database.prefix(), optionsOn(exportOn, true), "full"));
    const std::string& statistics = privateFiles.at("statistics.html");
    EXPECT_NE(statistics.find("Living, shown as Living</th><td data-label=\"Number\">4</td>"), std::string::npos)
        << statistics;
    EXPECT_EQ(statistics.find("Living</li>"), std::string::npos);
    // The living were born from 1950 on: the full site's chart has their decades, the private one's none.
    EXPECT_NE(fullFiles.at("statistics.html").find(">1980s</text>"), std::string::npos);
    EXPECT_EQ(statistics.find(">1980s</text>"), std::string::npos) << statistics;
    EXPECT_EQ(statistics.find(">2010s</text>"), std::string::npos) << statistics;
}

// A column stop's blanks as no-break spaces.
std::string nbsp(int count) {
    std::string spaces;
    // Counts characters and not bytes: each of these blanks takes two bytes in UTF-8.
    for (int i = 0; i < count; ++i) spaces += "\u00A0";
    return spaces;
}

TEST(HtmlReport, NamesAreLinksWhereThereIsAPageAndTextsAreEscaped) {
    std::string html;
    // The function stands in for the site's pages: RIN 2 has one and gets a link, while the empty
    // string for anyone else leaves the name as plain text in a span.
    HtmlReportRenderer sheet(
        HtmlLayout::worksheet, [](std::int32_t rin) { return rin == 2 ? std::string("2.html") : std::string(); }, html);
    // Moving to column 5 at the start of a line takes four blanks, the nbsp(4) expected below.
    sheet.column(5).title("Worksheet for ").name("A<B", 1).lineEnd();
    // "RIN: 1" fills six columns, so 13 blanks lead to column 20. After text the first is an
    // ordinary space and the other 12 are no-break spaces.
    sheet.label("RIN: ").value("1").column(20).label("Sex: ").value("M").lineEnd();
    // The second name is empty and must leave no empty link behind, even though RIN 2 has a page.
    sheet.condensedOn().label("Father: ").name("Bo \x84", 2).name("", 2).condensedOffLine();
    sheet.lineEnd().heading("NOTES:").lineEnd().notesLine("x & y");
    sheet.finish();
    EXPECT_EQ(html, "<div class=\"sheet\">\n"
                    "<div class=\"line title\"><span class=\"pad\">" +
                        nbsp(4) +
                        "</span><span class=\"title\">Worksheet "
                        "for </span><span class=\"name\">A&lt;B</span></div>\n"
                        "<div class=\"line\"><span class=\"label\">RIN: </span>1 <span class=\"pad\">" +
                        nbsp(12) +
                        "</span>"
                        "<span class=\"label\">Sex: </span>M</div>\n"
                        "<div class=\"line\"><span class=\"label\">Father: </span><a href=\"2.html\">Bo ä</a></div>\n"
                        "<div class=\"line\"></div>\n"
                        "<div class=\"line heading\"><span class=\"heading\">NOTES:</span></div>\n"
                        "<div class=\"line notes\">x &amp; y</div>\n"
                        "</div>\n");

    // A chart as drawn, its line characters in UTF-8, each page a block.
    std::string chart;
    HtmlReportRenderer drawn(
        HtmlLayout::chart, [](std::int32_t) { return std::string("1.html"); }, chart);
    // Two line characters and a move to column 4 leave one blank, a plain one here, since a pre
    // block keeps blanks as they are. The page break closes the first block and opens another.
    drawn.value("\xC4\xC4").column(4).name("C", 1).lineEnd().pageBreak().value("\xB3").lineEnd();
    drawn.finish();
    EXPECT_EQ(chart, "<pre class=\"chart\">\n\u2500\u2500 <a href=\"1.html\">C</a>\n</pre>\n"
                     "<pre class=\"chart\">\n\u2502\n</pre>\n");
}

// The line the command says once a site is written: its numbers grouped by
// thousands, the folder as given with one "/" after it, and what was kept
// private.
TEST(Site, TheSummaryLineSaysWhatWasWritten) {
    const struct {
        SiteCounts counts;
        std::string folder;
        bool includeLiving;
        std::string line;
    } cases[] = {
        {{.people = 3010, .living = 429, .pages = 3434},
         "site",
         false,
         "wrote 3,434 pages for 3,010 people to site/ (429 living kept private)"},
        {{.people = 3010, .living = 0, .pages = 3434},
         "out/",
         true,
         "wrote 3,434 pages for 3,010 people to out/ (the living shown as recorded)"},
        {{.people = 1, .living = 0, .pages = 4},
         "/srv/www/family",
         false,
         "wrote 4 pages for 1 person to /srv/www/family/ (0 living kept private)"},
        {{.people = 2147483647, .living = 1000000, .pages = 2147483650},
         "s",
         false,
         "wrote 2,147,483,650 pages for 2,147,483,647 people to s/ (1,000,000 living kept private)"},
    };
    for (const auto& c : cases) EXPECT_EQ(siteSummary(c.counts, c.folder, c.includeLiving), c.line);
    EXPECT_EQ(groupedNumber(-1234567), "-1,234,567");
    EXPECT_EQ(groupedNumber(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
    EXPECT_EQ(groupedNumber(999), "999");
}

TEST(Site, SurnameSlugs) {
    const std::pair<const char*, const char*> cases[] = {
        {"Brandt", "brandt"},
        {"\x8F"
         "berg",
         "aberg"},
        {"O'Neill", "o-neill"},
        {"  van der Berg ", "van-der-berg"},
        {"", "no-surname"},
        {"??", "surname"},
        {"M\x81ller", "muller"},
    };
    for (auto [surname, slug] : cases) EXPECT_EQ(surnameSlug(surname), slug) << surname;

    // Two surnames of one slug: the first in A to Z order has it plain.
    TempDir database;
    buildFixture(database.path, R"(
person 1
  surname "O'Neill"
  sex M
person 2
  surname "O Neill"
  sex F
person 3
  given Nameless
  sex F
person 4
  surname "\x9B"
  sex M
person 5
  surname "No Surname N"
  sex M
)");
    TempDir scratch;
    const std::map<std::string, std::string> files =
        filesIn(siteOf(scratch, database.prefix(), optionsOn(exportOn, false)));
    EXPECT_NE(files.at("surnames/o-neill.html").find("<h1>O NEILL</h1>"), std::string::npos);
    EXPECT_NE(files.at("surnames/o-neill-2.html").find("<h1>O&#39;NEILL</h1>"), std::string::npos);
    // A surname of the slug of an initial's page takes the next one.
    EXPECT_NE(files.at("surnames/no-surname-n-2.html").find("<h1>NO SURNAME N</h1>"), std::string::npos);
    // Without a surname: a page an initial of the given names, the surname's page their list.
    EXPECT_NE(files.at("surnames/no-surname-n.html").find(">Nameless</a>"), std::string::npos);
    EXPECT_NE(
        files.at("surnames/no-surname.html").find("<a href=\"no-surname-n.html\">N</a> <span class=\"count\">1</span>"),
        std::string::npos)
        << files.at("surnames/no-surname.html");
    // Surnames that begin with no letter a to z under one # before the A's.
    const std::string& index = files.at("index.html");
    EXPECT_LT(index.find("<h2 id=\"other\">#</h2>"), index.find("<h2 id=\"letter-o\">O</h2>"));
    EXPECT_EQ(index.find("id=\"other\"", index.find("id=\"other\"") + 1), std::string::npos);
}

// --- The site's folder --------------------------------------------------------

std::string writeMarkedSite(const std::string& folder, const std::string& content) {
    // Writes the least that placeFolder will later recognise as a site of its own: the marker file
    // with the expected text. The empty return value reports success, as the real writer does.
    writeFile(folder + "/" + siteMarkerFile, std::string(siteMarkerText) + "\n");
    writeFile(folder + "/index.html", content);
    return "";
}

// The callback is given the folder to fill, which need not be the final path, so it writes to made
// and not to folder.
FolderPlacement place(const std::string& folder, const std::string& content) {
    return placeFolder(folder, siteMarkerFile, siteMarkerText,
                       [&content](const std::string& made) { return writeMarkedSite(made, content); });
}

TEST(SiteFolder, IsMadeReplacedOrRefused) {
    TempDir scratch;
    const std::string site = scratch.path + "/site";
    EXPECT_EQ(place(site, "first").failure, "");
    EXPECT_EQ(fileText(site + "/index.html"), "first");
    // A file that the second site does not write, to tell a replaced folder from one merely
    // written over.
    writeFile(site + "/stray.txt", "from the old site");
    // An old site replaced whole, nothing of it left, nothing beside it.
    EXPECT_EQ(place(site + "/", "second").failure, "");
    EXPECT_EQ(fileText(site + "/index.html"), "second");
    EXPECT_FALSE(fs::exists(site + "/stray.txt"));
    // The site is the only entry, so no half-made or set-aside folder was left beside it.
    EXPECT_EQ(folderEntries(scratch.path), std::vector<std::string>{"site"});

    // A file, a folder this program did not write, a link: refused, untouched.
    writeFile(scratch.path + "/file", "a file");
    fs::create_directory(scratch.path + "/photos");
    writeFile(scratch.path + "/photos/cat.jpg", "a cat");
    fs::create_directory(scratch.path + "/forged");
    // The marker's name is right but its text is not, and that has to be refused: the file's
    // presence alone does not prove who wrote the folder.
    writeFile(scratch.path + "/forged/" + siteMarkerFile, "something else\n");
    // Where the system lets a link be made (Windows may not).
    std::error_code noLink;
    // The link leads to a proper marked site, so it can only be refused for being a link. With the
    // error_code argument a failure is recorded instead of thrown, and noLink then drops this case
    // below.
    fs::create_directory_symlink("site", scratch.path + "/link", noLink);
    const struct {
        const char* name;
        const char* said;
    } refusals[] = {
        {"file", "file exists and is not a folder: it is left as it is"},
        {"photos", "photos is a folder that kinscribe site did not write (it has no kinscribe-site.txt): it is left "
                   "as it is; give a new folder"},
        {"forged", "forged is a folder that kinscribe site did not write"},
        {"link", "link is a symbolic link: it is left as it is"},
        {".", ". is not a folder's name"},
    };
    for (const auto& refusal : refusals) {
        // The conversion to std::string makes this compare characters; two char pointers would be
        // compared by address.
        if (noLink && refusal.name == std::string("link")) continue;
        // "." is passed on as it is, because joined to the scratch path it would name a different
        // folder.
        const std::string path = refusal.name == std::string(".") ? "." : scratch.path + "/" + refusal.name;
        const FolderPlacement placement = place(path, "third");
        EXPECT_NE(placement.failure.find(refusal.said), std::string::npos) << placement.failure;
    }
    EXPECT_EQ(fileText(scratch.path + "/file"), "a file");
    EXPECT_EQ(folderEntries(scratch.path + "/photos"), std::vector<std::string>{"cat.jpg"});
    EXPECT_EQ(fileText(scratch.path + "/photos/cat.jpg"), "a cat");
    EXPECT_EQ(fileText(site + "/index.html"), "second");

    // A failure on the way: the new folder gone, the old site as it was.
    const FolderPlacement failed = placeFolder(site, siteMarkerFile, siteMarkerText, [](const std::string& made) {
        writeMarkedSite(made, "half");
        return std::string("cannot write it: No space left on device");
    });
    EXPECT_EQ(failed.failure, "cannot write it: No space left on device");
    EXPECT_EQ(fileText(site + "/index.html"), "second");
    std::vector<std::string> entries = {"file", "forged", "link", "photos", "site"};
    // The link stands third in the sorted list and is taken out where it could not be made.
    if (noLink) entries.erase(entries.begin() + 2);
    EXPECT_EQ(folderEntries(scratch.path), entries);
}

// Every name the system allows for a folder, the longest included, and
// names of characters of several bytes cut anywhere: the names made beside it
// on the way fit too, made and replaced alike, and none is left.
TEST(SiteFolder, TheLongestNamesAreMadeAndReplaced) {
    const auto repeated = [](const std::string& character, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += character;
        return text;
    };
    TempDir scratch;
    for (const std::string& name :
         {std::string(234, 's'), std::string(255, 's'), "s" + repeated("é", 127), repeated("€", 85)}) {
        SCOPED_TRACE(name.size());
        const std::string site = scratch.path + "/" + name;
        EXPECT_EQ(place(site, "first").failure, "");
        EXPECT_EQ(place(site, "second").failure, "");
        EXPECT_EQ(fileText(pathOfText(site + "/index.html")), "second");
        EXPECT_EQ(folderEntries(scratch.path), std::vector<std::string>{name});
        EXPECT_EQ(removeFolderTree(site), "");
    }
}

TEST(SiteFolder, AFullOrReadOnlyFileSystemLeavesTheOldSiteWhole) {
    TempDir scratch;
    fs::create_directory(scratch.path + "/disk");
    SmallFileSystem small(scratch.path + "/disk", "512k");
    if (!small.mounted) GTEST_SKIP() << small.why;
    TempDir database;
    buildFixture(database.path, descriptionIn(KINSCRIBE_LIVING_DESCRIPTION));
    SiteOptions options = optionsOn(exportOn, false);
    const std::string site = small.folder + "/site";
    const auto writeIt = [&](const std::string& made) {
        return writeSite(OpenedDatabase::wholeFilesOf(database.prefix()), options, made).failure;
    };
    ASSERT_EQ(placeFolder(site, siteMarkerFile, siteMarkerText, writeIt).failure, "");
    const std::map<std::string, std::string> before = filesIn(site);

    small.fill("filler");
    options.title = "A new title";
    const FolderPlacement full = placeFolder(site, siteMarkerFile, siteMarkerText, writeIt);
    EXPECT_NE(full.failure.find(diskFullText()), std::string::npos) << full.failure;
    EXPECT_EQ(filesIn(site), before);
    EXPECT_EQ(folderEntries(small.folder), (std::vector<std::string>{"filler", "site"}));

    fs::remove(small.folder + "/filler");
    ASSERT_TRUE(small.makeReadOnly());
    const FolderPlacement readOnly = placeFolder(site, siteMarkerFile, siteMarkerText, writeIt);
    EXPECT_NE(readOnly.failure.find("cannot make a folder beside"), std::string::npos) << readOnly.failure;
    EXPECT_EQ(filesIn(site), before);
}

}  // namespace
