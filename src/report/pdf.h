// The printer's byte stream rendered as a PDF, page for page as a dot-matrix
// printer would put it on paper, for a file or a print queue with a driver;
// and the paper size the system is set to.
#pragma once

#include <string>
#include <string_view>

struct PaperSize {
    double widthPoints = 595;
    double heightPoints = 842;
    std::string name;  // "A4", "Letter"
};

PaperSize a4Paper();
PaperSize letterPaper();

// The paper of /etc/papersize ("a4", "letter"); when that names neither, the
// territory of the locale's paper setting (LC_ALL, LC_PAPER, LANG in that
// order): Letter in the Americas that use it and the Philippines; else A4.
PaperSize localePaperSize();
// The same choice from the text of a papersize file (empty when there is
// none) and a locale name such as "en_US.UTF-8".
PaperSize choosePaperSize(std::string_view papersizeText, std::string_view localeName);

// The PDF of a printer stream: code page 437 text with CR, LF, FF, condensed
// print (15) and normal print (18), and the skip over perforation (ESC N n).
// failure is empty when all went well, and says what failed otherwise (the
// font missing, the PDF not made), with bytes then empty.
struct PdfRendering {
    std::string bytes;
    std::string failure;
};
PdfRendering renderPrinterStreamAsPdf(std::string_view printerStream, const PaperSize& paper,
                                      std::string_view title);
