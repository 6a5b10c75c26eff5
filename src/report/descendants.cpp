#include "report/descendants.h"

// Stand-in until the chart is drawn: the title line alone.
void composeDescendants(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report) {
    (void)generations;
    report.title("Descendants of ").name(family.fullName(rin), rin).lineEnd();
}
