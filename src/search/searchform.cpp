#include "search/searchform.h"

#include "database/dateencode.h"
#include "platform/codepage.h"
#include "platform/keyboard.h"
#include "search/fieldeditor.h"
#include "search/individualform.h"
#include "ui/prompts.h"
#include "ui/screenlayout.h"

#include <array>

namespace {

enum class FieldKind { name, sex, date, place };

// Fields in the order of individualFormFields: the name block, then for each
// event a date and four place levels.
constexpr int surnameField = 0;
constexpr int sexField = 2;
constexpr int firstEventField = 6;
constexpr int fieldsPerEvent = 5;

FieldKind kindOf(int field) {
    if (field == sexField) return FieldKind::sex;
    if (field < firstEventField) return FieldKind::name;
    return (field - firstEventField) % fieldsPerEvent == 0 ? FieldKind::date : FieldKind::place;
}

EventEntry& eventOf(SearchCriteria& criteria, int field) {
    EventEntry* events[] = {&criteria.birth, &criteria.christening, &criteria.death, &criteria.burial};
    return *events[(field - firstEventField) / fieldsPerEvent];
}

// The criterion a name or place field fills.
std::int16_t& textCriterion(SearchCriteria& criteria, int field) {
    switch (field) {
    case 0: return criteria.surname;
    case 1: return criteria.given1;
    case 3: return criteria.given2;
    case 4: return criteria.given3;
    case 5: return criteria.title;
    default: {
        int level = (field - firstEventField) % fieldsPerEvent - 1;
        return eventOf(criteria, field).placeRefs[static_cast<std::size_t>(level)];
    }
    }
}

// Up and Down keep to the form's columns and wrap from the bottom to the
// top; Next and Previous go round the fields in order.
struct VerticalMoves {
    int up;
    int down;
};
constexpr std::array<VerticalMoves, formFieldCount> verticalMoves = {{
    {24, 3},  {25, 4},  {25, 5},                       // surname, given 1, sex
    {0, 6},   {1, 6},   {2, 6},                        // given 2, given 3, title
    {3, 7},   {6, 9},   {6, 10},  {7, 11},  {8, 11},   // birth
    {9, 12},  {11, 14}, {11, 15}, {12, 16}, {13, 16},  // christening
    {14, 17}, {16, 19}, {16, 20}, {17, 21}, {18, 21},  // death
    {19, 22}, {21, 24}, {21, 25}, {22, 0},  {23, 0},   // burial
}};

int fieldAfter(int field, FieldExit exit) {
    switch (exit) {
    case FieldExit::next: return (field + 1) % formFieldCount;
    case FieldExit::previous: return (field + formFieldCount - 1) % formFieldCount;
    case FieldExit::up: return verticalMoves[static_cast<std::size_t>(field)].up;
    case FieldExit::down: return verticalMoves[static_cast<std::size_t>(field)].down;
    default: return field;
    }
}

// A message on the message row in the highlight colours until any key; then
// blanks over it in the colours in force before it.
void showFormMessage(std::string_view message) {
    showMessageUntilKey(messageRow, 1, message);
    writeAt(messageRow, 1, std::string(messageBlanks, ' '));
}

// The criterion of the field just left. False when the field must be
// edited again: a name or place that NAME2.DAT lacks, or a sex letter other
// than M and F.
bool takeFieldCriterion(const OpenedDatabase& database, int field, std::string& text, SearchCriteria& criteria) {
    switch (kindOf(field)) {
    case FieldKind::name:
    case FieldKind::place: {
        std::int16_t& criterion = textCriterion(criteria, field);
        criterion = text.empty() ? std::int16_t{0} : lookupTextNumber(database, text);
        return text.empty() || criterion != 0;
    }
    case FieldKind::sex:
        text = upperCaseLetters(text);
        if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z' && text != "M" && text != "F") {
            showFormMessage("Sex must be M, F or blank.  Hit <Enter>");
            return false;
        }
        criteria.sex = text;
        return true;
    case FieldKind::date:
        eventOf(criteria, field).date = text.empty() ? DateField{} : encodeDateText(text);
        return true;
    }
    return true;
}

// "Are you sure? (Y/N)" in the current colours: true for Y, false for N
// (the prompt is then blanked).
bool quitConfirmed() {
    writeAt(messageRow, 1, "Are you sure? (Y/N)");
    if (waitForYesOrNo() == 'Y') return true;
    writeAt(messageRow, 1, std::string(messageBlanks, ' '));
    return false;
}

}  // namespace

std::int16_t lookupTextNumber(const OpenedDatabase& database, std::string_view text) {
    std::optional<std::int16_t> found;
    {
        // The descent's reads; the message waits outside it.
        const ReadOperation lookUp = database.readOperation();
        found = database.textNumber(text);
    }
    if (found) return *found;
    showFormMessage("Name not found in NAME2.DAT.  Hit <Enter>");
    return 0;
}

// The form with its key legend, and the texts typed so far at their fields.
void drawSearchForm(const std::array<std::string, formFieldCount>& texts, ColourPair normal, ColourPair highlight,
                    bool nameListKey) {
    setColours(normal);
    drawIndividualForm();
    setColours(highlight);
    writeAt(formLegendRow, searchKeyColumn, "F1 - Search");
    writeAt(formLegendRow, quitKeyColumn, "F2 - Quit");
    if (nameListKey) writeAt(nameListKeyRow, nameListKeyColumn, "F3 - Name list");
    setColours(normal);
    for (std::size_t field = 0; field < texts.size(); ++field) {
        if (texts[field].empty()) continue;
        writeAt(individualFormFields[field].valueRow, individualFormFields[field].valueColumn, texts[field]);
    }
}

std::optional<SearchCriteria> enterSearchCriteria(const OpenedDatabase& database, ColourPair normal,
                                                  ColourPair highlight, const NameListOpener& openNameList) {
    SearchCriteria criteria;
    std::array<std::string, formFieldCount> texts;

    drawSearchForm(texts, normal, highlight, static_cast<bool>(openNameList));

    FormEditing editing;  // this form's own: a Ctrl-Q pending goes no further
    int field = surnameField;
    for (;;) {
        const FormField& position = individualFormFields[static_cast<std::size_t>(field)];
        std::string& text = texts[static_cast<std::size_t>(field)];
        locate(position.valueRow, position.valueColumn);
        FieldExit exit = FieldExit::next;
        {
            // A letter the code page lacks is typed as the nearest it holds
            // (Ô: ô, Ł: L), not refused.
            const SearchTypingScope typing;
            editField(text, exit, position.width, editing);
        }
        if (exit == FieldExit::nameList) {
            // The field keeps its text; its criterion is taken when it is left.
            if (openNameList) {
                openNameList();
                drawSearchForm(texts, normal, highlight, true);
            }
            continue;
        }
        if (exit == FieldExit::quit) {
            // The field keeps its text and its criterion from before.
            if (quitConfirmed()) return std::nullopt;
            field = surnameField;
            continue;
        }
        if (!takeFieldCriterion(database, field, text, criteria)) continue;
        if (exit == FieldExit::search) return criteria;
        field = fieldAfter(field, exit);
    }
}
