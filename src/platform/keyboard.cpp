#include "platform/keyboard.h"

#include <deque>

namespace {
std::deque<KeyCode> queue;
}

void queueKey(KeyCode key) {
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
