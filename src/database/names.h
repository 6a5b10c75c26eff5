// Names and places: the texts of NAME2.DAT (21-byte records, text t in
// record t + 1), the lookup of a typed text in their tree, the full name of an
// individual and the place list of an event.
#pragma once

#include "database/individual.h"
#include "database/recordsource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct NameRecord {
    std::int16_t lessLink = 0;
    std::string text;
    std::int16_t greaterLink = 0;
};

// A record's text: the bytes from offset 2 up to the first NUL at offset 2
// to 20; empty when there is none.
NameRecord decodeNameRecord(std::span<const std::uint8_t> record);

// The text of a text number; 0 and below are the empty text, read from nowhere.
std::string readNameText(const RecordSource& source, std::int16_t textRef);

// The number of the text equal to the given one once both have a to z in
// upper case, found by the descent of the tree from text 1; nothing when the
// tree holds no such text. Only whole texts match.
std::optional<std::int16_t> findTextNumber(const RecordSource& source, std::string_view text);
// The number of the first text, in the file's order, equal to the given one
// once both are in the code page's capitals (cp437UpperCase): a typed "CôTÉ"
// finds the stored "Côté", which the tree's order (a to z alone) cannot.
std::optional<std::int16_t> findTextNumberInCapitals(const RecordSource& source, std::string_view text);

// What a living person kept private has for given names.
constexpr const char* livingGivenNames = "Living";

// A name as the reports show it, and where in it the surname in capitals
// begins (the text's size, or past it, when there is none): an output of
// UTF-8 writes that part in Unicode capitals, which the code page lacks some of.
struct ShownName {
    std::string text;
    std::size_t capitalsFrom = std::string::npos;
    // Where that part ends: a title after the surname keeps its own letters.
    std::size_t capitalsTo = std::string::npos;
    bool operator==(const ShownName&) const = default;
};

// The name as UTF-8 with its surname in Unicode capitals ("CÔTÉ"), for an
// output of UTF-8.
std::string shownNameAsUtf8(const ShownName& name);

// Given names first, second, third, then the surname in capitals, accented
// letters too where the code page has their capital (cp437UpperCase); for a
// record read as a living person kept private, "Living" and the surname.
ShownName shownFullName(const RecordSource& source, const IndividualRecord& individual);
// Its text alone.
std::string formatFullName(const RecordSource& source, const IndividualRecord& individual);

// A name with its title after it, as the lists, the charts and the
// relationship show a person: "Albert SAXE-COBURG, Prince Consort"; the name
// alone for no title, the title alone for no name.
std::string nameWithTitle(std::string name, std::string_view title);
// The same of a shown name, its capitals ending where the title begins.
ShownName nameWithTitle(ShownName name, std::string_view title);

// The four levels joined by ", "; a level with text number 0 is "____________".
std::string formatPlaceList(const RecordSource& source, const std::array<std::int16_t, 4>& placeRefs);
