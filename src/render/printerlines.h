// The printer's lines of a report: the line logic the printer's byte stream
// (render/printerstream.h) and its PDF (render/pdfreport.h) share. It turns
// the line pieces of a document (texts, column stops, line ends, condensed
// print on and off, page breaks) into what the printer is told, in order,
// breaking a line at the print run's width.
#pragma once

#include "document/document.h"
#include "document/textline.h"

#include <string_view>

constexpr int printerNormalWidth = textPageWidth;
constexpr int printerCondensedWidth = 135;

// What a printer is told: each renderer says it in its own way.
class PrinterMoves {
public:
    virtual ~PrinterMoves() = default;
    // Characters of code page 437 on the line, none of them past its width.
    virtual void text(std::string_view characters) = 0;
    // Characters of a surname in capitals: as text, where the renderer has
    // no capitals beyond the code page's.
    virtual void capitals(std::string_view characters) { text(characters); }
    // A carriage return and a line feed.
    virtual void lineEnd() = 0;
    // Condensed print from here on, with the skip of 4 lines over the
    // perforation.
    virtual void condensedOn() = 0;
    // Normal print again and the paper one line on, with no carriage return:
    // the line before has ended already.
    virtual void condensedOffLine() = 0;
    // Normal print, the page ejected, and a carriage return and line feed.
    virtual void pageBreak() = 0;

protected:
    PrinterMoves() = default;
    PrinterMoves(const PrinterMoves&) = default;
    PrinterMoves& operator=(const PrinterMoves&) = default;
};

// A line longer than the width goes on on the next line, every character
// of text counting toward it. The width is the print run's, which the lines
// are given to keep: 80 until the run's first condensed print, 135 for the
// rest of the run.
class PrinterLines {
public:
    PrinterLines(int& lineWidth, PrinterMoves& printer) : lineWidth(lineWidth), printer(printer) {}
    // The piece told to the printer when it is a line piece; the structure of
    // a page (sections, tables, facts, drawings) is the renderer's own.
    void add(const DocumentPiece& piece);
    // Whether the next character starts a line.
    bool atLineStart() const { return nextColumn == 1; }

private:
    void text(std::string_view characters, bool inCapitals = false);
    void lineEnd();

    int& lineWidth;
    PrinterMoves& printer;
    int nextColumn = 1;  // where the next character stands; 1 after a line end
};
