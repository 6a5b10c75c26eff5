/*
 * Writes the search page and the data script it loads. The page holds a form, an empty list for
 * results and two script elements; the data script sets one global variable to an object with an
 * array of people. Both functions append to the string they are given, so the caller has to empty
 * it between them.
 */
#include "site/searchpage.h"

#include "render/jsonwriter.h"
#include "site/pageshell.h"

void writeSearchPage(const SiteContents& site, std::string& page) {
    HtmlWriter html(page);
    openPage(html, site, PageFolder::top, "Search",
             "Search the names of " + site.title + " by their words, their years or how they sound.");
    siteNavigation(html, site, PageFolder::top, nullptr, TopPage::search);
    html.open("main").lineEnd().element("h1", "Search").lineEnd();
    searchForm(html, PageFolder::top);
    html.element("p", {{"class", "hint"}},
                 "Words in any order, the start of a name is enough; a year or a range "
                 "(1840, 1840-1850, -1850, 1840-) of birth or death; ~ before a surname finds the surnames "
                 "that sound alike.")
        .lineEnd();
    html.open("noscript")
        .open("p")
        .text("The search needs scripts, which are off: find people on the ")
        .element("a", {{"href", topLink(PageFolder::top, "index.html")}}, "surname pages")
        .text(".")
        .close("p")
        .close("noscript")
        .lineEnd();
    html.open("ol", {{"id", "results"}}).close("ol").lineEnd();
    // Plain script elements run in the order of the page: the names are set before the search
    // script starts, and the results list above already exists by then.
    html.open("script", {{"src", "names.js"}}).close("script").lineEnd();
    html.open("script", {{"src", "search.js"}}).close("script").lineEnd();
    html.close("main").lineEnd();
    closePage(html);
}

// Written as an assignment, not bare JSON, because the page loads it through a script element. The
// short keys are repeated for each person.
void writeNamesScript(const SiteContents& site, std::string& script) {
    script += "window.kinscribeNames = ";
    JsonWriter json(script, JsonEscaping::inScript);
    json.beginObject().key("people").beginArray().lineEnd();
    for (std::size_t i = 0; i < site.list.entries.size(); ++i) {
        // The position i has to match the list's own, since the words and the Soundex code are
        // looked up by it and not by RIN.
        const NameListEntry& entry = site.list.entries[i];
        if (i > 0) json.lineEnd();
        json.beginObject().key("r").number(entry.rin);
        json.key("n").string(shownNameAsUtf8(nameOrRin(site.family, entry.rin, site.family.shownName(entry.rin))));
        json.key("y").string(yearsText(entry.birthYear, entry.deathYear, YearsForm::lettered));
        // The words as the list keeps them, each after a blank: the first
        // blank left out.
        std::string_view words = listedWords(site.list, i);
        if (!words.empty() && words.front() == ' ') words.remove_prefix(1);
        json.key("w").cp437(words);
        json.key("x").cp437(listedSoundex(site.list, i));
        json.key("b").numberOrNull(entry.birthYear).key("d").numberOrNull(entry.deathYear);
        json.endObject();
    }
    json.lineEnd().endArray().endObject();
    // This goes straight to the string the JSON writer also appends to, so it must wait until the
    // outer object is closed.
    script += ";\n";
}
