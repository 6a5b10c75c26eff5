// Databases the benchmarks read, built once per run in a scratch folder.
#pragma once

#include <string>

// A folder of its own under the system's temporary folder, removed with
// everything in it when the value goes (the databases' live until the run
// ends). path has a trailing slash; it is empty when no folder could be made.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;
};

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

// The sample family (sample/family.txt).
const std::string& sampleDatabase();

// One man with 20 marriages of 30 children each.
const std::string& wideFamilyDatabase();
