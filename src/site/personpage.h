// A person's page (people/RIN.html): the worksheet, then the pedigree and the
// descendants, every name a link to the page of that person where the site
// has one.
#pragma once

#include "site/sitecontents.h"

#include <cstdint>
#include <string>

void writePersonPage(const SiteContents& site, std::int32_t rin, std::string& page);
