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
        std::string pattern = (std::filesystem::temp_directory_path() / "kinscribe-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& built(ScratchFolder& folder, const FixtureDescription& description) {
    writeFixtureFiles(folder.path, buildFixtureFiles(description));
    return folder.path;
}

} // namespace

const std::string& largeDatabase() {
    static ScratchFolder folder;
    static const std::string& path = [] () -> const std::string& {
        FixtureDescription description;
        for (int rin = 1; rin <= 32767; ++rin) {
            FixturePerson person;
            person.rin = rin;
            person.surname = "Surname" + std::to_string(rin % 500);
            person.given = {"Given" + std::to_string(rin % 300), "Second" + std::to_string(rin % 50), ""};
            person.sex = rin % 2 ? "M" : "F";
            person.birth = {std::to_string(1 + rin % 28) + " MAR " + std::to_string(1700 + rin % 300),
                            {"Town" + std::to_string(rin % 200), "", "County", "Land"}};
            description.persons.push_back(person);
        }
        return built(folder, description);
    }();
    return path;
}

const std::string& sampleDatabase() {
    static ScratchFolder folder;
    static const std::string& path = [] () -> const std::string& {
        std::ifstream in(KINSCRIBE_SAMPLE_DESCRIPTION, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return built(folder, parseFixtureDescription(text.str()));
    }();
    return path;
}

const std::string& wideFamilyDatabase() {
    static ScratchFolder folder;
    static const std::string& path = [] () -> const std::string& {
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
