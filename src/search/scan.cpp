#include "search/scan.h"

void findIndividual(const std::string&, std::int32_t& rin, ColourPair, ColourPair) {
    // The search form is not built yet: the search ends as if the user gave up.
    rin = -1;
}
