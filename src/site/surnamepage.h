// A surname's page (surnames/SLUG.html): everyone of the surname in the name
// list's order, each a link to the person's page with the years beside it.
#pragma once

#include "site/sitecontents.h"

#include <string>

void writeSurnamePage(const SiteContents& site, const SurnameGroup& group, std::string& page);
