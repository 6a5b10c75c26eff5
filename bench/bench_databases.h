// Databases the benchmarks read, built once per run in a scratch folder.
#pragma once

#include <string>

// 32767 individuals, each with names and a birth event; a folder with a
// trailing slash, ready for file names.
const std::string& largeDatabase();

// 32767 individuals in families of three over many generations: 10922
// marriages, each of a man, a woman and two children, the second of whom is
// the husband of the next marriage; every individual with a birth, most with
// a death, every fourth with two lines of notes, and titles and IDs here and
// there.
const std::string& largeFamilyDatabase();

// The first 2001 individuals of the same, in their 667 marriages.
const std::string& smallerFamilyDatabase();

// RIN 1 and 10 full generations of ancestors: 2047 individuals, RIN n
// ancestor number n of RIN 1 (the father of n is 2n, the mother 2n + 1),
// each with a birth and a death, each couple with a marriage.
const std::string& fullPedigreeDatabase();

// The sample family (sample/family.txt).
const std::string& sampleDatabase();

// One man with 20 marriages of 30 children each.
const std::string& wideFamilyDatabase();
