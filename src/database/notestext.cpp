/*
 * Reads a notes record in two parts: the link to the next record of the chain, and the text after
 * it. A caller appends the text of successive records to the same string, so a line can run across
 * a record boundary.
 */
#include "database/notestext.h"

#include "database/fileset.h"

#include <algorithm>
#include <cstring>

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
        // Staying at notesRecordSize means that no end byte was found, and the text then stops
        // without a line break.
        std::size_t run = notesRecordSize;
        if (zero != nullptr) run = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
        if (one != nullptr) run = std::min(run, static_cast<std::size_t>(static_cast<const char*>(one) - bytes));
        text.append(bytes + offset, run - offset);
        if (run == notesRecordSize) break;
        // The bytes A, 0, 0, B give one break between A and B, while A, 1, 0, B give two, because
        // the 0 follows a byte that is not 0.
        if (record[run] == 1 || record[run - 1] != 0) text += notesLineBreak;
        offset = run + 1;
        // The rest of a run of zero bytes gives nothing.
        while (offset < notesRecordSize && record[offset] == 0 && record[offset - 1] == 0) ++offset;
    }
}
