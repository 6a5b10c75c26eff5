#include "site/surnamepage.h"

#include "database/names.h"
#include "site/pageshell.h"

void writeSurnamePage(const SiteContents& site, const SurnameGroup& group, std::string& page) {
    HtmlWriter html(page);
    openPage(html, site, PageFolder::surnames, group.shownUtf8);
    siteNavigation(html, site, PageFolder::surnames, nullptr, true);
    html.open("main").lineEnd().element("h1", group.shownUtf8).lineEnd();
    html.open("p", {{"class", "counts"}})
        .number(static_cast<std::int64_t>(group.entries.size()))
        .text(group.entries.size() == 1 ? " person" : " people")
        .close("p")
        .lineEnd();
    html.open("ul", {{"class", "people"}}).lineEnd();
    for (std::size_t i : group.entries) {
        const NameListEntry& entry = site.list.entries[i];
        html.open("li").open("a", {{"href", personLink(PageFolder::surnames, entry.rin)}});
        if (site.family.disclosureOf(entry.rin) == Disclosure::living) {
            html.text(livingGivenNames);
        } else if (!entry.givenNames.empty()) {
            html.cp437(entry.givenNames);
        } else {
            html.text("(no given names)");
        }
        html.close("a");
        if (const std::string years = yearsText(entry.birthYear, entry.deathYear, YearsForm::lettered);
            !years.empty()) {
            html.text(" ").element("span", {{"class", "years"}}, years);
        }
        html.close("li").lineEnd();
    }
    html.close("ul").lineEnd().close("main").lineEnd();
    closePage(html);
}
