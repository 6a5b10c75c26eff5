#include "site/personpage.h"

#include "platform/codepage.h"
#include "render/htmlreport.h"
#include "report/reportlist.h"
#include "report/worksheet.h"
#include "site/pageshell.h"

void writePersonPage(const SiteContents& site, std::int32_t rin, std::string& page) {
    HtmlWriter html(page);
    const std::string name = shownNameAsUtf8(nameOrRin(site.family, rin, site.family.shownName(rin)));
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
    // The charts the list of reports puts on a person's page, each of the
    // generations it gives them there.
    for (const ReportListing& report : reportList()) {
        if (report.generations.onSitePage == 0) continue;
        HtmlReportRenderer chart(HtmlLayout::chart, linkOf, page);
        report.compose(site.family, {report.kind, rin, 0, report.generations.onSitePage}, chart);
        chart.finish();
    }
    html.close("section").lineEnd();

    html.close("main").lineEnd();
    closePage(html);
}
