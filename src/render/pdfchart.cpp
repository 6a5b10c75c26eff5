/*
 * Sets a drawn chart on landscape PDF pages through the drawing calls of render/pdf.h. The chart's
 * joins are first reduced to trees, one parent a box, and the trees cut into pages of a few
 * generations. Each page is then copied into a small chart of its own, laid out at several text
 * widths, scaled to the paper and drawn with links to the pages it joins. A fan skips the paging
 * and goes on one page with a legend. The document must be started before any drawing and finished
 * after the last of it, and the page numbers given out while cutting hold only if the pages are
 * drawn in that order.
 */
#include "render/pdfchart.h"

#include "render/chartset.h"
#include "render/fanchart.h"
#include "render/pdf.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace {

constexpr double margin = 36;
constexpr double headHeight = 40;  // the title's line and the database's, a rule, a gap
constexpr double footHeight = 18;
constexpr PdfFontSize titleSize{12, 12};
constexpr PdfFontSize smallSize{8, 8};
constexpr double ruleWidth = 0.6;
constexpr PdfFontSize legendSize{9, 9};
constexpr double legendLine = 11;
// Stands for no box and no page: the largest size_t, which no index into the vectors here can
// reach.
constexpr std::size_t none = static_cast<std::size_t>(-1);

// One page of the chart: the boxes it shows (indices into the chart's), the
// first its root; where its root stands on the page before (none for the
// first page), and the pages its edge boxes go on on.
struct ChartPage {
    std::vector<std::size_t> boxes;
    std::size_t fromPage = none;
    // The page is an index from 0; the text drawn in the box adds 1.
    std::vector<std::pair<std::size_t, std::size_t>> goesOn;  // box, page
};

// The pages, each root's tree down to the page's generations; a box at the
// last of them with a line going on the root of a page after.
std::vector<ChartPage> pagesOf(const ChartDrawing& chart, int generationsAPage,
                               const std::vector<std::vector<std::size_t>>& children) {
    std::vector<ChartPage> pages;
    // First in, first out: a root's place in this queue settles its page's index, so roots may be
    // added only at the back.
    std::deque<std::pair<std::size_t, std::size_t>> roots;  // box, the page it goes on from
    std::vector<bool> isChild(chart.boxes.size(), false);
    for (const auto& list : children) {
        for (std::size_t child : list) isChild[child] = true;
    }
    for (std::size_t b = 0; b < chart.boxes.size(); ++b) {
        // A box nobody is joined to starts a tree of its own, so each box of the chart lands on
        // some page even when its joins were left out.
        if (!isChild[b]) roots.emplace_back(b, none);
    }
    while (!roots.empty()) {
        const auto [root, from] = roots.front();
        roots.pop_front();
        ChartPage page;
        page.fromPage = from;
        // With five generations a page, a root of generation 0 gives 4; a box of generation 4 with
        // children is drawn here and again as the root of a page that reaches to 8.
        const int last = chart.boxes[root].generation + generationsAPage - 1;
        page.boxes.push_back(root);
        // The list grows while it is walked, so it is walked by index; an iterator would not
        // survive the push_back. Parents always come before their children in it, which drawPage
        // relies on for its joins.
        for (std::size_t next = 0; next < page.boxes.size(); ++next) {
            const std::size_t box = page.boxes[next];
            if (children[box].empty()) continue;
            if (chart.boxes[box].generation >= last) {
                // This page will be pages.size(), the roots still waiting take the indices after
                // it, and the new root the next one. On the first page with one other root
                // waiting, the first box to go on gets 0 + 1 + 1 = 2 and the second 3. The number
                // must be taken before the root is queued.
                page.goesOn.emplace_back(box, pages.size() + 1 + roots.size());
                roots.emplace_back(box, pages.size());
                continue;
            }
            for (std::size_t child : children[box]) page.boxes.push_back(child);
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

// The chart's pages, and each box's parent on the chart: the box joined to
// it from a generation nearer.
std::vector<ChartPage> chartPages(const ChartDrawing& chart, std::vector<std::size_t>& parentOf) {
    std::vector<std::vector<std::size_t>> children(chart.boxes.size());
    parentOf.assign(chart.boxes.size(), none);
    for (const DrawnJoin& join : chart.joins) {
        // The first join to reach a box makes its parent and later ones are passed over, so no box
        // is drawn twice on a page. Joins to boxes that do not exist are dropped.
        if (join.from >= chart.boxes.size() || join.to >= chart.boxes.size() || parentOf[join.to] != none) continue;
        // A parent is exactly one generation nearer, so following children always goes outward and
        // the walk in pagesOf ends.
        if (chart.boxes[join.to].generation != chart.boxes[join.from].generation + 1) continue;
        parentOf[join.to] = join.from;
        children[join.from].push_back(join.to);
    }
    const int perPage =
        chart.direction == ChartDirection::ancestors ? pedigreeGenerationsAPage : descendantGenerationsAPage;
    return pagesOf(chart, perPage, children);
}

// The names count from 1 as the printed numbers do: "page" and index 2 give "page3".
std::string placeName(std::string_view kind, std::size_t page) { return std::string(kind) + std::to_string(page + 1); }

// Draws on a document it neither starts nor finishes. The document and the chart are held by
// reference and must outlive it.
class ChartPdf {
public:
    ChartPdf(PdfDocument& document, const PaperSize& paper, const ChartDrawing& chart, std::string_view databaseName,
             std::vector<std::size_t> parentOf)
        : document(document), paper(paper), chart(chart), parentOf(std::move(parentOf)),
          heading(chartUtf8(chartTitle(chart))), database(databaseName) {}

    // The fan on one page, as large as the page holds it, the legend under it.
    void drawFan() {
        const SetFan fan = setFan(chart);
        drawHeading(0, 1);
        const std::size_t legendLines = chart.boxes.empty() ? 0 : chart.boxes.front().lines.size();
        // One line more than the legend has, for the gap between it and the fan.
        const double legendHeight = static_cast<double>(legendLines) * legendLine + legendLine;
        const double areaTop = margin + headHeight;
        const double areaWidth = paper.widthPoints - 2 * margin;
        const double areaHeight = paper.heightPoints - areaTop - margin - footHeight - legendHeight;
        // Starts at 1, so a small fan is never enlarged; a width or height of 0 is left out of the
        // division.
        double scale = 1;
        if (fan.width > 0) scale = std::min(scale, areaWidth / fan.width);
        if (fan.height > 0) scale = std::min(scale, areaHeight / fan.height);
        const double left = margin + (areaWidth - fan.width * scale) / 2;
        for (const FanSector& sector : fan.sectors) {
            drawPdfSector(document, left + fan.cx * scale, areaTop + fan.cy * scale, sector.innerRadius * scale,
                          sector.outerRadius * scale, sector.startAngle, sector.endAngle, ruleWidth * scale);
            const PdfFontSize size{sector.fontSize * scale, sector.fontSize * scale};
            for (const FanLine& line : sector.lines) {
                drawPdfTurnedText(document, line.bold ? PdfFace::sansBold : PdfFace::sans, size, left + line.x * scale,
                                  areaTop + line.y * scale, line.angle, line.text);
            }
        }
        // The first baseline is a line and a half below the fan. With n lines the last stands n +
        // 0.5 lines below it, inside the n + 1 kept free above.
        double y = areaTop + fan.height * scale + legendLine * 1.5;
        for (std::size_t l = 0; l < legendLines; ++l) {
            drawPdfText(document, l == 0 ? PdfFace::sansBold : PdfFace::sans, legendSize, margin, y,
                        chartUtf8(boxLine(chart.boxes.front(), l)));
            y += legendLine;
        }
    }

    void draw(const std::vector<ChartPage>& pages) {
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // Turned before each page but the first, so no empty page follows the last.
            if (p > 0) nextPdfPage(document);
            drawPage(pages, p);
        }
    }

private:
    void drawPage(const std::vector<ChartPage>& pages, std::size_t p) {
        const ChartPage& page = pages[p];
        // The page's own drawing: its boxes, the marks of where they go on.
        ChartDrawing part;
        part.direction = chart.direction;
        // Each of the page's boxes by its place in the chart; cleared for the next page.
        if (indexOf.size() != chart.boxes.size()) indexOf.assign(chart.boxes.size(), none);
        // Generations are counted from the page's root: a root of generation 4 becomes 0 and its
        // children 1.
        const int base = chart.boxes[page.boxes.front()].generation;
        for (std::size_t box : page.boxes) {
            indexOf[box] = part.boxes.size();
            // A copy, since the marks added below belong to this page alone; a box that goes on
            // carries a different mark on its other page.
            DrawnBox drawn = chart.boxes[box];
            drawn.generation -= base;
            part.boxes.push_back(std::move(drawn));
        }
        // The marks are added before the layout, so that the boxes are measured with them.
        if (page.fromPage != none) {
            part.boxes.front().lines.push_back("(from page " + std::to_string(page.fromPage + 1) + ")");
        }
        for (const auto& [box, onPage] : page.goesOn) {
            part.boxes[indexOf[box]].lines.push_back("(continued on page " + std::to_string(onPage + 1) + ")");
        }
        // The page's boxes after its root are children of boxes before them on it.
        for (std::size_t at = 1; at < page.boxes.size(); ++at) {
            // The boxes were copied in order, so at is also the box's index in part. The root is
            // left out because its parent, if it has one, is on an earlier page and has no index
            // here.
            part.joins.push_back({indexOf[parentOf[page.boxes[at]]], at});
        }
        drawHeading(p, pages.size());
        const double areaTop = margin + headHeight;
        const double areaWidth = paper.widthPoints - 2 * margin;
        const double areaHeight = paper.heightPoints - areaTop - margin - footHeight;
        // The boxes as wide as lets the page hold the chart largest: a page
        // of many boxes a generation does better with fewer, longer lines.
        ChartStyle style;
        style.fontSize = 8;
        style.lineHeight = 9.6;
        style.padding = 3;
        style.generationGap = 18;
        style.boxGap = 5;
        SetChart set;
        double scale = 0;
        // The narrowest text is tried first and a wider one taken only when it draws larger. If
        // 150 fits at 0.7, 200 at 0.8 and 260 at 0.75, the one of 200 is kept. Once the chart fits
        // at full size no wider one is tried.
        for (const double widest : {150.0, 200.0, 260.0}) {
            style.widestText = widest;
            SetChart tried = setChart(part, style);
            double fits = 1;
            if (tried.layout.width > 0) fits = std::min(fits, areaWidth / tried.layout.width);
            if (tried.layout.height > 0) fits = std::min(fits, areaHeight / tried.layout.height);
            if (fits > scale + 1e-6) {
                scale = fits;
                set = std::move(tried);
            }
            if (scale >= 1) break;
        }
        // After the loop style holds the last width tried, which need not be the one kept; the
        // sizes below must go with the kept layout.
        style = set.style;
        // A chart of descendants is centred across the page and starts at its top; one of
        // ancestors starts at the left margin and is centred down the page.
        const double left =
            margin + (chart.direction == ChartDirection::descendants ? (areaWidth - set.layout.width * scale) / 2 : 0);
        const double top =
            areaTop + (chart.direction == ChartDirection::ancestors ? (areaHeight - set.layout.height * scale) / 2 : 0);
        auto placed = [&](const BoxPlace& place) {
            return BoxPlace{left + place.x * scale, top + place.y * scale, place.width * scale, place.height * scale};
        };
        const PdfFontSize size{style.fontSize * scale, style.fontSize * scale};
        for (const DrawnJoin& join : part.joins)
            drawJoin(placed(set.layout.places[join.from]), placed(set.layout.places[join.to]));
        for (std::size_t b = 0; b < part.boxes.size(); ++b) {
            const BoxPlace box = placed(set.layout.places[b]);
            // The frame thins with the chart but not below half its width: at a scale of 0.4 it is
            // still 0.3 points.
            drawPdfRectangle(document, box.x, box.y, box.width, box.height, ruleWidth * std::max(scale, 0.5));
            for (const SetLine& line : set.boxes[b]) {
                drawPdfText(document, line.bold ? PdfFace::sansBold : PdfFace::sans, size,
                            box.x + style.padding * scale, box.y + line.baseline * scale, line.text);
            }
        }
        // Each box that goes on links to its page's root, which links back.
        if (page.fromPage != none) {
            const BoxPlace root = placed(set.layout.places[0]);
            namePdfPlace(document, placeName("page", p), root.x, root.y);
            drawPdfLink(document, root.x, root.y, root.width, root.height, placeName("edge", p));
        }
        for (const auto& [box, onPage] : page.goesOn) {
            const BoxPlace edge = placed(set.layout.places[indexOf[box]]);
            namePdfPlace(document, placeName("edge", onPage), edge.x, edge.y);
            drawPdfLink(document, edge.x, edge.y, edge.width, edge.height, placeName("page", onPage));
        }
        // Only this page's entries are reset, which spares a pass over the whole chart for each
        // page.
        for (std::size_t box : page.boxes) indexOf[box] = none;
    }

    // Takes boxes already placed and scaled on the page. Three lines make an elbow that turns
    // halfway between the boxes, so joins from one box to several whose near edges are level run
    // together up to the turn.
    void drawJoin(const BoxPlace& from, const BoxPlace& to) {
        const double width = ruleWidth;
        if (chart.direction == ChartDirection::ancestors) {
            const double x1 = from.x + from.width;
            const double y1 = from.y + from.height / 2;
            const double x2 = to.x;
            const double y2 = to.y + to.height / 2;
            const double middle = x2 - (x2 - x1) / 2;
            drawPdfLine(document, x1, y1, middle, y1, width);
            drawPdfLine(document, middle, y1, middle, y2, width);
            drawPdfLine(document, middle, y2, x2, y2, width);
            return;
        }
        // Descendants run down the page, from the middle of the parent's bottom edge to the middle
        // of the child's top.
        const double x1 = from.x + from.width / 2;
        const double y1 = from.y + from.height;
        const double x2 = to.x + to.width / 2;
        const double y2 = to.y;
        const double middle = y2 - (y2 - y1) / 2;
        drawPdfLine(document, x1, y1, x1, middle, width);
        drawPdfLine(document, x1, middle, x2, middle, width);
        drawPdfLine(document, x2, middle, x2, y2, width);
    }

    // page counts from 0, pages is the total. The text positions are baselines, so the title's is
    // put its own height below the margin.
    void drawHeading(std::size_t page, std::size_t pages) {
        const double right = paper.widthPoints - margin;
        drawPdfText(document, PdfFace::sansBold, titleSize, margin, margin + titleSize.height, heading);
        const std::string from = "Database: " + database;
        drawPdfText(document, PdfFace::sans, smallSize, margin, margin + titleSize.height + 12, from);
        const std::string number = "Page " + std::to_string(page + 1) + " of " + std::to_string(pages);
        // Measured in the face and size it is drawn in, or the number would stand off centre.
        const double numberWidth = pdfTextWidth(document, PdfFace::sans, smallSize, number);
        drawPdfText(document, PdfFace::sans, smallSize, (paper.widthPoints - numberWidth) / 2,
                    paper.heightPoints - margin, number);
        drawPdfLine(document, margin, margin + headHeight - 8, right, margin + headHeight - 8, 0.3);
    }

    PdfDocument& document;
    PaperSize paper;
    const ChartDrawing& chart;
    std::vector<std::size_t> parentOf;  // by box: the box it is joined from, a generation nearer
    std::vector<std::size_t> indexOf;   // by box: its index on the page being drawn
    std::string heading;                // UTF-8
    std::string database;
};

}  // namespace

// Cuts the chart as writeChartPdf does, so the count agrees with the pages drawn. A chart without
// boxes has 0, but a fan always 1.
std::size_t chartPdfPageCount(const ChartDrawing& chart) {
    if (chart.direction == ChartDirection::fan) return 1;
    std::vector<std::size_t> parentOf;
    return chartPages(chart, parentOf).size();
}

ChartPdfResult writeChartPdf(const ChartDrawing& chart, const PaperSize& paper, std::string_view databaseName,
                             ByteDestination& out) {
    ChartPdfResult result;
    // Landscape: the longer side across.
    PaperSize page = paper;
    // Swaps a copy, leaving the caller's paper as it was; 595 by 842 points becomes 842 by 595,
    // and paper already wider than high is not turned.
    if (page.heightPoints > page.widthPoints) std::swap(page.widthPoints, page.heightPoints);

    std::vector<std::size_t> parentOf;
    const std::vector<ChartPage> pages = chartPages(chart, parentOf);

    // Remembers the first write that fails, after which out gets no more bytes. It is captured by
    // reference and has to live until finishPdf returns, since bytes may still come then.
    bool failedWrite = false;
    PdfStart start = startPdf(page, chartUtf8(chartTitle(chart)), [&](std::string_view bytes) {
        if (failedWrite) return false;
        failedWrite = !out.write(bytes);
        return !failedWrite;
    });
    // Nothing was started, so there is nothing to finish; the reason is handed on as it came.
    if (start.document == nullptr) {
        result.failure = start.failure;
        result.notInThisBuild = start.notInThisBuild;
        return result;
    }
    if (chart.direction == ChartDirection::fan) {
        ChartPdf(*start.document, page, chart, databaseName, std::move(parentOf)).drawFan();
    } else {
        ChartPdf(*start.document, page, chart, databaseName, std::move(parentOf)).draw(pages);
    }
    // Reached by both ways of drawing, and the last use of the document. An empty text means it
    // was finished.
    result.failure = finishPdf(start.document);
    return result;
}
