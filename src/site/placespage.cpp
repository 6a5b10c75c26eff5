/*
 * Turns the events of the people with pages into place groups, then writes those groups as one
 * index and a page for each letter. The gathering step makes a single vector, sorted by letter,
 * and both writers walk it expecting a letter's places to stand next to each other. A place's
 * position in that vector also makes its anchor, so the index links land on the right headings
 * only when both writers get the same vector, unchanged. The gathering itself needs the name list
 * and the page flags filled in beforehand.
 */
#include "site/placespage.h"

#include "platform/codepage.h"
#include "search/namematch.h"
#include "site/lifefacts.h"
#include "site/pageshell.h"
#include "site/sitepieces.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace {

// Any value outside the four named cases reads as Marriage, so a new kind of event needs its own
// case here.
const char* eventWord(PlaceEventKind what) {
    switch (what) {
    case PlaceEventKind::birth: return "Birth";
    case PlaceEventKind::christening: return "Christening";
    case PlaceEventKind::death: return "Death";
    case PlaceEventKind::burial: return "Burial";
    default: return "Marriage";
    }
}

// Takes # or a small letter a to z and nothing else: 'c' is 2 past 'a', which gives 'C'.
std::string letterShown(char letter) {
    return letter == '#' ? std::string("#") : std::string(1, static_cast<char>(letter - 'a' + 'A'));
}

// The mark of a place on its letter's page: its place in the index.
std::string placeMark(std::size_t index) { return "place-" + std::to_string(index + 1); }

}  // namespace

std::vector<PlaceGroup> gatherPlaces(const SiteContents& site) {
    std::vector<PlaceGroup> places;
    std::unordered_map<std::string, std::size_t> byShown;
    // An event without a place text is dropped here, even when its date is known, so the counts of
    // the index cover only events with a place.
    const auto add = [&](const EventEntry& event, PlaceEvent placed) {
        std::string shown = placeText(site.family, event.placeRefs);
        if (shown.empty()) return;
        placed.date = event.date;
        // The group number is taken before the group is added, so a new text gets the position
        // emplace_back is about to fill. Numbers stay right while the vector grows, where a kept
        // pointer or reference could dangle.
        auto [at, added] = byShown.try_emplace(shown, places.size());
        if (added) {
            PlaceGroup& group = places.emplace_back();
            group.folded = foldForMatching(shown);
            // A folded text that is empty or begins with a digit or other sign keeps the default
            // #.
            if (!group.folded.empty() && group.folded.front() >= 'a' && group.folded.front() <= 'z')
                group.letter = group.folded.front();
            // Moved last, because the folding above still reads it; the map holds its own copy as
            // key.
            group.shown = std::move(shown);
        }
        places[at->second].events.push_back(placed);
    };
    for (const NameListEntry& entry : site.list.entries) {
        const IndividualRecord person = site.family.individual(entry.rin);
        add(person.birth, {PlaceEventKind::birth, entry.rin});
        add(person.christening, {PlaceEventKind::christening, entry.rin});
        add(person.death, {PlaceEventKind::death, entry.rin});
        add(person.burial, {PlaceEventKind::burial, entry.rin});
    }
    for (std::int32_t marriageNo = 1; marriageNo <= site.family.counts().marriageCount && marriageNo > 0;
         ++marriageNo) {
        const MarriageRecord marriage = site.family.marriage(marriageNo);
        // A partner without a page becomes 0, so that no name or link is written for them. The
        // marriage is left out only when both are 0.
        const std::int32_t husband = hasPersonPage(site, marriage.husbandRin) ? marriage.husbandRin : 0;
        const std::int32_t wife = hasPersonPage(site, marriage.wifeRin) ? marriage.wifeRin : 0;
        if (husband != 0 || wife != 0) add(marriage.marriage, {PlaceEventKind::marriage, husband, wife});
    }
    // The # group comes first, since # sorts before the small letters. The shown text differs
    // between any two groups, so it settles ties in the folded text and the order is the same on
    // each run.
    std::sort(places.begin(), places.end(), [](const PlaceGroup& a, const PlaceGroup& b) {
        return std::tie(a.letter, a.folded, a.shown) < std::tie(b.letter, b.folded, b.shown);
    });
    // Each place's events by their year, those without one last.
    for (PlaceGroup& place : places) {
        // An unknown year is 0 and counts as 10000 here: 1850, 0, 1840 becomes 1840, 1850, 0. The
        // sort has to be stable, because only years are compared: a person born and dead in one
        // year at one place keeps the birth before the death, as they were gathered.
        std::stable_sort(place.events.begin(), place.events.end(), [](const PlaceEvent& a, const PlaceEvent& b) {
            const int yearA = knownYear(a.date);
            const int yearB = knownYear(b.date);
            return (yearA == 0 ? 10000 : yearA) < (yearB == 0 ? 10000 : yearB);
        });
    }
    return places;
}

// The # group needs a name of its own, because in a link a # would start the fragment and cut the
// file name off.
std::string placesPageName(char letter) {
    return letter == '#' ? std::string("other.html") : std::string(1, letter) + ".html";
}

void writePlaceIndex(const SiteContents& site, const std::vector<PlaceGroup>& places, std::string& page) {
    HtmlWriter html(page);
    openPage(html, site, PageFolder::top, "Places",
             "Every place of " + site.title + " A to Z, with who was born, married, died or buried there.");
    siteNavigation(html, site, PageFolder::top, nullptr, TopPage::places);
    html.open("main").lineEnd().element("h1", "Places").lineEnd();
    html.open("p", {{"class", "counts"}})
        .number(static_cast<std::int64_t>(places.size()))
        .text(places.size() == 1 ? " place" : " places")
        .close("p")
        .lineEnd();
    html.open("nav", {{"class", "letters"}, {"aria-label", "Places by letter"}}).lineEnd();
    // One link for each run of equal letters: letters a, a, c give two links, to a and c.
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0 && places[i].letter == places[i - 1].letter) continue;
        html.element("a", {{"href", std::string("#letter-") + places[i].letter}}, letterShown(places[i].letter))
            .lineEnd();
    }
    html.close("nav").lineEnd();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const PlaceGroup& place = places[i];
        // A change of letter ends the list before it and starts a new heading and list; the very
        // first place has no list to end.
        if (i == 0 || place.letter != places[i - 1].letter) {
            if (i > 0) html.close("ul").lineEnd();
            html.element("h2", {{"id", std::string("letter-") + place.letter}}, letterShown(place.letter)).lineEnd();
            html.open("ul", {{"class", "places"}}).lineEnd();
        }
        // The mark comes from i, the position among all places and not within the letter, just as
        // the letter's page counts it. The first place under b may well be place-41.
        html.open("li")
            .open("a", {{"href", placesLink(PageFolder::top, placesPageName(place.letter), placeMark(i))}})
            .cp437(place.shown)
            .close("a")
            .text(" ");
        html.open("span", {{"class", "count"}}).number(static_cast<std::int64_t>(place.events.size())).close("span");
        html.close("li").lineEnd();
    }
    // The last list has no following letter to close it; without places none was opened.
    if (!places.empty()) html.close("ul").lineEnd();
    html.close("main").lineEnd();
    closePage(html);
}

// The first position must exist and be the start of its letter's run. A later one would leave out
// the places before it, and the vector must not be empty, as its letter is read at once.
void writePlacesPage(const SiteContents& site, const std::vector<PlaceGroup>& places, std::size_t first,
                     std::string& page) {
    constexpr PageFolder here = PageFolder::places;
    HtmlWriter html(page);
    const char letter = places[first].letter;
    const std::string lead = "Places: " + letterShown(letter);
    openPage(html, site, here, lead,
             "The places under " + letterShown(letter) + " in " + site.title + ", with the events there.");
    siteNavigation(html, site, here, nullptr, TopPage::none);
    html.open("main").lineEnd().element("h1", lead).lineEnd();
    for (std::size_t i = first; i < places.size() && places[i].letter == letter; ++i) {
        const PlaceGroup& place = places[i];
        html.open("section", {{"aria-labelledby", placeMark(i)}}).lineEnd();
        html.open("h2", {{"id", placeMark(i)}}).cp437(place.shown).close("h2").lineEnd();
        openTable(html, {"Who", "What", "When"});
        for (const PlaceEvent& event : place.events) {
            html.open("tr");
            openCell(html, "Who", "name");
            // Events other than marriages have no spouse and show one name. A marriage shows one
            // or two, with the "and" only between two.
            if (event.rin != 0) personName(html, site, here, event.rin);
            if (event.rin != 0 && event.spouseRin != 0) html.text(" and ");
            if (event.spouseRin != 0) personName(html, site, here, event.spouseRin);
            html.close("td");
            openCell(html, "What").text(eventWord(event.what)).close("td");
            openCell(html, "When").text(dateInWords(event.date)).close("td");
            html.close("tr").lineEnd();
        }
        closeTable(html);
        html.close("section").lineEnd();
    }
    html.close("main").lineEnd();
    closePage(html);
}
