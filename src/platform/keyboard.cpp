/*
 * Keeps typed keys in one first-in, first-out queue: typeCharacter turns a character into a code
 * page 437 byte and passes it to queueKey, and takeQueuedKey removes the oldest.
 */
#include "platform/keyboard.h"

#include "platform/codepage.h"
#include "platform/speaker.h"

#include <deque>
#include <utility>

namespace {
std::deque<KeyCode> queue;
bool searchTyping = false;
}  // namespace

void queueKey(KeyCode key) {
    // takeQueuedKey returns 0 for an empty queue, so a queued 0 would read as no key.
    if (key != 0) queue.push_back(key);
}

KeyCode takeQueuedKey() {
    if (queue.empty()) return 0;
    KeyCode key = queue.front();
    queue.pop_front();
    return key;
}

bool keyQueueEmpty() { return queue.empty(); }

void clearKeyQueue() { queue.clear(); }

void typeCharacter(char32_t character) {
    // Backspace comes as 127 from most terminals and as 8 from some.
    if (character == 127) {
        queueKey(keys::backspace);
        return;
    }
    if (character == 0) return;
    int byte = searchTyping ? cp437SearchByte(character) : cp437FromUnicode(character);
    if (byte < 0) {
        requestBeep();
    } else {
        queueKey(static_cast<KeyCode>(byte));
    }
}

bool typeForSearch(bool search) { return std::exchange(searchTyping, search); }
