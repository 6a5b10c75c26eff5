#include "render/chartset.h"

#include "platform/codepage.h"
#include "render/pdf.h"

#include <algorithm>
#include <cctype>

namespace {

// Where the face cannot be measured: an em for the widest letters, and a
// little over what DejaVu Sans gives the others, so that a box is never too
// narrow for its text.
double estimatedAdvance(unsigned char character, bool bold) {
    double advance = 0.8;
    if (character == ' ') advance = 0.35;
    if (std::islower(character) != 0 || std::isdigit(character) != 0 || std::ispunct(character) != 0) advance = 0.66;
    if (character == 'm' || character == 'w' || character == 'M' || character == 'W' || character >= 0x80)
        advance = 1.0;
    return bold ? advance * 1.12 : advance;
}

ChartFont measuredFont() {
    ChartFont font;
    std::vector<std::string> characters;
    characters.reserve(256);
    for (int code = 0; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        characters.push_back(cp437GlyphsAsUtf8(std::string_view(&byte, 1)));
    }
    bool measured = true;
    for (std::size_t face = 0; face < 2; ++face) {
        const PdfFaceMetrics metrics = measurePdfFace(face == 0 ? PdfFace::sans : PdfFace::sansBold, characters);
        if (metrics.advances.size() != characters.size()) {
            measured = false;
            break;
        }
        std::copy(metrics.advances.begin(), metrics.advances.end(), font.advances[face].begin());
        if (face == 0) {
            font.ascent = metrics.extents.ascent;
            font.descent = metrics.extents.descent;
        }
    }
    if (!measured) {
        for (std::size_t face = 0; face < 2; ++face) {
            for (int code = 0; code < 256; ++code) {
                font.advances[face][static_cast<std::size_t>(code)] =
                    estimatedAdvance(static_cast<unsigned char>(code), face == 1);
            }
        }
    }
    font.measured = measured;
    return font;
}

}  // namespace

const ChartFont& chartFont() {
    static const ChartFont font = measuredFont();
    return font;
}

double chartTextWidth(const ChartFont& font, bool bold, std::string_view cp437Text, double size) {
    const auto& advances = font.advances[bold ? 1 : 0];
    double width = 0;
    for (const char character : cp437Text) width += advances[static_cast<unsigned char>(character)];
    return width * size;
}

std::vector<std::string> wrapChartText(const ChartFont& font, bool bold, std::string_view text, double size,
                                       double room) {
    const auto& advances = font.advances[bold ? 1 : 0];
    auto advance = [&](char character) { return advances[static_cast<unsigned char>(character)] * size; };
    std::vector<std::string> lines;
    while (true) {
        // The most of the text that fits, and the last blank within it.
        double width = 0;
        std::size_t fits = 0;
        std::size_t blank = std::string_view::npos;
        while (fits < text.size() && width + advance(text[fits]) <= room) {
            width += advance(text[fits]);
            if (text[fits] == ' ') blank = fits;
            ++fits;
        }
        if (fits == text.size()) break;
        if (fits < text.size() && text[fits] == ' ') blank = fits;
        std::size_t end = blank != std::string_view::npos && blank > 0 ? blank : std::max<std::size_t>(fits, 1);
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
        if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    if (!text.empty() || lines.empty()) lines.emplace_back(text);
    return lines;
}

std::string firstChartLine(const DrawnBox& box) {
    std::string line = box.number.empty() ? std::string() : box.number + " ";
    if (!box.lines.empty()) line += box.lines.front();
    return line;
}

SetChart setChart(const ChartDrawing& chart, const ChartStyle& style) {
    const ChartFont& font = chartFont();
    SetChart set;
    set.style = style;
    set.boxes.reserve(chart.boxes.size());
    const double firstBaseline = style.padding +
                                 (style.lineHeight - (font.ascent + font.descent) * style.fontSize) / 2 +
                                 font.ascent * style.fontSize;
    std::vector<BoxSize> sizes;
    sizes.reserve(chart.boxes.size());
    for (const DrawnBox& box : chart.boxes) {
        std::vector<SetLine> lines;
        double widest = 0;
        const std::size_t count = std::max<std::size_t>(1, box.lines.size());
        for (std::size_t i = 0; i < count; ++i) {
            const bool bold = i == 0;
            const std::string text = i == 0 ? firstChartLine(box) : box.lines[i];
            for (std::string& part : wrapChartText(font, bold, text, style.fontSize, style.widestText)) {
                const double width = chartTextWidth(font, bold, part, style.fontSize);
                widest = std::max(widest, width);
                const double baseline = firstBaseline + static_cast<double>(lines.size()) * style.lineHeight;
                lines.push_back({std::move(part), bold, baseline, width});
            }
        }
        sizes.push_back(
            {widest + 2 * style.padding, static_cast<double>(lines.size()) * style.lineHeight + 2 * style.padding});
        set.boxes.push_back(std::move(lines));
    }
    // A pedigree's generations stand in columns of one width each.
    if (chart.direction == ChartDirection::ancestors) {
        std::vector<double> widest;
        for (std::size_t b = 0; b < sizes.size(); ++b) {
            const auto generation = static_cast<std::size_t>(std::max(0, chart.boxes[b].generation));
            if (widest.size() <= generation) widest.resize(generation + 1, 0);
            widest[generation] = std::max(widest[generation], sizes[b].width);
        }
        for (std::size_t b = 0; b < sizes.size(); ++b)
            sizes[b].width = widest[static_cast<std::size_t>(std::max(0, chart.boxes[b].generation))];
    }
    set.layout = layoutChart(
        chart, [&](const DrawnBox& box) { return sizes[static_cast<std::size_t>(&box - chart.boxes.data())]; },
        style.generationGap, style.boxGap);
    return set;
}
