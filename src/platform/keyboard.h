// The keyboard queue: key codes in the order they were typed, filled by the
// terminal backend and read as input events (ui/inputevent.h).
#pragma once

#include <cstdint>

// One key press: a character code 1 to 255, or 256 x the scan code of an
// extended key; 0 means no key.
using KeyCode = std::int16_t;

// Codes of the extended keys the program tests (scan code x 256).
namespace keys {
constexpr KeyCode backspace = 8;
constexpr KeyCode tab = 9;
constexpr KeyCode enter = 13;
constexpr KeyCode ctrlQ = 17;
constexpr KeyCode ctrlY = 25;
constexpr KeyCode escape = 27;
constexpr KeyCode extended(int scanCode) { return static_cast<KeyCode>(scanCode * 256); }
constexpr KeyCode shiftTab = extended(15);
constexpr KeyCode f1 = extended(59);
constexpr KeyCode f2 = extended(60);
constexpr KeyCode f3 = extended(61);
constexpr KeyCode f4 = extended(62);
constexpr KeyCode f5 = extended(63);
constexpr KeyCode home = extended(71);
constexpr KeyCode up = extended(72);
constexpr KeyCode pageUp = extended(73);
constexpr KeyCode left = extended(75);
constexpr KeyCode right = extended(77);
constexpr KeyCode end = extended(79);
constexpr KeyCode down = extended(80);
constexpr KeyCode pageDown = extended(81);
constexpr KeyCode insert = extended(82);
constexpr KeyCode del = extended(83);
constexpr KeyCode ctrlLeft = extended(115);
constexpr KeyCode ctrlRight = extended(116);
}  // namespace keys

void queueKey(KeyCode key);
// A character typed at the keyboard (Unicode) as its key: Backspace for 127
// (and 8), the code page 437 byte otherwise. A character the code page lacks
// is no key: it is dropped with a beep, but while typing is for a search
// (below), where it is the byte cp437SearchByte gives, if any.
void typeCharacter(char32_t character);
// Typing for a search from here on (true) or typing as on the PC again;
// what it was before.
bool typeForSearch(bool search);
// Typing for a search while the value lives, then as it was before.
class SearchTypingScope {
public:
    SearchTypingScope() : before(typeForSearch(true)) {}
    ~SearchTypingScope() { typeForSearch(before); }
    SearchTypingScope(const SearchTypingScope&) = delete;
    SearchTypingScope& operator=(const SearchTypingScope&) = delete;

private:
    bool before;
};
// The oldest queued key, removed from the queue; 0 when the queue is empty.
KeyCode takeQueuedKey();
bool keyQueueEmpty();
void clearKeyQueue();
