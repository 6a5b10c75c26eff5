// Leaves a test out of the Windows run, saying why: for tests of what only
// Unix has (its path spellings, links, the cairo PDF), where Windows' own
// tests stand beside them.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define KINSCRIBE_UNIX_ONLY(why) GTEST_SKIP() << "Unix only: " << (why)
#else
#define KINSCRIBE_UNIX_ONLY(why) static_cast<void>(0)
#endif
