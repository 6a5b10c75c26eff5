#include "site/site.h"

#include "database/datefield.h"
#include "database/names.h"
#include "platform/codepage.h"
#include "render/htmlreport.h"
#include "report/reportlist.h"
#include "report/worksheet.h"
#include "search/namelist.h"
#include "search/namematch.h"
#include "site/sitefolder.h"
#include "site/sitescript.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

struct SurnameGroup {
    std::string shown;   // code page 437, in capitals as the pages show it; empty for none
    std::string folded;  // for the order A to Z
    std::string slug;
    char letter = '#';                 // a to z, the folded surname's first; # for any other
    std::vector<std::size_t> entries;  // the name list's, in its order
};

// How the index names a letter's surnames.
struct LetterMark {
    std::string id;
    std::string shown;
};

LetterMark letterMark(char letter) {
    if (letter == '#') return {"other", "#"};
    return {std::string("letter-") + letter, std::string(1, static_cast<char>(letter - 'a' + 'A'))};
}

// The files go out one by one; the first that fails stops the rest.
struct SiteFiles {
    std::filesystem::path folder;
    std::string failure;
    std::int64_t written = 0;

    bool write(const std::string& name, std::string_view bytes) {
        if (!failure.empty()) return false;
        const std::filesystem::path path = folder / std::filesystem::path(name);
        errno = 0;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (file) file.close();
        if (!file) {
            const int error = errno;
            failure = name + ": " + (error != 0 ? std::string(std::strerror(error)) : std::string("the write failed"));
            return false;
        }
        ++written;
        return true;
    }
    bool makeFolder(const std::string& name) {
        if (!failure.empty()) return false;
        std::error_code error;
        std::filesystem::create_directory(folder / name, error);
        if (error) failure = name + ": " + error.message();
        return failure.empty();
    }
};

void appendNumber(std::string& out, std::int64_t number) { out += std::to_string(number); }

// A JSON string of UTF-8 text: quotes, backslashes and controls escaped, and
// <, > and & too, so that no text can end the script it stands in.
void appendJsonText(std::string& out, std::string_view utf8) {
    out += '"';
    for (char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '<': out += "\\u003c"; break;
        case '>': out += "\\u003e"; break;
        case '&': out += "\\u0026"; break;
        default:
            if (byte < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0x0F];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void appendJsonCp437(std::string& out, std::string_view cp437) { appendJsonText(out, cp437GlyphsAsUtf8(cp437)); }

// The title as given, without controls, which have no place in a page.
std::string plainTitle(std::string_view title) {
    std::string plain(title);
    for (char& ch : plain) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    }
    return plain;
}

// The head of a page down to <body>; root leads from the page to the site's top.
void openPage(std::string& page, std::string_view escapedTitle, const char* root) {
    page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    page += escapedTitle;
    page += "</title>\n<link rel=\"stylesheet\" href=\"";
    page += root;
    page += "style.css\">\n</head>\n<body>\n";
}

void closePage(std::string& page) { page += "</body>\n</html>\n"; }

void appendSearchForm(std::string& page, const char* root) {
    page += "<form class=\"search\" action=\"";
    page += root;
    page += "search.html\" method=\"get\" role=\"search\">\n<label for=\"q\">Find a name</label>\n"
            "<input type=\"search\" id=\"q\" name=\"q\" autocomplete=\"off\">\n"
            "<button type=\"submit\">Search</button>\n</form>\n";
}

std::string shownSurname(const SurnameGroup& group) {
    std::string shown;
    if (group.shown.empty()) return "(no surname)";
    appendCp437AsHtml(shown, group.shown);
    return shown;
}

const char* const styleSheet = R"(/* The pages of a family tree: screen, phone and print. */
:root { color-scheme: light; }
body { margin: 0 auto; max-width: 60em; padding: 0.5em 1em 2em; font-family: system-ui, sans-serif;
  line-height: 1.4; color: #1b1b1b; background: #fff; }
a { color: #0b4f8a; }
a:visited { color: #5a3d8a; }
nav.site { display: flex; flex-wrap: wrap; gap: 0.4em 1.2em; padding: 0.4em 0; border-bottom: 1px solid #ccc; }
h1 { font-size: 1.5em; margin: 0.6em 0 0.3em; }
h2 { font-size: 1.2em; margin: 1.2em 0 0.3em; }
.counts, .privacy { margin: 0.2em 0; }
.privacy { color: #555; }
form.search { margin: 1em 0; display: flex; flex-wrap: wrap; gap: 0.4em; align-items: center; }
form.search input { font-size: 1em; padding: 0.3em; flex: 1 1 12em; min-width: 0; }
form.search button { font-size: 1em; padding: 0.3em 0.8em; }
nav.letters { display: flex; flex-wrap: wrap; gap: 0.2em 0.7em; margin: 0.5em 0; }
ul.surnames, ul.people, ol#results { padding-left: 1.2em; }
ul.surnames { columns: 14em; margin: 0.2em 0; }
.count, .years { color: #555; }
.sheet { font-family: ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace; font-size: 0.9em; }
.sheet .line { min-height: 1.35em; white-space: pre-wrap; overflow-wrap: anywhere; }
.sheet .title { font-weight: bold; }
.sheet .heading { font-weight: bold; }
.sheet .label { color: #444; }
pre.chart { font-family: ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace; font-size: 0.9em;
  line-height: 1.2; overflow-x: auto; padding: 0.5em 0; margin: 0.5em 0; border-top: 1px solid #ddd; }
pre.chart .title { font-weight: bold; }
/* A phone: the worksheet's lines wrap where the screen ends, the blanks that
   put its fields in columns left out; a chart scrolls sideways. */
@media (max-width: 40em) {
  body { padding: 0.3em 0.6em 1.5em; }
  .sheet { font-size: 0.85em; }
  .sheet .pad { display: none; }
  .sheet .line { padding-left: 1.5em; text-indent: -1.5em; }
}
/* Print: the worksheet as the printer has it, the charts each on a page. */
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; color: #000; }
  nav.site, form.search, nav.letters { display: none; }
  a { color: inherit; text-decoration: none; }
  h1 { display: none; }
  .sheet { font-size: 8.5pt; }
  .sheet .label { color: #000; }
  pre.chart { font-size: 8pt; overflow: visible; border: none; break-before: page; }
  .sheet .line, pre.chart { break-inside: avoid-page; }
}
)";

const char* const markerText = "\n"
                               "kinscribe site replaces the whole folder when the site is written again,\n"
                               "and refuses any folder that does not hold this file.\n";

struct SiteBuild {
    SiteBuild(const OpenedDatabase& database, const SiteOptions& siteOptions)
        : counts(database.counts()), family(database.source(), counts), options(siteOptions) {}

    DatabaseCounts counts;
    FamilyNavigator family;
    const SiteOptions& options;
    std::string title;  // escaped
    std::vector<std::uint8_t> hasPage;
    std::vector<std::size_t> groupOf;  // by RIN: the surname group
    NameList list;
    std::vector<SurnameGroup> groups;
    SiteCounts made;
};

bool pageFor(const SiteBuild& site, std::int32_t rin) {
    return rin >= 1 && static_cast<std::size_t>(rin) < site.hasPage.size() &&
           site.hasPage[static_cast<std::size_t>(rin)];
}

void gatherPeople(SiteBuild& site) {
    const PrivacyMask mask = privacyMask(site.family, site.options.exportDay, !site.options.includeLiving);
    for (Disclosure disclosure : mask.byRin) site.made.living += disclosure == Disclosure::living ? 1 : 0;
    site.family.applyMask(mask);
    site.list = buildNameList(site.family);
    site.hasPage.assign(static_cast<std::size_t>(std::max(site.counts.individualCount, 0)) + 1, 0);
    site.groupOf.assign(site.hasPage.size(), 0);
    site.made.people = static_cast<std::int32_t>(site.list.entries.size());

    std::map<std::string, std::size_t> groupByShown;
    for (std::size_t i = 0; i < site.list.entries.size(); ++i) {
        const NameListEntry& entry = site.list.entries[i];
        site.hasPage[static_cast<std::size_t>(entry.rin)] = 1;
        std::string shown = cp437UpperCase(entry.surname);
        auto [place, added] = groupByShown.try_emplace(shown, site.groups.size());
        if (added) {
            SurnameGroup& group = site.groups.emplace_back();
            group.folded = foldForMatching(entry.surname);
            if (!group.folded.empty() && group.folded.front() >= 'a' && group.folded.front() <= 'z') {
                group.letter = group.folded.front();
            }
            group.shown = std::move(shown);
        }
        site.groups[place->second].entries.push_back(i);
    }
    // A to Z (those under # first), and the slugs given in that order: the
    // first of a slug has it plain, the next ones a number after it.
    std::vector<std::size_t> order(site.groups.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&site](std::size_t a, std::size_t b) {
        return std::tie(site.groups[a].letter, site.groups[a].folded, site.groups[a].shown) <
               std::tie(site.groups[b].letter, site.groups[b].folded, site.groups[b].shown);
    });
    std::vector<SurnameGroup> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(std::move(site.groups[i]));
    site.groups = std::move(sorted);
    std::set<std::string> slugs;
    for (std::size_t g = 0; g < site.groups.size(); ++g) {
        SurnameGroup& group = site.groups[g];
        const std::string base = surnameSlug(group.shown);
        group.slug = base;
        for (int number = 2; !slugs.insert(group.slug).second; ++number)
            group.slug = base + "-" + std::to_string(number);
        for (std::size_t i : group.entries) site.groupOf[static_cast<std::size_t>(site.list.entries[i].rin)] = g;
    }
    site.made.surnames = static_cast<std::int32_t>(site.groups.size());

    for (std::int32_t marriageNo = 1; marriageNo <= site.counts.marriageCount && marriageNo > 0; ++marriageNo) {
        const MarriageRecord marriage = site.family.marriage(marriageNo);
        if (pageFor(site, marriage.husbandRin) || pageFor(site, marriage.wifeRin)) ++site.made.marriages;
    }
}

std::string personPageName(std::int32_t rin) { return std::to_string(rin) + ".html"; }

void writeIndex(SiteBuild& site, SiteFiles& files) {
    std::string page;
    openPage(page, site.title, "");
    page += "<main>\n<h1>";
    page += site.title;
    page += "</h1>\n<p class=\"counts\">";
    appendNumber(page, site.made.people);
    page += site.made.people == 1 ? " person, " : " people, ";
    appendNumber(page, site.made.marriages);
    page += site.made.marriages == 1 ? " marriage, " : " marriages, ";
    appendNumber(page, site.made.surnames);
    page += site.made.surnames == 1 ? " surname</p>\n" : " surnames</p>\n";
    page += site.options.includeLiving ? "<p class=\"privacy\">Everyone is shown as recorded.</p>\n"
                                       : "<p class=\"privacy\">Living people are shown as Living.</p>\n";
    appendSearchForm(page, "");

    // The surnames by their first letter, A to Z; those that begin otherwise first.
    page += "<nav class=\"letters\" aria-label=\"Surnames by letter\">\n";
    char previous = 0;
    for (const SurnameGroup& group : site.groups) {
        if (group.letter == previous) continue;
        previous = group.letter;
        const LetterMark mark = letterMark(group.letter);
        page += "<a href=\"#" + mark.id + "\">" + mark.shown + "</a>\n";
    }
    page += "</nav>\n";
    previous = 0;
    for (const SurnameGroup& group : site.groups) {
        if (group.letter != previous) {
            if (previous != 0) page += "</ul>\n";
            previous = group.letter;
            const LetterMark mark = letterMark(group.letter);
            page += "<h2 id=\"" + mark.id + "\">" + mark.shown + "</h2>\n";
            page += "<ul class=\"surnames\">\n";
        }
        page += "<li><a href=\"surnames/";
        page += group.slug;
        page += ".html\">";
        page += shownSurname(group);
        page += "</a> <span class=\"count\">";
        appendNumber(page, static_cast<std::int64_t>(group.entries.size()));
        page += "</span></li>\n";
    }
    if (previous != 0) page += "</ul>\n";
    page += "</main>\n";
    closePage(page);
    files.write("index.html", page);
}

void appendSiteNav(std::string& page, const SiteBuild& site, const SurnameGroup* group) {
    page += "<nav class=\"site\"><a href=\"../index.html\">";
    page += site.title;
    page += "</a>";
    if (group != nullptr) {
        page += " <a href=\"../surnames/";
        page += group->slug;
        page += ".html\">";
        page += shownSurname(*group);
        page += "</a>";
    }
    page += " <a href=\"../search.html\">Search</a></nav>\n";
}

void writeSurnamePages(SiteBuild& site, SiteFiles& files) {
    std::string page;
    for (const SurnameGroup& group : site.groups) {
        page.clear();
        const std::string surname = shownSurname(group);
        openPage(page, surname + " &middot; " + site.title, "../");
        appendSiteNav(page, site, nullptr);
        page += "<main>\n<h1>";
        page += surname;
        page += "</h1>\n<p class=\"counts\">";
        appendNumber(page, static_cast<std::int64_t>(group.entries.size()));
        page += group.entries.size() == 1 ? " person" : " people";
        page += "</p>\n<ul class=\"people\">\n";
        for (std::size_t i : group.entries) {
            const NameListEntry& entry = site.list.entries[i];
            page += "<li><a href=\"../people/";
            page += personPageName(entry.rin);
            page += "\">";
            if (site.family.disclosureOf(entry.rin) == Disclosure::living) {
                page += livingGivenNames;
            } else if (!entry.givenNames.empty()) {
                appendCp437AsHtml(page, entry.givenNames);
            } else {
                page += "(no given names)";
            }
            page += "</a>";
            if (const std::string years = yearsText(entry.birthYear, entry.deathYear, YearsForm::lettered);
                !years.empty()) {
                page += " <span class=\"years\">";
                page += years;
                page += "</span>";
            }
            page += "</li>\n";
        }
        page += "</ul>\n</main>\n";
        closePage(page);
        if (!files.write("surnames/" + group.slug + ".html", page)) return;
    }
}

void writePersonPages(SiteBuild& site, SiteFiles& files) {
    std::string page;
    std::string name;
    for (const NameListEntry& entry : site.list.entries) {
        const std::int32_t rin = entry.rin;
        page.clear();
        name.clear();
        appendCp437AsHtml(name, site.family.fullName(rin));
        openPage(page, name + " &middot; " + site.title, "../");
        appendSiteNav(page, site, &site.groups[site.groupOf[static_cast<std::size_t>(rin)]]);
        page += "<main>\n<h1>";
        page += name;
        page += "</h1>\n<section class=\"worksheet\">\n";
        const HtmlLinkOf linkOf = [&site, rin](std::int32_t to) {
            return to != rin && pageFor(site, to) ? personPageName(to) : std::string();
        };
        HtmlReportRenderer sheet(HtmlLayout::worksheet, linkOf, page);
        composeWorksheet(site.family, rin, true, sheet);
        sheet.finish();
        page += "</section>\n<section class=\"charts\">\n";
        for (const ReportListing& report : reportList()) {
            if (report.generations.onSitePage == 0) continue;
            HtmlReportRenderer chart(HtmlLayout::chart, linkOf, page);
            report.compose(site.family, {report.kind, rin, 0, report.generations.onSitePage}, chart);
            chart.finish();
        }
        page += "</section>\n</main>\n";
        closePage(page);
        if (!files.write("people/" + personPageName(rin), page)) return;
    }
}

void writeNamesScript(SiteBuild& site, SiteFiles& files) {
    std::string script = "window.kinscribeNames = {\"people\":[\n";
    for (std::size_t i = 0; i < site.list.entries.size(); ++i) {
        const NameListEntry& entry = site.list.entries[i];
        const ListedKeys& keys = site.list.keys[i];
        if (i > 0) script += ",\n";
        script += "{\"r\":";
        appendNumber(script, entry.rin);
        script += ",\"n\":";
        appendJsonCp437(script, site.family.fullName(entry.rin));
        script += ",\"y\":";
        appendJsonText(script, yearsText(entry.birthYear, entry.deathYear, YearsForm::lettered));
        // The words as the list keeps them, each after a blank: the first
        // blank left out.
        std::string_view words(site.list.words.data() + keys.wordsStart, keys.wordsLength);
        if (!words.empty() && words.front() == ' ') words.remove_prefix(1);
        script += ",\"w\":";
        appendJsonCp437(script, words);
        script += ",\"x\":";
        appendJsonCp437(script,
                        std::string_view(keys.soundex.data(), keys.soundex[0] == '\0' ? 0 : keys.soundex.size()));
        script += ",\"b\":";
        if (entry.birthYear != 0) {
            appendNumber(script, entry.birthYear);
        } else {
            script += "null";
        }
        script += ",\"d\":";
        if (entry.deathYear != 0) {
            appendNumber(script, entry.deathYear);
        } else {
            script += "null";
        }
        script += '}';
    }
    script += "\n]};\n";
    files.write("names.js", script);
}

void writeSearchPage(SiteBuild& site, SiteFiles& files) {
    std::string page;
    openPage(page, "Search &middot; " + site.title, "");
    page += "<nav class=\"site\"><a href=\"index.html\">";
    page += site.title;
    page += "</a></nav>\n<main>\n<h1>Search</h1>\n";
    appendSearchForm(page, "");
    page += "<p class=\"hint\">Words in any order, the start of a name is enough; a year or a range "
            "(1840, 1840-1850, -1850, 1840-) of birth or death; ~ before a surname finds the surnames "
            "that sound alike.</p>\n"
            "<noscript><p>The search needs scripts, which are off: find people on the "
            "<a href=\"index.html\">surname pages</a>.</p></noscript>\n"
            "<ol id=\"results\"></ol>\n"
            "<script src=\"names.js\"></script>\n<script src=\"search.js\"></script>\n</main>\n";
    closePage(page);
    files.write("search.html", page);
}

}  // namespace

std::string surnameSlug(std::string_view cp437Surname) {
    if (cp437Surname.find_first_not_of(' ') == std::string_view::npos) return "no-surname";
    std::string slug;
    bool gap = false;
    for (char ch : foldForMatching(cp437Surname)) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
            if (gap && !slug.empty()) slug += '-';
            gap = false;
            slug += ch;
        } else {
            gap = true;
        }
    }
    return slug.empty() ? "surname" : slug;
}

SiteWriting writeSite(const OpenedDatabase& database, const SiteOptions& options, const std::string& folder) {
    SiteBuild site(database, options);
    appendHtmlEscaped(site.title, plainTitle(options.title));
    gatherPeople(site);

    SiteFiles files;
    files.folder = pathOfText(folder);
    std::string marker(siteMarkerText);
    marker += markerText;
    files.write(siteMarkerFile, marker);
    files.write("style.css", styleSheet);
    files.write("search.js", siteSearchScript());
    writeIndex(site, files);
    writeSearchPage(site, files);
    writeNamesScript(site, files);
    if (files.makeFolder("surnames")) writeSurnamePages(site, files);
    if (files.makeFolder("people")) writePersonPages(site, files);
    site.made.files = files.written;
    return {site.made, files.failure};
}
