/*
 * Builds the relative addresses that join the site's pages. A link within one folder is the bare
 * file name; a link out of a subfolder first climbs a single level with ../, so these folders must
 * stay directly below the top one.
 */
#include "site/sitelinks.h"

namespace {

// The way from a page's folder up to the top folder.
std::string_view upToTop(PageFolder from) { return from == PageFolder::top ? "" : "../"; }

}  // namespace

std::string personPageName(std::int32_t rin) { return std::to_string(rin) + ".html"; }

std::string surnamePageName(std::string_view slug) {
    std::string name(slug);
    name += ".html";
    return name;
}

// RIN 12 is 12.html from people/, people/12.html from the top and ../people/12.html from
// surnames/.
std::string personLink(PageFolder from, std::int32_t rin) {
    if (from == PageFolder::people) return personPageName(rin);
    return std::string(upToTop(from)) + "people/" + personPageName(rin);
}

std::string surnameLink(PageFolder from, std::string_view slug) {
    if (from == PageFolder::surnames) return surnamePageName(slug);
    return std::string(upToTop(from)) + "surnames/" + surnamePageName(slug);
}

std::string topLink(PageFolder from, std::string_view file) { return std::string(upToTop(from)) + std::string(file); }

std::string placesLink(PageFolder from, std::string_view page, std::string_view mark) {
    std::string link = from == PageFolder::places ? std::string() : std::string(upToTop(from)) + "places/";
    link += page;
    // With an empty mark the link carries no #.
    if (!mark.empty()) link += "#" + std::string(mark);
    return link;
}
