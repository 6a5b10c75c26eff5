// The paper a worksheet is printed on as a PDF: A4 or Letter, as the system
// is set.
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
