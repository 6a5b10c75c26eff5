// The site's statistics (statistics.html): the people, men and women, the
// marriages, surnames and places, the earliest and the latest year, the
// most common surnames and given names, and the births by decade and the
// ages at death drawn as bar charts (SVG). The living kept private are
// counted, never named, and have no years to count.
#pragma once

#include "site/sitecontents.h"

#include <cstddef>
#include <string>

void writeStatisticsPage(const SiteContents& site, std::size_t placeCount, std::string& page);
