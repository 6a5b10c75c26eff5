// The PC's speaker: a beep asked for is sounded by the terminal backend the
// next time it takes input or brings the display up to date.
#pragma once

void requestBeep();
// The beeps asked for since the last call; the count starts again from 0.
int takeRequestedBeeps();
