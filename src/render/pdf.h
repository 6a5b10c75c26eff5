// A PDF drawn through cairo: pages of a paper size with text in the program's
// three faces, measured as cairo sets it, and straight lines and rectangles.
// The layout of a report's pieces is the program's (render/pdfreport.h); this
// is what it draws with. The program reaches it through the PDF module
// (render/pdf_module.h), loaded when a PDF is first made; the tests link it.
// Positions are points from the page's top left corner.
#pragma once

#include "output/paper.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// DejaVu Sans Mono, the printer's characters; DejaVu Sans and its bold, the
// faces of a page's structure.
enum class PdfFace : std::uint8_t { monospace, sans, sansBold };

// The em's width and height in points: the same for a face at a size, apart
// for characters narrowed or widened to a grid.
struct PdfFontSize {
    double width = 0;
    double height = 0;
    bool operator==(const PdfFontSize&) const = default;
};

struct PdfFontExtents {
    double ascent = 0;
    double descent = 0;
};

// The PDF's bytes are handed to write as cairo makes them, never held whole.
// write returns false to stop (the PDF then fails; why is the writer's to
// say).
struct PdfDocument;
using PdfWrite = std::function<bool(std::string_view bytes)>;
struct PdfStart {
    PdfDocument* document = nullptr;  // to be ended by finishPdf; none on failure
    std::string failure;              // the font missing, the PDF module missing
    // The build has no PDF at all (one made without cairo): no PDF is ever made.
    bool notInThisBuild = false;
};
// The PDF begun on its first page; the monospace face found already, the
// others when first drawn or measured.
PdfStart startPdf(const PaperSize& paper, std::string_view title, PdfWrite write);

// UTF-8 text with its baseline starting at x, y.
void drawPdfText(PdfDocument& document, PdfFace face, PdfFontSize size, double x, double y, std::string_view text);
// How far the text advances, in points.
double pdfTextWidth(PdfDocument& document, PdfFace face, PdfFontSize size, std::string_view text);
PdfFontExtents pdfFontExtents(PdfDocument& document, PdfFace face, PdfFontSize size);
void drawPdfLine(PdfDocument& document, double x1, double y1, double x2, double y2, double lineWidth);
void drawPdfRectangle(PdfDocument& document, double x, double y, double width, double height, double lineWidth);
// The page ended and the next begun.
void nextPdfPage(PdfDocument& document);
// UTF-8 text with its baseline starting at x, y and running at the angle
// (radians, counterclockwise as the page is read).
void drawPdfTurnedText(PdfDocument& document, PdfFace face, PdfFontSize size, double x, double y, double angle,
                       std::string_view text);
// The outline of a ring's sector round cx, cy between the radii, from the
// start angle clockwise to the end (radians, counterclockwise from the right
// as the page is read); an inner radius of 0 makes it a slice.
void drawPdfSector(PdfDocument& document, double cx, double cy, double innerRadius, double outerRadius,
                   double startAngle, double endAngle, double lineWidth);

// A link over the rectangle to the named place of the PDF, and a place so
// named, on the page being drawn: a chart's box continued on another page.
void drawPdfLink(PdfDocument& document, double x, double y, double width, double height, std::string_view place);
void namePdfPlace(PdfDocument& document, std::string_view place, double x, double y);

// The advance of each character (a UTF-8 text) in the face at one point and
// the face's extents there, as a PDF sets them, without a PDF: for a drawing
// set in the face elsewhere (the SVG). failure says why none were measured.
struct PdfFaceMetrics {
    std::vector<double> advances;
    PdfFontExtents extents;
    std::string failure;
};
PdfFaceMetrics measurePdfFace(PdfFace face, const std::vector<std::string>& characters);

// Ends the PDF (its last page as drawn), hands write its last bytes and frees
// the document. The failure, empty when all went well: a face missing, memory
// run out, the writer stopped.
std::string finishPdf(PdfDocument* document);
