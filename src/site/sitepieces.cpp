/*
 * Writes the small runs of HTML that pages have in common into the HtmlWriter handed in. Names and
 * places are code page 437 and go through cp437; dates go through text.
 */
#include "site/sitepieces.h"

#include "site/lifefacts.h"

ShownName shownName(const SiteContents& site, std::int32_t rin) {
    return nameOrRin(site.family, rin, site.family.shownLinkedName(rin));
}

std::string lifeYears(const IndividualRecord& individual) {
    return yearsText(knownYear(individual.birth.date), knownYear(individual.death.date), YearsForm::lettered);
}

void personName(HtmlWriter& html, const SiteContents& site, PageFolder from, std::int32_t rin, std::int32_t self) {
    const ShownName name = shownName(site, rin);
    // A RIN of 0 or one past the end of the table has no page, so such a person is written as
    // plain text.
    if (rin != self && hasPersonPage(site, rin)) {
        html.open("a", {{"href", personLink(from, rin)}}).cp437(name).close("a");
    } else {
        html.cp437(name);
    }
}

// Tests the same two texts that eventWords writes, so it is true exactly when eventWords would
// write something.
bool eventGiven(const SiteContents& site, const EventEntry& event) {
    return !dateInWords(event.date).empty() || !placeText(site.family, event.placeRefs).empty();
}

void eventWords(HtmlWriter& html, const SiteContents& site, const EventEntry& event) {
    const std::string date = dateInWords(event.date);
    const std::string place = placeText(site.family, event.placeRefs);
    html.text(date);
    if (!date.empty() && !place.empty()) html.text(", ");
    html.cp437(place);
}

// The cell is left open for the caller to fill and close.
HtmlWriter& openCell(HtmlWriter& html, std::string_view label, std::string_view cellClass) {
    if (cellClass.empty()) return html.open("td", {{"data-label", label}});
    return html.open("td", {{"data-label", label}, {"class", cellClass}});
}

// Leaves the table and its tbody open: rows come next, then closeTable.
void openTable(HtmlWriter& html, std::initializer_list<std::string_view> headings) {
    html.open("table", {{"class", "rows"}}).lineEnd().open("thead").open("tr");
    for (std::string_view heading : headings) html.element("th", {{"scope", "col"}}, heading);
    html.close("tr").close("thead").lineEnd().open("tbody").lineEnd();
}

void closeTable(HtmlWriter& html) { html.close("tbody").lineEnd().close("table").lineEnd(); }
