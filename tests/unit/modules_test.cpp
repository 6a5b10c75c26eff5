/*
 * Loads modules by file and entry name at run time and checks both outcomes: a null entry with a
 * message, or an entry that works. The entry point returns a table of functions, through which a
 * small PDF is started, drawn on and finished, its bytes gathered in memory.
 */
#include "platform/modules.h"
#include "render/pdf_module.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

// The tests run beside the modules of the build, as the program does.
TEST(Modules, AModuleThatCannotBeUsedIsNamedWithWhatFailed) {
    const struct {
        const char* fileName;
        const char* entryName;
        const char* failure;
    } cases[] = {
        {"kinscribe-none.so", pdfModuleEntry,
         "the PDF module kinscribe-none.so cannot be loaded: cannot open shared object file: No such file or "
         "directory"},
        {pdfModuleFile, "kinscribe_no_entry",
         "the PDF module kinscribe-pdf.so cannot be loaded: it has no entry point kinscribe_no_entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        ModuleEntry found = findModuleEntry("the PDF module", c.fileName, c.entryName);
        EXPECT_EQ(found.entry, nullptr);
        EXPECT_EQ(found.failure, c.failure);
    }
}

// The module's drawing is its own: loaded beside the one the tests link,
// neither takes the other's place.
TEST(Modules, ThePdfModuleDrawsThroughItsEntryPoint) {
    ModuleEntry found = findModuleEntry("the PDF module", pdfModuleFile, pdfModuleEntry);
    // Stops the test here, since the next line calls through the pointer.
    ASSERT_NE(found.entry, nullptr) << found.failure;
    // The cast checks only the size, so the type named here must match the module's real entry
    // function.
    const PdfModule* module = std::bit_cast<decltype(&kinscribe_pdf_module)>(found.entry)();
    ASSERT_NE(module->startPdf, &startPdf);
    std::string bytes;
    // The callback holds a reference to bytes, which must therefore outlive the document until
    // finishPdf.
    PdfStart start = module->startPdf(a4Paper(), "Erik", [&bytes](std::string_view made) {
        bytes.append(made);
        return true;
    });
    ASSERT_NE(start.document, nullptr) << start.failure;
    module->drawPdfText(*start.document, PdfFace::monospace, {10, 10}, 36, 48, "Erik");
    EXPECT_GT(module->pdfTextWidth(*start.document, PdfFace::sans, {10, 10}, "Erik"), 0);
    module->nextPdfPage(*start.document);
    EXPECT_EQ(module->finishPdf(start.document), "");
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
}

}  // namespace
