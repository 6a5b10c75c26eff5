// JSON written through one point that escapes: objects and arrays opened and
// closed by the writer, which puts the commas between their members, and
// every string (a key's or a value's) escaped as it goes in. Texts are
// UTF-8, or code page 437 turned into the glyphs the screen shows. For the
// lines of find --format=json and the web site's names.js.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class JsonEscaping {
    // Quotes, backslashes and control characters, as JSON asks.
    plain,
    // Besides, <, > and & (so that no text can end the script it stands in
    // or open markup) and U+2028 and U+2029 (which end a line of a script).
    inScript,
};

// The UTF-8 text as a JSON string, its quotes included.
void appendJsonString(std::string& out, std::string_view utf8Text, JsonEscaping escaping);

class JsonWriter {
public:
    JsonWriter(std::string& target, JsonEscaping escaping) : out(target), escaping(escaping) {}

    // Objects and arrays nest this deep at most (the lines of find and the
    // names of the site, 3): deeper ones are written without their commas.
    static constexpr std::size_t deepest = 16;

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member of an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& string(std::string_view utf8Text);
    JsonWriter& cp437(std::string_view cp437Text);
    JsonWriter& number(std::int64_t value);
    // The number, or null where there is none (0).
    JsonWriter& numberOrNull(std::int64_t value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();
    // A line end where the text reads by lines: after a member, it follows the
    // comma before the next member (or stands before the close).
    JsonWriter& lineEnd();

private:
    // Before a value or a key: the comma after the member before it.
    void nextMember();

    void openLevel(char opening);
    void closeLevel(char closing);

    struct Level {
        bool hasMember = false;
        bool lineEndPending = false;  // after the last member, before the next one or the close
    };

    std::string& out;
    JsonEscaping escaping;
    // The levels open, without taking memory for each line a writer writes.
    std::array<Level, deepest> levels{};
    std::size_t depth = 0;
    bool afterKey = false;
};
