// The script of the web site's search page (report/site.h): it reads the
// names of names.js and lists those that match the query of the page's
// address, as the name list matches (search/namematch.h).
#pragma once

#include <string_view>

std::string_view siteSearchScript();
