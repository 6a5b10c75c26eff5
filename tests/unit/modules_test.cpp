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

// The module's renderer is its own: loaded beside the one the tests link,
// neither takes the other's place.
TEST(Modules, ThePdfModuleRendersThroughItsEntryPoint) {
    ModuleEntry found = findModuleEntry("the PDF module", pdfModuleFile, pdfModuleEntry);
    ASSERT_NE(found.entry, nullptr) << found.failure;
    const PdfModule* module = std::bit_cast<decltype(&kinscribe_pdf_module)>(found.entry)();
    ASSERT_NE(module->renderPrinterStreamAsPdf, &renderPrinterStreamAsPdf);
    PdfRendering rendering = module->renderPrinterStreamAsPdf("Erik\r\n\x12\x0C\r\n", a4Paper(), "Erik");
    EXPECT_EQ(rendering.failure, "");
    EXPECT_EQ(rendering.bytes.substr(0, 5), "%PDF-");
}

}  // namespace
