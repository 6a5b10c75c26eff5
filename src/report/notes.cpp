/*
 * Sends the notes heading to the sink, then the text cut at each notesLineBreak; with notesNo 0
 * nothing follows the heading.
 */
#include "report/notes.h"

#include <string>
#include <string_view>

void writeNotes(FamilyNavigator& family, std::int16_t notesNo, std::int32_t rin, DocumentSink& report) {
    report.lineEnd();
    report.heading("NOTES:").lineEnd();
    if (notesNo == 0) return;

    const std::string text = family.notesText(notesNo, rin);
    std::string_view rest = text;
    // rest only views text, which must stay alive throughout.
    for (std::size_t end; (end = rest.find(notesLineBreak)) != std::string_view::npos; rest.remove_prefix(end + 1)) {
        report.notesLine(rest.substr(0, end)).lineEnd();
    }
    report.notesLine(rest);
}
