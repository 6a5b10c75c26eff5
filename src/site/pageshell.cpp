/*
 * Writes the frame around a page's content through the caller's HtmlWriter, and holds the texts of
 * the style sheet and the icon. openPage leaves html and body open, the caller adds the navigation
 * and its own content, and closePage ends both elements. Links to the top folder go through
 * topLink with the folder the page lies in. The style sheet works by class names and attributes
 * that the page writers set, so the two have to change together.
 */
#include "site/pageshell.h"

void openPage(HtmlWriter& html, const SiteContents& site, PageFolder from, std::string_view leadUtf8,
              std::string_view descriptionUtf8) {
    html.doctype().open("html", {{"lang", "en"}}).lineEnd();
    html.open("head").lineEnd();
    // Stands ahead of the title and the description so that a browser knows the encoding before it
    // meets their letters.
    html.empty("meta", {{"charset", "utf-8"}}).lineEnd();
    // Without this a phone lays the page out at a desktop width, and the 40em rules of the style
    // sheet do not take effect.
    html.empty("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}}).lineEnd();
    html.open("title");
    if (!leadUtf8.empty()) html.text(leadUtf8).text(" ").reference("middot").text(" ");
    html.text(site.title).close("title").lineEnd();
    html.empty("meta", {{"name", "description"}, {"content", descriptionUtf8}}).lineEnd();
    html.empty("link", {{"rel", "icon"}, {"href", topLink(from, "favicon.svg")}, {"type", "image/svg+xml"}}).lineEnd();
    html.empty("link", {{"rel", "stylesheet"}, {"href", topLink(from, "style.css")}}).lineEnd();
    html.close("head").lineEnd().open("body").lineEnd();
}

// Ends what openPage left open, so main and anything else the caller opened must be closed before.
void closePage(HtmlWriter& html) { html.close("body").lineEnd().close("html").lineEnd(); }

void siteNavigation(HtmlWriter& html, const SiteContents& site, PageFolder from, const SurnameGroup* surname,
                    TopPage current) {
    html.open("nav", {{"class", "site"}, {"aria-label", "Site"}});
    // The current page keeps its link and only gains the class. The blank after each link keeps
    // the words apart where the style sheet is not applied.
    const auto link = [&](TopPage page, std::string_view file, std::string_view text) {
        if (page == current) {
            html.element("a", {{"href", topLink(from, file)}, {"class", "current"}}, text);
        } else {
            html.element("a", {{"href", topLink(from, file)}}, text);
        }
        html.text(" ");
    };
    link(TopPage::index, "index.html", site.title);
    // A null surname is skipped, as on the index, which belongs to no single surname.
    if (surname != nullptr)
        html.element("a", {{"href", surnameLink(from, surname->slug)}}, surname->shownUtf8).text(" ");
    link(TopPage::places, "places.html", "Places");
    link(TopPage::statistics, "statistics.html", "Statistics");
    link(TopPage::search, "search.html", "Search");
    html.close("nav").lineEnd();
}

// With the get method the typed name travels in the address, as in search.html?q=Smith.
void searchForm(HtmlWriter& html, PageFolder from) {
    html.open("form",
              {{"class", "search"}, {"action", topLink(from, "search.html")}, {"method", "get"}, {"role", "search"}})
        .lineEnd();
    html.element("label", {{"for", "q"}}, "Find a name").lineEnd();
    // The id joins the field to its label, and the name is the key in the query. An id may stand
    // only once in a page, so the form may too.
    html.empty("input", {{"type", "search"}, {"id", "q"}, {"name", "q"}, {"autocomplete", "off"}}).lineEnd();
    html.element("button", {{"type", "submit"}}, "Search").lineEnd();
    html.close("form").lineEnd();
}

// The view points at a string literal, which lasts as long as the program. A closing bracket
// directly followed by a double quote would end the literal, so the blank between them in the
// data-label rule must stay. On a narrow screen that rule prints a cell's data-label before its
// text, because the table head is clipped out of sight there.
std::string_view siteStyleSheet() {
    return R"(/* The pages of a family tree: screen, phone and print. */
:root { color-scheme: light; }
body { margin: 0 auto; max-width: 62em; padding: 0.5em 1em 2em; font-family: system-ui, sans-serif;
  line-height: 1.45; color: #1b1b1b; background: #fff; }
a { color: #0b4f8a; }
a:visited { color: #5a3d8a; }
nav.site { display: flex; flex-wrap: wrap; gap: 0.2em 1.2em; padding: 0.4em 0; border-bottom: 1px solid #ccc; }
nav.site a { padding: 0.3em 0; }
nav.site a.current { font-weight: bold; color: #1b1b1b; }
h1 { font-size: 1.6em; margin: 0.6em 0 0.3em; }
h1 .lifeyears { font-weight: normal; color: #4a4a4a; font-size: 0.75em; white-space: nowrap; }
h2 { font-size: 1.25em; margin: 1.4em 0 0.4em; border-bottom: 1px solid #e2e2e2; }
h3 { font-size: 1.05em; margin: 1em 0 0.3em; }
.counts, .privacy { margin: 0.2em 0; }
.privacy, .record, .count, .years, .age, .hint { color: #4a4a4a; }
.record { font-size: 0.9em; margin-top: 2em; }
form.search { margin: 1em 0; display: flex; flex-wrap: wrap; gap: 0.4em; align-items: center; }
form.search input { font-size: 1em; padding: 0.4em; flex: 1 1 12em; min-width: 0; }
form.search button { font-size: 1em; padding: 0.4em 0.9em; }
nav.letters { display: flex; flex-wrap: wrap; gap: 0.3em 0.5em; margin: 0.5em 0; }
nav.letters a { display: inline-block; min-width: 1.8em; padding: 0.25em 0; text-align: center; }
ul.surnames, ul.people, ul.places, ol#results { padding-left: 1.2em; }
ul.surnames, ul.places { columns: 15em; margin: 0.2em 0; }
ul.surnames li, ul.places li { padding: 0.15em 0; break-inside: avoid; }
table { border-collapse: collapse; width: 100%; margin: 0.3em 0 0.8em; }
th, td { text-align: left; vertical-align: top; padding: 0.3em 0.6em 0.3em 0; border-bottom: 1px solid #e2e2e2; }
thead th { border-bottom: 2px solid #bbb; font-size: 0.95em; }
tbody th { font-weight: 600; width: 9em; }
td.name { min-width: 12em; }
.married { margin: 0.3em 0; }
.notes p { max-width: 42em; }
ul.descendants, ul.descendants ul { padding-left: 1.2em; }
ul.descendants li { padding: 0.1em 0; }
pre.chart { font-family: ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace; font-size: 0.9em;
  line-height: 1.2; overflow-x: auto; padding: 0.5em 0; margin: 0.5em 0; }
pre.chart .title { font-weight: bold; }
figure.drawing { margin: 0.5em 0; overflow-x: auto; }
figure.drawing a { fill: #0b4f8a; text-decoration: underline; }
figure.drawing text { fill: #1b1b1b; }
figure.bars { margin: 0.5em 0 1.5em; overflow-x: auto; }
.bar { fill: #3b6ea5; }
.axis { stroke: #888; }
.barlabel { font-size: 11px; fill: #333; }
/* A phone: each row of a table a block of its own, each cell under the
   heading of its column. */
@media (max-width: 40em) {
  body { padding: 0.3em 0.7em 1.5em; }
  table.rows thead { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }
  table.rows, table.rows tbody, table.rows tr, table.rows td, table.rows tbody th { display: block; width: auto; }
  table.rows tr { border-bottom: 1px solid #ccc; padding: 0.4em 0; }
  table.rows td, table.rows tbody th { border: none; padding: 0.1em 0; }
  table.rows td:empty { display: none; }
  table.rows td[data-label]::before { content: attr(data-label) ": "; color: #4a4a4a; }
  td.name { min-width: 0; }
}
/* Print: the page without its navigation, links as plain text, the tables
   kept whole where they fit. */
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; color: #000; }
  nav.site, form.search, nav.letters, .hint { display: none; }
  a, a:visited { color: inherit; text-decoration: none; }
  h2 { break-after: avoid-page; }
  tr, figure, pre.chart { break-inside: avoid-page; }
  pre.chart { font-size: 8pt; overflow: visible; }
  .bar { fill: #555; }
  figure.drawing a { fill: #000; text-decoration: none; }
}
)";
}

// The xmlns is needed because the icon is a file of its own, not a drawing inside a page. The
// shapes are laid out on 32 units each way and scale to any size: one circle above, joined by
// lines to two below.
std::string_view siteIcon() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect width="32" height="32" rx="6" fill="#0b4f8a"/>
<path d="M16 6v8M9 14h14M9 14v6M23 14v6" stroke="#fff" stroke-width="2.5" fill="none"/>
<circle cx="16" cy="6" r="3" fill="#fff"/><circle cx="9" cy="23" r="3" fill="#fff"/>
<circle cx="23" cy="23" r="3" fill="#fff"/>
</svg>
)";
}
