// The search for an individual whose RIN the user does not know: the search
// form, then every individual in RIN order, each match offered to the user.
#pragma once

#include "database/individual.h"
#include "search/searchform.h"
#include "ui/console.h"

#include <cstdint>
#include <string>

// Leaves in rin a RIN the user confirmed, or -1 when the user gave up; the
// caller's 0 stays when the scan ends without a confirmed individual. True
// when the scan offered at least one individual.
bool findIndividual(const std::string& databaseDir, std::int32_t& rin, ColourPair normal, ColourPair highlight);

// Whether the individual has every name, place, sex and date the criteria set.
bool matchesCriteria(const IndividualRecord& individual, const SearchCriteria& criteria);
