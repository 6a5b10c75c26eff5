// The lines of a text page: a line's pieces cut at the width or wrapped onto
// the next lines, a word longer than a line, a name kept whole or cut with its
// RIN; and where a column stop lands on a line.
#include "document/document.h"
#include "document/textline.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The document's lines, each piece's text as it stands, a line end as "|".
std::string linesOf(const ReportDocument& document) {
    std::string lines;
    for (const ReportDocument::Piece& piece : document.pieces) {
        // A lineEnd piece becomes a bar whatever text it carries, so the expected strings also
        // show whether the last line was ended.
        lines += piece.kind == PieceKind::lineEnd ? std::string("|") : piece.text;
    }
    return lines;
}

// Each case writes to a document of its own through a writer 10 columns wide, and the whole result
// is compared as one string. In the first case "abc" takes 3 columns and leaves 7, so "defghijkl"
// is cut to "defghij", and the name and the "x" after it leave nothing behind.
TEST(LineWriterTest, CutsOrWrapsAtTheWidth) {
    // The third argument of name() is the number of characters that have to stay on the name's
    // line. "is " and "Anna" take 7 columns and 3 more make 10, so "'s " still fits there; "is "
    // and "Annabel" fill all 10, so 2 more send the name to the next line.
    const struct {
        const char* what;
        LineFit fit;
        std::function<void(LineWriter&)> write;
        const char* lines;
    } cases[] = {
        {"cut: a piece past the width is cut, those after it left out", LineFit::cut,
         [](LineWriter& line) { line.value("abc").label("defghijkl").name("Anna", 2).value("x"); }, "abcdefghij|"},
        {"cut: a word longer than the line", LineFit::cut, [](LineWriter& line) { line.value("abcdefghijklmn"); },
         "abcdefghij|"},
        {"cut: blanks to a column, or one where the line is there", LineFit::cut,
         [](LineWriter& line) { line.value("ab").padTo(4).value("cdef").padTo(4).value("g"); }, "ab  cdef g|"},
        {"cut: blanks to a column past the width are cut too", LineFit::cut,
         [](LineWriter& line) { line.value("ab").padTo(20).value("c"); }, "ab        |"},
        {"wrap: broken after a blank, which is left out", LineFit::wrap,
         [](LineWriter& line) { line.value("one two three four"); }, "one two|three four|"},
        {"wrap: broken after a hyphen, which stays", LineFit::wrap,
         [](LineWriter& line) { line.value("half-uncle of"); }, "half-|uncle of|"},
        {"wrap: a word longer than a line is cut where the line ends and goes on", LineFit::wrap,
         [](LineWriter& line) { line.value("ab ").value("abcdefghijklmn"); }, "ab |abcdefghij|klmn|"},
        {"wrap: a text that just fills the line", LineFit::wrap,
         [](LineWriter& line) { line.value("abcde").value("fghij").value("k"); }, "abcdefghij|k|"},
        {"wrap: a name that does not fit on the rest starts the next line", LineFit::wrap,
         [](LineWriter& line) { line.value("is the ").name("Anna Berg", 2).value("."); }, "is the |Anna Berg.|"},
        {"wrap: what is kept with a name stays on its line", LineFit::wrap,
         [](LineWriter& line) { line.value("is ").name("Anna", 2, 3).value("'s x"); }, "is Anna's|x|"},
        {"wrap: what is kept with a name goes to the next line with it", LineFit::wrap,
         [](LineWriter& line) { line.value("is ").name("Annabel", 2, 2).value("'s"); }, "is |Annabel's|"},
        {"wrap: a name longer than a line is cut", LineFit::wrap,
         [](LineWriter& line) { line.name("Maximilian Georg", 2).value(" x"); }, "Maximilian| x|"},
    };
    for (const auto& c : cases) {
        ReportDocument document;
        LineWriter line(document, c.fit, 10);
        c.write(line);
        // In a wrapped case the writer itself ends the full lines; this call ends only the last
        // one, which gives the final bar.
        line.end();
        EXPECT_EQ(linesOf(document), c.lines) << c.what;
    }
}

TEST(LineWriterTest, APieceKeepsItsKindAndANameItsRin) {
    ReportDocument cut;
    // The title takes 9 of the 10 columns, so one letter of the first name is left and keeps RIN
    // 7, while "Eva" finds no room and adds no piece.
    LineWriter(cut, LineFit::cut, 10).title("Chart of ").name("Anna Berg", 7).name("Eva", 8).end();
    ASSERT_EQ(cut.pieces.size(), 3u);
    EXPECT_EQ(cut.pieces[0].kind, PieceKind::title);
    EXPECT_EQ(cut.pieces[1].kind, PieceKind::name);
    EXPECT_EQ(cut.pieces[1].text, "A");
    EXPECT_EQ(cut.pieces[1].rin, 7);
    EXPECT_EQ(cut.pieces[2].kind, PieceKind::lineEnd);

    // A name of no one is written while the line has room: its place says
    // whose it is. Any other piece with no text says nothing and is left out.
    ReportDocument nobody;
    LineWriter(nobody, LineFit::cut, 10).label("and ").value("").name("", 40).label("").end();
    ASSERT_EQ(nobody.pieces.size(), 3u);
    EXPECT_EQ(nobody.pieces[1].kind, PieceKind::name);
    EXPECT_EQ(nobody.pieces[1].rin, 40);

    ReportDocument wrapped;
    // The 16 characters break at the blank, and both halves have to stay headings.
    LineWriter(wrapped, LineFit::wrap, 10).heading("Common ancestors").end();
    std::vector<PieceKind> kinds;
    for (const ReportDocument::Piece& piece : wrapped.pieces) kinds.push_back(piece.kind);
    EXPECT_EQ(kinds,
              (std::vector<PieceKind>{PieceKind::heading, PieceKind::lineEnd, PieceKind::heading, PieceKind::lineEnd}));
    EXPECT_EQ(linesOf(wrapped), "Common|ancestors|");
}

TEST(LineWriterTest, TheColumnsLeftAndTheLineAfterAnEnd) {
    ReportDocument document;
    // With no width given the writer uses textPageWidth; the 5 columns left after 75 letters show
    // that it is 80.
    LineWriter line(document, LineFit::cut);
    EXPECT_EQ(line.left(), textPageWidth);
    line.value(std::string(75, 'a'));
    EXPECT_EQ(line.left(), 5);
    // Seven letters for five columns: "bcdef" stays, and left() comes to 0, not below it.
    line.value("bcdefgh");
    EXPECT_EQ(line.left(), 0);
    line.end();
    EXPECT_EQ(line.left(), textPageWidth);
    line.value("next").end();
    EXPECT_EQ(linesOf(document), std::string(75, 'a') + "bcdef|next|");
}

// Targets stay within 1 to the width: 100 on a line of 80 gives 100 - 80 = 20, an exact 80 stays
// 80 rather than becoming 0, and 0 and -5 count back from the end to 80 and 75.
TEST(PadTargetColumnTest, AColumnPastTheLineStandsThatFarIntoTheNext) {
    const struct {
        int column;
        int width;
        int target;
    } cases[] = {
        {1, 80, 1}, {80, 80, 80}, {81, 80, 1}, {100, 80, 20}, {0, 80, 80}, {-5, 80, 75}, {136, 135, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(padTargetColumn(c.column, c.width), c.target) << c.column << " " << c.width;
}

}  // namespace
