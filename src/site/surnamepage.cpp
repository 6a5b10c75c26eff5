#include "site/surnamepage.h"

#include "database/names.h"
#include "search/namematch.h"
#include "site/pageshell.h"
#include "site/sitepieces.h"

namespace {

constexpr PageFolder here = PageFolder::surnames;

// The initial a person without a surname is listed under: the folded given
// names' first letter, A to Z, or # for any other.
char initialOf(const NameListEntry& entry, Disclosure disclosure) {
    const std::string folded = disclosure == Disclosure::living ? std::string("l") : foldForMatching(entry.givenNames);
    return !folded.empty() && folded.front() >= 'a' && folded.front() <= 'z'
               ? static_cast<char>(folded.front() - 'a' + 'A')
               : '#';
}

void personRow(HtmlWriter& html, const SiteContents& site, const NameListEntry& entry) {
    const IndividualRecord person = site.family.individual(entry.rin);
    const bool living = site.family.disclosureOf(entry.rin) == Disclosure::living;
    html.open("tr");
    openCell(html, "Given names", "name").open("a", {{"href", personLink(here, entry.rin)}});
    if (living) {
        html.text(livingGivenNames);
    } else if (!entry.givenNames.empty()) {
        html.cp437(entry.givenNames);
    } else {
        html.text("(no given names)");
    }
    html.close("a");
    const std::string title = site.family.text(person.titleRef);
    if (title.find_first_not_of(' ') != std::string::npos) html.text(", ").cp437(title);
    html.close("td");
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
        // Without a surname, many people: under the initials of their given names.
        std::vector<std::vector<std::size_t>> byInitial(27);
        for (std::size_t i : group.entries) {
            const NameListEntry& entry = site.list.entries[i];
            const char initial = initialOf(entry, site.family.disclosureOf(entry.rin));
            byInitial[initial == '#' ? 0 : static_cast<std::size_t>(initial - 'A' + 1)].push_back(i);
        }
        const auto mark = [](std::size_t letter) {
            return letter == 0 ? std::pair<std::string, std::string>("other", "#")
                               : std::pair<std::string, std::string>(
                                     std::string("initial-") + static_cast<char>('a' + letter - 1),
                                     std::string(1, static_cast<char>('A' + letter - 1)));
        };
        html.open("nav", {{"class", "letters"}, {"aria-label", "Given names by initial"}}).lineEnd();
        for (std::size_t letter = 0; letter < byInitial.size(); ++letter) {
            if (!byInitial[letter].empty())
                html.element("a", {{"href", "#" + mark(letter).first}}, mark(letter).second).lineEnd();
        }
        html.close("nav").lineEnd();
        for (std::size_t letter = 0; letter < byInitial.size(); ++letter) {
            if (byInitial[letter].empty()) continue;
            html.element("h2", {{"id", mark(letter).first}}, mark(letter).second).lineEnd();
            openTable(html, {"Given names", "Born", "Died"});
            for (std::size_t i : byInitial[letter]) personRow(html, site, site.list.entries[i]);
            closeTable(html);
        }
    }
    html.close("main").lineEnd();
    closePage(html);
}
