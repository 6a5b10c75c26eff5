// Individual records of INDIV2.DAT (92 bytes, RIN n in record n + 1) and
// their decoded form.
#pragma once

#include "database/datefield.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An event's date and its four place levels (text numbers, level 1 first).
struct EventEntry {
    DateField date{};
    std::array<std::int16_t, 4> placeRefs{};
};

struct IndividualRecord {
    std::int16_t surnameRef = 0;
    std::int16_t given1Ref = 0;
    std::int16_t given2Ref = 0;
    std::int16_t given3Ref = 0;
    std::int16_t titleRef = 0;
    char sexCode = 0;
    EventEntry birth;
    EventEntry christening;
    EventEntry death;
    EventEntry burial;
    std::int16_t nextSiblingRin = 0;
    std::int16_t firstMarriageNo = 0;
    std::int16_t parentsMarriageNo = 0;
    std::array<char, 10> idText{};  // exactly as stored, NUL padding included
    std::int16_t notesNo = 0;
    // Read through a privacy mask as a living person kept private
    // (database/family.h): the given names read as "Living".
    bool givenNamesLiving = false;
};

// An event is its four date bytes followed by its four place words.
constexpr std::size_t eventPlacesOffset = 4;

// A little-endian word of a record, taken as signed.
inline std::int16_t recordWord(std::span<const std::uint8_t> record, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8));
}
// An event stored as 4 date bytes followed by 4 place words.
inline EventEntry recordEvent(std::span<const std::uint8_t> record, std::size_t offset) {
    EventEntry event;
    for (std::size_t i = 0; i < 4; ++i) event.date[i] = record[offset + i];
    for (std::size_t level = 0; level < 4; ++level) {
        event.placeRefs[level] = recordWord(record, offset + eventPlacesOffset + 2 * level);
    }
    return event;
}

IndividualRecord decodeIndividual(std::span<const std::uint8_t> record);
// The bytes of a record that decodes as the individual, the reserved ones 0:
// the places of its fields, for a scan that compares a record's bytes with
// criteria without decoding it.
std::array<std::uint8_t, 92> encodeIndividual(const IndividualRecord& individual);

// Single fields of a record's bytes, for a walk or a scan that tests records
// before it decodes them (or never does): the sex letter is an upper-case D;
// the next sibling; the surname and the given names 1 to 3; a year's field.
bool recordIsDeleted(std::span<const std::uint8_t> record);
std::int16_t recordNextSibling(std::span<const std::uint8_t> record);
std::array<std::int16_t, 4> recordNameRefs(std::span<const std::uint8_t> record);
DateField recordBirthDate(std::span<const std::uint8_t> record);
DateField recordDeathDate(std::span<const std::uint8_t> record);

// The ID as stored, without its NUL padding.
std::string storedIdText(const IndividualRecord& individual);

// A record marked deleted: its sex letter is an upper-case D.
bool isDeleted(const IndividualRecord& individual);
