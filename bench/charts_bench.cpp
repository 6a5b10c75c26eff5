// The charts into a UTF-8 text file's bytes, each beside its floor, the
// database's four files read once: the descendant chart of every generation
// from the root of 32767 individuals (some 10,900 generations deep), and the
// pedigree chart of 10 generations of 2047 ancestors (585 charts). The drawn
// charts (SVG and PDF) as whole processes beside cat of the four files.
#include "bench_databases.h"
#include "bench_process.h"

#include "database/fileset.h"
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "render/chartset.h"
#include "render/filetext.h"
#include "render/pdf.h"
#include "render/pdfchart.h"
#include "report/descendants.h"
#include "report/drawncharts.h"
#include "report/pedigree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using Composer = std::function<void(FamilyNavigator&, DocumentSink&)>;

// Each chart read from the files as the worksheet reads them, or from a
// snapshot of the four files taken for it.
enum class Reading { files, snapshot };

void chartToText(benchmark::State& state, const std::string& database, Reading reading, const Composer& compose) {
    const DatabaseCounts counts = OpenedDatabase::forTheProgram(database).counts();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::unique_ptr<RecordSource> source =
            reading == Reading::files ? std::unique_ptr<RecordSource>(std::make_unique<DirectorySource>(database))
                                      : std::make_unique<SnapshotSource>(takeSnapshot(database));
        FamilyNavigator family(*source, counts);
        // One chart is one operation of its source's reads.
        const ReadOperation reads(*source);
        MemoryWriter out;
        FileTextRenderer file(TextEncoding::utf8, out);
        compose(family, file);
        bytes = out.bytes.size();
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void chartsReadFourFilesOnceLargeFamily(benchmark::State& state) {
    for (auto _ : state) readFourFiles(largeFamilyDatabase());
}
BENCHMARK(chartsReadFourFilesOnceLargeFamily)->Unit(benchmark::kMillisecond);

// For reading the figures: what the navigator's full names of all 32767
// individuals cost by themselves, which a chart of them all needs at least.
void chartsFullNamesOfEveryone(benchmark::State& state) {
    const DatabaseCounts counts = OpenedDatabase::forTheProgram(largeFamilyDatabase()).counts();
    for (auto _ : state) {
        const DirectorySource source(largeFamilyDatabase());
        const ReadOperation reads(source);
        const FamilyNavigator family(source, counts);
        for (std::int32_t rin = 1; rin <= counts.individualCount; ++rin) benchmark::DoNotOptimize(family.fullName(rin));
    }
}
BENCHMARK(chartsFullNamesOfEveryone)->Unit(benchmark::kMillisecond);

void descendantsOfEveryGeneration(benchmark::State& state) {
    chartToText(state, largeFamilyDatabase(), Reading::files, [](FamilyNavigator& family, DocumentSink& report) {
        composeDescendants(family, 1, allDescendantGenerations, report);
    });
}
BENCHMARK(descendantsOfEveryGeneration)->Unit(benchmark::kMillisecond);

void descendantsOfEveryGenerationFromSnapshot(benchmark::State& state) {
    chartToText(state, largeFamilyDatabase(), Reading::snapshot, [](FamilyNavigator& family, DocumentSink& report) {
        composeDescendants(family, 1, allDescendantGenerations, report);
    });
}
BENCHMARK(descendantsOfEveryGenerationFromSnapshot)->Unit(benchmark::kMillisecond);

void chartsReadFourFilesOnceFullPedigree(benchmark::State& state) {
    for (auto _ : state) readFourFiles(fullPedigreeDatabase());
}
BENCHMARK(chartsReadFourFilesOnceFullPedigree)->Unit(benchmark::kMillisecond);

void pedigreeOfTenGenerations(benchmark::State& state) {
    chartToText(state, fullPedigreeDatabase(), Reading::files,
                [](FamilyNavigator& family, DocumentSink& report) { composePedigree(family, 1, 10, report); });
}
BENCHMARK(pedigreeOfTenGenerations)->Unit(benchmark::kMillisecond);

void pedigreeOfTenGenerationsFromSnapshot(benchmark::State& state) {
    chartToText(state, fullPedigreeDatabase(), Reading::snapshot,
                [](FamilyNavigator& family, DocumentSink& report) { composePedigree(family, 1, 10, report); });
}
BENCHMARK(pedigreeOfTenGenerationsFromSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

// --- The drawn charts, each a whole process beside cat of the four files ---

namespace {

// The floor of the drawn charts: the four files of the 32767 individuals read by cat.
void drawnChartsCatOfTheFourFiles(benchmark::State& state) {
    runProcess(state, "/bin/cat", fourFilePaths(largeFamilyDatabase()));
}
BENCHMARK(drawnChartsCatOfTheFourFiles)->Unit(benchmark::kMillisecond);

// The youngest of the families, whose line runs back to the first.
constexpr const char* youngest = "32767";

void drawnChart(benchmark::State& state, const char* chart, const char* format, const char* rin,
                const char* generations) {
    runProcessMeasuringMemory(state, KINSCRIBE_BINARY,
                              {chart, format, std::string("--generations=") + generations, largeFamilyDatabase(), rin});
}

void drawnPedigreeOfFiveGenerationsSvg(benchmark::State& state) {
    drawnChart(state, "pedigree", "--format=svg", youngest, "5");
}
BENCHMARK(drawnPedigreeOfFiveGenerationsSvg)->Unit(benchmark::kMillisecond);

void drawnPedigreeOfFiveGenerationsPdf(benchmark::State& state) {
    drawnChart(state, "pedigree", "--format=pdf", youngest, "5");
}
BENCHMARK(drawnPedigreeOfFiveGenerationsPdf)->Unit(benchmark::kMillisecond);

void drawnFanOfFiveGenerationsSvg(benchmark::State& state) { drawnChart(state, "fan", "--format=svg", youngest, "5"); }
BENCHMARK(drawnFanOfFiveGenerationsSvg)->Unit(benchmark::kMillisecond);

void drawnFanOfFiveGenerationsPdf(benchmark::State& state) { drawnChart(state, "fan", "--format=pdf", youngest, "5"); }
BENCHMARK(drawnFanOfFiveGenerationsPdf)->Unit(benchmark::kMillisecond);

// The founder's descendants: every one of the 32767, some 10,900 generations deep.
void drawnDescendantsOfTheFounderSvg(benchmark::State& state) {
    drawnChart(state, "descendants", "--format=svg", "1", "all");
}
BENCHMARK(drawnDescendantsOfTheFounderSvg)->Unit(benchmark::kMillisecond);

void drawnDescendantsOfTheFounderPdf(benchmark::State& state) {
    drawnChart(state, "descendants", "--format=pdf", "1", "all");
}
BENCHMARK(drawnDescendantsOfTheFounderPdf)->Unit(benchmark::kMillisecond);

// For reading the figures: the same people as the text charts, each a whole process.
void textPedigreeOfFiveGenerations(benchmark::State& state) {
    drawnChart(state, "pedigree", "--format=text", youngest, "5");
}
BENCHMARK(textPedigreeOfFiveGenerations)->Unit(benchmark::kMillisecond);

void textDescendantsOfTheFounder(benchmark::State& state) {
    drawnChart(state, "descendants", "--format=text", "1", "all");
}
BENCHMARK(textDescendantsOfTheFounder)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// What cairo alone costs for the pages of the founder's descendants as a PDF:
// as many pages, each with its heading (the title, the database's name,
// "Page N of M" and the rule), the chart's boxes shared among them, each a
// rectangle with its lines as set in the PDF's type and each join three
// lines, and a link and a named place each way between a page and the one it
// goes on from; drawn through the program's drawing layer (render/pdf.h, one
// cairo call each) with no database and no layout, the texts and their
// counts taken from the chart beforehand.
void drawnDescendantsOfTheFounderCairoFloor(benchmark::State& state) {
    OpenedDatabase opened = OpenedDatabase::wholeFilesOf(largeFamilyDatabase());
    const ChartDrawing chart = drawnDescendants(opened.family(), 1, allDescendantGenerations);
    const std::size_t pages = chartPdfPageCount(chart);
    ChartStyle style;
    style.fontSize = 8;
    style.lineHeight = 9.6;
    style.padding = 3;
    style.widestText = 150;
    const SetChart set = setChart(chart, style);
    const std::string title = chartUtf8(chartTitle(chart));
    PaperSize paper = a4Paper();
    std::swap(paper.widthPoints, paper.heightPoints);
    constexpr PdfFontSize boxSize{8, 8};
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        PdfStart start = startPdf(paper, title, [&bytes](std::string_view made) {
            bytes += made.size();
            return true;
        });
        PdfDocument& document = *start.document;
        for (std::size_t page = 0; page < pages; ++page) {
            if (page > 0) nextPdfPage(document);
            drawPdfText(document, PdfFace::sansBold, {12, 12}, 36, 48, title);
            drawPdfText(document, PdfFace::sans, {8, 8}, 36, 60, "Database: fam");
            drawPdfText(document, PdfFace::sans, {8, 8}, 400, 559,
                        "Page " + std::to_string(page + 1) + " of " + std::to_string(pages));
            drawPdfLine(document, 36, 68, 806, 68, 0.3);
            if (page > 0) {
                for (const char* place : {"page", "edge"}) {
                    namePdfPlace(document, place + std::to_string(page), 100, 100);
                    drawPdfLink(document, 100, 100, 150, 40, place + std::to_string(page));
                }
            }
            const std::size_t first = page * set.boxes.size() / pages;
            const std::size_t last = (page + 1) * set.boxes.size() / pages;
            for (std::size_t box = first; box < last; ++box) {
                const BoxPlace& place = set.layout.places[box];
                const double x = 36 + std::fmod(place.x, 700);
                const double y = 80 + std::fmod(place.y, 400);
                drawPdfRectangle(document, x, y, place.width, place.height, 0.6);
                for (const SetLine& line : set.boxes[box]) {
                    drawPdfText(document, line.bold ? PdfFace::sansBold : PdfFace::sans, boxSize, x + 3,
                                y + line.baseline, line.text);
                }
            }
            const std::size_t firstJoin = page * chart.joins.size() / pages;
            const std::size_t lastJoin = (page + 1) * chart.joins.size() / pages;
            for (std::size_t join = firstJoin; join < lastJoin; ++join) {
                const double x = 36 + static_cast<double>(join % 700);
                drawPdfLine(document, x, 120, x, 130, 0.6);
                drawPdfLine(document, x, 130, x + 40, 130, 0.6);
                drawPdfLine(document, x + 40, 130, x + 40, 140, 0.6);
            }
        }
        finishPdf(start.document);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(drawnDescendantsOfTheFounderCairoFloor)->Unit(benchmark::kMillisecond);

}  // namespace
