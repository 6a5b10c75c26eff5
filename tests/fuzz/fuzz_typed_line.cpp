// Typed lines and number replies from arbitrary keys: the console's line
// reader and number question take any keys without harm, and a number reply
// is only ever a whole 32-bit number.
#include "headless.h"
#include "ui/console.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::reset();
    // Each byte a key; byte 0 stands for an extended key, its scan code in
    // the next byte.
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            headless::pushKey(static_cast<KeyCode>(data[++i] * 256));
        } else {
            headless::pushKey(data[i]);
        }
    }
    headless::pushKey(keys::enter);
    try {
        locate(static_cast<int>(size % 25) + 1, static_cast<int>(size % 80) + 1);
        std::string line = readLine("> ");
        if (line.size() > longestTypedLine) std::abort();
        readNumber("Which RIN");
    } catch (const InputExhausted&) {
        // The keys ran out before a line or an acceptable number was given.
    }
    if (cursorRow() < 1 || cursorRow() > 25 || cursorColumn() < 1 || cursorColumn() > 80) std::abort();
    return 0;
}
