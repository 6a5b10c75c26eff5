// What every page of the web site has around its own content: the head (the
// page's title after the site's, its description, the style sheet and the
// icon), the navigation between the site's pages, the search form, and the
// end of the page; and the style sheet and the icon themselves.
#pragma once

#include "render/htmlwriter.h"
#include "site/sitecontents.h"
#include "site/sitelinks.h"

#include <string_view>

// The head of a page down to <body>: its title the lead (UTF-8, none for the
// index) and the site's title; its description (UTF-8), what a search
// engine's result says of it.
void openPage(HtmlWriter& html, const SiteContents& site, PageFolder from, std::string_view leadUtf8,
              std::string_view descriptionUtf8);
void closePage(HtmlWriter& html);

// The pages of the top folder that every page links to.
enum class TopPage { index, places, statistics, search, none };

// The links at the top of a page: the site's title to the index, the surname
// of the page's person when there is one, the places, the statistics and the
// search; the page itself marked as the current one (class "current").
void siteNavigation(HtmlWriter& html, const SiteContents& site, PageFolder from, const SurnameGroup* surname,
                    TopPage current);

// The form that opens the search page with its query.
void searchForm(HtmlWriter& html, PageFolder from);

// The text of style.css.
std::string_view siteStyleSheet();
// The text of favicon.svg, the site's icon.
std::string_view siteIcon();
