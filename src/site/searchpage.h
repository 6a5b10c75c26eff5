// The site's search: its page (search.html), which runs the search script
// (site/sitescript.h), and the names it searches (names.js), each person with
// a page as the name list matches them: the name, the years, the folded
// words, the Soundex code and the years of birth and death.
#pragma once

#include "site/sitecontents.h"

#include <string>

void writeSearchPage(const SiteContents& site, std::string& page);
void writeNamesScript(const SiteContents& site, std::string& script);
