// The video state query: mode, text columns and the shown page, as the video
// BIOS reports them.
#pragma once

struct VideoState {
    int mode = 3;
    int columns = 80;
    int shownPage = 0;
};

VideoState videoState();
