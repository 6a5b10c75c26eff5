#include "report/notes.h"

#include "database/fileset.h"

#include <bitset>
#include <memory>

void writeNotes(std::string_view databaseDir, std::int16_t notesNo, ReportChannel& channel) {
    writeLine(channel, "");
    writeLine(channel, "NOTES:");
    if (notesNo == 0) return;

    DatabaseFile file(databaseDir, notesFile);
    // A damaged chain that comes back to a record it has written ends there.
    auto visited = std::make_unique<std::bitset<32768>>();
    std::uint8_t record[notesRecordSize];
    std::int16_t next = notesNo;
    while (next >= 1 && !visited->test(static_cast<std::size_t>(next))) {
        visited->set(static_cast<std::size_t>(next));
        file.readItem(next, notesRecordSize, record);
        next = static_cast<std::int16_t>(static_cast<std::uint16_t>(record[0] | record[1] << 8));
        std::string run;
        for (std::size_t offset = 2; offset < notesRecordSize; ++offset) {
            std::uint8_t byte = record[offset];
            if (byte == 1 || (byte == 0 && record[offset - 1] != 0)) {
                writeLine(channel, run);
                run.clear();
            } else if (byte != 0) {
                run += static_cast<char>(byte);
            }
        }
        writeText(channel, run);
    }
}
