// The one-line field editor of the search form: edits one text in place at
// the cursor, in insert or overwrite mode, and tells which key left the field.
#pragma once

#include <cstdint>
#include <string>

// The key that ended an edit.
enum class FieldExit : std::int16_t {
    next = 0,        // Enter, Tab
    previous = -2,   // Shift-Tab
    up = 1,          // Up arrow
    down = -1,       // Down arrow
    search = 100,    // F1
    quit = -100,     // F2
    nameList = 200,  // F3
};

// What the editing of one search form carries from field to field: a Ctrl-Q
// not yet followed by a typed character, after which a lower-case y blanks
// the field from the y to its end. Each form starts with a fresh one.
struct FormEditing {
    bool ctrlQPending = false;
};

// Edits the text at the cursor position (the field's first column) in the
// current colours, holding it to maxLength characters. On return the text has
// no trailing blanks and exit names the key that left the field. A Ctrl-Q not
// yet followed by a typed character stays pending in editing, into the form's
// next field.
void editField(std::string& text, FieldExit& exit, int maxLength, FormEditing& editing);
