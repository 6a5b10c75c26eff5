// A GEDCOM reader for the tests: the lines of a file as a tree of records,
// CONT and CONC joined into their line's value and "@@" read as "@", with
// every breach of the form the file must keep noted.
#pragma once

#include <map>
#include <string>
#include <vector>

struct GedcomNode {
    int level = 0;
    std::string xref;  // "@I1@" on a record's line, else empty
    std::string tag;
    std::string value;  // CONT lines joined with "\n", CONC lines straight on
    std::vector<GedcomNode> children;

    // The first child with the tag; nullptr when there is none.
    const GedcomNode* child(const std::string& childTag) const;
    // The values of every child with the tag, in order.
    std::vector<std::string> values(const std::string& childTag) const;
};

struct GedcomFile {
    std::vector<GedcomNode> records;
    std::map<std::string, const GedcomNode*> byXref;
    // What breaks the form: a line not ended by CR LF or longer than 255
    // bytes, a level that jumps, a lone "@" in a value, a pointer to no
    // record, an xref used twice, no HEAD first or TRLR last.
    std::vector<std::string> faults;
};

GedcomFile readGedcom(const std::string& bytes);
