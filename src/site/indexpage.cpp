/*
 * Builds the site's front page into the caller's string, from head to foot in one run. After the
 * figures and the search form it goes over site.groups twice: first for a row of letter links,
 * then for the surname lists those links jump to. Both passes start a new letter wherever it
 * changes, so the groups of one letter have to lie side by side.
 */
#include "site/indexpage.h"

#include "site/pageshell.h"

namespace {

// How the index names a letter's surnames.
struct LetterMark {
    std::string id;
    std::string shown;
};

// Expects '#' or a small letter a to z: 'b' gives the id letter-b and the shown letter B. The link
// and the heading both take their id from here, which keeps them matching.
LetterMark letterMark(char letter) {
    if (letter == '#') return {"other", "#"};
    return {std::string("letter-") + letter, std::string(1, static_cast<char>(letter - 'a' + 'A'))};
}

// The words bring their own spaces and commas: 1 gives "1 person, ", while 0 and 2 take the
// plural.
void count(HtmlWriter& html, std::int64_t number, const char* one, const char* many) {
    html.number(number).text(number == 1 ? one : many);
}

}  // namespace

void writeIndexPage(const SiteContents& site, std::string& page) {
    HtmlWriter html(page);
    openPage(html, site, PageFolder::top, "",
             "The family tree " + site.title + ": its surnames A to Z, its places, its figures and a search of its " +
                 "names.");
    siteNavigation(html, site, PageFolder::top, nullptr, TopPage::index);
    html.open("main").lineEnd().element("h1", site.title).lineEnd();
    html.open("p", {{"class", "counts"}});
    count(html, site.made.people, " person, ", " people, ");
    count(html, site.made.marriages, " marriage, ", " marriages, ");
    count(html, site.made.surnames, " surname", " surnames");
    html.close("p").lineEnd();
    html.element("p", {{"class", "privacy"}},
                 site.options.includeLiving ? "Everyone is shown as recorded." : "Living people are shown as Living.")
        .lineEnd();
    searchForm(html, PageFolder::top);

    // The surnames by their first letter, A to Z; those that begin otherwise first.
    html.open("nav", {{"class", "letters"}, {"aria-label", "Surnames by letter"}}).lineEnd();
    char previous = 0;
    for (const SurnameGroup& group : site.groups) {
        if (group.letter == previous) continue;
        previous = group.letter;
        const LetterMark mark = letterMark(group.letter);
        html.element("a", {{"href", "#" + mark.id}}, mark.shown).lineEnd();
    }
    html.close("nav").lineEnd();
    previous = 0;
    for (const SurnameGroup& group : site.groups) {
        if (group.letter != previous) {
            // Ends the list of the letter before; the first letter has none open.
            if (previous != 0) html.close("ul").lineEnd();
            previous = group.letter;
            const LetterMark mark = letterMark(group.letter);
            html.element("h2", {{"id", mark.id}}, mark.shown).lineEnd();
            html.open("ul", {{"class", "surnames"}}).lineEnd();
        }
        html.open("li").element("a", {{"href", surnameLink(PageFolder::top, group.slug)}}, group.shownUtf8).text(" ");
        html.open("span", {{"class", "count"}}).number(static_cast<std::int64_t>(group.entries.size())).close("span");
        html.close("li").lineEnd();
    }
    // Without any group no list was opened, so none is closed.
    if (previous != 0) html.close("ul").lineEnd();
    html.close("main").lineEnd();
    closePage(html);
}
