// The web site of a database: static HTML5 pages and one style sheet, in
// UTF-8, linked by relative addresses only (they read the same from file://
// and from any web server). An index of the surnames A to Z, a page per
// surname, a page per individual who is not deleted (people/RIN.html: the
// worksheet, the pedigree and the descendants, every name a link), and a
// search page whose script reads the names from names.js. The living are
// kept private unless asked (report/living.h): the family model reads them
// so for every page (database/family.h).
#pragma once

#include "database/opendatabase.h"
#include "report/living.h"

#include <cstdint>
#include <string>
#include <string_view>

struct SiteOptions {
    std::string title = "Family tree";  // UTF-8
    bool includeLiving = false;
    CalendarDay exportDay;  // the day the living are reckoned from
};

// The file in every site this program writes, which says so: only a folder
// that holds it is ever replaced.
constexpr const char* siteMarkerFile = "kinscribe-site.txt";
// Its first line.
constexpr std::string_view siteMarkerText = "This folder is a web site written by kinscribe site.";

// What the site holds, for the command to say.
struct SiteCounts {
    std::int32_t people = 0;
    std::int32_t marriages = 0;
    std::int32_t surnames = 0;
    std::int32_t living = 0;  // kept private
    std::int64_t files = 0;
    std::int64_t pages = 0;  // the files that are pages (.html)
};

struct SiteWriting {
    SiteCounts counts;
    // The first file that could not be written, named within the site, and
    // why ("people/12.html: No space left on device"); empty when all were.
    std::string failure;
};

// What the command says of a site written to the folder as given, in one
// line without its end: "wrote 3,434 pages for 3,010 people to site/ (429
// living kept private)", or with the living included "(the living shown as
// recorded)".
std::string siteSummary(const SiteCounts& counts, std::string_view folder, bool includeLiving);

// The whole site into folder (a Unix path, UTF-8), an empty folder that
// exists: the database within its counts, whose records every page reads
// again (whole files read at the opening, OpenedDatabase::wholeFilesOf,
// serve it best).
SiteWriting writeSite(const OpenedDatabase& database, const SiteOptions& options, const std::string& folder);

// The slug of a surname in a page's name: the surname folded as the name
// list folds it (search/namematch.h), a to z and 0 to 9 kept, every other
// run of characters one "-", none at either end; "no-surname" for the empty
// surname, "surname" for one with nothing left.
std::string surnameSlug(std::string_view cp437Surname);
