/*
 * Builds a whole site in a folder from an opened database. The people are masked, listed, grouped
 * by surname and given slugs first, because the page writers read the results for names, links and
 * counts. Then the files go out through one small writer that remembers the first failure and
 * turns later calls into no-ops. One string carries the text of each page in turn. The counts of
 * files and pages are known only at the end and are returned with the failure, if any.
 */
#include "site/site.h"

#include "database/numbertext.h"
#include "database/opendatabase.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "search/namelist.h"
#include "search/namematch.h"
#include "site/indexpage.h"
#include "site/pageshell.h"
#include "site/personpage.h"
#include "site/placespage.h"
#include "site/searchpage.h"
#include "site/sitecontents.h"
#include "site/sitelinks.h"
#include "site/sitescript.h"
#include "site/statisticspage.h"
#include "site/surnamepage.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The files go out one by one, each new in the new folder (platform/files.h);
// the first that fails stops the rest.
struct SiteFiles {
    std::string folder;  // UTF-8
    std::string failure;
    std::int64_t written = 0;
    std::int64_t pages = 0;

    // Once a failure is set, each further call returns false without touching the disk, so a
    // caller may ignore the result and the first cause is still the one reported. Only files
    // written in full are counted, and only names ending in .html count as pages.
    bool write(const std::string& name, std::string_view bytes) {
        if (!failure.empty()) return false;
        const std::string why = writeNewFile(folder + "/" + name, bytes);
        if (!why.empty()) {
            failure = name + ": " + why;
            return false;
        }
        ++written;
        if (name.ends_with(".html")) ++pages;
        return true;
    }
    // Shares the failure with write, so a folder is not tried after a failed file, nor a file
    // after a failed folder. Folders are not counted.
    bool makeFolder(const std::string& name) {
        if (!failure.empty()) return false;
        const std::string why = makeNewFolder(folder + "/" + name);
        if (!why.empty()) failure = name + ": " + why;
        return failure.empty();
    }
};

// The title as given, without controls, which have no place in a page.
std::string plainTitle(std::string_view title) {
    std::string plain(title);
    for (char& ch : plain) {
        // The cast matters: where char is signed, the bytes of UTF-8 letters are negative and
        // would pass as controls. A tab becomes a blank, while both bytes of an é stay.
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    }
    return plain;
}

// Follows the marker text in the same file; the leading line break puts it on a line of its own.
const char* const markerText = "\n"
                               "kinscribe site replaces the whole folder when the site is written again,\n"
                               "and refuses any folder that does not hold this file.\n";

struct SiteBuild {
    SiteBuild(const OpenedDatabase& database, const SiteOptions& siteOptions)
        : counts(database.counts()), family(database.source(), counts), contents(family, siteOptions) {}

    // The order of these members matters. They are initialized as declared, and the navigator is
    // built from the counts and the contents from the navigator.
    DatabaseCounts counts;
    FamilyNavigator family;
    SiteContents contents;
};

// The people without a surname, a page an initial of their given names
// (those of the living kept private: "Living"), the pages' slugs taken first.
void pageByInitials(const SiteContents& site, SurnameGroup& group, std::set<std::string>& slugs) {
    std::array<std::vector<std::size_t>, 27> byInitial;  // #, then A to Z
    for (std::size_t i : group.entries) {
        const NameListEntry& entry = site.list.entries[i];
        // Someone masked as living is filed under l whatever the given names are, so the page they
        // stand on does not give away their real initial.
        const std::string folded = site.family.disclosureOf(entry.rin) == Disclosure::living
                                       ? std::string("l")
                                       : foldForMatching(entry.givenNames);
        const bool letter = !folded.empty() && folded.front() >= 'a' && folded.front() <= 'z';
        // For l the slot is 'l' - 'a' + 1 = 12, which below turns back into the initial L and the
        // slug no-surname-l. Slot 0 takes empty names and those that begin with no letter.
        byInitial[letter ? static_cast<std::size_t>(folded.front() - 'a' + 1) : 0].push_back(i);
    }
    for (std::size_t initial = 0; initial < byInitial.size(); ++initial) {
        if (byInitial[initial].empty()) continue;
        InitialPage& page = group.initials.emplace_back();
        page.initial = initial == 0 ? '#' : static_cast<char>('A' + initial - 1);
        page.slug = initial == 0 ? std::string("no-surname-other")
                                 : std::string("no-surname-") + static_cast<char>('a' + initial - 1);
        page.entries = std::move(byInitial[initial]);
        // Entered in the set so that a surname whose slug would be the same gets a number instead
        // of overwriting this page.
        slugs.insert(page.slug);
    }
}

// Fills the lists, flags, groups and counts that the page writers read. The steps build on one
// another: mask, name list, groups, sorting, slugs, and last the marriages, which need the page
// flags.
void gatherPeople(SiteBuild& build) {
    SiteContents& site = build.contents;
    const PrivacyMask mask = privacyMask(site.family, site.options.exportDay, !site.options.includeLiving);
    for (Disclosure disclosure : mask.byRin) site.made.living += disclosure == Disclosure::living ? 1 : 0;
    // The mask has to be on before the name list is built, or the list would be made from the
    // unmasked names.
    site.family.applyMask(mask);
    site.list = buildNameList(site.family);
    // One more than the number of people, so that a RIN is the index itself and slot 0 stays
    // without a page. A negative count gives just that slot.
    site.hasPage.assign(static_cast<std::size_t>(std::max(build.counts.individualCount, 0)) + 1, 0);
    // 0 is also the number of the first group, so an entry here means something only for a RIN
    // with a page.
    site.groupOf.assign(site.hasPage.size(), 0);
    site.made.people = static_cast<std::int32_t>(site.list.entries.size());

    std::map<std::string, std::size_t> groupByShown;
    for (std::size_t i = 0; i < site.list.entries.size(); ++i) {
        const NameListEntry& entry = site.list.entries[i];
        site.hasPage[static_cast<std::size_t>(entry.rin)] = 1;
        // Surnames that differ only in capitals share a group: Smith and SMITH both fall under
        // SMITH. The folded form and the letter come from the first of them in the list.
        std::string shown = cp437UpperCase(entry.surname);
        auto [place, added] = groupByShown.try_emplace(shown, site.groups.size());
        if (added) {
            SurnameGroup& group = site.groups.emplace_back();
            group.folded = foldForMatching(entry.surname);
            if (!group.folded.empty() && group.folded.front() >= 'a' && group.folded.front() <= 'z') {
                group.letter = group.folded.front();
            }
            group.shownUtf8 = shown.empty() ? std::string("(no surname)") : cp437CapitalsAsUtf8(shown);
            group.shown = std::move(shown);
        }
        site.groups[place->second].entries.push_back(i);
    }
    // A to Z (those under # first), and the slugs given in that order: the
    // first of a slug has it plain, the next ones a number after it.
    std::vector<std::size_t> order(site.groups.size());
    // Positions are sorted instead of the groups, which are then moved into place once each. After
    // that the map of surnames still holds the old positions and must not be used.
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
    // Runs after the sorting because g is stored as each person's group and has to be the final
    // position.
    for (std::size_t g = 0; g < site.groups.size(); ++g) {
        SurnameGroup& group = site.groups[g];
        if (group.shown.empty()) pageByInitials(site, group, slugs);
        const std::string base = surnameSlug(group.shown);
        group.slug = base;
        // The insert both tests and takes a slug. If smith is taken, smith-2 is tried, then
        // smith-3, until one goes in.
        for (int number = 2; !slugs.insert(group.slug).second; ++number)
            group.slug = base + "-" + std::to_string(number);
        for (std::size_t i : group.entries) site.groupOf[static_cast<std::size_t>(site.list.entries[i].rin)] = g;
    }
    site.made.surnames = static_cast<std::int32_t>(site.groups.size());

    for (std::int32_t marriageNo = 1; marriageNo <= build.counts.marriageCount && marriageNo > 0; ++marriageNo) {
        const MarriageRecord marriage = site.family.marriage(marriageNo);
        // A marriage counts once, whether one or both partners have a page.
        if (hasPersonPage(site, marriage.husbandRin) || hasPersonPage(site, marriage.wifeRin)) ++site.made.marriages;
    }
}

}  // namespace

// An empty or all-blank surname gives no-surname, while one with no usable letter or digit gives
// surname. Different surnames can give the same slug; the caller makes them unique.
std::string surnameSlug(std::string_view cp437Surname) {
    if (cp437Surname.find_first_not_of(' ') == std::string_view::npos) return "no-surname";
    std::string slug;
    bool gap = false;
    for (char ch : foldForMatching(cp437Surname)) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
            // A hyphen is written only when a letter or digit follows a gap, so none is doubled or
            // stands at either end: the folded text " van  der berg " gives van-der-berg.
            if (gap && !slug.empty()) slug += '-';
            gap = false;
            slug += ch;
        } else {
            gap = true;
        }
    }
    return slug.empty() ? "surname" : slug;
}

// For one person in the folder out this reads like "wrote 9 pages for 1 person to out/ (0 living
// kept private)". The slash is added only if the folder has none.
std::string siteSummary(const SiteCounts& counts, std::string_view folder, bool includeLiving) {
    std::string line = "wrote " + groupedNumber(counts.pages) + (counts.pages == 1 ? " page" : " pages") + " for " +
                       groupedNumber(counts.people) + (counts.people == 1 ? " person" : " people") + " to " +
                       std::string(folder);
    if (!line.ends_with('/')) line += '/';
    if (includeLiving) return line + " (the living shown as recorded)";
    return line + " (" + groupedNumber(counts.living) + " living kept private)";
}

// On a failure the files already written stay in the folder, and the counts returned cover just
// those.
SiteWriting writeSite(const OpenedDatabase& database, const SiteOptions& options, const std::string& folder) {
    SiteBuild build(database, options);
    SiteContents& site = build.contents;
    site.title = plainTitle(options.title);
    // Must come before any page is written, and before the places are gathered, which go through
    // the name list made here.
    gatherPeople(build);

    SiteFiles files;
    files.folder = folder;
    std::string marker(siteMarkerText);
    marker += markerText;
    // The marker goes first, so that a folder left half done by a later failure already holds the
    // file its text speaks of.
    files.write(siteMarkerFile, marker);
    files.write("style.css", siteStyleSheet());
    files.write("search.js", siteSearchScript());
    files.write("favicon.svg", siteIcon());
    // One page's text at a time, its room used again for the next.
    std::string page;
    writeIndexPage(site, page);
    files.write("index.html", page);
    // The writers append, so without this the next file would begin with the text of the last one.
    page.clear();
    writeSearchPage(site, page);
    files.write("search.html", page);
    page.clear();
    writeNamesScript(site, page);
    files.write("names.js", page);
    // Gathered once and used for the index, the count in the statistics and the letter pages,
    // which keeps the place marks the same in all of them.
    const std::vector<PlaceGroup> places = gatherPlaces(site);
    page.clear();
    writePlaceIndex(site, places, page);
    files.write("places.html", page);
    page.clear();
    writeStatisticsPage(site, places.size(), page);
    files.write("statistics.html", page);
    if (files.makeFolder("places")) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Only the first place of a letter starts a page; that call writes the rest of the
            // letter too.
            if (i > 0 && places[i].letter == places[i - 1].letter) continue;
            page.clear();
            writePlacesPage(site, places, i, page);
            if (!files.write("places/" + placesPageName(places[i].letter), page)) break;
        }
    }
    if (files.makeFolder("surnames")) {
        for (const SurnameGroup& group : site.groups) {
            page.clear();
            writeSurnamePage(site, group, page);
            if (!files.write("surnames/" + surnamePageName(group.slug), page)) break;
            for (const InitialPage& initial : group.initials) {
                page.clear();
                writeInitialPage(site, group, initial, page);
                // Leaves only the inner loop. The outer one stops at the next surname, whose write
                // returns false because of the failure kept.
                if (!files.write("surnames/" + surnamePageName(initial.slug), page)) break;
            }
        }
    }
    if (files.makeFolder("people")) {
        for (const NameListEntry& entry : site.list.entries) {
            page.clear();
            writePersonPage(site, entry.rin, page);
            if (!files.write("people/" + personPageName(entry.rin), page)) break;
        }
    }
    // Filled in only now, so no page written above can show these two counts.
    site.made.files = files.written;
    site.made.pages = files.pages;
    return {site.made, files.failure};
}
