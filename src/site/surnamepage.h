// A surname's page (surnames/SLUG.html): everyone of the surname in the name
// list's order as a table of their given names (with the title where the
// record has one), birth and death, each name a link to the person's page.
// People without a surname are on a page an initial of their given names,
// the surname's page a list of those initials.
#pragma once

#include "site/sitecontents.h"

#include <string>

void writeSurnamePage(const SiteContents& site, const SurnameGroup& group, std::string& page);
void writeInitialPage(const SiteContents& site, const SurnameGroup& group, const InitialPage& initial,
                      std::string& page);
