// The video state query: the text columns and the shown page, as the video
// BIOS reports them (the mode is always 80 x 25 colour text).
#pragma once

#include "platform/video.h"

struct VideoState {
    int columns = screenColumns;
    int shownPage = 0;
};

VideoState videoState();
