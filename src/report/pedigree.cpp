#include "report/pedigree.h"

// Stand-in until the chart is drawn: the title line alone.
void composePedigree(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report) {
    (void)generations;
    report.title("Pedigree of ").name(family.fullName(rin), rin).lineEnd();
}
