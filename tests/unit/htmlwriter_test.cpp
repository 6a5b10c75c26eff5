// The HTML writer and the JSON writer: every text escaped at the one point
// each has, in each place a text can stand; and the document's pieces of
// structure as HTML (a section, a table whose names are links, a fact, a
// drawn chart as SVG whose boxes' names are links).
#include "document/document.h"
#include "render/htmlreport.h"
#include "render/htmlwriter.h"
#include "render/jsonwriter.h"
#include "site/sitelinks.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Texts that would be markup, end an attribute, or break the page if any of
// them went in as they are; and what the page holds instead.
struct Hostile {
    // The raw text handed to the writer, and below it the exact bytes the page must hold for it,
    // the same in an element and in an attribute value.
    const char* text;
    const char* escaped;
};
// Each control byte becomes one space rather than being dropped, so "bell\x07 nul" comes out with
// two spaces. A control of the C1 range takes two bytes in UTF-8 (C2 85) but gives one space,
// while C2 A0, the first character past that range, stays. Tab and line feed stay as well. An
// ampersand is escaped even where the text already looks like a reference: "a&amp;b" gains a
// second "amp;".
constexpr Hostile hostileTexts[] = {
    {"</p><script>alert(1)</script>", "&lt;/p&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"a&amp;b", "a&amp;amp;b"},
    {"\" onclick=\"x", "&quot; onclick=&quot;x"},
    {"' onmouseover='y", "&#39; onmouseover=&#39;y"},
    {"bell\x07 nul\x01 del\x7F esc\x1B[2J", "bell  nul  del  esc [2J"},
    {"c1\xC2\x85 end", "c1  end"},
    {"tab\tline\nend", "tab\tline\nend"},
    {"Gr\xC3\xBC\xC3\x9F \xE2\x80\x94 \xC2\xA0", "Gr\xC3\xBC\xC3\x9F \xE2\x80\x94 \xC2\xA0"},
};

// The same text goes through both places in one call, so a rule that covered only one of them
// would show up in the comparison of the whole element.
TEST(HtmlWriter, EveryTextIsEscapedInElementsAndAttributes) {
    for (const Hostile& hostile : hostileTexts) {
        SCOPED_TRACE(hostile.text);
        std::string page;
        HtmlWriter html(page);
        // The harmless class attribute stands after the hostile one on purpose: a quote let
        // through in the title would end that value early and the class would no longer follow it
        // as written.
        html.element("p", {{"title", hostile.text}, {"class", "x"}}, hostile.text);
        EXPECT_EQ(page, std::string("<p title=\"") + hostile.escaped + "\" class=\"x\">" + hostile.escaped + "</p>");
    }
}

// The calls chain, and a line ends only where lineEnd is called, except that doctype brings its
// own line end. An empty element such as input gets no closing tag, and reference writes a named
// character reference whose ampersand must not be escaped again.
TEST(HtmlWriter, WritesTheProgramsOwnMarkupAsItIs) {
    std::string page;
    HtmlWriter html(page);
    html.doctype().open("ul", {{"class", "people"}}).lineEnd();
    html.open("li").element("a", {{"href", "../people/12.html"}}, "Anna").text(" ").number(1842).close("li").lineEnd();
    html.empty("input", {{"type", "search"}}).text("A").reference("middot").text("B").close("ul");
    EXPECT_EQ(page, "<!DOCTYPE html>\n<ul class=\"people\">\n<li><a href=\"../people/12.html\">Anna</a> 1842</li>\n"
                    "<input type=\"search\">A&middot;B</ul>");
}

// Here the bytes are code page 437 and not UTF-8, so they are turned into glyphs as well as
// escaped. Bytes 01 and 7F, which the ordinary text path replaces with spaces, must come out as
// visible characters.
TEST(HtmlWriter, CodePageTextsAreTheScreensGlyphsEscaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"M\x81ller", "M\xC3\xBCller"},            // ü
        {"\x01\x7F", "\xE2\x98\xBA\xE2\x8C\x82"},  // the control range as its glyphs
        {"<O'Neill & \"Co\">", "&lt;O&#39;Neill &amp; &quot;Co&quot;&gt;"},
        {"\xC4\xB3", "\xE2\x94\x80\xE2\x94\x82"},  // box lines
    };
    for (auto [cp437, html] : cases) {
        std::string page;
        HtmlWriter(page).cp437(cp437);
        EXPECT_EQ(page, html) << cp437;
    }
}

// The renderer's HTML with every piece of structure, its texts hostile.
std::string tableOfHostileNames() {
    std::string page;
    // The function given to the renderer turns a person's number into the link's target; here the
    // page is taken to lie in the people folder, so person 2 becomes "2.html" with no folder
    // before it.
    HtmlReportRenderer html(
        HtmlLayout::worksheet, [](std::int32_t rin) { return personLink(PageFolder::people, rin); }, page);
    html.sectionStart("Family of <A&B>");
    // Two columns are announced and two headings follow before the first row; the head of the
    // table is closed and its body opened without a call for either.
    html.tableStart(2).tableColumn("Name \"quoted\"").tableColumn("Born");
    html.rowStart().cell().name("<b>Bo</b> 'x'", 2).cell().value("1820 & later").rowEnd();
    // A name with number 0 becomes a plain span instead of a link. The fact stands inside a cell,
    // so it is written as bare spans, whereas the one after the table gets a paragraph of its own.
    html.rowStart().cell().name("No page", 0).cell().fact("Birth", "12 Mar 1821", "<Bremen>").rowEnd();
    html.tableEnd();
    // The empty date leaves out its span altogether, together with the space that would follow it.
    html.fact("Death", "", "\"Hamburg\"");
    html.sectionEnd();
    html.finish();
    return page;
}

TEST(HtmlReport, ATableIsATableWithNamesAsLinksAndEveryTextEscaped) {
    EXPECT_EQ(tableOfHostileNames(),
              "<section>\n<h2>Family of &lt;A&amp;B&gt;</h2>\n"
              "<table>\n<thead><tr><th scope=\"col\">Name &quot;quoted&quot;</th><th scope=\"col\">Born</th></tr>"
              "</thead>\n<tbody>\n"
              "<tr><td><a href=\"2.html\">&lt;b&gt;Bo&lt;/b&gt; &#39;x&#39;</a></td><td>1820 &amp; later</td></tr>\n"
              "<tr><td><span class=\"name\">No page</span></td><td><span class=\"label\">Birth</span> "
              "<span class=\"date\">12 Mar 1821</span> <span class=\"place\">&lt;Bremen&gt;</span></td></tr>\n"
              "</tbody>\n</table>\n"
              "<p class=\"fact\"><span class=\"label\">Death</span> <span class=\"place\">&quot;Hamburg&quot;</span>"
              "</p>\n</section>\n");
}

// Label and value open a sheet and a line inside it without being asked. The start of the section
// has to close both first, or the section would end up nested in the sheet; the notes line then
// opens a new sheet, which the section's end closes in turn.
TEST(HtmlReport, LinesBeforeAPieceOfStructureEndWhereItBegins) {
    std::string page;
    HtmlReportRenderer html(
        HtmlLayout::worksheet, [](std::int32_t) { return std::string(); }, page);
    html.label("RIN: ").value("1").sectionStart("Notes").notesLine("x").lineEnd().sectionEnd();
    html.finish();
    EXPECT_EQ(page, "<div class=\"sheet\">\n<div class=\"line\"><span class=\"label\">RIN: </span>1</div>\n</div>\n"
                    "<section>\n<h2>Notes</h2>\n"
                    "<div class=\"sheet\">\n<div class=\"line notes\">x</div>\n</div>\n</section>\n");
}

// Each box holds its lines of text, the person's number for the link, the number printed before
// the name, then its generation and its place within that generation. The joins are indexes into
// boxes, so {0, 2} ties Anna to Maja, and reordering the boxes would change who is joined.
ChartDrawing pedigreeOfThree() {
    ChartDrawing chart;
    chart.direction = ChartDirection::ancestors;
    chart.title = "Pedigree of <Anna>";
    chart.boxes = {
        {{"Anna & Co", "b. 1850"}, 1, "1", 0, 0}, {{"Erik \"Father\""}, 2, "2", 1, 0}, {{"Maja"}, 3, "3", 1, 1}};
    chart.joins = {{0, 1}, {0, 2}};
    return chart;
}

TEST(HtmlReport, ADrawnChartIsAnSvgOfBoxesAndJoinsWithEachNameALink) {
    std::string page;
    // An empty string from this function means that the person has no page, which is how the third
    // box comes to be drawn without a link.
    HtmlReportRenderer html(
        HtmlLayout::chart, [](std::int32_t rin) { return rin == 3 ? std::string() : personPageName(rin); }, page);
    html.value("before").lineEnd().drawing(pedigreeOfThree());
    html.finish();

    // The lines before it are a block of their own, closed before the picture.
    EXPECT_EQ(page.rfind("<pre class=\"chart\">\nbefore\n</pre>\n<figure class=\"drawing\">\n", 0), 0u) << page;
    EXPECT_NE(page.find("<figcaption>Pedigree of &lt;Anna&gt;</figcaption>"), std::string::npos);
    EXPECT_NE(page.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_TRUE(page.ends_with("</svg>\n</figure>\n")) << page;
    // Counts the matches that do not overlap over the whole page.
    const auto count = [&page](const std::string& pattern) {
        const std::regex expression(pattern);
        return std::distance(std::sregex_iterator(page.begin(), page.end(), expression), std::sregex_iterator());
    };
    EXPECT_EQ(count("<g class=\"box\"><rect "), 3);
    // A join runs across, then up or down, then across again. The pattern admits no minus sign, so
    // a negative coordinate would fail the count.
    EXPECT_EQ(count("<path class=\"join\" d=\"M[0-9.]+ [0-9.]+ H[0-9.]+ V[0-9.]+ H[0-9.]+\""), 2);
    // The printed number stays outside the link, and only the name, the box's first line, is
    // linked; the birth line is plain text.
    EXPECT_NE(page.find("1 <a href=\"1.html\">Anna &amp; Co</a></text>"), std::string::npos) << page;
    EXPECT_NE(page.find(">b. 1850</text>"), std::string::npos);
    EXPECT_NE(page.find("2 <a href=\"2.html\">Erik &quot;Father&quot;</a>"), std::string::npos);
    // No page, no link.
    EXPECT_NE(page.find(">3 Maja</text>"), std::string::npos);
    EXPECT_EQ(count("<a "), 2);
    // Every element opened is closed: nothing nests in a path or a rectangle.
    for (const char* tag : {"g", "rect", "path", "text", "a", "svg", "figure"}) {
        // The space or bracket after the tag keeps a short name from matching longer ones, so "a"
        // does not count an element whose name merely begins with it. A self-closed element would
        // be counted as opened but not closed, so rectangles and paths need closing tags of their
        // own.
        EXPECT_EQ(count(std::string("<") + tag + "[ >]"), count(std::string("</") + tag + ">")) << tag;
    }
}

TEST(HtmlReport, ADrawnChartsBoxesStandWhereTheLayoutPutsThem) {
    std::string page;
    HtmlReportRenderer html(
        HtmlLayout::chart, [](std::int32_t) { return std::string(); }, page);
    ChartDrawing chart = pedigreeOfThree();
    html.drawing(chart);
    // The child's generation left of its parents', the two parents one
    // above the other: the rectangles' corners as the layout gives them.
    std::smatch found;
    std::vector<std::pair<double, double>> corners;
    // Each search goes on from the end of the last match. The match holds iterators into page, so
    // page must not change while the loop runs.
    for (auto at = page.cbegin();
         std::regex_search(at, page.cend(), found, std::regex("<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\""));
         at = found.suffix().first) {
        corners.emplace_back(std::stod(found[1]), std::stod(found[2]));
    }
    // This must stop the test, since the lines below index three corners. They rely on the
    // rectangles being written in the order of chart.boxes: 0 is the child, 1 and 2 the parents.
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_LT(corners[0].first, corners[1].first);
    EXPECT_EQ(corners[1].first, corners[2].first);
    EXPECT_LT(corners[1].second, corners[2].second);
}

struct JsonCase {
    const char* text;
    const char* plain;
    // For JSON placed inside a script element, where the markup characters and the two Unicode
    // line separators must be escaped too.
    const char* inScript;
};

TEST(JsonWriter, EscapesEachTextByItsRules) {
    const JsonCase cases[] = {
        {"Anna", "\"Anna\"", "\"Anna\""},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")", R"("say \"hi\" \\ bye")"},
        {"</script><b>&", "\"</script><b>&\"", R"("\u003c/script\u003e\u003cb\u003e\u0026")"},
        {"\x01\x1F\n\t", R"("\u0001\u001f\u000a\u0009")", R"("\u0001\u001f\u000a\u0009")"},
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         "\"a\xE2\x80\xA8"
         "b\xE2\x80\xA9\"",
         R"("a\u2028b\u2029")"},
        {"M\xC3\xBCller \xE2\x80\x94", "\"M\xC3\xBCller \xE2\x80\x94\"", "\"M\xC3\xBCller \xE2\x80\x94\""},
    };
    for (const JsonCase& c : cases) {
        std::string plain;
        std::string inScript;
        appendJsonString(plain, c.text, JsonEscaping::plain);
        appendJsonString(inScript, c.text, JsonEscaping::inScript);
        EXPECT_EQ(plain, c.plain) << c.text;
        EXPECT_EQ(inScript, c.inScript) << c.text;
    }
}

// A comma comes before a line end that was asked for between two members, although lineEnd is
// called before the next member begins. After the last member the line end stands alone, so no
// comma is left before the closing bracket.
TEST(JsonWriter, PutsTheCommasAndTheLineEndsBetweenMembers) {
    std::string out;
    JsonWriter json(out, JsonEscaping::inScript);
    json.beginObject().key("people").beginArray().lineEnd();
    // Zero stands for no value in numberOrNull and is written as null, while number writes what it
    // is given.
    json.beginObject().key("r").number(1).key("n").cp437("M\x81ller").key("b").numberOrNull(0).endObject();
    json.lineEnd();
    json.beginObject().key("given").beginArray().string("a").string("b").endArray().key("x").boolean(true);
    json.endObject().lineEnd().endArray().key("none").beginArray().endArray().endObject();
    EXPECT_EQ(out, "{\"people\":[\n{\"r\":1,\"n\":\"M\xC3\xBCller\",\"b\":null},\n"
                   "{\"given\":[\"a\",\"b\"],\"x\":true}\n],\"none\":[]}");
}

TEST(JsonWriter, CodePageTextsAreTheScreensGlyphsEscaped) {
    // The code page's bytes of U+2028 in UTF-8 are three glyphs (Γ, Ç, ¿), its
    // controls glyphs too: only the ASCII of the rules is escaped.
    const std::pair<const char*, const char*> cases[] = {
        {"\xE2\x80\xA8", "\"\xCE\x93\xC3\x87\xC2\xBF\""},
        {"\x01<a&b>\"\\", "\"\xE2\x98\xBA\\u003ca\\u0026b\\u003e\\\"\\\\\""},
        {"M\x81ller", "\"M\xC3\xBCller\""},
    };
    for (auto [cp437, json] : cases) {
        std::string out;
        JsonWriter(out, JsonEscaping::inScript).cp437(cp437);
        EXPECT_EQ(out, json) << cp437;
    }
}

TEST(SiteLinks, LeadFromEachFolderToEachPage) {
    struct Case {
        PageFolder from;
        const char* person;
        const char* surname;
        const char* index;
    };
    // A link to a page in the same folder has no folder part, and one from a subfolder to anywhere
    // else first goes up one level.
    const Case cases[] = {
        {PageFolder::top, "people/12.html", "surnames/brandt.html", "index.html"},
        {PageFolder::surnames, "../people/12.html", "brandt.html", "../index.html"},
        {PageFolder::people, "12.html", "../surnames/brandt.html", "../index.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(personLink(c.from, 12), c.person);
        EXPECT_EQ(surnameLink(c.from, "brandt"), c.surname);
        EXPECT_EQ(topLink(c.from, "index.html"), c.index);
    }
}

}  // namespace
