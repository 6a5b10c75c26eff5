#include "report/notes.h"

void writeNotes(FamilyNavigator& family, std::int16_t notesNo, std::int32_t rin, ReportChannel& channel) {
    writeLine(channel, "");
    writeLine(channel, "NOTES:");
    if (notesNo == 0) return;

    const std::string text = family.notesText(notesNo, rin);
    std::string_view rest = text;
    for (std::size_t end; (end = rest.find(notesLineBreak)) != std::string_view::npos; rest.remove_prefix(end + 1)) {
        writeLine(channel, rest.substr(0, end));
    }
    writeText(channel, rest);
}
