#include "render/pdf.h"

#include "document/textline.h"
#include "platform/codepage.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// --- The page ----------------------------------------------------------------

// A dot-matrix printer's grid: 6 lines an inch, 10 characters an inch in
// normal print and 135 condensed characters where 80 normal ones go. Half an
// inch at head and foot; at the sides at least a quarter inch, with the
// characters narrowed where 80 of them at 10 an inch would not fit (A4 is
// narrower than the printer's 8.5 inch paper).
constexpr double pointsPerInch = 72;
constexpr double lineHeight = pointsPerInch / 6;
constexpr double headMargin = pointsPerInch / 2;
constexpr double footMargin = pointsPerInch / 2;
constexpr double leastSideMargin = pointsPerInch / 4;
constexpr double tenAnInch = pointsPerInch / 10;
constexpr int normalColumns = textPageWidth;
constexpr int condensedColumns = 135;

struct PageGrid {
    double leftMargin = 0;
    double normalAdvance = 0;
    double condensedAdvance = 0;
    int lines = 0;  // lines a page holds without the skip over perforation
};

PageGrid gridFor(const PaperSize& paper) {
    PageGrid grid;
    grid.normalAdvance = std::min(tenAnInch, (paper.widthPoints - 2 * leastSideMargin) / normalColumns);
    grid.condensedAdvance = grid.normalAdvance * normalColumns / condensedColumns;
    grid.leftMargin = (paper.widthPoints - grid.normalAdvance * normalColumns) / 2;
    grid.lines = std::max(1, static_cast<int>((paper.heightPoints - headMargin - footMargin) / lineHeight));
    return grid;
}

// --- cairo and fontconfig objects, each released with its own function ----------

template <auto release>
struct Releaser {
    template <typename T>
    void operator()(T* object) const {
        release(object);
    }
};
using Surface = std::unique_ptr<cairo_surface_t, Releaser<cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Releaser<cairo_destroy>>;
using FontFace = std::unique_ptr<cairo_font_face_t, Releaser<cairo_font_face_destroy>>;
using ScaledFont = std::unique_ptr<cairo_scaled_font_t, Releaser<cairo_scaled_font_destroy>>;
using FontOptions = std::unique_ptr<cairo_font_options_t, Releaser<cairo_font_options_destroy>>;
using Pattern = std::unique_ptr<FcPattern, Releaser<FcPatternDestroy>>;

constexpr const char* fontFamily = "DejaVu Sans Mono";

// DejaVu Sans Mono as fontconfig finds it, and only that font: another
// monospace font in its place may lack glyphs of the code page.
FontFace findFont(std::string& failure) {
    Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono:style=Book")));
    if (!wanted) {
        failure = "fontconfig is not working";
        return nullptr;
    }
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        std::strcmp(reinterpret_cast<const char*>(family), fontFamily) != 0) {
        failure = std::string("the font ") + fontFamily + " is not installed";
        return nullptr;
    }
    return FontFace(cairo_ft_font_face_create_for_pattern(match.get()));
}

// The font scaled to a width and a height in points (the em's).
ScaledFont scaledFontOf(cairo_font_face_t* face, double width, double height) {
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, width, height);
    cairo_matrix_init_identity(&identity);
    FontOptions options(cairo_font_options_create());
    // Unhinted metrics: every advance exactly the grid's.
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    return ScaledFont(cairo_scaled_font_create(face, &fontMatrix, &identity, options.get()));
}

// The printer's head and paper as the stream moves them. Text is gathered
// into runs of one line and one print width, each drawn at once.
class PrintedPages {
public:
    PrintedPages(cairo_t* context, const PageGrid& grid, cairo_scaled_font_t* normal, cairo_scaled_font_t* condensed)
        : context(context), grid(grid), normalFont(normal), condensedFont(condensed) {
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(normal, &extents);
        // The baseline where a line of the font's height, centred in the line's 12 points, puts it.
        baselineOffset = (lineHeight - (extents.ascent + extents.descent)) / 2 + extents.ascent;
    }

    void character(std::uint8_t byte) {
        if (run.empty()) {
            while (line >= linesOnPage()) feedPastPage();
            runLine = line;
            runColumn = column;
            runCondensed = condensed;
        }
        run += utf8Encode(cp437Glyph(byte));
        column += condensed ? grid.condensedAdvance : grid.normalAdvance;
    }
    void carriageReturn() {
        drawRun();
        column = 0;
    }
    void lineFeed() {
        drawRun();
        ++line;
    }
    // The page ejected; a page without text is left in the printer, so that
    // the form feed at the end of a worksheet makes no empty page.
    void formFeed() {
        drawRun();
        if (pageHasText) endPage();
        line = 0;
        column = 0;
    }
    void printWidth(bool condensedPrint) {
        drawRun();
        condensed = condensedPrint;
    }
    void skipOverPerforation(int lines) { skipLines = std::clamp(lines, 0, grid.lines - 1); }
    void end() {
        drawRun();
        if (pageHasText) endPage();
    }

private:
    int linesOnPage() const { return grid.lines - skipLines; }
    void endPage() {
        cairo_show_page(context);
        pageHasText = false;
    }
    // A line past the page's last goes to the next page, as on the printer,
    // where the skip over perforation takes the paper past the page's foot.
    void feedPastPage() {
        if (pageHasText) endPage();
        line -= linesOnPage();
    }
    void drawRun() {
        if (run.empty()) return;
        cairo_set_scaled_font(context, runCondensed ? condensedFont : normalFont);
        cairo_move_to(context, grid.leftMargin + runColumn, headMargin + runLine * lineHeight + baselineOffset);
        cairo_show_text(context, run.c_str());
        run.clear();
        pageHasText = true;
    }

    cairo_t* context;
    PageGrid grid;
    cairo_scaled_font_t* normalFont;
    cairo_scaled_font_t* condensedFont;
    double baselineOffset = 0;

    int line = 0;       // from the page's first, 0
    double column = 0;  // points from the left margin
    bool condensed = false;
    int skipLines = 0;
    bool pageHasText = false;

    std::string run;  // UTF-8
    int runLine = 0;
    double runColumn = 0;
    bool runCondensed = false;
};

constexpr std::uint8_t lineFeedCode = 10;
constexpr std::uint8_t formFeedCode = 12;
constexpr std::uint8_t carriageReturnCode = 13;
constexpr std::uint8_t condensedOnCode = 15;
constexpr std::uint8_t condensedOffCode = 18;
constexpr std::uint8_t escapeCode = 27;

// The stream's codes acted on; every other byte is a character of the code
// page. Returns how much of the stream was taken: all of it but a printer
// code cut short at its end, unless the stream ends there.
std::size_t print(std::string_view stream, PrintedPages& pages, bool streamEnds) {
    for (std::size_t i = 0; i < stream.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(stream[i]);
        switch (byte) {
        case lineFeedCode: pages.lineFeed(); break;
        case formFeedCode: pages.formFeed(); break;
        case carriageReturnCode: pages.carriageReturn(); break;
        case condensedOnCode: pages.printWidth(true); break;
        case condensedOffCode: pages.printWidth(false); break;
        case escapeCode:
            if (!streamEnds && (i + 1 == stream.size() || (i + 2 == stream.size() && stream[i + 1] == 'N'))) {
                return i;
            }
            // ESC N n: skip n lines over the perforation; ESC O: no skip. Any
            // other escape takes its one following byte with it.
            if (i + 2 < stream.size() && stream[i + 1] == 'N') {
                pages.skipOverPerforation(static_cast<std::uint8_t>(stream[i + 2]));
                i += 2;
            } else if (i + 1 < stream.size() && stream[i + 1] == 'O') {
                pages.skipOverPerforation(0);
                ++i;
            } else {
                ++i;
            }
            break;
        default: pages.character(byte); break;
        }
    }
    return stream.size();
}

}  // namespace

struct PdfDocument {
    PdfWrite write;
    FontFace face;
    Surface surface;
    Context context;
    ScaledFont normal;
    ScaledFont condensed;
    std::unique_ptr<PrintedPages> pages;
    std::string cutShort;  // a printer code the last piece ended inside
};

namespace {

// cairo's writer: the bytes on to the document's own. Nothing may be thrown
// through cairo.
cairo_status_t writeOn(void* closure, const unsigned char* data, unsigned int length) {
    try {
        auto* document = static_cast<PdfDocument*>(closure);
        return document->write(std::string_view(reinterpret_cast<const char*>(data), length))
                   ? CAIRO_STATUS_SUCCESS
                   : CAIRO_STATUS_WRITE_ERROR;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

}  // namespace

PdfStart startPdf(const PaperSize& paper, std::string_view title, PdfWrite write) {
    PdfStart start;
    auto document = std::make_unique<PdfDocument>();
    document->write = std::move(write);
    document->face = findFont(start.failure);
    if (!document->face) return start;

    document->surface.reset(
        cairo_pdf_surface_create_for_stream(writeOn, document.get(), paper.widthPoints, paper.heightPoints));
    cairo_pdf_surface_set_metadata(document->surface.get(), CAIRO_PDF_METADATA_TITLE, std::string(title).c_str());
    cairo_pdf_surface_set_metadata(document->surface.get(), CAIRO_PDF_METADATA_CREATOR, "Kinscribe");
    document->context.reset(cairo_create(document->surface.get()));

    // The font's advance at one point, to size it to the grid's advances.
    ScaledFont onePoint = scaledFontOf(document->face.get(), 1, 1);
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(onePoint.get(), "M", &extents);
    double advanceOfOnePoint = extents.x_advance > 0 ? extents.x_advance : 0.6;

    PageGrid grid = gridFor(paper);
    // The height always that of 10 characters an inch, so that condensed
    // print is narrower and no shorter.
    double height = tenAnInch / advanceOfOnePoint;
    document->normal = scaledFontOf(document->face.get(), grid.normalAdvance / advanceOfOnePoint, height);
    document->condensed = scaledFontOf(document->face.get(), grid.condensedAdvance / advanceOfOnePoint, height);
    cairo_set_source_rgb(document->context.get(), 0, 0, 0);
    document->pages = std::make_unique<PrintedPages>(document->context.get(), grid, document->normal.get(),
                                                     document->condensed.get());
    start.document = document.release();
    return start;
}

void addToPdf(PdfDocument& document, std::string_view printerStream) {
    if (document.cutShort.empty()) {
        document.cutShort = printerStream.substr(print(printerStream, *document.pages, false));
        return;
    }
    std::string joined = document.cutShort + std::string(printerStream);
    document.cutShort = joined.substr(print(joined, *document.pages, false));
}

std::string finishPdf(PdfDocument* finishing) {
    std::unique_ptr<PdfDocument> document(finishing);
    if (!document) return "";
    print(document->cutShort, *document->pages, true);
    document->pages->end();
    cairo_status_t status = cairo_status(document->context.get());
    document->context.reset();
    cairo_surface_finish(document->surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(document->surface.get());
    if (status == CAIRO_STATUS_SUCCESS) return "";
    if (status == CAIRO_STATUS_NO_MEMORY) return "memory ran out";
    return std::string("the PDF could not be made: ") + cairo_status_to_string(status);
}

PdfRendering renderPrinterStreamAsPdf(std::string_view printerStream, const PaperSize& paper, std::string_view title) {
    PdfRendering rendering;
    PdfStart start = startPdf(paper, title, [&rendering](std::string_view bytes) {
        rendering.bytes.append(bytes);
        return true;
    });
    if (start.document == nullptr) {
        rendering.failure = start.failure;
        rendering.notInThisBuild = start.notInThisBuild;
        return rendering;
    }
    addToPdf(*start.document, printerStream);
    rendering.failure = finishPdf(start.document);
    if (!rendering.failure.empty()) rendering.bytes.clear();
    return rendering;
}
