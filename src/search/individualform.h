// The individual form: one full-screen layout of name and event fields, used
// to type search criteria and to show one individual.
#pragma once

#include "database/family.h"
#include "database/individual.h"

#include <array>
#include <string_view>

struct FormField {
    const char* name;
    int valueRow;
    int valueColumn;
    int width;  // the most the search form lets the user type
};

constexpr int formFieldCount = 26;

// The fields in the order Tab visits them: surname, given 1, sex, given 2,
// given 3, title, then each event's date and place levels 1 to 4.
extern const std::array<FormField, formFieldCount> individualFormFields;

// Clears the screen in the current colours and draws the 21 rows of labels
// and rules; the cursor ends at row 22, column 1.
void drawIndividualForm();

// Writes the individual's names, sex, dates and places at their value
// positions of a form just drawn, in the given colours.
// Its texts are read through the family model.
void showIndividual(const FamilyNavigator& family, int foreground, int background, const IndividualRecord& individual);
