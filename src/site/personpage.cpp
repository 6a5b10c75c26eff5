/*
 * Writes the page of one person, from the heading down to the record's number. writePersonPage
 * calls the section writers in page order and hands them one HtmlWriter. relativesOf gathers
 * parents, siblings and marriages once, and the sections on parents and marriages work from that
 * result. For a living person only the heading, the parents and the marriages are written.
 * Parents, notes and descendants leave out their whole section when they have nothing to show.
 */
#include "site/personpage.h"

#include "database/notestext.h"
#include "platform/codepage.h"
#include "render/htmlreport.h"
#include "report/worksheet.h"
#include "site/lifefacts.h"
#include "site/pageshell.h"
#include "site/sitepieces.h"

#include <array>
#include <bit>
#include <vector>

namespace {

// The folder this page lies in, from which its links are worked out; it has to match where the
// page is stored.
constexpr PageFolder here = PageFolder::people;

// Any other code gives an empty text, not null, so the caller can test the first character.
const char* sexWord(char sexCode) {
    switch (sexCode) {
    case 'M': return "male";
    case 'F': return "female";
    default: return "";
    }
}

// What a relative is to the page's person, by the relative's sex.
const char* relativeWord(char sexCode, const char* male, const char* female, const char* either) {
    return sexCode == 'M' ? male : sexCode == 'F' ? female : either;
}

// A row of a table of relatives: what they are, the name, born and died, each
// a year and a place.
void relativeRow(HtmlWriter& html, const SiteContents& site, std::string_view what, std::int32_t rin,
                 std::int32_t self) {
    const IndividualRecord person = site.family.linkedIndividual(rin);
    html.open("tr");
    // The cells must come in the order of the headings in openRelatives. data-label repeats the
    // heading, which the style sheet shows beside the cell on a narrow screen.
    html.element("td", {{"data-label", "Relation"}}, what);
    openCell(html, "Name", "name");
    personName(html, site, here, rin, self);
    html.close("td");
    for (const auto& [label, event] : {std::pair{"Born", &person.birth}, std::pair{"Died", &person.death}}) {
        openCell(html, label);
        eventWords(html, site, *event);
        html.close("td");
    }
    html.close("tr").lineEnd();
}

void openRelatives(HtmlWriter& html) { openTable(html, {"Relation", "Name", "Born", "Died"}); }

// siblings holds the children of the parents' marriage as they were read, the page's person
// possibly among them; writeParents does the filtering. It stays empty when the parents' marriage
// is not in count.
struct Relatives {
    Parents parents;
    std::vector<ChildLink> siblings;
    std::vector<MarriageLink> marriages;
};

// The family around the person, walked once for the page.
Relatives relativesOf(const SiteContents& site, const IndividualRecord& person, std::int32_t rin) {
    Relatives relatives;
    relatives.parents = site.family.parentsOf(person, rin);
    if (relatives.parents.marriageInCount) {
        const MarriageRecord parents = site.family.marriage(relatives.parents.marriageNo);
        relatives.siblings =
            site.family.childrenOf(parents.firstChildRin, relatives.parents.marriageNo, childTableSize);
    }
    if (site.family.marriageInCount(person.firstMarriageNo)) {
        relatives.marriages = site.family.marriagesOf(person, rin, PastCount::end, spouseTableSize);
    }
    return relatives;
}

void writeHeading(HtmlWriter& html, const SiteContents& site, const IndividualRecord& person, std::int32_t rin) {
    html.open("h1");
    const std::string title = site.family.text(person.titleRef);
    // A title of blanks alone is left out, along with the blank that would follow it.
    if (title.find_first_not_of(' ') != std::string::npos) html.cp437(title).text(" ");
    html.cp437(shownName(site, rin));
    if (const std::string years = lifeYears(person); !years.empty()) {
        html.text(" ").element("span", {{"class", "lifeyears"}}, years);
    }
    html.close("h1").lineEnd();
}

void writeSummary(HtmlWriter& html, const SiteContents& site, const IndividualRecord& person) {
    html.open("section", {{"aria-labelledby", "summary"}}).lineEnd();
    html.element("h2", {{"id", "summary"}}, "Summary").lineEnd();
    if (const char* sex = sexWord(person.sexCode); *sex != 0) {
        html.open("p").text("Sex: ").text(sex).close("p").lineEnd();
    }
    const std::pair<const char*, const EventEntry*> events[] = {{"Born", &person.birth},
                                                                {"Christened", &person.christening},
                                                                {"Died", &person.death},
                                                                {"Buried", &person.burial}};
    bool any = false;
    // A first pass finds out whether there is any row, so a person without events gets no table of
    // bare headings.
    for (const auto& [what, event] : events) any = any || eventGiven(site, *event);
    if (any) {
        openTable(html, {"Event", "Date", "Place"});
        for (const auto& [what, event] : events) {
            if (!eventGiven(site, *event)) continue;
            html.open("tr").element("th", {{"scope", "row"}}, what);
            openCell(html, "Date").text(dateInWords(event->date));
            // Comparing addresses picks out the death row, where the age goes beside the date:
            // born 1821 and died 1902 adds "(aged 80 or 81)". When the two dates allow no age, the
            // date stands alone.
            if (event == &person.death) {
                if (const std::optional<AgeAtDeath> age = ageAtDeath(person.birth.date, person.death.date)) {
                    html.text(" ").element("span", {{"class", "age"}}, "(" + ageText(*age) + ")");
                }
            }
            html.close("td");
            openCell(html, "Place").cp437(placeText(site.family, event->placeRefs)).close("td");
            html.close("tr").lineEnd();
        }
        closeTable(html);
    }
    html.close("section").lineEnd();
}

void writeParents(HtmlWriter& html, const SiteContents& site, const Relatives& relatives, std::int32_t rin) {
    const Parents& parents = relatives.parents;
    std::vector<ChildLink> siblings;
    // The person is taken out by RIN and links marked pastCount are dropped first, because the
    // filtered list decides both the heading and whether the section is needed at all.
    for (const ChildLink& sibling : relatives.siblings) {
        if (sibling.rin != rin && !sibling.pastCount) siblings.push_back(sibling);
    }
    if (parents.fatherRin == 0 && parents.motherRin == 0 && siblings.empty()) return;
    html.open("section", {{"aria-labelledby", "parents"}}).lineEnd();
    html.element("h2", {{"id", "parents"}}, siblings.empty() ? "Parents" : "Parents and siblings").lineEnd();
    openRelatives(html);
    // RIN 0 stands for a parent not recorded, so that row is left out.
    if (parents.fatherRin != 0) relativeRow(html, site, "Father", parents.fatherRin, rin);
    if (parents.motherRin != 0) relativeRow(html, site, "Mother", parents.motherRin, rin);
    for (const ChildLink& sibling : siblings) {
        const char sex = site.family.linkedIndividual(sibling.rin).sexCode;
        relativeRow(html, site, relativeWord(sex, "Brother", "Sister", "Sibling"), sibling.rin, rin);
    }
    closeTable(html);
    html.close("section").lineEnd();
}

void writeMarriages(HtmlWriter& html, const SiteContents& site, const Relatives& relatives, std::int32_t rin) {
    // Counts only the marriages written, so the ids run marriage-1, marriage-2 without gaps even
    // when a link in between is skipped. The id ties a section to its heading and must be unique
    // on the page.
    int number = 0;
    for (const MarriageLink& marriage : relatives.marriages) {
        if (marriage.pastCount) continue;
        ++number;
        const std::string id = "marriage-" + std::to_string(number);
        html.open("section", {{"aria-labelledby", id}}).lineEnd();
        html.open("h2", {{"id", id}});
        // A marriage without a spouse is still written, because its date, place and children may
        // be known.
        if (marriage.spouseRin != 0) {
            html.text("Marriage with ");
            personName(html, site, here, marriage.spouseRin, rin);
            if (const std::string years = lifeYears(site.family.linkedIndividual(marriage.spouseRin)); !years.empty()) {
                html.text(" ").element("span", {{"class", "years"}}, years);
            }
        } else {
            html.text("Marriage, the spouse not recorded");
        }
        html.close("h2").lineEnd();
        if (eventGiven(site, marriage.marriage.marriage)) {
            html.open("p", {{"class", "married"}}).text("Married ");
            eventWords(html, site, marriage.marriage.marriage);
            html.close("p").lineEnd();
        }
        const std::vector<ChildLink> children =
            site.family.childrenOf(marriage.marriage.firstChildRin, marriage.marriageNo, childTableSize);
        if (!children.empty()) {
            html.element("h3", "Children").lineEnd();
            openRelatives(html);
            for (const ChildLink& child : children) {
                if (child.pastCount) continue;
                const char sex = site.family.linkedIndividual(child.rin).sexCode;
                relativeRow(html, site, relativeWord(sex, "Son", "Daughter", "Child"), child.rin, rin);
            }
            closeTable(html);
        }
        html.close("section").lineEnd();
    }
}

// Turns the notes into paragraphs: the lines A, B, an empty one and C become "A B" and "C". The
// list starts with one empty paragraph and nothing is removed inside the loop, so back() has an
// element throughout.
void writeNotes(HtmlWriter& html, const SiteContents& site, const IndividualRecord& person, std::int32_t rin) {
    // Paragraphs where the notes leave a line empty; the lines of one joined.
    std::vector<std::string> paragraphs(1);
    const std::string notes = site.family.notesText(person.notesNo, rin);
    std::size_t start = 0;
    // start may equal the size, so the text after a final break still counts as a line. The last
    // line sets start to size + 1, which ends the loop; empty notes go round once and leave one
    // empty paragraph, removed below.
    while (start <= notes.size()) {
        std::size_t end = notes.find(notesLineBreak, start);
        if (end == std::string::npos) end = notes.size();
        std::string lineText = notes.substr(start, end - start);
        while (!lineText.empty() && lineText.back() == ' ') lineText.pop_back();
        if (lineText.find_first_not_of(' ') == std::string::npos) {
            // Several blank lines in a row start just one new paragraph.
            if (!paragraphs.back().empty()) paragraphs.emplace_back();
        } else {
            if (!paragraphs.back().empty()) paragraphs.back() += ' ';
            paragraphs.back() += lineText.substr(lineText.find_first_not_of(' '));
        }
        start = end + 1;
    }
    if (paragraphs.back().empty()) paragraphs.pop_back();
    if (paragraphs.empty()) return;
    html.open("section", {{"class", "notes"}, {"aria-labelledby", "notes"}}).lineEnd();
    html.element("h2", {{"id", "notes"}}, "Notes").lineEnd();
    for (const std::string& paragraph : paragraphs) html.open("p").cp437(paragraph).close("p").lineEnd();
    html.close("section").lineEnd();
}

// The person's children and theirs, as a list of lists, each a link.
void writeDescendants(HtmlWriter& html, const SiteContents& site, const IndividualRecord& person, std::int32_t rin) {
    // A page of its own for the chains: the family above walked them already.
    const PageChains chains(site.family);
    // Collects the children of a parent's marriages in the order they are read, without the links
    // marked pastCount. It serves both levels of the list: first the page's person, then each
    // child.
    const auto childrenOfPerson = [&site](const IndividualRecord& parent, std::int32_t parentRin) {
        std::vector<std::int32_t> children;
        if (!site.family.marriageInCount(parent.firstMarriageNo)) return children;
        for (const MarriageLink& marriage :
             site.family.marriagesOf(parent, parentRin, PastCount::end, spouseTableSize)) {
            if (marriage.pastCount) continue;
            for (const ChildLink& child :
                 site.family.childrenOf(marriage.marriage.firstChildRin, marriage.marriageNo, childTableSize)) {
                if (!child.pastCount) children.push_back(child.rin);
            }
        }
        return children;
    };
    const std::vector<std::int32_t> children = childrenOfPerson(person, rin);
    if (children.empty()) return;
    html.open("section", {{"aria-labelledby", "descendants"}}).lineEnd();
    html.element("h2", {{"id", "descendants"}}, "Descendants").lineEnd();
    html.open("ul", {{"class", "descendants"}}).lineEnd();
    // Leaves the li open, because a child's own children go inside it as a nested list; the caller
    // closes it.
    const auto item = [&](std::int32_t who) {
        html.open("li");
        personName(html, site, here, who, rin);
        if (const std::string years = lifeYears(site.family.linkedIndividual(who)); !years.empty()) {
            html.text(" ").element("span", {{"class", "years"}}, years);
        }
    };
    for (std::int32_t child : children) {
        item(child);
        const std::vector<std::int32_t> grandchildren = childrenOfPerson(site.family.linkedIndividual(child), child);
        if (!grandchildren.empty()) {
            html.lineEnd().open("ul").lineEnd();
            for (std::int32_t grandchild : grandchildren) {
                item(grandchild);
                html.close("li").lineEnd();
            }
            html.close("ul");
        }
        html.close("li").lineEnd();
    }
    html.close("ul").lineEnd();
    html.close("section").lineEnd();
}

// The person and three generations of ancestors as a drawn chart, each box
// the name (a link) and the years: ancestor n's father is 2n, the mother 2n + 1.
ChartDrawing pedigreeDrawing(const SiteContents& site, std::int32_t rin) {
    // The person counts as the first generation. Four generations need the numbers 1 to 15, hence
    // 16 slots, with slot 0 unused.
    constexpr std::size_t generations = 4;
    constexpr std::size_t slots = std::size_t{1} << generations;
    std::array<std::int32_t, slots> ancestors{};
    ancestors[1] = rin;
    // Only the numbers 1 to 7 look up parents, since 7 fills slots 14 and 15, the last ones. An
    // unknown ancestor stays 0, and so do the slots of that ancestor's parents.
    for (std::size_t n = 1; n < slots / 2; ++n) {
        if (ancestors[n] == 0) continue;
        const Parents parents = site.family.parentsOf(site.family.linkedIndividual(ancestors[n]), ancestors[n]);
        ancestors[2 * n] = parents.fatherRin;
        ancestors[2 * n + 1] = parents.motherRin;
    }
    ChartDrawing chart;
    chart.direction = ChartDirection::ancestors;
    // Boxes exist only for known ancestors, so a box's index can differ from the ancestor's
    // number: with no father, the mother is number 3 but box 1. boxOf translates for the joins.
    std::array<std::size_t, slots> boxOf{};
    for (std::size_t n = 1; n < slots; ++n) {
        if (ancestors[n] == 0) continue;
        // The highest set bit gives the generation and the rest the place within it: 5, the
        // father's mother, is three bits wide, so its generation is 2 and its order 5 - 4 = 1.
        const int generation = static_cast<int>(std::bit_width(n)) - 1;
        DrawnBox box;
        box.rin = ancestors[n];
        const ShownName name = shownName(site, ancestors[n]);
        box.lines.push_back(name.text);
        box.capitalsFrom = name.capitalsFrom;
        box.capitalsTo = name.capitalsTo;
        if (const std::string years = lifeYears(site.family.linkedIndividual(ancestors[n])); !years.empty())
            box.lines.push_back(years);
        box.generation = generation;
        box.order = static_cast<int>(n - (std::size_t{1} << generation));
        boxOf[n] = chart.boxes.size();
        chart.boxes.push_back(std::move(box));
        // The box at n / 2 is there already: its number is lower, and a parent is filled in only
        // from a known child.
        if (n > 1) chart.joins.push_back({boxOf[n / 2], boxOf[n]});
    }
    return chart;
}

void writePedigree(HtmlWriter& html, const SiteContents& site, std::int32_t rin, std::string& page) {
    html.open("section", {{"class", "charts"}, {"aria-labelledby", "pedigree"}}).lineEnd();
    html.element("h2", {{"id", "pedigree"}}, "Pedigree").lineEnd();
    const HtmlLinkOf linkOf = [&site, rin](std::int32_t to) {
        // An empty string stands for no link: for the page's own person and for anyone without a
        // page.
        return to != rin && hasPersonPage(site, to) ? personLink(here, to) : std::string();
    };
    // The renderer works on the same page string that html was built on, so the chart is finished
    // before html closes the section around it.
    HtmlReportRenderer chart(HtmlLayout::chart, linkOf, page);
    chart.drawing(pedigreeDrawing(site, rin));
    chart.finish();
    html.close("section").lineEnd();
}

// The text for the page's description. For a living person it returns before the years are added.
std::string descriptionOf(const SiteContents& site, const IndividualRecord& person, std::int32_t rin, bool living) {
    std::string description = shownNameAsUtf8(shownName(site, rin));
    if (living) return description + ": a living person's place in the family, in " + site.title + ".";
    if (const std::string years = lifeYears(person); !years.empty()) description += " (" + years + ")";
    return description + ": life events, parents, marriages, children and descendants, in " + site.title + ".";
}

}  // namespace

void writePersonPage(const SiteContents& site, std::int32_t rin, std::string& page) {
    HtmlWriter html(page);
    const IndividualRecord person = site.family.individual(rin);
    const bool living = site.family.disclosureOf(rin) == Disclosure::living;
    openPage(html, site, here, shownNameAsUtf8(shownName(site, rin)), descriptionOf(site, person, rin, living));
    // rin must have an entry in groupOf, which gives the index of the person's surname group for
    // the surname link. TopPage::none leaves every top page unmarked.
    siteNavigation(html, site, here, &site.groups[site.groupOf[static_cast<std::size_t>(rin)]], TopPage::none);
    html.open("main").lineEnd();
    writeHeading(html, site, person, rin);
    {
        // The page is one page of chains: none of the family is written twice.
        const PageChains chains(site.family);
        // writeMarriages reads children itself, so it stays inside this block with relativesOf.
        // The block ends before writeDescendants, which opens a PageChains of its own and reads
        // the same marriages and children again.
        const Relatives relatives = relativesOf(site, person, rin);
        if (!living) writeSummary(html, site, person);
        writeParents(html, site, relatives, rin);
        writeMarriages(html, site, relatives, rin);
    }
    if (!living) {
        writeNotes(html, site, person, rin);
        writeDescendants(html, site, person, rin);
        writePedigree(html, site, rin, page);
        html.open("p", {{"class", "record"}}).text("Record: RIN ").number(rin);
        // An ID of blanks alone is left out together with its label.
        if (const std::string id = storedIdText(person); id.find_first_not_of(' ') != std::string::npos) {
            html.text(", ID ").cp437(id);
        }
        html.close("p").lineEnd();
    }
    html.close("main").lineEnd();
    closePage(html);
}
