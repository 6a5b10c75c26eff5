/*
 * Counts beeps until they are taken, which zeroes the count.
 */
#include "platform/speaker.h"

namespace {
int requestedBeeps = 0;
}

void requestBeep() { ++requestedBeeps; }

int takeRequestedBeeps() {
    int beeps = requestedBeeps;
    requestedBeeps = 0;
    return beeps;
}
