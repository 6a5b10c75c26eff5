/*
 * Builds small databases in memory whose links make several marriages or people share one chain,
 * and checks what the reports make of them. A text description is parsed and built into database
 * files, opened as a database, and handed with a renderer to a composer, which writes a worksheet
 * or a descendants chart. The first tests compare that text word for word, along with the damage
 * reported on the way. The later ones only measure it: the output, and then every file of a
 * written site, must stay within a fixed multiple of the database's size.
 */
#include "database/opendatabase.h"
#include "fixture_builder.h"
#include "output/destination.h"
#include "render/filetext.h"
#include "report/descendants.h"
#include "report/worksheet.h"
#include "site/site.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Twenty marriages of RIN 1 share one chain of thirty children (RINs 22 to
// 51); every child's chain of marriages is the one of RIN 22, `childMarriages`
// marriages with RIN 82, and each of those shares one chain of thirty
// grandchildren (RINs 52 to 81). Each record is small; it is the sharing that
// is damage.
std::string sharedChains(int childMarriages) {
    std::string text = "person 1\n  given Root\n  sex M\n";
    for (int rin = 2; rin <= 82; ++rin) {
        text += "person " + std::to_string(rin) + "\n  given P" + std::to_string(rin) + "\n";
        text += rin >= 22 && rin <= 51 ? "  sex M\n" : "  sex F\n";
        // RIN 22 needs no link set by hand, as the marriages from 21 on name it as their husband.
        // The other twenty-nine children are partners in no marriage of the description, so only
        // this line ties them to that chain.
        if (rin >= 23 && rin <= 51) text += "  set firstMarriageNo 21\n";
    }
    text += "marriage 1\n  husband 1\n  wife 2\n  children 22";
    for (int rin = 23; rin <= 51; ++rin) text += ", " + std::to_string(rin);
    // Wives are RINs 2 to 21, one a marriage: marriage 2 takes RIN 3 and marriage 20 takes RIN 21,
    // just below the first child. Only marriage 1 lists the children; these point at the head of
    // its chain.
    for (int number = 2; number <= 20; ++number)
        text += "\nmarriage " + std::to_string(number) + "\n  husband 1\n  wife " + std::to_string(number + 1) +
                "\n  set firstChildRin 22";
    text += "\nmarriage 21\n  husband 22\n  wife 82\n  children 52";
    for (int rin = 53; rin <= 81; ++rin) text += ", " + std::to_string(rin);
    // Marriage 21 above is the first of the `childMarriages`, so this adds one fewer: for 100 it
    // runs from 22 to 120.
    for (int number = 22; number < 21 + childMarriages; ++number)
        text += "\nmarriage " + std::to_string(number) + "\n  husband 22\n  wife 82\n  set firstChildRin 52";
    return text + "\n";
}

// The view borrows the vector's bytes, so it must not be used after the vector is gone or resized.
std::string_view bytesOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::size_t databaseBytes(const FixtureFiles& files) {
    return files.individuals.size() + files.marriages.size() + files.names.size() + files.notes.size();
}

struct OutputPastBound : std::runtime_error {
    OutputPastBound() : std::runtime_error("the output grew past its bound") {}
};

// Counts the bytes written, and stops the report once they pass the bound,
// so that a report that multiplies ends at once.
class BoundedCount final : public ByteDestination {
public:
    explicit BoundedCount(std::size_t bound) : bound(bound) {}
    // Output of exactly `bound` bytes passes. The count is raised before the check, so after a
    // throw it still stands above the bound and a later comparison fails as well.
    bool write(std::string_view bytes) override {
        count += bytes.size();
        if (count > bound) throw OutputPastBound();
        return true;
    }
    std::size_t count = 0;

private:
    std::size_t bound;
};

using Composer = std::function<void(FamilyNavigator&, DocumentSink&)>;

OpenedDatabase databaseOf(const FixtureFiles& files) {
    return OpenedDatabase::ofFileBytes(bytesOf(files.individuals), bytesOf(files.marriages), bytesOf(files.names),
                                       bytesOf(files.notes));
}

// The report as a UTF-8 text file has it, from its first line that begins
// with `from`, and the damage said on the way.
std::string reportText(std::string_view description, const Composer& compose, const std::string& from,
                       std::vector<Damage>* damage = nullptr) {
    OpenedDatabase database = databaseOf(buildFixtureFiles(parseFixtureDescription(description)));
    // Set before composing, because the damage is found while the report follows the links. The
    // lambda keeps the caller's pointer, so the vector must outlive the composing.
    if (damage != nullptr)
        database.family().reportDamageTo([damage](const Damage& found) { damage->push_back(found); });
    MemoryWriter out;
    FileTextRenderer file(TextEncoding::utf8, out);
    compose(database.family(), file);
    // The line break in front makes `from` match only at the start of a line, and is then skipped.
    // When nothing matches, the whole report is returned, so a failed comparison shows all of it.
    const std::size_t at = out.bytes.find("\n" + from);
    return at == std::string::npos ? out.bytes : out.bytes.substr(at + 1);
}

// The RIN is captured by value, since the composer runs after this call has returned.
Composer worksheetOf(std::int32_t rin) {
    return [rin](FamilyNavigator& family, DocumentSink& sink) { composeWorksheet(family, rin, false, sink); };
}
Composer descendantsOf(std::int32_t rin, int generations = defaultDescendantGenerations) {
    return [=](FamilyNavigator& family, DocumentSink& sink) { composeDescendants(family, rin, generations, sink); };
}

std::string repeated(const std::string& line, int times) {
    std::string lines;
    for (int time = 0; time < times; ++time) lines += line;
    return lines;
}

const std::string noPlace = "____________, ____________, ____________, ____________";
// It brings its own leading space, so "marriage date:" is followed by one space, while the
// grandchild lines, which add one before it, have two.
const std::string noDate = " ___ ____ _____";

// Root's two marriages share one chain of children, Carl then Fritz; Fritz's
// chain of marriages is Carl's, of 22 marriages with Gisela, the last with a
// son Hans.
std::string joinedChains() {
    std::string text = R"(
person 1
  given Root
  sex M
person 2
  given Anna
  sex F
person 3
  given Berta
  sex F
person 4
  given Carl
  sex M
person 5
  given Fritz
  sex M
  set firstMarriageNo 3
person 6
  given Gisela
  sex F
person 7
  given Hans
  sex M
marriage 1
  husband 1
  wife 2
  children 4, 5
marriage 2
  husband 1
  wife 3
  set firstChildRin 4
)";
    // Marriages 3 to 24 are the 22 of Carl and Gisela. The text ends inside marriage 24, so the
    // line appended after the loop gives Hans to that one alone.
    for (int number = 3; number <= 24; ++number)
        text += "marriage " + std::to_string(number) + "\n  husband 4\n  wife 6\n";
    return text + "  children 7\n";
}

TEST(SharedChains, TheWorksheetWritesAJoinedChainOnceAndAChildsMarriagesAsThePersonsOwn) {
    const std::string married = " marriage date:" + noDate + " at " + noPlace + "\n";
    // Fritz is written before Carl, so he gets the shared marriages in full and Carl the note,
    // although the records name Carl as the husband. Hans, a child of the last of the 22, has no
    // line here; the chart in the next test, which writes all 22, has him.
    EXPECT_EQ(reportText(joinedChains(), worksheetOf(1), "Spouse:"),
              "Spouse: Anna" + married +                                     //
                  "  Child: (M) Fritz" + noDate + " " + noPlace + "\n" +     //
                  repeated("    wife: Gisela" + married, spouseTableSize) +  // of 22
                  "  Child: (M) Carl" + noDate + " " + noPlace + "\n" +
                  "    (the marriages go on as those of Fritz above: the database's links are damaged)\n"
                  "\n"
                  "Spouse: Berta" +
                  married + "  (the children go on as above from Carl: the database's links are damaged)\n");
}

TEST(SharedChains, TheDescendantChartWritesAJoinedChainOnceAndSaysIt) {
    std::vector<Damage> damage;
    EXPECT_EQ(reportText(joinedChains(), descendantsOf(1, allDescendantGenerations), "    1.1 Fritz", &damage),
              "    1.1 Fritz\n" + repeated("      + Gisela\n", 22) +
                  "        1.1.1 Hans\n"
                  "    1.2 Carl\n"
                  "      (the marriages go on as under 1.1: the database's links are damaged)\n"
                  "  + Berta\n"
                  "  (the children go on as at 1.2: the database's links are damaged)\n");
    using Kind = Damage::Kind;
    using Link = Damage::Link;
    // Carl (RIN 4) joins the marriages at number 3, and marriage 2 joins the children at RIN 4.
    // The order is that of the chart, where Carl comes before Berta, and comparing whole vectors
    // also rules out further reports.
    EXPECT_EQ(damage, (std::vector<Damage>{{Kind::joinsChain, Link::marriages, 4, 3},
                                           {Kind::joinsChain, Link::children, 2, 4}}));
}

// Siblings married to each other: one marriage, reached from each partner,
// whose children are written under each as the records have them.
TEST(SharedChains, AMarriageReachedFromEachPartnerIsWrittenUnderEach) {
    const char* const siblings = R"(
person 1
  given Root
  sex M
person 2
  given Anna
  sex F
person 3
  given Carl
  sex M
person 4
  given Dora
  sex F
person 5
  given Emil
  sex M
marriage 1
  husband 1
  wife 2
  children 3, 4
marriage 2
  husband 3
  wife 4
  children 5
)";
    const std::string married = " marriage date:" + noDate + " at " + noPlace + "\n";
    const std::string emil = "        grandchild: (M) Emil " + noDate + " at " + noPlace + "\n";
    // Both partners' links are sound here, so neither report may speak of damage. The worksheet
    // writes Emil in full twice, while the chart points back to the first place with "see".
    EXPECT_EQ(reportText(siblings, worksheetOf(1), "  Child:"),
              "  Child: (F) Dora" + noDate + " " + noPlace + "\n    husband: Carl" + married + emil +
                  "  Child: (M) Carl" + noDate + " " + noPlace + "\n    wife: Dora" + married + emil);
    EXPECT_EQ(reportText(siblings, descendantsOf(1), "    1.1 Dora"), "    1.1 Dora\n"
                                                                      "      + Carl\n"
                                                                      "        1.1.1 Emil\n"
                                                                      "    1.2 Carl\n"
                                                                      "      + Dora (see 1.1)\n"
                                                                      "        1.2.1 Emil  see 1.1.1\n");
}

// No report of a page grows faster than the database: a few times its bytes.
constexpr std::size_t boundPerDatabaseByte = 4;

// Following each link in full would multiply: with 100 marriages a child, 20 x 30 x 100 x 30 gives
// 1,800,000 grandchildren from a database of 11 KB.
TEST(SharedChains, NoPageGrowsFasterThanTheDatabase) {
    const struct {
        const char* report;
        Composer compose;
    } reports[] = {
        {"worksheet 1", [](FamilyNavigator& family, DocumentSink& sink) { composeWorksheet(family, 1, true, sink); }},
        {"descendants 1",
         [](FamilyNavigator& family, DocumentSink& sink) {
             composeDescendants(family, 1, defaultDescendantGenerations, sink);
         }},
        {"descendants --generations=all 1",
         [](FamilyNavigator& family, DocumentSink& sink) {
             composeDescendants(family, 1, allDescendantGenerations, sink);
         }},
        {"worksheet 22", [](FamilyNavigator& family, DocumentSink& sink) { composeWorksheet(family, 22, true, sink); }},
    };
    // 11 KB, 38 KB and 904 KB.
    for (int childMarriages : {100, 1000, 32000}) {
        const FixtureFiles files = buildFixtureFiles(parseFixtureDescription(sharedChains(childMarriages)));
        OpenedDatabase database = databaseOf(files);
        // The bound grows with the database, so the same factor is tested at each size; 11 KB
        // allows about 44 KB of report.
        const std::size_t bound = boundPerDatabaseByte * databaseBytes(files);
        for (const auto& report : reports) {
            SCOPED_TRACE(std::string(report.report) + " of " + std::to_string(childMarriages) + " marriages");
            // A new counter for each report, so that one report's bytes do not count against the
            // next.
            BoundedCount out(bound);
            FileTextRenderer file(TextEncoding::utf8, out);
            EXPECT_NO_THROW(report.compose(database.family(), file));
            EXPECT_LE(out.count, bound);
        }
    }
}

TEST(SharedChains, NoPageOfTheSiteGrowsFasterThanTheDatabase) {
    TempDir folder;
    const FixtureFiles files = buildFixture(folder.path, sharedChains(100));
    // The site gets a folder of its own beside the database files, so the loop below measures only
    // what the site wrote.
    const std::filesystem::path site = std::filesystem::path(folder.path) / "site";
    std::filesystem::create_directory(site);
    SiteOptions options;
    // With everyone shown as recorded, no page is shortened for privacy and each is measured at
    // its full size.
    options.includeLiving = true;
    // This must hold for the loop below to mean anything, as an empty folder would pass it.
    EXPECT_EQ(writeSite(OpenedDatabase::wholeFilesOf(folder.prefix()), options, site.string()).failure, "");
    // A page holds the worksheet and two charts, and markup around each line.
    const std::uintmax_t bound = 4 * boundPerDatabaseByte * databaseBytes(files);
    // Each file is held to the bound by itself, not the site as a whole, and the files in
    // subfolders are included.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_LE(entry.file_size(), bound) << entry.path();
    }
}

}  // namespace
