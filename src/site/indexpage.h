// The site's index (index.html): the counts, whether the living are shown,
// the search form, and every surname A to Z under its letter, each with how
// many people bear it.
#pragma once

#include "site/sitecontents.h"

#include <string>

void writeIndexPage(const SiteContents& site, std::string& page);
