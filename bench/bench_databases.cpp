/*
 * Makes the databases the benchmarks read. Each public function keeps a static folder and a static
 * reference to its path: the first call fills a FixtureDescription, whose persons and marriages
 * refer to each other by RIN, and writes it through built; later calls return the same path at
 * once. The folder stands before the reference because the reference's initialiser uses it. Apart
 * from the sample, which is parsed from a text file, records are computed from the RIN or a
 * running counter, without randomness, so runs read equal data.
 */
#include "bench_databases.h"

#include "fixture_builder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Scratch folders live until the benchmark run ends.
struct ScratchFolder {
    ScratchFolder() {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string ending
        // in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "kinscribe-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern + "/";
    }
    // An empty path means no folder was made. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// Returns a reference into the folder, which must therefore outlive its users. Pass it by
// reference: a copy would delete the files on its own destruction.
const std::string& built(ScratchFolder& folder, const FixtureDescription& description) {
    writeFixtureFiles(folder.path, buildFixtureFiles(description));
    return folder.path;
}

}  // namespace

const std::string& largeDatabase() {
    static ScratchFolder folder;
    static const std::string& path = []() -> const std::string& {
        FixtureDescription description;
        for (int rin = 1; rin <= 32767; ++rin) {
            FixturePerson person;
            person.rin = rin;
            // Remainders fix how often a name occurs: Surname7 falls to RINs 7, 507 and so on to
            // 32507, 66 in all, the count findSurnameOneOpenPerRead checks.
            person.surname = "Surname" + std::to_string(rin % 500);
            person.given = {"Given" + std::to_string(rin % 300), "Second" + std::to_string(rin % 50), ""};
            person.sex = rin % 2 ? "M" : "F";
            // Days run from 1 to 28 and years from 1700 to 1999; RIN 1 is born on 2 MAR 1701.
            person.birth = {std::to_string(1 + rin % 28) + " MAR " + std::to_string(1700 + rin % 300),
                            {"Town" + std::to_string(rin % 200), "", "County", "Land"}};
            description.persons.push_back(person);
        }
        return built(folder, description);
    }();
    return path;
}

namespace {

// The families of three of largeFamilyDatabase, for RINs 1 to individuals.
FixtureDescription familyDescription(int individuals) {
    FixtureDescription description;
    for (int rin = 1; rin <= individuals; ++rin) {
        FixturePerson person;
        person.rin = rin;
        // RINs 1 to 3 give family 1, 4 to 6 family 2. Within a family the remainders 1, 2 and 0
        // are husband, wife and first child.
        const int family = (rin + 2) / 3;
        person.surname = rin % 3 == 2 ? "Maiden" + std::to_string(rin % 700) : "Stamm" + std::to_string(family % 900);
        person.given = {"Given" + std::to_string(rin % 300), rin % 2 ? "Second" + std::to_string(rin % 50) : "", ""};
        person.sex = rin % 3 == 2 ? "F" : "M";
        // Forty families share a year, bar the first 39: family 1 gives 1500, and family 10923,
        // that of RIN 32767, gives 1773.
        const int year = 1500 + family / 40;
        person.birth = {std::to_string(1 + rin % 28) + " MAR " + std::to_string(year),
                        {"Town" + std::to_string(rin % 200), "Parish" + std::to_string(rin % 40), "County", "Land"}};
        // The divisors 5, 11, 7 and 4 share no factor, so the optional fields meet in every
        // combination: RIN 1540 has title, ID and notes but no death.
        if (rin % 5 != 0) person.death = {"ABT " + std::to_string(year + 60), {"Town" + std::to_string(rin % 97)}};
        if (rin % 11 == 0) person.title = "Dr.";
        if (rin % 7 == 0) person.id = "ID-" + std::to_string(rin);
        if (rin % 4 == 0) {
            person.notes = {"Notes of individual " + std::to_string(rin) +
                                ": a farmer in the parish, who paid his tithe in kind and served",
                            "as a juror twice; see the parish book, page " + std::to_string(rin % 400) + "."};
        }
        description.persons.push_back(person);
    }
    // The bound guarantees that husband, wife and first child exist.
    for (int m = 1; 3 * m <= individuals; ++m) {
        FixtureMarriage marriage;
        marriage.number = m;
        marriage.husbandRin = 3 * m - 2;
        marriage.wifeRin = 3 * m - 1;
        marriage.marriage = {"ABT " + std::to_string(1520 + m / 40), {"Town" + std::to_string(m % 200)}};
        marriage.children.push_back(3 * m);
        // The second child is the next marriage's husband and may lie past the end: with 2001
        // individuals, marriage 667 has child 2001 but no 2002.
        if (3 * m + 1 <= individuals) marriage.children.push_back(3 * m + 1);
        description.marriages.push_back(marriage);
    }
    return description;
}

}  // namespace

const std::string& largeFamilyDatabase() {
    static ScratchFolder folder;
    static const std::string& path = built(folder, familyDescription(32767));
    return path;
}

const std::string& smallerFamilyDatabase() {
    static ScratchFolder folder;
    static const std::string& path = built(folder, familyDescription(2001));
    return path;
}

const std::string& fullPedigreeDatabase() {
    static ScratchFolder folder;
    static const std::string& path = []() -> const std::string& {
        constexpr int people = 2047;
        FixtureDescription description;
        for (int rin = 1; rin <= people; ++rin) {
            FixturePerson person;
            person.rin = rin;
            person.surname = "Ahnherr" + std::to_string(rin % 400);
            person.given = {"Given" + std::to_string(rin % 300), "Second" + std::to_string(rin % 50), ""};
            // Fathers have even RINs and mothers odd ones; RIN 1 is odd, yet a man.
            person.sex = rin % 2 == 0 || rin == 1 ? "M" : "F";
            int generation = 0;
            // Halving a RIN steps down to the child, so the steps to 1 are the generation: 5, 2, 1
            // makes two, born in 1890. RIN 2047 takes ten, giving 1650.
            for (int n = rin; n > 1; n /= 2) ++generation;
            const int year = 1950 - 30 * generation;
            person.birth = {
                std::to_string(1 + rin % 28) + " MAY " + std::to_string(year),
                {"Town" + std::to_string(rin % 200), "Parish" + std::to_string(rin % 40), "County", "Land"}};
            person.death = {"ABT " + std::to_string(year + 65), {"Town" + std::to_string(rin % 97), "", "County"}};
            description.persons.push_back(person);
        }
        // Ends at child 1023, whose mother is RIN 2047; later RINs have no parents here.
        for (int child = 1; 2 * child + 1 <= people; ++child) {
            FixtureMarriage marriage;
            marriage.number = child;
            marriage.husbandRin = 2 * child;
            marriage.wifeRin = 2 * child + 1;
            marriage.marriage = {"1 JUN " + std::to_string(1900), {"Town" + std::to_string(child % 200)}};
            marriage.children = {child};
            description.marriages.push_back(marriage);
        }
        return built(folder, description);
    }();
    return path;
}

const std::string& sampleDatabase() {
    static ScratchFolder folder;
    static const std::string& path = []() -> const std::string& {
        std::ifstream in(KINSCRIBE_SAMPLE_DESCRIPTION, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return built(folder, parseFixtureDescription(text.str()));
    }();
    return path;
}

const std::string& wideFamilyDatabase() {
    static ScratchFolder folder;
    static const std::string& path = []() -> const std::string& {
        FixtureDescription description;
        auto person = [&](int rin, const char* sex) {
            FixturePerson p;
            p.rin = rin;
            p.surname = "Vielkind";
            p.given = {"Person" + std::to_string(rin), "", ""};
            p.sex = sex;
            p.birth = {"1 JAN 1900", {"Stadt", "", "", "Land"}};
            description.persons.push_back(p);
        };
        person(1, "M");
        int next = 2;
        for (int m = 1; m <= 20; ++m) {
            FixtureMarriage marriage;
            marriage.number = m;
            marriage.husbandRin = 1;
            // Read before person advances next. Marriage 1 takes wife 2 and children 3 to 32,
            // marriage 2 starts at 33, and the last child is RIN 621.
            marriage.wifeRin = next;
            marriage.marriage = {"ABT 1920", {"Stadt", "", "", "Land"}};
            person(next++, "F");
            for (int child = 0; child < 30; ++child) {
                marriage.children.push_back(next);
                person(next++, child % 2 ? "M" : "F");
            }
            description.marriages.push_back(marriage);
        }
        return built(folder, description);
    }();
    return path;
}
