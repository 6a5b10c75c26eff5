#include "site/personpage.h"

#include "platform/codepage.h"
#include "render/htmlreport.h"
#include "report/descendants.h"
#include "report/pedigree.h"
#include "report/worksheet.h"
#include "site/pageshell.h"

namespace {

// The person page's sections: the worksheet, then the charts of these many
// generations.
constexpr int pedigreeGenerations = 3;
constexpr int descendantGenerations = 2;

}  // namespace

void writePersonPage(const SiteContents& site, std::int32_t rin, std::string& page) {
    HtmlWriter html(page);
    const std::string name = cp437GlyphsAsUtf8(site.family.fullName(rin));
    openPage(html, site, PageFolder::people, name);
    siteNavigation(html, site, PageFolder::people, &site.groups[site.groupOf[static_cast<std::size_t>(rin)]], true);
    html.open("main").lineEnd().element("h1", name).lineEnd();
    const HtmlLinkOf linkOf = [&site, rin](std::int32_t to) {
        return to != rin && hasPersonPage(site, to) ? personLink(PageFolder::people, to) : std::string();
    };

    html.open("section", {{"class", "worksheet"}}).lineEnd();
    HtmlReportRenderer sheet(HtmlLayout::worksheet, linkOf, page);
    composeWorksheet(site.family, rin, true, sheet);
    sheet.finish();
    html.close("section").lineEnd();

    html.open("section", {{"class", "charts"}}).lineEnd();
    HtmlReportRenderer pedigree(HtmlLayout::chart, linkOf, page);
    composePedigree(site.family, rin, pedigreeGenerations, pedigree);
    pedigree.finish();
    HtmlReportRenderer descendants(HtmlLayout::chart, linkOf, page);
    composeDescendants(site.family, rin, descendantGenerations, descendants);
    descendants.finish();
    html.close("section").lineEnd();

    html.close("main").lineEnd();
    closePage(html);
}
