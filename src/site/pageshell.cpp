#include "site/pageshell.h"

void openPage(HtmlWriter& html, const SiteContents& site, PageFolder from, std::string_view leadUtf8) {
    html.doctype().open("html", {{"lang", "en"}}).lineEnd();
    html.open("head").lineEnd();
    html.empty("meta", {{"charset", "utf-8"}}).lineEnd();
    html.empty("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}}).lineEnd();
    html.open("title");
    if (!leadUtf8.empty()) html.text(leadUtf8).text(" ").reference("middot").text(" ");
    html.text(site.title).close("title").lineEnd();
    html.empty("link", {{"rel", "stylesheet"}, {"href", topLink(from, "style.css")}}).lineEnd();
    html.close("head").lineEnd().open("body").lineEnd();
}

void closePage(HtmlWriter& html) { html.close("body").lineEnd().close("html").lineEnd(); }

void siteNavigation(HtmlWriter& html, const SiteContents& site, PageFolder from, const SurnameGroup* surname,
                    bool searchLink) {
    html.open("nav", {{"class", "site"}});
    html.element("a", {{"href", topLink(from, "index.html")}}, site.title);
    if (surname != nullptr)
        html.text(" ").element("a", {{"href", surnameLink(from, surname->slug)}}, surname->shownUtf8);
    if (searchLink) html.text(" ").element("a", {{"href", topLink(from, "search.html")}}, "Search");
    html.close("nav").lineEnd();
}

void searchForm(HtmlWriter& html, PageFolder from) {
    html.open("form",
              {{"class", "search"}, {"action", topLink(from, "search.html")}, {"method", "get"}, {"role", "search"}})
        .lineEnd();
    html.element("label", {{"for", "q"}}, "Find a name").lineEnd();
    html.empty("input", {{"type", "search"}, {"id", "q"}, {"name", "q"}, {"autocomplete", "off"}}).lineEnd();
    html.element("button", {{"type", "submit"}}, "Search").lineEnd();
    html.close("form").lineEnd();
}

std::string_view siteStyleSheet() {
    return R"(/* The pages of a family tree: screen, phone and print. */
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
}
