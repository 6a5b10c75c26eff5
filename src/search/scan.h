// The search for an individual whose RIN the user does not know: the search
// form, then every individual that matches in RIN order, each offered to the
// user with its questions.
#pragma once

#include "database/opendatabase.h"
#include "search/matching.h"
#include "search/searchform.h"
#include "ui/console.h"

#include <cstdint>
#include <string>

// Leaves in rin a RIN the user confirmed, or -1 when the user gave up; the
// caller's 0 stays when the scan ends without a confirmed individual. True
// when the scan offered at least one individual.
// F3 on the form opens openNameList (search/searchform.h). The scan reads
// INDIV2.DAT through one handle of its own, afresh for every search; each
// individual it offers is one operation.
bool findIndividual(const OpenedDatabase& database, std::int32_t& rin, ColourPair normal, ColourPair highlight,
                    const NameListOpener& openNameList = {});
