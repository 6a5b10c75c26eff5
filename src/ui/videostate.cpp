/*
 * Answers from the screen width constant and the page that videoMemory() records.
 */
#include "ui/videostate.h"

#include "platform/video.h"

VideoState videoState() { return VideoState{screenColumns, videoMemory().shownPage}; }
