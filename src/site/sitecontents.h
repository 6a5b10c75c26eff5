// What the web site's pages are made of, gathered once from the database
// before any page is written (site/site.h): the people with a page, in the
// name list's order, and their surnames grouped A to Z.
#pragma once

#include "database/family.h"
#include "search/namelist.h"
#include "site/site.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The people without a surname whose given names begin with one initial, on
// a page of their own.
struct InitialPage {
    char initial = '#';  // A to Z, # for any other
    std::string slug;
    std::vector<std::size_t> entries;  // the name list's, in its order
};

struct SurnameGroup {
    std::string shown;      // code page 437, in capitals as the pages show it; empty for none
    std::string shownUtf8;  // as a page shows it: "(no surname)" for none
    std::string folded;     // for the order A to Z
    std::string slug;
    char letter = '#';                  // a to z, the folded surname's first; # for any other
    std::vector<std::size_t> entries;   // the name list's, in its order
    std::vector<InitialPage> initials;  // for no surname: a page an initial of the given names, A to Z
};

struct SiteContents {
    explicit SiteContents(FamilyNavigator& family, const SiteOptions& options) : family(family), options(options) {}

    FamilyNavigator& family;  // the living masked as the site shows them
    const SiteOptions& options;
    std::string title;  // UTF-8, without controls
    NameList list;
    std::vector<SurnameGroup> groups;
    std::vector<std::uint8_t> hasPage;  // by RIN
    std::vector<std::size_t> groupOf;   // by RIN: the surname group
    SiteCounts made;
};

// Whether the person of the RIN has a page of the site.
inline bool hasPersonPage(const SiteContents& site, std::int32_t rin) {
    return rin >= 1 && static_cast<std::size_t>(rin) < site.hasPage.size() &&
           site.hasPage[static_cast<std::size_t>(rin)];
}
