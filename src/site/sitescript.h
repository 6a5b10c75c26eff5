// The web site's search script, search.js: the name list's matching run in
// the reader's browser over the names the site writes beside its pages.
#pragma once

#include <string_view>

// The text of search.js (UTF-8), the same for every site.
std::string_view siteSearchScript();
