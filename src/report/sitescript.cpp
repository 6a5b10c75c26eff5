#include "report/sitescript.h"

// A stand-in until the search is written: it says the search is not there yet.
std::string_view siteSearchScript() {
    return "document.getElementById(\"results\").insertAdjacentHTML(\"afterend\", \"<p>The search is not written "
           "yet: find people on the <a href=\\\"index.html\\\">surname pages</a>.</p>\");\n";
}
