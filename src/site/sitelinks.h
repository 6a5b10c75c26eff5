// The addresses the site's pages link by, relative to the page that holds
// the link: the pages stand in the site's top folder, in surnames/, in
// people/ and in places/, and every address leads from one of them to another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class PageFolder { top, surnames, people, places };

// The name of a person's page within people/: "12.html".
std::string personPageName(std::int32_t rin);
// The name of a surname's page within surnames/: "brandt.html".
std::string surnamePageName(std::string_view slug);

// From a page in the folder: to a person's page, a surname's page, and a
// file of the top folder ("index.html", "style.css").
std::string personLink(PageFolder from, std::int32_t rin);
std::string surnameLink(PageFolder from, std::string_view slug);
std::string topLink(PageFolder from, std::string_view file);
// To a page of places/ ("a.html"), at a place's mark on it when one is given.
std::string placesLink(PageFolder from, std::string_view page, std::string_view mark = {});
