/*
 * Draws the individual form and fills it in. drawIndividualForm clears the screen and writes the
 * labels and rules; showIndividual then puts a record's values beside them, so it has to come
 * second. The two share nothing but the screen, and the rows and columns in individualFormFields
 * must fit the label lines drawn.
 */
#include "search/individualform.h"

#include "database/fileset.h"
#include "ui/console.h"

#include <string>

// Rows and columns count from 1: "Surname:" fills columns 1 to 8 and a blank follows, so its value
// starts at column 10. showIndividual picks fields by their index here, so a field moved or added
// shifts its numbers and those in eventDateFields.
const std::array<FormField, formFieldCount> individualFormFields = {{
    {"Surname", 3, 10, 17},
    {"Given1", 3, 36, 17},
    {"Sex", 3, 59, 1},
    {"Given2", 4, 9, 17},
    {"Given3", 4, 36, 17},
    {"Title", 4, 61, 17},
    {"Birth date", 6, 13, 17},
    {"Birth Place1", 7, 9, 17},
    {"Birth Place2", 7, 44, 17},
    {"Birth Place3", 8, 9, 17},
    {"Birth Place4", 8, 44, 17},
    {"Christening date", 10, 19, 17},
    {"Christening Place1", 11, 9, 17},
    {"Christening Place2", 11, 44, 17},
    {"Christening Place3", 12, 9, 17},
    {"Christening Place4", 12, 44, 17},
    {"Death date", 14, 13, 17},
    {"Death Place1", 15, 9, 17},
    {"Death Place2", 15, 44, 17},
    {"Death Place3", 16, 9, 17},
    {"Death Place4", 16, 44, 17},
    {"Burial date", 18, 14, 17},
    {"Burial Place1", 19, 9, 17},
    {"Burial Place2", 19, 44, 17},
    {"Burial Place3", 20, 9, 17},
    {"Burial Place4", 20, 44, 17},
}};

namespace {

const std::string doubleRule(79, '=');
const std::string singleRule(79, '-');
const char* const placeRowOne = "Place1:                            Place2:";
const char* const placeRowTwo = "Place3:                            Place4:";

// The first field of each event block: its date; the four place levels follow.
constexpr int eventDateFields[4] = {6, 11, 16, 21};

void writeAtField(int field, std::string_view text) {
    const FormField& position = individualFormFields[static_cast<std::size_t>(field)];
    locate(position.valueRow, position.valueColumn);
    writeText(text);
}

}  // namespace

void drawIndividualForm() {
    clearScreen();
    // A line's place in this array is its screen row: "Death date:" is the fourteenth, and its
    // field is in row 14.
    const std::string lines[] = {
        "                              Individual Search",
        doubleRule,
        "Surname:                   Given1:                   Sex:",
        "Given2:                    Given3:                   Title:",
        singleRule,
        "Birth date:",
        placeRowOne,
        placeRowTwo,
        singleRule,
        "Christening date:",
        placeRowOne,
        placeRowTwo,
        singleRule,
        "Death date:",
        placeRowOne,
        placeRowTwo,
        singleRule,
        "Burial date:",
        placeRowOne,
        placeRowTwo,
        doubleRule,
    };
    for (const std::string& line : lines) writeLine(line);
}

void showIndividual(const FamilyNavigator& family, int foreground, int background, const IndividualRecord& individual) {
    setColours(foreground, background);
    // No field is blanked before its text is written, so a form not drawn anew could keep the tail
    // of a longer text.
    writeAtField(0, family.text(individual.surnameRef));
    writeAtField(1, family.text(individual.given1Ref));
    writeAtField(3, family.text(individual.given2Ref));
    writeAtField(4, family.text(individual.given3Ref));
    writeAtField(5, family.text(individual.titleRef));
    writeAtField(2, std::string(1, individual.sexCode));

    // The order must be that of eventDateFields. Death is event 2, so its date is field 16 and its
    // last place is field 16 + 1 + 3 = 20, at row 16, column 44.
    const EventEntry* events[4] = {&individual.birth, &individual.christening, &individual.death, &individual.burial};
    for (int event = 0; event < 4; ++event) {
        int dateField = eventDateFields[event];
        writeAtField(dateField, formatDate(events[event]->date));
        for (int level = 0; level < 4; ++level) {
            const FormField& place = individualFormFields[static_cast<std::size_t>(dateField + 1 + level)];
            locate(place.valueRow, place.valueColumn);
            writeLine(family.text(events[event]->placeRefs[static_cast<std::size_t>(level)]));
        }
    }
}
