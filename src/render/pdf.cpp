/*
 * Draws a PDF through cairo, all of its state held in one PdfDocument. startPdf makes the surface
 * and its context, the drawing functions take their fonts from fontOf and draw on that context,
 * and cairo hands the bytes it makes to writeOn, which passes them to the caller's write. The
 * drawing functions report nothing: cairo keeps its first error and the document its first missing
 * face, and finishPdf reads both. So a document runs from startPdf through drawing and nextPdfPage
 * to finishPdf, which frees it. measurePdfFace uses the same face search but needs no document.
 */
#include "render/pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// --- cairo and fontconfig objects, each released with its own function ----------

template <auto release>
struct Releaser {
    // unique_ptr calls this only for a pointer that is not null, so release never sees one.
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

// Compared letter for letter with the names in the font itself, so both must be spelled as the
// font spells them.
struct FaceName {
    const char* family;
    const char* style;
};
// In PdfFace's order.
constexpr std::array<FaceName, 3> faceNames{
    {{"DejaVu Sans Mono", "Book"}, {"DejaVu Sans", "Book"}, {"DejaVu Sans", "Bold"}}};

// Where the package's fonts (fonts-dejavu-core) put the faces, in PdfFace's
// order: read from there with FreeType, a small chart is made without
// fontconfig's start, which reads its whole configuration and costs more.
constexpr std::array<const char*, 3> faceFiles{"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// FreeType, started once and kept while the process runs.
FT_Library freeType() {
    // A failed start is kept too, as nullptr: every later face then goes to fontconfig.
    static FT_Library library = [] {
        FT_Library started = nullptr;
        return FT_Init_FreeType(&started) == 0 ? started : nullptr;
    }();
    return library;
}

// Has the signature cairo asks of a user data destructor, hence the void pointer.
void releaseFreeTypeFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The face from its file where the file is there and holds that face;
// nothing else.
FontFace faceFromFile(PdfFace which) {
    const FaceName& name = faceNames.at(static_cast<std::size_t>(which));
    FT_Library library = freeType();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, faceFiles.at(static_cast<std::size_t>(which)), 0, &face) != 0)
        return nullptr;
    // The file's name proves nothing about its contents: a face naming itself otherwise, or not at
    // all, is released and left to fontconfig.
    if (face->family_name == nullptr || face->style_name == nullptr ||
        std::strcmp(face->family_name, name.family) != 0 || std::strcmp(face->style_name, name.style) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    // cairo does not take over the FreeType face given to it, so the face is tied to cairo's as
    // user data and released with its last reference.
    FontFace made(cairo_ft_font_face_create_for_ft_face(face, 0));
    // The FreeType face lives as long as cairo's.
    static const cairo_user_data_key_t ownsFace{};
    // Until this succeeds the FreeType face is still ours to release, and only after cairo's face,
    // which refers to it, is gone.
    if (cairo_font_face_set_user_data(made.get(), &ownsFace, face, releaseFreeTypeFace) != CAIRO_STATUS_SUCCESS) {
        made.reset();
        FT_Done_Face(face);
        return nullptr;
    }
    return made;
}

// The face from the package's file, else as fontconfig finds it, and only
// that face: another font in its place may lack glyphs of the code page, or
// set the printer's characters off their grid.
FontFace findFace(PdfFace which, std::string& failure) {
    // failure is written only when fontconfig fails as well; a file that cannot be used leaves no
    // message.
    if (FontFace fromFile = faceFromFile(which)) return fromFile;
    const FaceName& name = faceNames.at(static_cast<std::size_t>(which));
    const std::string wanted = std::string(name.family) + ":style=" + name.style;
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(wanted.c_str())));
    if (!pattern) {
        failure = "fontconfig is not working";
        return nullptr;
    }
    // Both substitutions have to be made before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    // FcFontMatch gives the nearest font, not necessarily the wanted one, so a match alone is not
    // enough: its family and style must both be the names asked for.
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        std::strcmp(reinterpret_cast<const char*>(family), name.family) != 0 ||
        FcPatternGetString(match.get(), FC_STYLE, 0, &style) != FcResultMatch ||
        std::strcmp(reinterpret_cast<const char*>(style), name.style) != 0) {
        failure =
            std::string("the font ") + name.family + (which == PdfFace::sansBold ? " Bold" : "") + " is not installed";
        return nullptr;
    }
    return FontFace(cairo_ft_font_face_create_for_pattern(match.get()));
}

// The face scaled to an em's width and height in points.
ScaledFont scaledFontOf(cairo_font_face_t* face, PdfFontSize size) {
    // The font matrix carries the em's size and the other matrix stays the identity, so
    // measurements come out in points: at {10, 12} an em is 10 points wide and 12 high.
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, size.width, size.height);
    cairo_matrix_init_identity(&identity);
    FontOptions options(cairo_font_options_create());
    // Unhinted metrics: every advance exactly as measured.
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    return ScaledFont(cairo_scaled_font_create(face, &fontMatrix, &identity, options.get()));
}

// One entry of the document's font cache, found again by face and exact size.
struct SizedFont {
    PdfFace face;
    PdfFontSize size;
    ScaledFont font;
};

}  // namespace

// The order of the members matters: they are destroyed from last to first, so the surface goes
// before write. A surface destroyed unfinished still hands over its last bytes, and writeOn then
// needs write alive.
struct PdfDocument {
    PdfWrite write;
    // Null until a face is first asked for; indexed by PdfFace.
    std::array<FontFace, faceNames.size()> faces;
    std::string missingFace;  // the first face not found, said at the finish
    Surface surface;
    Context context;
    // The few sizes a report uses, each made once.
    std::vector<SizedFont> fonts;
    std::string text;  // the text being drawn, ended by a nul for cairo
};

namespace {

// cairo's writer: the bytes on to the document's own. Nothing may be thrown
// through cairo.
cairo_status_t writeOn(void* closure, const unsigned char* data, unsigned int length) {
    try {
        auto* document = static_cast<PdfDocument*>(closure);
        // A false from write becomes a cairo error, which finishPdf later reports.
        return document->write(std::string_view(reinterpret_cast<const char*>(data), length))
                   ? CAIRO_STATUS_SUCCESS
                   : CAIRO_STATUS_WRITE_ERROR;
    } catch (const std::bad_alloc&) {
        // Kept apart from other exceptions so that finishPdf can say that memory ran out.
        return CAIRO_STATUS_NO_MEMORY;
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

// The face at the size, made when first asked for; nothing when the face is
// not installed.
cairo_scaled_font_t* fontOf(PdfDocument& document, PdfFace face, PdfFontSize size) {
    // Sizes are compared exactly, so a width differing in its last bit gets a font of its own.
    for (const SizedFont& sized : document.fonts) {
        if (sized.face == face && sized.size == size) return sized.font.get();
    }
    FontFace& found = document.faces.at(static_cast<std::size_t>(face));
    if (!found) {
        std::string failure;
        found = findFace(face, failure);
        if (!found) {
            // A missing face does not stop the PDF: its text is left out and measures 0, and the
            // first such failure waits here for finishPdf.
            if (document.missingFace.empty()) document.missingFace = failure;
            return nullptr;
        }
    }
    // The vector may move its entries as it grows, but the cairo fonts they point to stay put, so
    // pointers returned earlier remain good while the document lives.
    document.fonts.push_back(SizedFont{face, size, scaledFontOf(found.get(), size)});
    return document.fonts.back().font.get();
}

// A string_view need not end in a nul, which cairo requires. The result holds only until the next
// call, since all texts share one buffer; a nul inside the text ends it early for cairo.
const char* terminated(PdfDocument& document, std::string_view text) {
    document.text.assign(text);
    return document.text.c_str();
}

}  // namespace

PdfStart startPdf(const PaperSize& paper, std::string_view title, PdfWrite write) {
    PdfStart start;
    // On the heap because cairo keeps the document's address for writeOn: it must not move while
    // the surface exists.
    auto document = std::make_unique<PdfDocument>();
    // Set before the surface is made, so that writeOn has it whenever cairo first writes.
    document->write = std::move(write);
    // Looked for before there is a surface: without this face the start fails with no document and
    // not a byte written.
    document->faces[0] = findFace(PdfFace::monospace, start.failure);
    if (!document->faces[0]) return start;

    document->surface.reset(
        cairo_pdf_surface_create_for_stream(writeOn, document.get(), paper.widthPoints, paper.heightPoints));
    cairo_pdf_surface_set_metadata(document->surface.get(), CAIRO_PDF_METADATA_TITLE, std::string(title).c_str());
    cairo_pdf_surface_set_metadata(document->surface.get(), CAIRO_PDF_METADATA_CREATOR, "Kinscribe");
    document->context.reset(cairo_create(document->surface.get()));
    // Black holds for every page, as no other function here sets a source and a new page keeps the
    // context's settings.
    cairo_set_source_rgb(document->context.get(), 0, 0, 0);
    // The caller owns the document from here until finishPdf takes it back. An error cairo has met
    // by now also shows only there.
    start.document = document.release();
    return start;
}

void drawPdfText(PdfDocument& document, PdfFace face, PdfFontSize size, double x, double y, std::string_view text) {
    // The face is looked up even for an empty text, so a missing one is recorded either way.
    cairo_scaled_font_t* font = fontOf(document, face, size);
    if (font == nullptr || text.empty()) return;
    cairo_set_scaled_font(document.context.get(), font);
    cairo_move_to(document.context.get(), x, y);
    cairo_show_text(document.context.get(), terminated(document, text));
}

double pdfTextWidth(PdfDocument& document, PdfFace face, PdfFontSize size, std::string_view text) {
    cairo_scaled_font_t* font = fontOf(document, face, size);
    if (font == nullptr || text.empty()) return 0;
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(font, terminated(document, text), &extents);
    // The advance, not the width of the ink: spaces at the end count, so a text drawn this far on
    // follows without a gap.
    return extents.x_advance;
}

PdfFontExtents pdfFontExtents(PdfDocument& document, PdfFace face, PdfFontSize size) {
    cairo_scaled_font_t* font = fontOf(document, face, size);
    if (font == nullptr) return {};
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    return {extents.ascent, extents.descent};
}

void drawPdfLine(PdfDocument& document, double x1, double y1, double x2, double y2, double lineWidth) {
    cairo_t* context = document.context.get();
    cairo_set_line_width(context, lineWidth);
    cairo_move_to(context, x1, y1);
    cairo_line_to(context, x2, y2);
    cairo_stroke(context);
}

void drawPdfRectangle(PdfDocument& document, double x, double y, double width, double height, double lineWidth) {
    cairo_t* context = document.context.get();
    cairo_set_line_width(context, lineWidth);
    cairo_rectangle(context, x, y, width, height);
    cairo_stroke(context);
}

void drawPdfTurnedText(PdfDocument& document, PdfFace face, PdfFontSize size, double x, double y, double angle,
                       std::string_view text) {
    cairo_scaled_font_t* font = fontOf(document, face, size);
    if (font == nullptr || text.empty()) return;
    cairo_t* context = document.context.get();
    // The move, the turn and the font settings below last until the restore; without the pair they
    // would carry into whatever is drawn next.
    cairo_save(context);
    // Moved first, then turned, so that the text turns about x, y. At an angle of pi/2 the
    // baseline's direction (1, 0) becomes (0, -1), up the page.
    cairo_translate(context, x, y);
    // The page's y runs down: counterclockwise as read is a negative turn.
    cairo_rotate(context, -angle);
    // The face at the size under the turned matrix: cairo scales it anew.
    cairo_set_font_face(context, cairo_scaled_font_get_font_face(font));
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, size.width, size.height);
    cairo_set_font_matrix(context, &matrix);
    // The same options as in scaledFontOf, so turned text advances as pdfTextWidth measures it.
    FontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(context, options.get());
    cairo_move_to(context, 0, 0);
    cairo_show_text(context, terminated(document, text));
    cairo_restore(context);
}

void drawPdfSector(PdfDocument& document, double cx, double cy, double innerRadius, double outerRadius,
                   double startAngle, double endAngle, double lineWidth) {
    cairo_t* context = document.context.get();
    cairo_set_line_width(context, lineWidth);
    // Text drawn before leaves a current point behind, and cairo_arc would join it to the arc with
    // a line.
    cairo_new_path(context);
    // cairo's angles run clockwise on the page: the page's angle negated.
    cairo_arc(context, cx, cy, outerRadius, -startAngle, -endAngle);
    // The way back: along the inner arc in the opposite direction, or to the centre. From pi/2 to
    // 0 the outer arc runs from the top (-pi/2) to the right (0), the inner one from 0 back to
    // -pi/2. cairo draws the first straight side on the way to the inner arc, and closing the path
    // draws the second.
    if (innerRadius > 0) {
        cairo_arc_negative(context, cx, cy, innerRadius, -endAngle, -startAngle);
    } else {
        cairo_line_to(context, cx, cy);
    }
    cairo_close_path(context);
    cairo_stroke(context);
}

void drawPdfLink(PdfDocument& document, double x, double y, double width, double height, std::string_view place) {
    char rectangle[128];
    // With a rectangle given, the link needs no drawing between its begin and end. For 72, 100.5,
    // 200 and 12 this makes "rect=[72.00 100.50 200.00 12.00] ".
    std::snprintf(rectangle, sizeof rectangle, "rect=[%.2f %.2f %.2f %.2f] ", x, y, width, height);
    const std::string attributes = std::string(rectangle) + "dest='" + std::string(place) + "'";
    cairo_tag_begin(document.context.get(), CAIRO_TAG_LINK, attributes.c_str());
    cairo_tag_end(document.context.get(), CAIRO_TAG_LINK);
}

void namePdfPlace(PdfDocument& document, std::string_view place, double x, double y) {
    char position[96];
    std::snprintf(position, sizeof position, " x=%.2f y=%.2f", x, y);
    // The name must be the very text drawPdfLink gives as dest, or the two do not meet.
    const std::string attributes = "name='" + std::string(place) + "'" + position;
    cairo_tag_begin(document.context.get(), CAIRO_TAG_DEST, attributes.c_str());
    cairo_tag_end(document.context.get(), CAIRO_TAG_DEST);
}

PdfFaceMetrics measurePdfFace(PdfFace face, const std::vector<std::string>& characters) {
    PdfFaceMetrics metrics;
    const FontFace found = findFace(face, metrics.failure);
    if (!found) return metrics;
    // Measured large and scaled down: the advances as exact as the font's units.
    constexpr double large = 1000;
    const ScaledFont font = scaledFontOf(found.get(), {large, large});
    cairo_font_extents_t fontExtents;
    cairo_scaled_font_extents(font.get(), &fontExtents);
    // Back to an em of one point: an advance of 602 at this size becomes 0.602.
    metrics.extents = {fontExtents.ascent / large, fontExtents.descent / large};
    metrics.advances.reserve(characters.size());
    // One advance for each character, in the order given, so the caller can pair them by index.
    for (const std::string& character : characters) {
        cairo_text_extents_t extents;
        cairo_scaled_font_text_extents(font.get(), character.c_str(), &extents);
        metrics.advances.push_back(extents.x_advance / large);
    }
    // A scaled font keeps its first error, so one check covers every call above; a single failure
    // drops all the advances.
    if (cairo_scaled_font_status(font.get()) != CAIRO_STATUS_SUCCESS) {
        metrics.advances.clear();
        metrics.failure = "the font could not be measured";
    }
    return metrics;
}

void nextPdfPage(PdfDocument& document) { cairo_show_page(document.context.get()); }

std::string finishPdf(PdfDocument* finishing) {
    // Takes the document back, so that every return below frees it.
    std::unique_ptr<PdfDocument> document(finishing);
    if (!document) return "";
    // Read before the context goes, since errors in drawing are kept there and not all of them
    // reach the surface.
    cairo_status_t status = cairo_status(document->context.get());
    document->context.reset();
    // Finished here rather than by its destructor, because the last bytes go out now and write can
    // still fail; the surface's status is read only afterwards. An earlier drawing error takes
    // precedence over it.
    cairo_surface_finish(document->surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(document->surface.get());
    if (status == CAIRO_STATUS_NO_MEMORY) return "memory ran out";
    if (status != CAIRO_STATUS_SUCCESS)
        return std::string("the PDF could not be made: ") + cairo_status_to_string(status);
    // Reached when cairo had no error: the PDF is then written to its end, though text in a
    // missing face is not in it.
    return document->missingFace;
}
