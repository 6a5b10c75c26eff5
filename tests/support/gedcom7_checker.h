// A checker of GEDCOM 7.0 files for the tests, written from the standard's
// own text and not from the exporter: its characters, its line grammar, its
// structure tables (which substructures each structure may hold, how many,
// with what payload, pointing at what record), the grammars of its payload
// types (dates, times, names, enumerations, languages, ages) and its rules
// on pointers, continuation lines and extension tags.
#pragma once

#include "gedcom_reader.h"

#include <string>

// The file read back as records, each CONT joined into its line's value and
// a leading "@@" read as "@", with every breach of the standard found in
// faults.
GedcomFile checkGedcom7(const std::string& bytes);
