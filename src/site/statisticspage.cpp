/*
 * Builds the statistics page in one pass over the name list, then writes the gathered totals as
 * HTML. The pass fills plain totals and three maps: given names, births by decade and deaths by
 * ten years of age. Surname counts come from the site's groups instead, after the table of figures
 * is written. Both lists of names go through mostCommon, and the two count maps become runs of Bar
 * that barChart draws as SVG. The maps' ascending key order matters throughout: it settles ties
 * between names and gives the charts their first and last bar.
 */
#include "site/statisticspage.h"

#include "platform/codepage.h"
#include "site/lifefacts.h"
#include "site/pageshell.h"
#include "site/sitepieces.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t mostCommonShown = 10;

struct Bar {
    std::string label;
    std::int64_t value = 0;
};

// Bars from the left, their counts above them, their labels below: a
// picture of its own width, which a narrow screen scales down.
void barChart(HtmlWriter& html, std::string_view id, std::string_view caption, const std::vector<Bar>& bars) {
    // Measures in SVG units. The 18 above the plot hold the count of the tallest bar, and the 22
    // below hold the labels, whose baseline is 15 under the axis.
    constexpr int barWidth = 34;
    constexpr int gap = 6;
    constexpr int plotHeight = 150;
    constexpr int top = 18;
    constexpr int labelRoom = 22;
    // Starting at 1 keeps the division for the bar height defined when the bars are all 0.
    std::int64_t highest = 1;
    for (const Bar& bar : bars) highest = std::max(highest, bar.value);
    // Each bar takes 40 with its gap, and one more gap closes the right side: 3 bars give 3 * 40 +
    // 6 = 126.
    const int width = static_cast<int>(bars.size()) * (barWidth + gap) + gap;
    const int height = top + plotHeight + labelRoom;
    // The figure is named by its caption through the id, so each chart on a page needs an id of
    // its own.
    html.open("figure", {{"class", "bars"}, {"aria-labelledby", id}}).lineEnd();
    html.element("figcaption", {{"id", id}}, caption).lineEnd();
    // The whole chart in words, for readers who can't see the picture: "Births by decade: 1850s 3;
    // 1860s 0." The last semicolon is turned into the full stop.
    std::string summary(caption);
    summary += ":";
    for (const Bar& bar : bars) summary += " " + bar.label + " " + std::to_string(bar.value) + ";";
    summary.back() = '.';
    html.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                      {"width", std::to_string(width)},
                      {"height", std::to_string(height)},
                      {"viewBox", "0 0 " + std::to_string(width) + " " + std::to_string(height)},
                      {"role", "img"},
                      {"aria-label", summary}})
        .lineEnd();
    const int base = top + plotHeight;
    html.open("line", {{"class", "axis"},
                       {"x1", "0"},
                       {"y1", std::to_string(base)},
                       {"x2", std::to_string(width)},
                       {"y2", std::to_string(base)}})
        .close("line")
        .lineEnd();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int x = gap + static_cast<int>(i) * (barWidth + gap);
        // Multiplied before dividing, since value / highest alone would be 0 for every bar but the
        // highest. With a highest of 4, a value of 3 gives 450 / 4 = 112. A very small share can
        // round down to height 0, and its count is still written above the axis.
        const int barHeight = static_cast<int>(bars[i].value * plotHeight / highest);
        const std::string middle = std::to_string(x + barWidth / 2);
        html.open("g");
        html.open("rect", {{"class", "bar"},
                           {"x", std::to_string(x)},
                           {"y", std::to_string(base - barHeight)},
                           {"width", std::to_string(barWidth)},
                           {"height", std::to_string(barHeight)}})
            .close("rect");
        // An empty bar keeps its label below the axis but gets no 0 above it.
        if (bars[i].value > 0) {
            html.open("text", {{"class", "barlabel"},
                               {"x", middle},
                               {"y", std::to_string(base - barHeight - 4)},
                               {"text-anchor", "middle"}})
                .number(bars[i].value)
                .close("text");
        }
        html.open("text",
                  {{"class", "barlabel"}, {"x", middle}, {"y", std::to_string(base + 15)}, {"text-anchor", "middle"}})
            .text(bars[i].label)
            .close("text");
        html.close("g").lineEnd();
    }
    html.close("svg").lineEnd().close("figure").lineEnd();
}

// The most common of the counts, most first, then A to Z.
std::vector<std::pair<std::string, std::int64_t>> mostCommon(const std::map<std::string, std::int64_t>& counts) {
    std::vector<std::pair<std::string, std::int64_t>> sorted(counts.begin(), counts.end());
    // The map hands the names over in key order and the stable sort keeps that order among equal
    // counts. The cut to ten comes after the sort, so a tie at the tenth place goes to the name
    // earlier in the order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (sorted.size() > mostCommonShown) sorted.resize(mostCommonShown);
    return sorted;
}

void figureRow(HtmlWriter& html, std::string_view what, std::int64_t value) {
    html.open("tr").element("th", {{"scope", "row"}}, what);
    openCell(html, "Number").number(value).close("td").close("tr").lineEnd();
}

}  // namespace

void writeStatisticsPage(const SiteContents& site, std::size_t placeCount, std::string& page) {
    std::int64_t men = 0;
    std::int64_t women = 0;
    int earliest = 0;
    int latest = 0;
    std::map<std::string, std::int64_t> givenNames;
    std::map<int, std::int64_t> birthsByDecade;
    std::map<int, std::int64_t> deathsByAge;
    for (const NameListEntry& entry : site.list.entries) {
        const IndividualRecord person = site.family.individual(entry.rin);
        // Counted before the disclosure test below, so the private living are among the men and
        // women. A record with any other sex code adds to neither, and the two rows need not add
        // up to the people.
        men += person.sexCode == 'M';
        women += person.sexCode == 'F';
        // The living kept private have no dates and no given names here.
        if (site.family.disclosureOf(entry.rin) != Disclosure::asRecorded) continue;
        // All four events widen the range of years, so a burial alone can give the latest year.
        // Year 0 stands for no known year, which lets 0 also mark earliest as not yet set.
        for (const EventEntry* event : {&person.birth, &person.christening, &person.death, &person.burial}) {
            const int year = knownYear(event->date);
            if (year == 0) continue;
            earliest = earliest == 0 ? year : std::min(earliest, year);
            latest = std::max(latest, year);
        }
        // Integer division drops the last digit: 1847 / 10 * 10 is 1840. The chart's loop in steps
        // of ten relies on these keys being multiples of ten.
        if (const int born = knownYear(person.birth.date); born != 0) ++birthsByDecade[born / 10 * 10];
        // The key is the least age in tens, with everything from 100 up in key 10: 47 goes to 4,
        // 112 to 10. People whose age can't be told are left out.
        if (const std::optional<AgeAtDeath> age = ageAtDeath(person.birth.date, person.death.date))
            ++deathsByAge[std::min(age->least / 10, 10)];
        // Trailing blanks are cut so that the same name with and without them counts once, and a
        // name of blanks alone isn't counted.
        std::string given = site.family.text(person.given1Ref);
        while (!given.empty() && given.back() == ' ') given.pop_back();
        if (!given.empty()) ++givenNames[given];
    }

    HtmlWriter html(page);
    openPage(html, site, PageFolder::top, "Statistics",
             "The figures of " + site.title +
                 ": people, marriages, surnames, the most common names, births by decade and ages at death.");
    siteNavigation(html, site, PageFolder::top, nullptr, TopPage::statistics);
    html.open("main").lineEnd().element("h1", "Statistics").lineEnd();

    html.open("section", {{"aria-labelledby", "figures"}}).lineEnd();
    html.element("h2", {{"id", "figures"}}, "The figures").lineEnd();
    html.open("table").lineEnd().open("tbody").lineEnd();
    figureRow(html, "People", site.made.people);
    figureRow(html, "Men", men);
    figureRow(html, "Women", women);
    if (!site.options.includeLiving) figureRow(html, "Living, shown as Living", site.made.living);
    figureRow(html, "Marriages", site.made.marriages);
    figureRow(html, "Surnames", site.made.surnames);
    figureRow(html, "Places", static_cast<std::int64_t>(placeCount));
    // Still 0 when no event gave a year; both rows are then left out.
    if (earliest != 0) {
        figureRow(html, "The earliest year", earliest);
        figureRow(html, "The latest year", latest);
    }
    html.close("tbody").lineEnd().close("table").lineEnd();
    html.close("section").lineEnd();

    // Both maps are filled under the same key, so the slug lookup in the list below finds an entry
    // for each surname. The group without a surname is skipped, as it has no name to rank.
    std::map<std::string, std::int64_t> surnameCounts;
    std::map<std::string, std::string> surnameSlugs;
    for (const SurnameGroup& group : site.groups) {
        if (group.shown.empty()) continue;
        surnameCounts[group.shownUtf8] = static_cast<std::int64_t>(group.entries.size());
        surnameSlugs[group.shownUtf8] = group.slug;
    }
    html.open("section", {{"aria-labelledby", "names"}}).lineEnd();
    html.element("h2", {{"id", "names"}}, "The most common names").lineEnd();
    html.element("h3", "Surnames").lineEnd();
    html.open("ol").lineEnd();
    for (const auto& [surname, count] : mostCommon(surnameCounts)) {
        html.open("li").element("a", {{"href", surnameLink(PageFolder::top, surnameSlugs[surname])}}, surname);
        html.text(" ").open("span", {{"class", "count"}}).number(count).close("span").close("li").lineEnd();
    }
    html.close("ol").lineEnd();
    html.element("h3", "Given names").lineEnd();
    html.open("ol").lineEnd();
    // Given names are still in the database's code page and go through cp437, while the surnames
    // above were already UTF-8.
    for (const auto& [given, count] : mostCommon(givenNames)) {
        html.open("li").cp437(given).text(" ");
        html.open("span", {{"class", "count"}}).number(count).close("span").close("li").lineEnd();
    }
    html.close("ol").lineEnd();
    html.close("section").lineEnd();

    html.open("section", {{"aria-labelledby", "charts"}}).lineEnd();
    html.element("h2", {{"id", "charts"}}, "Births and deaths").lineEnd();
    // An empty map has no first or last key to read, so the chart is left out; the section and its
    // heading are written all the same.
    if (!birthsByDecade.empty()) {
        std::vector<Bar> bars;
        // Walks every decade between the first and the last, so that gaps show as empty bars:
        // births in the 1840s and 1870s alone make four bars.
        for (int decade = birthsByDecade.begin()->first; decade <= birthsByDecade.rbegin()->first; decade += 10) {
            const auto found = birthsByDecade.find(decade);
            bars.push_back({std::to_string(decade) + "s", found == birthsByDecade.end() ? 0 : found->second});
        }
        barChart(html, "births-chart", "Births by decade", bars);
    }
    if (!deathsByAge.empty()) {
        std::vector<Bar> bars;
        // Starts at age 0 whatever the youngest death, and ends at the highest group reached. Key
        // 4 is labelled "40-49", key 10 "100+".
        for (int tens = 0; tens <= deathsByAge.rbegin()->first; ++tens) {
            const auto found = deathsByAge.find(tens);
            bars.push_back(
                {tens == 10 ? std::string("100+") : std::to_string(tens * 10) + "-" + std::to_string(tens * 10 + 9),
                 found == deathsByAge.end() ? 0 : found->second});
        }
        barChart(html, "ages-chart", "Ages at death", bars);
    }
    html.close("section").lineEnd();
    html.close("main").lineEnd();
    closePage(html);
}
