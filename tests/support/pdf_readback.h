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
// The lines of a text, without their trailing blanks.
std::vector<std::string> trimmedLines(const std::string& text);
