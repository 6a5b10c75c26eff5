/*
 * Writes two kinds of page about people who share a surname entry. A named group becomes a table
 * of its people; the group without a surname becomes a list of initials, each linking to a page
 * that writeInitialPage fills with the same kind of table. Both tables get their rows from
 * personRow, which reads the full record by the entry's rin. Groups and initials hold indexes into
 * the site's name list, so they are valid only with the list they were made from.
 */
#include "site/surnamepage.h"

#include "database/names.h"
#include "site/pageshell.h"
#include "site/sitepieces.h"

namespace {

// The page frame, the navigation and the links are all given this folder, so both kinds of page
// must be written to the same one.
constexpr PageFolder here = PageFolder::surnames;

// One table row. Its cells must stay in the order of the headings passed to openTable by both
// callers: given names, born, died.
void personRow(HtmlWriter& html, const SiteContents& site, const NameListEntry& entry) {
    const IndividualRecord person = site.family.individual(entry.rin);
    const bool living = site.family.disclosureOf(entry.rin) == Disclosure::living;
    html.open("tr");
    openCell(html, "Given names", "name").open("a", {{"href", personLink(here, entry.rin)}});
    // Each branch writes some text, so the link to the person is never left without words to
    // click.
    if (living) {
        html.text(livingGivenNames);
    } else if (!entry.givenNames.empty()) {
        html.cp437(entry.givenNames);
    } else {
        html.text("(no given names)");
    }
    html.close("a");
    const std::string title = site.family.text(person.titleRef);
    // A title of blanks alone counts as none; otherwise a stray comma would follow the name.
    if (title.find_first_not_of(' ') != std::string::npos) html.text(", ").cp437(title);
    html.close("td");
    // The pointers lead into the local person record, which outlives the loop.
    for (const auto& [label, event] : {std::pair{"Born", &person.birth}, std::pair{"Died", &person.death}}) {
        openCell(html, label);
        eventWords(html, site, *event);
        html.close("td");
    }
    html.close("tr").lineEnd();
}

}  // namespace

void writeSurnamePage(const SiteContents& site, const SurnameGroup& group, std::string& page) {
    HtmlWriter html(page);
    const std::string count =
        std::to_string(group.entries.size()) + (group.entries.size() == 1 ? " person" : " people");
    // An empty shown marks the group without a surname: the description then says "no surname",
    // while the page's title and heading keep shownUtf8.
    openPage(html, site, here, group.shownUtf8,
             "The " + count + " of " + (group.shown.empty() ? std::string("no surname") : group.shownUtf8) + " in " +
                 site.title + ", with their births and deaths.");
    siteNavigation(html, site, here, nullptr, TopPage::none);
    html.open("main").lineEnd().element("h1", group.shownUtf8).lineEnd();
    html.element("p", {{"class", "counts"}}, count).lineEnd();
    if (!group.shown.empty()) {
        openTable(html, {"Given names", "Born", "Died"});
        for (std::size_t i : group.entries) personRow(html, site, site.list.entries[i]);
        closeTable(html);
    } else {
        // Without a surname, many people: a page an initial of their given names.
        html.element("h2", "By the initial of the given names").lineEnd();
        html.open("ul", {{"class", "surnames"}}).lineEnd();
        for (const InitialPage& initial : group.initials) {
            // The initial is a single char, made into a one-character string for the link's text.
            html.open("li")
                .element("a", {{"href", surnameLink(here, initial.slug)}}, std::string(1, initial.initial))
                .text(" ");
            html.open("span", {{"class", "count"}})
                .number(static_cast<std::int64_t>(initial.entries.size()))
                .close("span")
                .close("li")
                .lineEnd();
        }
        html.close("ul").lineEnd();
    }
    html.close("main").lineEnd();
    closePage(html);
}

void writeInitialPage(const SiteContents& site, const SurnameGroup& group, const InitialPage& initial,
                      std::string& page) {
    HtmlWriter html(page);
    // The group's heading with the initial after it, as in "...: M", used as both the page's title
    // and its heading.
    const std::string lead = group.shownUtf8 + ": " + std::string(1, initial.initial);
    const std::string count =
        std::to_string(initial.entries.size()) + (initial.entries.size() == 1 ? " person" : " people");
    openPage(html, site, here, lead,
             "The " + count + " without a surname in " + site.title + " whose given names begin with " +
                 std::string(1, initial.initial) + ", with their births and deaths.");
    siteNavigation(html, site, here, &group, TopPage::none);
    html.open("main").lineEnd().element("h1", lead).lineEnd();
    html.element("p", {{"class", "counts"}}, count).lineEnd();
    openTable(html, {"Given names", "Born", "Died"});
    for (std::size_t i : initial.entries) personRow(html, site, site.list.entries[i]);
    closeTable(html);
    html.close("main").lineEnd();
    closePage(html);
}
