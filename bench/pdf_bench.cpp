// A whole worksheet as a PDF file (composed, drawn with cairo and written),
// and the rendering alone, from the worksheet's pieces kept: the sample's
// largest family, and a man with 20 marriages of 30 children each.
#include "bench_databases.h"

#include "database/fileset.h"
#include "database/opendatabase.h"
#include "driver/channel.h"
#include "render/pdfreport.h"
#include "render/printerlines.h"
#include "report/worksheet.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Times composing, drawing and writing together; the database is opened once, before the loop.
// Every iteration writes to the same path, so one file is left to measure and remove at the end.
void worksheetToPdfFile(benchmark::State& state, const std::string& database) {
    OpenedDatabase opened = OpenedDatabase::forTheProgram(database);
    std::string output = (std::filesystem::temp_directory_path() / "kinscribe-bench-worksheet.pdf").string();
    for (auto _ : state) {
        ChannelOpening pdf = openPdfFileChannel(output, "WORKSHEET.PDF", printerNormalWidth);
        // Lasts for one iteration, so the files are opened anew each time and that cost is part of
        // the result.
        const ReadOperation reads = opened.readOperation();
        composeWorksheet(opened.family(), 1, true, reportDocument(*pdf.channel));
        // Must come before the size is read below, as the report is complete only once finished.
        finishReport(*pdf.channel);
    }
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(output));
    std::filesystem::remove(output);
}

// Composes the worksheet once into a document that is then replayed into a new renderer each time,
// which leaves database reading and composing out of the figure.
void renderingAlone(benchmark::State& state, const std::string& database) {
    OpenedDatabase opened = OpenedDatabase::forTheProgram(database);
    ReportDocument worksheet;
    {
        // The block ends the read operation before timing starts; rendering needs only the pieces
        // already kept in worksheet.
        const ReadOperation reads = opened.readOperation();
        composeWorksheet(opened.family(), 1, true, worksheet);
    }
    for (auto _ : state) {
        // A new writer each time, so that one iteration's bytes do not pile up on the last one's.
        MemoryWriter bytes;
        int width = printerNormalWidth;
        PdfReportRenderer pdf(width, bytes, a4Paper(), "Kinscribe worksheet");
        worksheet.renderTo(pdf);
        // Finished inside the timed loop, so closing the PDF counts as rendering, and before the
        // bytes are looked at.
        pdf.finish();
        benchmark::DoNotOptimize(bytes.bytes.data());
    }
}

void sampleLargestFamilyAsPdf(benchmark::State& state) { worksheetToPdfFile(state, sampleDatabase()); }
BENCHMARK(sampleLargestFamilyAsPdf)->Unit(benchmark::kMillisecond);

void twentyMarriagesOfThirtyChildrenAsPdf(benchmark::State& state) { worksheetToPdfFile(state, wideFamilyDatabase()); }
BENCHMARK(twentyMarriagesOfThirtyChildrenAsPdf)->Unit(benchmark::kMillisecond);

void sampleLargestFamilyRendering(benchmark::State& state) { renderingAlone(state, sampleDatabase()); }
BENCHMARK(sampleLargestFamilyRendering)->Unit(benchmark::kMillisecond);

void twentyMarriagesOfThirtyChildrenRendering(benchmark::State& state) { renderingAlone(state, wideFamilyDatabase()); }
BENCHMARK(twentyMarriagesOfThirtyChildrenRendering)->Unit(benchmark::kMillisecond);

}  // namespace
