#include "ui/bioscall.h"

#include "platform/video.h"

VideoState videoState() {
    // Mode 3 is 80 x 25 colour text, the only mode the program uses.
    return VideoState{3, screenColumns, videoMemory().shownPage};
}
