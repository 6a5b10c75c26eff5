// The pieces the site's pages share: a person named as a link to their page
// (or as text where there is none), a life's years, an event as its date in
// words and its place, and a table's cell that a phone shows under its
// column's heading.
#pragma once

#include "database/individual.h"
#include "render/htmlwriter.h"
#include "site/sitecontents.h"
#include "site/sitelinks.h"

#include <cstdint>
#include <string>
#include <string_view>

// The person's name as the pages show it (code page 437): "(no name) RIN N"
// for a record without one, "(deleted record RIN N)" for a deleted one; with
// where its surname in capitals begins, which the pages write in Unicode
// capitals.
ShownName shownName(const SiteContents& site, std::int32_t rin);
// "1821-1889", "b. 1840", "d. 1901" or nothing (UTF-8), from the known years.
std::string lifeYears(const IndividualRecord& individual);

// The name, a link where the person has a page and is not the page's own
// (self, 0 for none).
void personName(HtmlWriter& html, const SiteContents& site, PageFolder from, std::int32_t rin, std::int32_t self = 0);
// The date in words and the place, ", " between; nothing for neither.
void eventWords(HtmlWriter& html, const SiteContents& site, const EventEntry& event);
bool eventGiven(const SiteContents& site, const EventEntry& event);

// <td data-label="LABEL"> (the label UTF-8), with a class when one is given.
HtmlWriter& openCell(HtmlWriter& html, std::string_view label, std::string_view cellClass = {});
// <thead> with the columns' headings, then <tbody>; <table class="rows">.
void openTable(HtmlWriter& html, std::initializer_list<std::string_view> headings);
void closeTable(HtmlWriter& html);
