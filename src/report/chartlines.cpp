/*
 * Builds the text of chart rows and writes them to a document. Dates, places, events and
 * descendant numbers become strings, and names become pieces that keep their RIN and capitals.
 * writeWrappedRow has wrapChartRow break a row into lines and passes each to writeChartRow, which
 * sends its pieces to the report. The only state kept between calls is the cache of place texts in
 * ChartPlaces.
 */
#include "report/chartlines.h"

#include <algorithm>

namespace {

std::string dateText(const DateParts& parts) {
    // A code above 12 is a word that stands for the whole date; day, year and qualifier are then
    // left out.
    if (parts.monthCode > 12) return dateWord(parts.monthCode);
    std::string text;
    auto add = [&text](std::string_view part) {
        if (!text.empty()) text += ' ';
        text += part;
    };
    // A qualifier is shown only with a year. Year 1750 with the about qualifier and a second year
    // offset of 1 gives "ABT 1750/1751"; a date with all parts zero gives an empty text.
    if (parts.year != 0) {
        if (parts.qualifier == qualifierBefore) add("BEF");
        if (parts.qualifier == qualifierAbout) add("ABT");
        if (parts.qualifier == qualifierAfter) add("AFT");
    }
    if (parts.day != 0) add(std::to_string(parts.day));
    if (parts.monthCode != 0) add(dateWord(parts.monthCode));
    if (parts.year != 0) {
        add(std::to_string(parts.year));
        if (parts.secondYearOffset != 0) text += "/" + std::to_string(parts.year + parts.secondYearOffset);
    }
    return text;
}

}  // namespace

std::string chartDate(const DateField& date) { return dateText(unpackDate(date)); }

std::string chartYear(const DateField& date) {
    DateParts parts = unpackDate(date);
    // Without a known year the parts stay as they are, so a date word, or a day and month, still
    // shows. Clearing the month code also keeps dateText from returning a word in place of the
    // year.
    if (knownYear(date) != 0) {
        parts.day = 0;
        parts.monthCode = 0;
    }
    return dateText(parts);
}

std::string ChartPlaces::places(const std::array<std::int16_t, 4>& placeRefs) {
    std::string joined;
    for (std::int16_t placeRef : placeRefs) {
        if (placeRef <= 0) continue;
        const auto at = static_cast<std::size_t>(placeRef);
        if (at >= read.size()) {
            texts.resize(at + 1);
            read.resize(at + 1, false);
        }
        // The flag is kept apart from the text because a place's text may be empty, and would
        // otherwise be fetched again at each use.
        if (!read[at]) {
            texts[at] = family.text(placeRef);
            read[at] = true;
        }
        if (texts[at].empty()) continue;
        if (!joined.empty()) joined += ", ";
        joined += texts[at];
    }
    return joined;
}

std::string chartEvent(std::string_view abbreviation, const std::string& date, const std::string& places) {
    // An abbreviation never stands alone: with neither date nor place there is no event. With a
    // place only, it follows the abbreviation without a comma.
    if (date.empty() && places.empty()) return "";
    std::string text(abbreviation);
    text += ' ';
    text += date;
    if (!date.empty() && !places.empty()) text += ", ";
    text += places;
    return text;
}

std::string descendantNumber(const std::vector<int>& path) {
    constexpr std::size_t mostPartsInFull = 8;
    constexpr std::size_t lastPartsShown = 3;
    std::string text;
    std::size_t first = 0;
    // Up to 8 parts are shown in full. The path 1 to 9 becomes "[9] ..7.8.9": its length, then the
    // last three parts.
    if (path.size() > mostPartsInFull) {
        text += '[';
        text += std::to_string(path.size());
        text += "] ..";
        first = path.size() - lastPartsShown;
    }
    for (std::size_t part = first; part < path.size(); ++part) {
        if (part > first) text += '.';
        text += std::to_string(path[part]);
    }
    return text;
}

ChartText chartName(const ShownName& name, std::int32_t rin) {
    return {PieceKind::name, name.text, rin, false, name.capitalsFrom, name.capitalsTo};
}

// Breaks a row into lines of at most width columns, the first beginning at start and the others at
// hang; the indents are counted but not written. With start 4, hang 2 and width 10, "Anna Maria
// Smith" becomes "Anna", "Maria" and "Smith". The width must be at least 1.
std::vector<ChartRow> wrapChartRow(const ChartRow& row, std::size_t start, std::size_t hang, std::size_t width) {
    // Leaves each further line at least one column for text.
    hang = std::min(hang, width - 1);
    // There is always one line, so even an empty row comes back as a line to write.
    std::vector<ChartRow> lines(1);
    // While used equals lineStart, the current line holds no text yet; the tests below rely on
    // this.
    std::size_t used = start;
    std::size_t lineStart = start;
    auto newLine = [&] {
        lines.emplace_back();
        used = hang;
        lineStart = hang;
    };
    auto put = [&](const ChartText& piece, std::string_view text) {
        if (text.empty()) return;
        // A part of a name keeps the capitals that fall within it.
        const auto at = static_cast<std::size_t>(text.data() - piece.text.data());
        // Shifts a capitals position to count from the part's start: 5 becomes 2 in a part that
        // begins at 3, and 0 in one that begins at 8. The start is found by subtracting pointers,
        // so text must be a view into piece.text and not a copy.
        auto within = [&](std::size_t capitalsAt) {
            return capitalsAt == noCapitals ? noCapitals : capitalsAt > at ? capitalsAt - at : 0;
        };
        lines.back().push_back({piece.kind, std::string(text), piece.rin, piece.whole, within(piece.capitalsFrom),
                                within(piece.capitalsTo)});
        used += text.size();
    };
    for (const ChartText& piece : row) {
        // A name of no one stands where it is, its RIN saying whose place it is.
        if (piece.text.empty()) {
            if (piece.kind == PieceKind::name) lines.back().push_back(piece);
            continue;
        }
        std::string_view text = piece.text;
        // A whole piece moves to a new line rather than being split, but one longer than a full
        // line is still broken below.
        if (piece.whole && used > lineStart && used + text.size() > width) newLine();
        while (true) {
            // A line's text does not begin with blanks.
            if (used == lineStart && lines.size() > 1) {
                const std::size_t first = text.find_first_not_of(' ');
                text.remove_prefix(first == std::string_view::npos ? text.size() : first);
            }
            if (used + text.size() <= width) break;
            const std::size_t room = width > used ? width - used : 0;
            // The search includes the position just past the room, since a blank there is dropped:
            // with room 5, "Maria Anna" still splits after "Maria".
            std::size_t split = room == 0 ? std::string_view::npos : text.find_last_of(' ', room);
            // Splitting at a leading blank would leave an empty line.
            if (split == 0 && used == lineStart) split = std::string_view::npos;
            if (split != std::string_view::npos) {
                put(piece, text.substr(0, split));
                text.remove_prefix(split + 1);
                newLine();
                continue;
            }
            // Tries the rest again on a fresh line, where it fits, splits at a blank or is broken,
            // so the loop ends.
            if (used > lineStart) {
                newLine();
                continue;
            }
            // A word longer than the line's room: broken where the line ends.
            put(piece, text.substr(0, std::max<std::size_t>(room, 1)));
            // At least one character is taken, so the loop moves on even when the lead fills the
            // width.
            text.remove_prefix(std::max<std::size_t>(room, 1));
            newLine();
        }
        put(piece, text);
    }
    return lines;
}

void writeChartRow(DocumentSink& report, std::string_view prefix, const ChartRow& row) {
    if (!prefix.empty()) report.value(prefix);
    for (const ChartText& piece : row) {
        if (piece.kind == PieceKind::name) {
            // Names go by their own call because pieceOf takes no capitals.
            report.name(piece.text, piece.rin, piece.capitalsFrom, piece.capitalsTo);
        } else {
            report.add(pieceOf(piece.kind, piece.text, piece.rin));
        }
    }
    report.lineEnd();
}

// Keep hang below the wrapping width, so that the blanks written here match the columns counted in
// wrapChartRow.
void writeWrappedRow(DocumentSink& report, std::string_view lead, const ChartRow& row, std::size_t hang) {
    const std::vector<ChartRow> lines = wrapChartRow(row, lead.size(), hang);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        writeChartRow(report, i == 0 ? lead : std::string(hang, ' '), lines[i]);
    }
}
