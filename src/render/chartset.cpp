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

// The font, its characters measured as charts ask for them.
struct FontState {
    ChartFont font;
    std::array<bool, 256> known{};  // the bytes whose glyph and capital are measured
    bool tried = false;             // the face asked for once: measured or estimated since
};

FontState& fontState() {
    static FontState state;
    return state;
}

// Every byte estimated, where the face cannot be measured.
void estimateAll(FontState& state) {
    for (std::size_t face = 0; face < 2; ++face) {
        for (int code = 0; code < 256; ++code) {
            const auto byte = static_cast<unsigned char>(code);
            state.font.advances[face][byte] = estimatedAdvance(byte, face == 1);
            // A capital is estimated as wide as the widest capitals.
            state.font.capitalAdvances[face][byte] =
                std::max(estimatedAdvance(byte, face == 1), estimatedAdvance('M', face == 1));
        }
    }
    state.known.fill(true);
    state.font.measured = false;
}

// The glyphs and capitals of the wanted bytes not measured yet, in one
// measure of each face: a chart's few dozen characters rather than the code
// page's every one, each measured alone as before.
void measureBytes(const std::array<bool, 256>& wanted) {
    FontState& state = fontState();
    std::vector<std::uint8_t> bytes;
    for (int code = 0; code < 256; ++code) {
        if (wanted[static_cast<std::size_t>(code)] && !state.known[static_cast<std::size_t>(code)])
            bytes.push_back(static_cast<std::uint8_t>(code));
    }
    if (bytes.empty()) return;
    // Each byte's glyph, then each byte's capital.
    std::vector<std::string> characters;
    characters.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) characters.push_back(utf8Encode(cp437Glyph(byte)));
    for (const std::uint8_t byte : bytes) characters.push_back(utf8Encode(cp437CapitalGlyph(byte)));
    const bool first = !state.tried;
    state.tried = true;
    for (std::size_t face = 0; face < 2; ++face) {
        const PdfFaceMetrics metrics = measurePdfFace(face == 0 ? PdfFace::sans : PdfFace::sansBold, characters);
        if (metrics.advances.size() != characters.size()) {
            // Estimated throughout where the face was never measured.
            if (first) {
                estimateAll(state);
                return;
            }
            for (const std::uint8_t byte : bytes) {
                state.font.advances[face][byte] = estimatedAdvance(byte, face == 1);
                state.font.capitalAdvances[face][byte] =
                    std::max(estimatedAdvance(byte, face == 1), estimatedAdvance('M', face == 1));
            }
            continue;
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            state.font.advances[face][bytes[i]] = metrics.advances[i];
            state.font.capitalAdvances[face][bytes[i]] = metrics.advances[bytes.size() + i];
        }
        if (face == 0 && first) {
            state.font.ascent = metrics.extents.ascent;
            state.font.descent = metrics.extents.descent;
        }
    }
    if (first) state.font.measured = true;
    for (const std::uint8_t byte : bytes) state.known[byte] = true;
}

// The text's bytes wanted, where it has any beyond the printable ASCII,
// which is always wanted: the least and the greatest byte found first, a
// loop the compiler makes wide, as most texts are plain letters.
void wantText(std::array<bool, 256>& wanted, std::string_view text) {
    unsigned char least = 0xFF;
    unsigned char greatest = 0;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        least = std::min(least, byte);
        greatest = std::max(greatest, byte);
    }
    if (least >= 0x20 && greatest < 0x7F) return;
    for (const char character : text) wanted[static_cast<unsigned char>(character)] = true;
}

std::array<bool, 256> printableAscii() {
    std::array<bool, 256> wanted{};
    for (int code = 0x20; code < 0x7F; ++code) wanted[static_cast<std::size_t>(code)] = true;
    return wanted;
}

// The advance of each byte of the text at one point, its capitals' as capitals.
class Advances {
public:
    Advances(const ChartFont& font, bool bold, const ChartString& text)
        : glyphs(font.advances[bold ? 1 : 0]), capitals(font.capitalAdvances[bold ? 1 : 0]), text(text) {}
    double operator()(std::size_t at) const {
        const auto byte = static_cast<unsigned char>(text.cp437[at]);
        return at >= text.capitalsFrom && at < text.capitalsTo ? capitals[byte] : glyphs[byte];
    }

private:
    const std::array<double, 256>& glyphs;
    const std::array<double, 256>& capitals;
    const ChartString& text;
};

// The part of the text from start to end, its capitals counted from start.
ChartString partOf(const ChartString& text, std::size_t start, std::size_t end) {
    ChartString part{text.cp437.substr(start, end - start)};
    const std::size_t from = std::max(text.capitalsFrom, start);
    const std::size_t to = std::min(text.capitalsTo, end);
    if (from < to) {
        part.capitalsFrom = from - start;
        part.capitalsTo = to - start;
    }
    return part;
}

}  // namespace

const ChartFont& chartFont() {
    std::array<bool, 256> every{};
    every.fill(true);
    measureBytes(every);
    return fontState().font;
}

const ChartFont& chartFont(const ChartDrawing& chart) {
    // The printable ASCII always, for the lines a renderer adds ("(continued
    // on page 2)"), and every byte of the chart's texts.
    std::array<bool, 256> wanted = printableAscii();
    wantText(wanted, chart.title);
    for (const DrawnBox& box : chart.boxes) {
        wantText(wanted, box.number);
        for (const std::string& line : box.lines) wantText(wanted, line);
    }
    measureBytes(wanted);
    return fontState().font;
}

const ChartFont& chartFont(std::string_view cp437Text) {
    std::array<bool, 256> wanted = printableAscii();
    wantText(wanted, cp437Text);
    measureBytes(wanted);
    return fontState().font;
}

std::string chartUtf8(const ChartString& text) {
    std::string utf8;
    appendCp437AsUtf8WithCapitals(utf8, text.cp437, text.capitalsFrom, text.capitalsTo);
    return utf8;
}

double chartTextWidth(const ChartFont& font, bool bold, const ChartString& text, double size) {
    const Advances advance(font, bold, text);
    double width = 0;
    for (std::size_t at = 0; at < text.cp437.size(); ++at) width += advance(at);
    return width * size;
}

std::vector<ChartLinePart> wrapChartText(const ChartFont& font, bool bold, const ChartString& text, double size,
                                         double room) {
    std::vector<ChartLinePart> lines;
    appendWrappedChartText(font, bold, text, size, room, lines);
    return lines;
}

void appendWrappedChartText(const ChartFont& font, bool bold, const ChartString& text, double size, double room,
                            std::vector<ChartLinePart>& lines) {
    const Advances advanceAt(font, bold, text);
    auto advance = [&](std::size_t at) { return advanceAt(at) * size; };
    const std::string_view bytes = text.cp437;
    const std::size_t before = lines.size();
    std::size_t start = 0;
    while (true) {
        // The most of the text that fits, and the last blank within it.
        double width = 0;
        std::size_t fits = start;
        std::size_t blank = std::string_view::npos;
        while (fits < bytes.size() && width + advance(fits) <= room) {
            width += advance(fits);
            if (bytes[fits] == ' ') blank = fits;
            ++fits;
        }
        if (fits == bytes.size()) break;
        if (bytes[fits] == ' ') blank = fits;
        const std::size_t end = blank != std::string_view::npos && blank > start ? blank : std::max(fits, start + 1);
        ChartLinePart line{partOf(text, start, end)};
        line.width = chartTextWidth(font, bold, line.text, size);
        lines.push_back(line);
        start = end;
        if (start < bytes.size() && bytes[start] == ' ') ++start;
    }
    if (start < bytes.size() || lines.size() == before) {
        ChartLinePart line{partOf(text, start, bytes.size())};
        line.width = chartTextWidth(font, bold, line.text, size);
        lines.push_back(line);
    }
}

std::string firstChartLine(const DrawnBox& box) {
    std::string line = box.number.empty() ? std::string() : box.number + " ";
    if (!box.lines.empty()) line += box.lines.front();
    return line;
}

std::vector<ChartString> boxChartStrings(const DrawnBox& box, std::string& firstLine) {
    firstLine = firstChartLine(box);
    const std::size_t shift = firstLine.size() - (box.lines.empty() ? 0 : box.lines.front().size());
    std::vector<ChartString> lines;
    lines.reserve(std::max<std::size_t>(1, box.lines.size()));
    ChartString first{firstLine};
    if (box.capitalsFrom < box.capitalsTo && !box.lines.empty()) {
        first.capitalsFrom = box.capitalsFrom + shift;
        first.capitalsTo = std::min(box.capitalsTo, box.lines.front().size()) + shift;
    }
    lines.push_back(first);
    for (std::size_t l = 1; l < box.lines.size(); ++l) lines.push_back(boxLine(box, l));
    return lines;
}

ChartString boxLine(const DrawnBox& box, std::size_t line) {
    const auto [from, to] = lineCapitals(box, line);
    return {box.lines.at(line), from, to};
}

ChartString chartTitle(const ChartDrawing& chart) {
    return {chart.title, chart.titleCapitalsFrom, chart.titleCapitalsTo};
}

SetChart setChart(const ChartDrawing& chart, const ChartStyle& style) {
    const ChartFont& font = chartFont(chart);
    SetChart set;
    set.style = style;
    set.boxes.reserve(chart.boxes.size());
    const double firstBaseline = style.padding +
                                 (style.lineHeight - (font.ascent + font.descent) * style.fontSize) / 2 +
                                 font.ascent * style.fontSize;
    std::vector<BoxSize> sizes;
    sizes.reserve(chart.boxes.size());
    std::string firstLine;
    std::vector<ChartLinePart> parts;  // one box's at a time
    for (const DrawnBox& box : chart.boxes) {
        double widest = 0;
        const std::vector<ChartString> texts = boxChartStrings(box, firstLine);
        parts.clear();
        std::size_t firstNotBold = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            appendWrappedChartText(font, i == 0, texts[i], style.fontSize, style.widestText, parts);
            if (i == 0) firstNotBold = parts.size();
        }
        std::vector<SetLine> lines;
        lines.reserve(parts.size());
        for (const ChartLinePart& part : parts) {
            widest = std::max(widest, part.width);
            const double baseline = firstBaseline + static_cast<double>(lines.size()) * style.lineHeight;
            lines.push_back({chartUtf8(part.text), lines.size() < firstNotBold, baseline, part.width});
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
