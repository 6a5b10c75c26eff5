/*
 * Runs poppler's tools through the shell and turns their output into lines, words or numbers that
 * a test can compare. Text from a PDF and a raw printer stream are both brought to UTF-8 lines
 * without empty ones at the end, so that the two can be set side by side. A tool's error output is
 * thrown away and its exit status is not looked at, so a PDF that cannot be read shows up as empty
 * text, no words or a page count of -1.
 */
#include "pdf_readback.h"

#include "platform/codepage.h"

#include <array>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <regex>
#include <sstream>

namespace {

// The path in single quotes for the shell.
std::string quoted(const std::string& path) {
    std::string result = "'";
    // A single quote cannot stand inside single quotes, so the string is closed, an escaped quote
    // added and the string opened again: a'b becomes 'a'\''b'.
    for (char c : path) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace

std::string commandOutput(const std::string& command) {
    // The pointer closes the pipe on each way out, and pclose also waits for the command to end.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "";
    std::string output;
    std::array<char, 4096> buffer;
    for (std::size_t count; (count = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
        // Appends by count, not as a C string, so zero bytes in the output are kept.
        output.append(buffer.data(), count);
    }
    return output;
}

std::string pdfLayoutText(const std::string& pdfPath, int firstPage, int lastPage) {
    std::string pages = " -f " + std::to_string(firstPage) + (lastPage > 0 ? " -l " + std::to_string(lastPage) : "");
    return commandOutput("pdftotext -layout -enc UTF-8" + pages + " " + quoted(pdfPath) + " - 2>/dev/null");
}

std::string pdfInfo(const std::string& pdfPath) { return commandOutput("pdfinfo " + quoted(pdfPath) + " 2>/dev/null"); }

std::string pdfFonts(const std::string& pdfPath) {
    return commandOutput("pdffonts " + quoted(pdfPath) + " 2>/dev/null");
}

int pdfPageCount(const std::string& pdfPath) {
    std::istringstream info(pdfInfo(pdfPath));
    for (std::string line; std::getline(info, line);) {
        // The number starts after the six characters of "Pages:"; stoi skips the blanks before it.
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    }
    return -1;
}

std::vector<std::string> trimmedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // For a line of blanks alone the search gives npos, and npos + 1 is 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(" \r\f") + 1);
        lines.push_back(line);
    }
    return lines;
}

namespace {

void dropEmptyLinesAtTheEnd(std::vector<std::string>& lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

}  // namespace

std::vector<std::string> printedLines(const std::string& printerStream) {
    // Begins with one empty line, so back() is valid before the first line feed.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < printerStream.size(); ++i) {
        char byte = printerStream[i];
        if (byte == '\n') {
            lines.back().erase(lines.back().find_last_not_of(' ') + 1);
            lines.emplace_back();
        } else if (byte == '\x1B') {
            // Lands on the last of the three bytes; the loop's own step then moves past it.
            i += 2;  // ESC N n
        } else if (byte != '\r' && byte != '\x0F' && byte != '\x12' && byte != '\x0C') {
            lines.back() += byte;
        }
    }
    // Converted last, when the control bytes are gone and the trimming by single bytes is done.
    for (std::string& line : lines) line = cp437ToUtf8(line);
    dropEmptyLinesAtTheEnd(lines);
    return lines;
}

std::vector<std::string> pdfTextLines(const std::string& pdfPath) {
    std::string text = pdfLayoutText(pdfPath);
    // A page break stands before the next page's first line, where the trimming at line ends would
    // miss it.
    std::erase(text, '\f');
    std::vector<std::string> lines = trimmedLines(text);
    dropEmptyLinesAtTheEnd(lines);
    return lines;
}

std::vector<std::string> collapsedBlanks(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        std::string collapsed;
        for (char c : line) {
            // A blank is kept only after a non-blank, so leading ones vanish, while a run at the
            // end leaves one.
            if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
        }
        line = collapsed;
    }
    return lines;
}

std::vector<PdfWord> pdfWords(const std::string& pdfPath) {
    std::string boxes = commandOutput("pdftotext -bbox -enc UTF-8 " + quoted(pdfPath) + " - 2>/dev/null");
    std::vector<PdfWord> words;
    std::regex item(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    int page = 0;
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), item), end; it != end; ++it) {
        // The pattern's "<page " branch has no groups, so an unmatched first group means a new
        // page; the words that follow belong to it.
        if (!(*it)[1].matched) {
            ++page;
            continue;
        }
        words.push_back(PdfWord{page, std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                                std::stod((*it)[4]), (*it)[5]});
    }
    return words;
}

std::string pdfWordsText(const std::vector<PdfWord>& words) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3);
    for (const PdfWord& word : words) {
        text << word.page << ' ' << word.xMin << ' ' << word.yMin << ' ' << word.xMax << ' ' << word.yMax << ' '
             << word.text << '\n';
    }
    return text.str();
}

std::vector<PdfWord> pdfWordsOfText(const std::string& text) {
    std::vector<PdfWord> words;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        PdfWord word;
        fields >> word.page >> word.xMin >> word.yMin >> word.xMax >> word.yMax;
        // Takes just the one separating blank, so blanks within the word's text survive the round
        // trip.
        fields.get();
        std::getline(fields, word.text);
        words.push_back(word);
    }
    return words;
}

std::string inUnicodeCapitals(std::string text) {
    const std::string shown = "C\u00F4T\u00C9";
    const std::string capitals = "C\u00D4T\u00C9";
    // Goes on after the replacement; both spellings have the same length in UTF-8.
    for (std::size_t at = 0; (at = text.find(shown, at)) != std::string::npos; at += capitals.size())
        text.replace(at, shown.size(), capitals);
    return text;
}

std::vector<std::string> inUnicodeCapitals(std::vector<std::string> lines) {
    for (std::string& line : lines) line = inUnicodeCapitals(std::move(line));
    return lines;
}
