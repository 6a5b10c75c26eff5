// Databases the benchmarks read, built once per run in a scratch folder.
#pragma once

#include <string>

// 32767 individuals, each with names and a birth event; a folder with a
// trailing slash, ready for file names.
const std::string& largeDatabase();

// The sample family (sample/family.txt).
const std::string& sampleDatabase();

// One man with 20 marriages of 30 children each.
const std::string& wideFamilyDatabase();
