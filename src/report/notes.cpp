#include "report/notes.h"

#include "database/fileset.h"

#include <bitset>
#include <memory>

std::int16_t nextNotesNo(const std::uint8_t* record) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(record[0] | record[1] << 8));
}

void appendNotesText(const std::uint8_t* record, std::vector<std::string>& lines) {
    for (std::size_t offset = 2; offset < notesRecordSize; ++offset) {
        std::uint8_t byte = record[offset];
        if (byte == 1 || (byte == 0 && record[offset - 1] != 0)) {
            lines.emplace_back();
        } else if (byte != 0) {
            lines.back() += static_cast<char>(byte);
        }
    }
}

void writeNotes(std::string_view databaseDir, std::int16_t notesNo, ReportChannel& channel) {
    writeLine(channel, "");
    writeLine(channel, "NOTES:");
    if (notesNo == 0) return;

    DatabaseFile file(databaseDir, notesFile);
    // A damaged chain that comes back to a record it has written ends there.
    auto visited = std::make_unique<std::bitset<32768>>();
    std::uint8_t record[notesRecordSize];
    std::vector<std::string> lines(1);
    std::int16_t next = notesNo;
    while (next >= 1 && !visited->test(static_cast<std::size_t>(next))) {
        visited->set(static_cast<std::size_t>(next));
        file.readItem(next, notesRecordSize, record);
        next = nextNotesNo(record);
        appendNotesText(record, lines);
    }
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) writeLine(channel, lines[i]);
    writeText(channel, lines.back());
}
