#include "database/names.h"

#include "database/fileset.h"
#include "platform/codepage.h"

#include <algorithm>

NameRecord decodeNameRecord(std::span<const std::uint8_t> record) {
    NameRecord name;
    name.lessLink = recordWord(record, 0);
    name.greaterLink = recordWord(record, 19);
    // A text that fills its 17 bytes runs on into the link bytes, as far as
    // the first NUL there.
    for (std::size_t end = 2; end < nameRecordSize; ++end) {
        if (record[end] == 0) {
            name.text.assign(record.begin() + 2, record.begin() + static_cast<std::ptrdiff_t>(end));
            break;
        }
    }
    return name;
}

std::string readNameText(const RecordSource& source, std::int16_t textRef) {
    if (textRef <= 0) return "";
    std::uint8_t record[nameRecordSize];
    source.readItem(RecordKind::name, textRef, record);
    return decodeNameRecord(record).text;
}

std::optional<std::int16_t> findTextNumber(const RecordSource& source, std::string_view text) {
    const std::string key = upperCaseLetters(text);
    // A sound tree is descended in fewer steps than the file has records. On
    // a damaged one whose links lead back to a text already visited, the
    // descent is given up there; it never needs more than 32767 steps either,
    // since a longer one has met some text twice and goes round for ever.
    const std::int64_t stepLimit =
        std::min<std::int64_t>(std::int64_t{source.recordsHeld(RecordKind::name)} + 1, highestReference);
    std::uint8_t record[nameRecordSize];
    std::int16_t node = 1;
    for (std::int64_t step = 0; node >= 1 && step < stepLimit; ++step) {
        source.readItem(RecordKind::name, node, record);
        NameRecord name = decodeNameRecord(record);
        // std::string compares its bytes as unsigned values, a beginning of
        // a text before the longer text: the order of the tree.
        int order = key.compare(upperCaseLetters(name.text));
        if (order == 0) return node;
        node = order < 0 ? name.lessLink : name.greaterLink;
    }
    return std::nullopt;
}

std::optional<std::int16_t> findTextNumberInCapitals(const RecordSource& source, std::string_view text) {
    const std::string key = cp437UpperCase(text);
    const std::int32_t texts = std::min(source.recordsHeld(RecordKind::name), highestReference);
    std::uint8_t record[nameRecordSize];
    for (std::int32_t number = 1; number <= texts; ++number) {
        source.readItem(RecordKind::name, number, record);
        if (cp437UpperCase(decodeNameRecord(record).text) == key) return static_cast<std::int16_t>(number);
    }
    return std::nullopt;
}

ShownName shownFullName(const RecordSource& source, const IndividualRecord& individual) {
    const std::string surname = cp437UpperCase(readNameText(source, individual.surnameRef));
    std::string name;
    for (std::int16_t givenRef : {individual.given1Ref, individual.given2Ref, individual.given3Ref}) {
        std::string given = readNameText(source, givenRef);
        if (!given.empty()) name += given + " ";
    }
    if (individual.givenNamesLiving) name += livingGivenNames + std::string(" ");
    const std::size_t surnameAt = name.size();
    name += surname;
    std::size_t end = name.find_last_not_of(' ');
    name.erase(end == std::string::npos ? 0 : end + 1);
    return {name, surnameAt};
}

std::string shownNameAsUtf8(const ShownName& name) {
    std::string utf8;
    appendCp437AsUtf8WithCapitals(utf8, name.text, name.capitalsFrom, name.capitalsTo);
    return utf8;
}

std::string formatFullName(const RecordSource& source, const IndividualRecord& individual) {
    return shownFullName(source, individual).text;
}

std::string nameWithTitle(std::string name, std::string_view title) {
    if (!title.empty()) name += (name.empty() ? "" : ", ") + std::string(title);
    return name;
}

ShownName nameWithTitle(ShownName name, std::string_view title) {
    if (title.empty()) return name;
    name.capitalsTo = std::min(name.capitalsTo, name.text.size());
    name.text = nameWithTitle(std::move(name.text), title);
    return name;
}

std::string formatPlaceList(const RecordSource& source, const std::array<std::int16_t, 4>& placeRefs) {
    std::string places;
    for (std::size_t level = 0; level < placeRefs.size(); ++level) {
        if (level > 0) places += ", ";
        places += placeRefs[level] == 0 ? "____________" : readNameText(source, placeRefs[level]);
    }
    return places;
}
