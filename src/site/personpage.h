// A person's page (people/RIN.html): the name with the title and the life's
// years; the events with their dates in words, places and the age at death;
// the parents and the siblings; each marriage with its children; the notes;
// the pedigree and two generations of descendants; the record's RIN and ID.
// Every name a link to the person's page. A living person kept private has
// the name and the links to the family alone.
#pragma once

#include "site/sitecontents.h"

#include <cstdint>
#include <string>

void writePersonPage(const SiteContents& site, std::int32_t rin, std::string& page);
