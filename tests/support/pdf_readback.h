// A PDF read back with poppler's tools (pdftotext, pdfinfo, pdffonts), run as
// commands, for tests that check what a PDF shows rather than its bytes.
#pragma once

#include <string>
#include <vector>

// What the command writes on its standard output.
std::string commandOutput(const std::string& command);

// The text of pages first to last (0: to the end) as pdftotext -layout lays it out.
std::string pdfLayoutText(const std::string& pdfPath, int firstPage = 1, int lastPage = 0);
// The report of pdfinfo and of pdffonts.
std::string pdfInfo(const std::string& pdfPath);
std::string pdfFonts(const std::string& pdfPath);
// The page count pdfinfo gives; -1 when it gives none.
int pdfPageCount(const std::string& pdfPath);
// The lines a printer puts on paper for a printer stream, as UTF-8: each line
// feed ends one, the carriage returns and the print codes (condensed print,
// the skip over perforation, normal print, form feed) left out; the empty
// lines at the end dropped.
std::vector<std::string> printedLines(const std::string& printerStream);
// The text with the surname of the test databases' Côtés as an output of
// UTF-8 writes it, CÔTÉ, where the code page's capitals (the printer's, the
// screen's) have CôTÉ.
std::string inUnicodeCapitals(std::string text);
std::vector<std::string> inUnicodeCapitals(std::vector<std::string> lines);
// The lines of pdftotext's text, without their trailing blanks and page
// breaks, and without the empty lines at the end.
std::vector<std::string> pdfTextLines(const std::string& pdfPath);
// The lines with their blanks collapsed: pdftotext lays out a page of normal
// and condensed print on one grid, so the widths of gaps between words differ.
std::vector<std::string> collapsedBlanks(std::vector<std::string> lines);
// Each word pdftotext finds, with its page and its box in points.
struct PdfWord {
    int page = 0;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    std::string text;  // UTF-8
};
std::vector<PdfWord> pdfWords(const std::string& pdfPath);
// The words one a line, "page xMin yMin xMax yMax text", and back.
std::string pdfWordsText(const std::vector<PdfWord>& words);
std::vector<PdfWord> pdfWordsOfText(const std::string& text);
// The lines of a text, without their trailing blanks.
std::vector<std::string> trimmedLines(const std::string& text);
