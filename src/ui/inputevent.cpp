#include "ui/inputevent.h"

#include "platform/mousedriver.h"
#include "platform/terminal.h"

namespace {

// What one event taken from the terminal was: a key when it queued one, a
// mouse report when the driver changed.
InputEvent classify(const MouseDriverState& mouseBefore) {
    if (!keyQueueEmpty()) return {InputKind::key, takeQueuedKey()};
    if (mouseDriver() != mouseBefore) return {InputKind::mouse};
    return {InputKind::resize};
}

}  // namespace

std::optional<InputEvent> pollInputEvent() {
    if (!keyQueueEmpty()) return InputEvent{InputKind::key, takeQueuedKey()};
    const MouseDriverState mouseBefore = mouseDriver();
    if (!takeInputEvent(false)) return std::nullopt;
    return classify(mouseBefore);
}

InputEvent nextInputEvent() {
    if (std::optional<InputEvent> ready = pollInputEvent()) return *ready;
    const MouseDriverState mouseBefore = mouseDriver();
    waitForInput();
    return classify(mouseBefore);
}
