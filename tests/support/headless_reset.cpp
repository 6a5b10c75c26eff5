#include "headless.h"

#include "platform/mousedriver.h"
#include "ui/console.h"

namespace headless {

void reset(bool withMouse) {
    resetBackend(withMouse);
    clearKeyQueue();
    resetMouseDriver(withMouse);
    sizeTerminalPage(screenRows, screenColumns);
    initScreen();
    resetBackend(withMouse);  // the start's own display update is not the test's
}

}  // namespace headless
