// The program's recurring questions and messages: a yes/no question that
// ignores every other key, and a highlighted message that waits for a key.
#pragma once

#include <string_view>

// Waits for any key, extended keys included, and ignores it: every
// "Hit <Enter>" goes on with any key.
void waitAnyKey();

// Waits for Y or N (either case) and gives it upper-cased; every other key,
// one without a character included, is ignored.
char waitForYesOrNo();

// The message in the highlight colours at the row and column, then a wait for
// any key; the colours in force before are in force again afterwards. The
// caller blanks the message as its screen needs.
void showMessageUntilKey(int row, int column, std::string_view message);
