// What every page of the web site has around its own content: the head (the
// page's title after the site's, the style sheet), the navigation back to the
// index, the surname and the search, the search form, and the end of the
// page; and the style sheet itself.
#pragma once

#include "render/htmlwriter.h"
#include "site/sitecontents.h"
#include "site/sitelinks.h"

#include <string_view>

// The head of a page down to <body>: its title the lead (UTF-8, none for the
// index) and the site's title.
void openPage(HtmlWriter& html, const SiteContents& site, PageFolder from, std::string_view leadUtf8);
void closePage(HtmlWriter& html);

// The links at the top of a page: the site's title to the index, the surname
// of the page's person when there is one, and the search unless the page is
// the search.
void siteNavigation(HtmlWriter& html, const SiteContents& site, PageFolder from, const SurnameGroup* surname,
                    bool searchLink);

// The form that opens the search page with its query.
void searchForm(HtmlWriter& html, PageFolder from);

// The text of style.css.
std::string_view siteStyleSheet();
