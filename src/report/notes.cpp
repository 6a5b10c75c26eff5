#include "report/notes.h"

#include "database/fileset.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>

std::int16_t nextNotesNo(const std::uint8_t* record) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(record[0] | record[1] << 8));
}

void appendNotesText(const std::uint8_t* record, std::string& text) {
    const auto* bytes = reinterpret_cast<const char*>(record);
    std::size_t offset = 2;
    while (offset < notesRecordSize) {
        // The characters up to the next byte 0 or 1.
        const std::size_t rest = notesRecordSize - offset;
        const void* zero = std::memchr(bytes + offset, 0, rest);
        const void* one = std::memchr(bytes + offset, 1, rest);
        std::size_t run = notesRecordSize;
        if (zero != nullptr) run = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
        if (one != nullptr) run = std::min(run, static_cast<std::size_t>(static_cast<const char*>(one) - bytes));
        text.append(bytes + offset, run - offset);
        if (run == notesRecordSize) break;
        if (record[run] == 1 || record[run - 1] != 0) text += notesLineBreak;
        offset = run + 1;
        // The rest of a run of zero bytes gives nothing.
        while (offset < notesRecordSize && record[offset] == 0 && record[offset - 1] == 0) ++offset;
    }
}

void writeNotes(std::string_view databaseDir, std::int16_t notesNo, DocumentSink& report) {
    report.lineEnd();
    report.heading("NOTES:").lineEnd();
    if (notesNo == 0) return;

    DatabaseFile file(databaseDir, notesFile);
    // A damaged chain that comes back to a record it has written ends there.
    auto visited = std::make_unique<std::bitset<32768>>();
    std::uint8_t record[notesRecordSize];
    std::string text;
    std::int16_t next = notesNo;
    while (next >= 1 && !visited->test(static_cast<std::size_t>(next))) {
        visited->set(static_cast<std::size_t>(next));
        file.readItem(next, notesRecordSize, record);
        next = nextNotesNo(record);
        appendNotesText(record, text);
    }
    std::string_view rest = text;
    for (std::size_t end; (end = rest.find(notesLineBreak)) != std::string_view::npos; rest.remove_prefix(end + 1)) {
        report.notesLine(rest.substr(0, end)).lineEnd();
    }
    report.notesLine(rest);
}
