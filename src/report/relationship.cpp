#include "report/relationship.h"

// Stand-in until relationships are worked out: the title line alone.
void composeRelationship(FamilyNavigator& family, std::int32_t first, std::int32_t second, DocumentSink& report) {
    report.title("Relationship of ")
        .name(family.fullName(first), first)
        .label(" and ")
        .name(family.fullName(second), second)
        .lineEnd();
}
