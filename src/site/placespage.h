// The site's places: every place text of the database's events, with the
// events there (who, what, when). The index (places.html) lists them A to Z
// with how many events each has, and a page a letter (places/a.html) holds
// each place's events, oldest first, every name a link.
#pragma once

#include "database/datefield.h"
#include "site/sitecontents.h"

#include <cstdint>
#include <string>
#include <vector>

enum class PlaceEventKind : std::uint8_t { birth, christening, death, burial, marriage };

struct PlaceEvent {
    PlaceEventKind what = PlaceEventKind::birth;
    std::int32_t rin = 0;
    std::int32_t spouseRin = 0;  // a marriage's wife (rin its husband), either may be 0
    DateField date{};
};

struct PlaceGroup {
    std::string shown;   // code page 437: the levels given, joined by ", "
    std::string folded;  // for the order A to Z
    char letter = '#';   // a to z, the folded place's first; # for any other
    std::vector<PlaceEvent> events;
};

// Every place of the events of the people with a page, as the privacy mask
// shows them (a living person's have none), A to Z.
std::vector<PlaceGroup> gatherPlaces(const SiteContents& site);

// The page of places/ that holds the places of the letter: "a.html", "other.html".
std::string placesPageName(char letter);

void writePlaceIndex(const SiteContents& site, const std::vector<PlaceGroup>& places, std::string& page);
// The page of the places from first to the end of their letter.
void writePlacesPage(const SiteContents& site, const std::vector<PlaceGroup>& places, std::size_t first,
                     std::string& page);
