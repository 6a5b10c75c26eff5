// The command line, run as a process with standard input and output
// redirected: every option and exit status, the worksheets' bytes against
// the interactive File output of the same worksheets, and find against the
// search form's offers.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "gedcom7_checker.h"
#include "pdf_readback.h"
#include "platform/codepage.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this. runProgram hands it to posix_spawn, so the child
// gets the test's environment as it stands at that moment; the SOURCE_DATE_EPOCH test relies on it
// when it calls setenv before a run.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using e2e::fileBytes;
using e2e::textAppears;
using testing::AssertionResult;

// What a run leaves behind. A program that could not be started is given back as it is made here,
// with status -1 and no text, and -1 is no exit status a process can end with, so the failure
// cannot pass for a result.
struct ProcessResult {
    int status = -1;  // the exit status; 128 + the signal for one killed
    std::string out;
    std::string err;
};

// Turns the packed value of waitpid into one number, as a shell does: an exit with 3 gives 3, a
// death by SIGPIPE (13) gives 128 + 13 = 141. The tests of a reader that goes away need the two
// kept apart. A status that is neither gives -1.
int exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

// The program with these arguments, in the folder; stdin from /dev/null,
// stdout and stderr into files. With readerGoneAfter, stdout is a pipe that
// is read that many bytes and then closed, as `| head -c N` does.
ProcessResult runProgram(const fs::path& folder, const std::vector<std::string>& arguments,
                         std::optional<std::size_t> readerGoneAfter = std::nullopt) {
    // Both files are in the run's folder and are truncated by the next run, so their text is read
    // into the result before the return. The site test lists that folder as well, but looks for
    // names starting with .site, which these do not match.
    const std::string outPath = (folder / ".stdout").string();
    const std::string errPath = (folder / ".stderr").string();
    // posix_spawn takes pointers to non-const char, hence the casts. They point into the strings
    // of arguments, which must live until the spawn is done, and the null at the end marks the end
    // of the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KINSCRIBE_BINARY));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    // The actions are carried out in the child, in the order they are added here, before the
    // program starts. The test's own descriptors stay as they are.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (readerGoneAfter) {
        EXPECT_EQ(pipe(pipeEnds), 0);
        // The order counts: first the write end becomes the child's stdout, then both original
        // descriptors are closed. A child that kept the read end would itself be a reader of the
        // pipe, and after the test closed its end the writes would block on a full pipe instead of
        // failing.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child starts in the test's current directory, so that is changed around the spawn and
    // put back straight after. Relative names in the tests, such as keep.txt or damaged, depend on
    // it. The directory belongs to the whole process, so two runs must not overlap in threads, and
    // the path of the program has to hold from the folder too.
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, KINSCRIBE_BINARY, &actions, nullptr, argv.data(), environ);
    fs::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    ProcessResult result;
    // No child was started, so there is nothing to read or to wait for; status stays -1.
    if (spawned != 0) return result;
    if (readerGoneAfter) {
        // The test's own copy of the write end has to go before the reading starts. While it is
        // open the pipe still has a writer, and read would wait for more instead of reporting the
        // end when the program stops early.
        close(pipeEnds[1]);
        std::string got(*readerGoneAfter, '\0');
        std::size_t have = 0;
        // A read from a pipe may give fewer bytes than asked for, so it is repeated until the
        // count is reached. 0 is the end of the output and a negative value an error; both end the
        // loop.
        while (have < got.size()) {
            ssize_t n = read(pipeEnds[0], got.data() + have, got.size() - have);
            if (n <= 0) break;
            have += static_cast<std::size_t>(n);
        }
        // Cut to what was really read, so that a test comparing the size notices a program that
        // wrote less than was asked for.
        result.out = got.substr(0, have);
        // This is the reader going away, and it must come before waitpid: a program blocked on a
        // full pipe would otherwise never end, and the wait with it.
        close(pipeEnds[0]);
    }
    int waitStatus = 0;
    // The files are read after this, since they are complete only once the program has ended.
    waitpid(pid, &waitStatus, 0);
    result.status = exitStatusOf(waitStatus);
    if (!readerGoneAfter) result.out = fileBytes(outPath);
    result.err = fileBytes(errPath);
    return result;
}

// The code page 437 text with CR LF line ends as UTF-8 with LF, each other
// byte as the glyph the screen shows: what --encoding=utf-8 makes of the
// same worksheet.
std::string cp437TextAsUtf8(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A pair of CR and LF is two bytes, so the index moves on once more here; \"A\\r\\n\"
        // becomes \"A\\n\". A CR or LF standing alone goes the other way, through cp437Glyph. At
        // the last byte compare looks at that one byte and finds no pair, so nothing past the end
        // is read.
        if (text.compare(i, 2, "\r\n") == 0) {
            out += '\n';
            ++i;
        } else {
            // The cast comes first because char may be signed: the byte 0x94, an ö, would
            // otherwise arrive as a negative number.
            out += utf8Encode(cp437Glyph(static_cast<std::uint8_t>(text[i])));
        }
    }
    return out;
}

// Erik (RIN 1) with notes and accented names; a deleted record (RIN 3);
// Nora (RIN 4), whose heading is 81 characters long; a text that no record
// uses as a surname.
constexpr const char* family = R"(
person 1
  surname  Lindqvist
  given    Erik, Johan
  sex      M
  birth    12 MAR 1821 | Göteborg, , Västergötland, Sverige
  note     Erik learned the cooper's trade in Göteborg.
  note     He sailed for Québec in 1848.
person 2
  surname  Côté
  given    Marie-Louise
  sex      F
  birth    ABT 1825 | Québec
person 3
  surname  Lindqvist
  given    Nils
  sex      D
person 4
  surname  Abercrombie-Smyt
  given    Nora-Philippa-Jo, Wilhelmina-Annie, Gwendolyn-Louisa
  sex      F
marriage 1
  husband  1
  wife     2
  married  24 JUN 1849 | Québec
  children 4
text Nobody
)";

// A database in db, inside a folder where the runs take place, so that output files land beside
// the database and not among its files. googletest makes a new fixture for each test, so a test
// may remove or damage database files without touching the next one.
class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        database = folder.path() / "db";
        fs::create_directory(database);
        buildFixture(database.string(), family);
    }
    // Runs in the folder above the database. Tests give the database by its full path, and name
    // outputs and extra databases relative to here.
    ProcessResult run(const std::vector<std::string>& arguments) { return runProgram(folder.path(), arguments); }

    e2e::TemporaryDirectory folder;
    fs::path database;
};

// Both spellings of each option are run. The help is sampled, not compared whole, so its wording
// may change as long as the listed options, the gedcom command and the exit statuses stay in it;
// --birth-place4= is the last of its row, as --birth-place5 is refused in the next test.
TEST_F(CommandLine, HelpAndVersion) {
    for (const char* option : {"--help", "-h"}) {
        ProcessResult help = run({option});
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(help.out.starts_with("Usage: kinscribe")) << help.out;
        for (const char* listed :
             {"--version", "--no-notes", "--format=", "--encoding=", "--output=", "-o,",
              "--surname=", "--given3=", "--title=", "--sex=", "--birth-place4=", "--christening-date=",
              "--death-place1=", "--burial-place4=", "kinscribe gedcom", "Exit status"}) {
            EXPECT_NE(help.out.find(listed), std::string::npos) << listed;
        }
    }
    // Help after a command is given without a DATABASE, although the same command without --help
    // ends with status 2 for lacking one.
    EXPECT_EQ(run({"worksheet", "--help"}).status, 0);
    EXPECT_EQ(run({"gedcom", "-h"}).status, 0);
    for (const char* option : {"--version", "-V"}) {
        ProcessResult version = run({option});
        EXPECT_EQ(version.status, 0);
        // The macro is a string literal and joins its neighbours, so the expected text follows the
        // version of the build and needs no change here.
        EXPECT_EQ(version.out, "kinscribe " KINSCRIBE_VERSION "\n");
    }
}

// Arguments that make no sense end with status 2 before any job is done, and stderr has three
// parts that are checked one by one: the complaint, a usage line and the hint at --help.
TEST_F(CommandLine, UsageErrorsExitWithTwoAndTheUsageLine) {
    const std::string db = database.string();
    const struct {
        std::vector<std::string> arguments;
        const char* message;  // what stderr says first
        // The usage of the whole program where the command is missing or unknown, that of the
        // command once it is known. In the case of --title followed by the database, --title takes
        // the path as its text, which is why the complaint is about a missing DATABASE. The byte
        // in --title=\\xff can stand nowhere in UTF-8.
        const char* usage;
    } cases[] = {
        {{"--bogus"}, "kinscribe: unrecognized option '--bogus'", "Usage: kinscribe [--help"},
        {{"frobnicate", db}, "kinscribe: unknown command 'frobnicate'", "Usage: kinscribe [--help"},
        {{"worksheet"}, "kinscribe: worksheet: no DATABASE given", "Usage: kinscribe worksheet"},
        {{"worksheet", db}, "kinscribe: worksheet: no RIN given", "Usage: kinscribe worksheet"},
        {{"worksheet", db, "1x"}, "kinscribe: '1x' is not a RIN", "Usage: kinscribe worksheet"},
        {{"worksheet", "--format=html", db, "1"},
         "kinscribe: --format must be text, printer, pdf or svg",
         "Usage: kinscribe worksheet"},
        {{"worksheet", "--encoding=latin1", db, "1"},
         "kinscribe: --encoding must be utf-8 or cp437",
         "Usage: kinscribe worksheet"},
        {{"worksheet", "--format=pdf", "--encoding=cp437", db, "1"},
         "kinscribe: --encoding is for --format=text",
         "Usage: kinscribe worksheet"},
        {{"worksheet", db, "1", "-o"}, "kinscribe: option requires an argument -- 'o'", "Usage: kinscribe worksheet"},
        {{"worksheet", db, "1", "--output"},
         "kinscribe: option '--output' requires an argument",
         "Usage: kinscribe worksheet"},
        {{"worksheet", "--no-notes=yes", db, "1"},
         "kinscribe: option '--no-notes' doesn't allow an argument",
         "Usage: kinscribe worksheet"},
        {{"worksheet", "-x", db, "1"}, "kinscribe: invalid option -- 'x'", "Usage: kinscribe worksheet"},
        {{"find"}, "kinscribe: find: no DATABASE given", "Usage: kinscribe find"},
        {{"find", db, db}, "kinscribe: find: one DATABASE only", "Usage: kinscribe find"},
        {{"find", "--sex=X", db}, "kinscribe: --sex must be M or F, not 'X'", "Usage: kinscribe find"},
        {{"find", db, "--surname"}, "kinscribe: option '--surname' requires an argument", "Usage: kinscribe find"},
        {{"find", "--birth-place5=Bern", db},
         "kinscribe: unrecognized option '--birth-place5=Bern'",
         "Usage: kinscribe find"},
        {{"gedcom"}, "kinscribe: gedcom: no DATABASE given", "Usage: kinscribe gedcom"},
        {{"gedcom", db, db}, "kinscribe: gedcom: one DATABASE only", "Usage: kinscribe gedcom"},
        {{"gedcom", db, "-o"}, "kinscribe: option requires an argument -- 'o'", "Usage: kinscribe gedcom"},
        {{"gedcom", "--no-notes", db}, "kinscribe: unrecognized option '--no-notes'", "Usage: kinscribe gedcom"},
        {{"gedcom", "--gedcom-version=7", db},
         "kinscribe: --gedcom-version must be 5.5.1 or 7.0, not '7'",
         "Usage: kinscribe gedcom"},
        {{"gedcom", "--private-living=yes", db},
         "kinscribe: option '--private-living' doesn't allow an argument",
         "Usage: kinscribe gedcom"},
        {{"site"}, "kinscribe: site: no DATABASE given", "Usage: kinscribe site"},
        {{"site", db, db}, "kinscribe: site: one DATABASE only", "Usage: kinscribe site"},
        {{"site", db, "-o"}, "kinscribe: option requires an argument -- 'o'", "Usage: kinscribe site"},
        {{"site", "-o", "", db}, "kinscribe: --output needs a folder name", "Usage: kinscribe site"},
        {{"site", "--title", db}, "kinscribe: site: no DATABASE given", "Usage: kinscribe site"},
        {{"site", "--title=\xff", db}, "kinscribe: --title must be UTF-8 text", "Usage: kinscribe site"},
        {{"site", "--title=", db}, "kinscribe: --title needs a text", "Usage: kinscribe site"},
        // The site's default, asked beside its opposite.
        {{"site", "--private-living", "--include-living", db},
         "kinscribe: --private-living and --include-living ask for the opposite: give one",
         "Usage: kinscribe site"},
    };
    for (const auto& c : cases) {
        // Names the arguments in the failure message; without it a failing row of the table could
        // not be told from the others.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Pinned at the start, at the beginning of some later line and at the end. Text between
        // those, such as a usage that takes several lines, is left open.
        EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
        EXPECT_NE(result.err.find(std::string("\n") + c.usage), std::string::npos) << result.err;
        EXPECT_TRUE(result.err.ends_with("Try 'kinscribe --help' for more information.\n")) << result.err;
    }
}

// Here the arguments are well formed but the job cannot be done: status 1, one line that says why
// and no usage. stderr is compared whole, so an added hint or a second message fails the test as
// well.
TEST_F(CommandLine, JobsThatCannotBeDoneExitWithOneAndSayWhy) {
    const std::string db = database.string();
    fs::create_directory(folder.path() / "damaged");
    // Five bytes, where the header needs 21; the message expected further down gives both numbers.
    std::ofstream(folder.path() / "damaged" / "INDIV2.DAT") << "   12";
    // Two cases look alike and are not: Smyth is no text of the database at all, while Nobody is
    // one that no person uses, so the first is said to be missing from NAME2.DAT and the second
    // has no match. The RIN of twenty digits, too large for 64 bits, has to come back in the
    // message digit by digit. notes2.dat and Indiv2.dat show that database files are refused in
    // whatever case they are typed.
    const struct {
        std::vector<std::string> arguments;
        std::string message;  // all of stderr
    } cases[] = {
        {{"worksheet", db, "5"}, "kinscribe: RIN 5: RINs must be between 1 and 4\n"},
        {{"worksheet", db, "0"}, "kinscribe: RIN 0: RINs must be between 1 and 4\n"},
        {{"worksheet", db, "1", "99999999999999999999"},
         "kinscribe: RIN 99999999999999999999: RINs must be between 1 and 4\n"},
        {{"worksheet", db, "3"}, "kinscribe: RIN 3: the individual record is deleted\n"},
        {{"worksheet", (folder.path() / "nothing").string(), "1"},
         "kinscribe: no INDIV2.DAT in " + (folder.path() / "nothing").string() + "\n"},
        {{"find", "--surname=Smyth", db}, "kinscribe: --surname=Smyth: not found in NAME2.DAT\n"},
        {{"find", "--birth-place2=Göteborg", db}, "kinscribe: no match found\n"},
        {{"find", "--surname=Nobody", db}, "kinscribe: no match found\n"},
        {{"worksheet", "-o", (database / "MARR2.DAT").string(), db, "1"},
         "kinscribe: " + (database / "MARR2.DAT").string() + " is a file of the database, which is never written\n"},
        {{"worksheet", "-o", (database / "notes2.dat").string(), db, "1"},
         "kinscribe: " + (database / "notes2.dat").string() + " is a file of the database, which is never written\n"},
        {{"worksheet", "-o", "missing/out.txt", db, "1"},
         "kinscribe: cannot create missing/out.txt: No such file or directory\n"},
        {{"gedcom", (folder.path() / "nothing").string()},
         "kinscribe: no INDIV2.DAT in " + (folder.path() / "nothing").string() + "\n"},
        {{"gedcom", "--output", (database / "Indiv2.dat").string(), db},
         "kinscribe: " + (database / "Indiv2.dat").string() + " is a file of the database, which is never written\n"},
        {{"gedcom", "-o", "missing/out.ged", db},
         "kinscribe: cannot create missing/out.ged: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message);
    }
    // A file named by -o keeps what it had when the job fails.
    std::ofstream(folder.path() / "keep.txt") << "old";
    // RIN 1 could be written and RIN 3, deleted, could not. The old content has to survive, so the
    // file must not be touched for the first when the second is going to fail.
    EXPECT_EQ(run({"worksheet", "-o", "keep.txt", db, "1", "3"}).status, 1);
    EXPECT_EQ(run({"worksheet", "-o", "keep.txt", "damaged", "1"}).status, 1);
    EXPECT_EQ(fileBytes((folder.path() / "keep.txt").string()), "old");
    // The same file with a job that succeeds, to show that it would have been replaced had the two
    // runs before got that far.
    EXPECT_EQ(run({"worksheet", "-o", "keep.txt", db, "1"}).status, 0);
    EXPECT_NE(fileBytes((folder.path() / "keep.txt").string()), "old");

    // Both commands read the damaged folder by its relative name and must give the same message.
    // worksheet needs a RIN as well, or it would end as a usage error before it looked at the
    // database.
    for (const char* command : {"worksheet", "gedcom"}) {
        std::vector<std::string> arguments = {command, "damaged"};
        if (arguments[0] == "worksheet") arguments.push_back("1");
        ProcessResult damaged = run(arguments);
        EXPECT_EQ(damaged.status, 1);
        EXPECT_EQ(damaged.out, "");
        // Named as typed on Unix, not in the screens' DOS spelling.
        EXPECT_EQ(damaged.err, "kinscribe: cannot read the database file damaged/INDIV2.DAT: the header is 5 bytes "
                               "long, shorter than 21 bytes\n");
    }
    EXPECT_EQ(run({"gedcom", "-o", "keep.txt", "damaged"}).status, 1);
    EXPECT_NE(fileBytes((folder.path() / "keep.txt").string()), "old");
    // The database's own files are as they were.
    EXPECT_EQ(fs::file_size(database / "MARR2.DAT") % 28, 0u);
}

// The steps build on each other. The first run makes the folder site, the second replaces it, and
// the refused and failing runs after that are checked against what the second left there. Moving
// one changes what the later ones compare with.
TEST_F(CommandLine, SiteWritesItsFolderAndReplacesOnlyItsOwn) {
    const std::string db = database.string();
    EXPECT_EQ(run({"site", "-h"}).status, 0);
    EXPECT_NE(run({"--help"}).out.find("kinscribe site [-o DIR] [--title=TEXT] [--include-living] DATABASE"),
              std::string::npos);

    // The default folder, in the current directory; what was written said on
    // standard output, every page counted, nothing on standard error.
    ProcessResult first = run({"site", db});
    EXPECT_EQ(first.status, 0);
    const fs::path site = folder.path() / "site";
    // Counts the pages on the disk through all subfolders, so that the number the program reports
    // is held against the files themselves and not against a constant.
    const auto pages =
        std::count_if(fs::recursive_directory_iterator(site), fs::recursive_directory_iterator(),
                      [](const fs::directory_entry& file) { return file.path().extension() == ".html"; });
    EXPECT_GE(pages, 3 + 3 + 2);  // 3 people's, 3 surnames', the index and the search
    // 3 people, not 4, because RIN 3 is deleted. The text stops before the bracket, as the next
    // run writes the same pages and differs in the note about the living.
    const std::string written = "wrote " + std::to_string(pages) + " pages for 3 people to site/ ";
    EXPECT_EQ(first.out, written + "(0 living kept private)\n");
    EXPECT_EQ(first.err, "");
    for (const char* name : {"index.html", "search.html", "search.js", "names.js", "style.css", "kinscribe-site.txt",
                             "people/1.html", "people/2.html", "people/4.html", "surnames/lindqvist.html"}) {
        EXPECT_TRUE(fs::is_regular_file(site / name)) << name;
    }
    // A deleted record gets no page, while RIN 4 after it keeps its number: pages are named by
    // RIN, not counted through.
    EXPECT_FALSE(fs::exists(site / "people/3.html"));
    EXPECT_NE(fileBytes((site / "index.html").string()).find("Living people are shown as Living"), std::string::npos);

    // The folder exists now, but the first run left its kinscribe-site.txt in it, the mark the
    // refusals below miss in other folders, so it may be replaced.
    ProcessResult again = run({"site", "--output=site", "--title=The <Lindqvist> family", "--include-living", db});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, written + "(the living shown as recorded)\n");
    const std::string index = fileBytes((site / "index.html").string());
    // The title has < and > in it, which must reach the page as &lt; and &gt;; written as they
    // are, a browser would take <Lindqvist> for a tag.
    EXPECT_NE(index.find("<h1>The &lt;Lindqvist&gt; family</h1>"), std::string::npos);
    EXPECT_NE(index.find("Everyone is shown as recorded"), std::string::npos);
    // Entries beginning with .site would be remains of the replacement. They are gathered in a
    // list, so that a failure prints their names instead of a count.
    std::vector<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().filename().string().starts_with(".site")) beside.push_back(entry.path().string());
    }
    EXPECT_EQ(beside, std::vector<std::string>{});

    // Refused, and left as they are: a file, a folder of something else,
    // the database's own folder.
    std::ofstream(folder.path() / "notes.txt") << "mine";
    fs::create_directory(folder.path() / "photos");
    std::ofstream(folder.path() / "photos" / "cat.jpg") << "a cat";
    // Targets that -o must not touch. The database's own folder falls under the same rule as
    // photos, as it has no kinscribe-site.txt either. In missing/site the parent folder does not
    // exist, so there is no place to make the new one.
    const struct {
        std::string output;
        std::string message;
    } refusals[] = {
        {"notes.txt", "kinscribe: site: notes.txt exists and is not a folder: it is left as it is\n"},
        {"photos",
         "kinscribe: site: photos is a folder that kinscribe site did not write (it has no kinscribe-site.txt): it "
         "is left as it is; give a new folder\n"},
        {db, "kinscribe: site: " + db +
                 " is a folder that kinscribe site did not write (it has no kinscribe-site.txt): it is left as it is; "
                 "give a new folder\n"},
        {"missing/site", "kinscribe: site: cannot make a folder beside missing/site: No such file or directory\n"},
    };
    for (const auto& refusal : refusals) {
        ProcessResult refused = run({"site", "-o", refusal.output, db});
        EXPECT_EQ(refused.status, 1) << refusal.output;
        EXPECT_EQ(refused.err, refusal.message);
    }
    EXPECT_EQ(fileBytes((folder.path() / "notes.txt").string()), "mine");
    EXPECT_EQ(fileBytes((folder.path() / "photos" / "cat.jpg").string()), "a cat");
    // Still one entry, the picture: the refusal has not put anything into the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "photos"), fs::directory_iterator()), 1);

    // A database file that cannot be read, met once the new site is begun:
    // the job ends, the old site as it was, nothing left beside it.
    fs::copy(database, folder.path() / "partial");
    // INDIV2.DAT stays, so the run gets past the answer \"no INDIV2.DAT\" and fails at the missing
    // file later on.
    fs::remove(folder.path() / "partial" / "NAME2.DAT");
    const std::string siteIndex = fileBytes((site / "index.html").string());
    // No -o here, so the run aims at site, the folder written above. That is why its index was
    // kept first, to be compared once the run has failed.
    ProcessResult partial = run({"site", "partial"});
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.err.find("NAME2.DAT"), std::string::npos) << partial.err;
    EXPECT_EQ(fileBytes((site / "index.html").string()), siteIndex);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".site")) << entry.path();
    }

    ProcessResult noDatabase = run({"site", "-o", "other", (folder.path() / "nothing").string()});
    EXPECT_EQ(noDatabase.status, 1);
    EXPECT_EQ(noDatabase.err, "kinscribe: no INDIV2.DAT in " + (folder.path() / "nothing").string() + "\n");
    // When the database itself is not there, the output folder is not even made.
    EXPECT_FALSE(fs::exists(folder.path() / "other"));
}

// The code page output is the base here: the UTF-8 text is derived from it and compared, and the
// runs without notes, with two RINs and with all are then held against these two.
TEST_F(CommandLine, WorksheetsInEachFormat) {
    const std::string db = database.string();
    ProcessResult cp437 = run({"worksheet", "--encoding=cp437", db, "1"});
    ASSERT_EQ(cp437.status, 0) << cp437.err;
    // The title is 34 characters long and centred on 80 columns: (80 - 34) / 2 = 23 blanks before
    // it.
    EXPECT_TRUE(cp437.out.starts_with(std::string(23, ' ') + "Worksheet for Erik Johan LINDQVIST\r\n")) << cp437.out;
    EXPECT_NE(cp437.out.find("G\x94teborg"), std::string::npos);
    // The literal is split because a hex escape takes all the hex digits after it, and b, e and c
    // are such digits. In the line before, the t after \\x94 ends the escape by itself.
    EXPECT_NE(cp437.out.find("sailed for Qu\x82"
                             "bec"),
              std::string::npos);

    ProcessResult utf8 = run({"worksheet", db, "1"});
    ASSERT_EQ(utf8.status, 0);
    // The glyphs of the code page output, with surnames brought to Unicode capitals, must be the
    // UTF-8 output to the byte. That checks the two encodings against each other without a
    // worksheet spelled out here.
    EXPECT_EQ(utf8.out, inUnicodeCapitals(cp437TextAsUtf8(cp437.out)));
    EXPECT_EQ(run({"worksheet", "--encoding=utf-8", db, "1"}).out, utf8.out);

    ProcessResult noNotes = run({"worksheet", "--no-notes", db, "1"});
    EXPECT_EQ(noNotes.out.find("sailed"), std::string::npos);
    // Leaving out the notes must change nothing before them, so the short worksheet is the
    // beginning of the long one. Its last byte is left out of the comparison, as the long one may
    // go on from there.
    EXPECT_TRUE(utf8.out.starts_with(noNotes.out.substr(0, noNotes.out.size() - 1)));

    // Two worksheets, a form feed line between them; in a file, nothing on stdout.
    ProcessResult toFile = run({"worksheet", "--output=both.txt", db, "1", "2"});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    const std::string both = fileBytes((folder.path() / "both.txt").string());
    // The form feed line stands between the two worksheets and not after the last, so the file is
    // the first output, the separator and the second output, with nothing more.
    EXPECT_EQ(both, utf8.out + "\x0C\n" + run({"worksheet", db, "2"}).out);
    EXPECT_EQ(run({"worksheet", "--encoding=cp437", db, "1", "2"}).out,
              cp437.out + "\x0C\r\n" + run({"worksheet", "--encoding=cp437", db, "2"}).out);

    // all: every individual not deleted, in RIN order.
    ProcessResult all = run({"worksheet", db, "all"});
    ASSERT_EQ(all.status, 0);
    // 3 is the deleted one, so all must give the same bytes as the three others named one by one.
    EXPECT_EQ(all.out, run({"worksheet", db, "1", "2", "4"}).out);
}

// A surname shown in capitals is in Unicode capitals in every output of
// UTF-8 (CÔTÉ, LÊ), and as the code page holds it in the code page's own
// (CôTÉ, Lê); data keeps it as stored. find --name takes words joined by
// underscores apart, and a letter the code page lacks as the nearest it holds.
TEST_F(CommandLine, SurnamesAreInUnicodeCapitalsInEveryUtf8Output) {
    // A second database beside db, made from a description kept in a file. The same few people go
    // through all the kinds of output, so that one way of writing a name that differs from the
    // rest is noticed.
    const fs::path awkward = folder.path() / "awkward";
    fs::create_directory(awkward);
    buildFixture(awkward.string(), fileBytes(KINSCRIBE_AWKWARD_NAMES_DESCRIPTION));
    const std::string db = awkward.string();
    // The commands here write UTF-8, and for each one the table has pieces of text that must occur
    // in its output. The find rows also show the way in: the criterion is typed in capitals, in
    // small letters, with an underscore or with a blank, and leads to the same person.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> shown;
    } utf8Outputs[] = {
        {{"worksheet", db, "4"}, {"Worksheet for Thomas CÔTÉ\n", "Spouse: Hà LÊ marriage"}},
        {{"pedigree", db, "4"}, {"Pedigree of Thomas CÔTÉ\n", "  1 Thomas CÔTÉ\n"}},
        {{"descendants", db, "4"}, {"1 Thomas CÔTÉ\n", "  + Hà LÊ\n"}},
        {{"relationship", db, "4", "5"}, {"Relationship of Thomas CÔTÉ and Hà LÊ\n"}},
        {{"find", "--name=CÔTÉ", db}, {"3\tMarie-Louise CÔTÉ\t___ ____ 1825\n4\tThomas CÔTÉ\t___ ____ 1850\n"}},
        {{"find", "--name=mary teck", db}, {"1\tMary_of_Teck\t___ ____ 1867\n"}},
        {{"find", "--name=hesse_alice", db}, {"2\tAlice OF_HESSE\t___ ____ 1843\n"}},
        {{"find", "--name=ŁÊ", db}, {"5\tHà LÊ\t___ ____ 1900\n"}},
        // The search form's criteria: as stored, else in the code page's
        // capitals with the letters it lacks folded.
        {{"find", "--surname=Côté", db}, {"3\tMarie-Louise CÔTÉ"}},
        {{"find", "--surname=CÔTÉ", db}, {"3\tMarie-Louise CÔTÉ", "4\tThomas CÔTÉ"}},
        {{"find", "--surname=lê", db}, {"5\tHà LÊ"}},
    };
    for (const auto& output : utf8Outputs) {
        const ProcessResult result = run(output.arguments);
        ASSERT_EQ(result.status, 0) << output.arguments.front() << result.err;
        for (const std::string& shown : output.shown) {
            EXPECT_NE(result.out.find(shown), std::string::npos) << shown << "\n" << result.out;
        }
        // CôTÉ is the capital form within the code page. Finding it here would mean that a name
        // was put in capitals before it was turned into Unicode.
        EXPECT_EQ(result.out.find("CôTÉ"), std::string::npos) << result.out;
    }

    // A letter the code page cannot hold, folded, matches no text with "?".
    EXPECT_EQ(run({"find", "--surname=C日T", db}).status, 1);

    // The code page's outputs: the bytes of before.
    for (const char* format : {"--encoding=cp437", "--format=printer"}) {
        const std::string bytes = run({"worksheet", format, db, "4"}).out;
        // Code page 437 has É (\\x90) but no Ô, so the ô (\\x93) stays small between capitals. In
        // the same way the surname in the next line keeps its ê (\\x88).
        EXPECT_NE(bytes.find("Worksheet for Thomas C\x93T\x90\r\n"), std::string::npos) << format;
        EXPECT_NE(bytes.find("Spouse: H\x85 L\x88 marriage"), std::string::npos) << format;
    }

    ASSERT_EQ(run({"worksheet", "--format=pdf", "-o", "capitals.pdf", db, "4"}).status, 0);
    // Read back as text, since the names cannot be looked for in the bytes of the PDF itself with
    // any certainty.
    const std::string pdf = pdfLayoutText((folder.path() / "capitals.pdf").string());
    EXPECT_NE(pdf.find("Worksheet for Thomas CÔTÉ"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("Spouse: Hà LÊ"), std::string::npos) << pdf;

    ASSERT_EQ(run({"site", "-o", "capitals", db}).status, 0);
    const fs::path site = folder.path() / "capitals";
    // The site shows names in headings, links and the data of its search, and each of these is
    // looked at. The surname's page is called cote.html, without accents, while its heading has
    // them.
    const struct {
        const char* file;
        const char* shown;
    } pages[] = {
        {"people/4.html", "<h1>Thomas CÔTÉ <span class=\"lifeyears\">b. 1850</span></h1>"},
        {"people/4.html", "Hà LÊ</a>"},
        {"people/2.html", "<h1>Alice OF_HESSE <span class=\"lifeyears\">b. 1843</span></h1>"},
        {"surnames/cote.html", "<h1>CÔTÉ</h1>"},
        {"index.html", ">CÔTÉ</a>"},
        {"names.js", "\"n\":\"Thomas CÔTÉ\""},
        {"people/1.html", "<h1>Mary_of_Teck <span class=\"lifeyears\">b. 1867</span></h1>"},
    };
    for (const auto& page : pages) {
        const std::string text = fileBytes((site / page.file).string());
        EXPECT_NE(text.find(page.shown), std::string::npos) << page.file << ": " << page.shown;
        EXPECT_EQ(text.find("CôTÉ"), std::string::npos) << page.file;
    }

    // Data as stored.
    EXPECT_NE(run({"find", "--format=json", "--name=thomas", db}).out.find("\"surname\":\"Côté\""), std::string::npos);
    const std::string gedcom = run({"gedcom", db}).out;
    EXPECT_NE(gedcom.find("1 NAME Thomas /Côté/\r\n"), std::string::npos) << gedcom;
    EXPECT_NE(gedcom.find("1 NAME Mary_of_Teck //\r\n"), std::string::npos) << gedcom;
}

TEST_F(CommandLine, ThePrinterStreamRunsOnAsOnePrintRun) {
    const std::string db = database.string();
    const std::string heading = "Worksheet for Nora-Philippa-Jo Wilhelmina-Annie Gwendolyn-Louisa ABERCROMBIE-SMYT";
    // The test stands on this length: 81 is one more than the 80 columns of a page. A change to
    // the name in the family above would take the point out of the checks below, so it stops here
    // first.
    ASSERT_EQ(heading.size(), 81u);
    // Alone, Nora's heading is broken at 80 columns; after Erik's worksheet
    // the run prints 135 columns wide.
    ProcessResult alone = run({"worksheet", "--format=printer", db, "4"});
    ASSERT_EQ(alone.status, 0);
    // Broken after exactly 80 characters, which puts the single letter T on the second line.
    EXPECT_TRUE(alone.out.starts_with(heading.substr(0, 80) + "\r\n" + heading.substr(80) + "\r\n")) << alone.out;
    EXPECT_TRUE(alone.out.ends_with("\x12\x0C\r\n"));
    ProcessResult run2 = run({"worksheet", "--format=printer", db, "1", "4"});
    ASSERT_EQ(run2.status, 0);
    // A worksheet ends with \\x12, \\x0C, CR and LF. Four bytes past the start of the first such
    // mark is the beginning of the second worksheet.
    const std::size_t second = run2.out.find("\x12\x0C\r\n") + 4;
    // The same heading in one piece: the width chosen for the first worksheet still holds, and 81
    // characters fit into 135 columns. This is what makes the stream one run and not two put
    // together.
    EXPECT_TRUE(run2.out.substr(second).starts_with(heading + "\r\n")) << run2.out.substr(second, 200);

    ProcessResult pdf = run({"worksheet", "--format=pdf", "-o", "run.pdf", db, "1", "4"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const std::string pdfPath = (folder.path() / "run.pdf").string();
    EXPECT_TRUE(fileBytes(pdfPath).starts_with("%PDF-"));
    // Two worksheets, a page for each.
    EXPECT_EQ(pdfPageCount(pdfPath), 2);
    const std::string text = pdfLayoutText(pdfPath);
    EXPECT_NE(text.find("Worksheet for Erik Johan LINDQVIST"), std::string::npos);
    EXPECT_NE(text.find("ABERCROMBIE-SMYT"), std::string::npos);
}

// --- pedigree, descendants, relationship ---------------------------------------

// Each chart in each format: the text in UTF-8 the code page's text as its
// glyphs, the same bytes in a file; the printer stream and the PDF with the
// chart's title.
TEST_F(CommandLine, ChartsInEachFormat) {
    const std::string db = database.string();
    // The command with its operands, and the title in full. The options are not in it, since each
    // format adds its own through the lambda below.
    const struct {
        std::vector<std::string> command;
        std::string title;
    } charts[] = {
        {{"pedigree", db, "4"}, "Pedigree of Nora-Philippa-Jo Wilhelmina-Annie Gwendolyn-Louisa ABERCROMBIE-SMYT"},
        {{"descendants", "--generations=all", db, "1"}, "Descendants of Erik Johan LINDQVIST"},
        {{"relationship", db, "4", "1"},
         "Relationship of Nora-Philippa-Jo Wilhelmina-Annie Gwendolyn-Louisa ABERCROMBIE-SMYT and Erik Johan "
         "LINDQVIST"},
    };
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.command[0]);
        // Puts the options right after the command's name and keeps the operands behind them:
        // descendants with -o chart.txt becomes descendants -o chart.txt --generations=all, the
        // database and 1.
        auto with = [&chart](std::vector<std::string> options) {
            std::vector<std::string> arguments = {chart.command[0]};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.insert(arguments.end(), chart.command.begin() + 1, chart.command.end());
            return arguments;
        };
        ProcessResult utf8 = run(chart.command);
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        EXPECT_EQ(utf8.err, "");
        const std::string firstLine = utf8.out.substr(0, utf8.out.find('\n'));
        // A title longer than the page is cut: its start is there.
        const std::string titleStart = chart.title.substr(0, 40);
        EXPECT_NE(firstLine.find(titleStart), std::string::npos) << utf8.out;
        ProcessResult cp437 = run(with({"--encoding=cp437"}));
        ASSERT_EQ(cp437.status, 0) << cp437.err;
        // The same relation between the encodings as for worksheets: glyph by glyph, then the
        // surnames in Unicode capitals.
        EXPECT_EQ(inUnicodeCapitals(cp437TextAsUtf8(cp437.out)), utf8.out);
        EXPECT_NE(cp437.out.find("\r\n"), std::string::npos);

        ProcessResult toFile = run(with({"-o", "chart.txt"}));
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        EXPECT_EQ(toFile.out, "");
        // -o changes where the bytes go and nothing about them.
        EXPECT_EQ(fileBytes((folder.path() / "chart.txt").string()), utf8.out);

        ProcessResult printer = run(with({"--format=printer"}));
        ASSERT_EQ(printer.status, 0) << printer.err;
        EXPECT_TRUE(printer.out.ends_with("\x12\x0C\r\n"));
        // The stream is turned into the lines it would print before the title is looked for, so
        // that control codes in front of it do not matter.
        const std::vector<std::string> printed = printedLines(printer.out);
        ASSERT_FALSE(printed.empty());
        EXPECT_NE(printed.front().find(titleStart), std::string::npos) << printer.out;

        ProcessResult pdf = run(with({"--format=pdf", "--output=chart.pdf"}));
        ASSERT_EQ(pdf.status, 0) << pdf.err;
        const std::string pdfPath = (folder.path() / "chart.pdf").string();
        EXPECT_TRUE(fileBytes(pdfPath).starts_with("%PDF-"));
        EXPECT_GE(pdfPageCount(pdfPath), 1);
        // Blanks are collapsed first, because the text read back from a PDF follows the layout of
        // the page and may have more of them between words than the title has.
        EXPECT_NE(collapsedBlanks(pdfTextLines(pdfPath)).front().find(titleStart), std::string::npos)
            << pdfLayoutText(pdfPath);
    }
}

// A chart of every generation, which reads the four files whole, shows a
// database without the notes file, which it never reads, as it shows it with.
TEST_F(CommandLine, EveryGenerationOfADatabaseWithoutItsNotesFile) {
    const std::vector<std::string> command = {"descendants", "--generations=all", database.string(), "1"};
    const ProcessResult whole = run(command);
    ASSERT_EQ(whole.status, 0) << whole.err;
    // Asserted, since a run with the file still in place would give the same output and prove
    // nothing.
    ASSERT_TRUE(fs::remove(database / "NOTES2.DAT"));
    const ProcessResult withoutNotes = run(command);
    EXPECT_EQ(withoutNotes.status, 0) << withoutNotes.err;
    EXPECT_EQ(withoutNotes.err, "");
    // Compared with the output of the complete database instead of a fixed text, so the chart's
    // form may change without this test.
    EXPECT_EQ(withoutNotes.out, whole.out);
}

TEST_F(CommandLine, ChartUsageErrorsAndJobsThatCannotBeDone) {
    const std::string db = database.string();
    // The limits are tried just outside: pedigree takes 1 to 30 generations and gets 31, fan takes
    // 2 to 8 and gets 1 and 9. descendants takes all for the generations but not for the RIN, and
    // relationship, which needs two RINs, has no generations to limit.
    const struct {
        std::vector<std::string> arguments;
        const char* message;  // what stderr says first
        const char* usage;
    } usageErrors[] = {
        {{"pedigree"}, "kinscribe: pedigree: no DATABASE given", "Usage: kinscribe pedigree"},
        {{"pedigree", db}, "kinscribe: pedigree: no RIN given", "Usage: kinscribe pedigree"},
        {{"pedigree", db, "1", "4"}, "kinscribe: pedigree: one RIN only, not also '4'", "Usage: kinscribe pedigree"},
        {{"pedigree", "--generations=31", db, "1"},
         "kinscribe: --generations must be a number from 1 to 30, not '31'",
         "Usage: kinscribe pedigree"},
        {{"pedigree", "--no-notes", db, "1"},
         "kinscribe: unrecognized option '--no-notes'",
         "Usage: kinscribe pedigree"},
        {{"descendants", "--generations=none", db, "1"},
         "kinscribe: --generations must be a number from 1 up, or all, not 'none'",
         "Usage: kinscribe descendants"},
        {{"descendants", "--format=html", db, "1"},
         "kinscribe: --format must be text, printer, pdf or svg",
         "Usage: kinscribe descendants"},
        {{"descendants", db, "all"}, "kinscribe: 'all' is not a RIN", "Usage: kinscribe descendants"},
        {{"relationship", db, "1"}, "kinscribe: relationship: two RINs are needed", "Usage: kinscribe relationship"},
        {{"relationship", "--generations=2", db, "1", "2"},
         "kinscribe: unrecognized option '--generations=2'",
         "Usage: kinscribe relationship"},
        {{"relationship", "--format=pdf", "--encoding=cp437", db, "1", "2"},
         "kinscribe: --encoding is for --format=text",
         "Usage: kinscribe relationship"},
        {{"relationship", "--format=svg", db, "1", "2"},
         "kinscribe: --format=svg is for the charts that are drawn",
         "Usage: kinscribe relationship"},
        {{"fan", "--generations=1", db, "1"},
         "kinscribe: --generations must be a number from 2 to 8, not '1'",
         "Usage: kinscribe fan"},
        {{"fan", "--generations=9", db, "1"},
         "kinscribe: --generations must be a number from 2 to 8, not '9'",
         "Usage: kinscribe fan"},
        {{"pedigree", "--paper=a3", db, "1"}, "kinscribe: --paper must be a4 or letter", "Usage: kinscribe pedigree"},
    };
    for (const auto& c : usageErrors) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
        // The text ends at RIN without a newline, so a usage line that goes on after it is
        // accepted too.
        EXPECT_NE(result.err.find(std::string("\n") + c.usage + " [OPTIONS] DATABASE RIN"), std::string::npos)
            << result.err;
        EXPECT_TRUE(result.err.ends_with("Try 'kinscribe --help' for more information.\n")) << result.err;
    }
    EXPECT_EQ(run({"pedigree", "--help"}).status, 0);

    fs::create_directory(folder.path() / "damaged");
    std::ofstream(folder.path() / "damaged" / "INDIV2.DAT") << "   12";
    const std::string nothing = (folder.path() / "nothing").string();
    // The same failures as for worksheets, with the same wording, now met through the chart
    // commands. For relationship the bad RIN is once the second and once the first, so both must
    // be checked.
    const struct {
        std::vector<std::string> arguments;
        std::string message;  // all of stderr
    } failures[] = {
        {{"pedigree", db, "5"}, "kinscribe: RIN 5: RINs must be between 1 and 4\n"},
        {{"descendants", db, "3"}, "kinscribe: RIN 3: the individual record is deleted\n"},
        {{"relationship", db, "1", "0"}, "kinscribe: RIN 0: RINs must be between 1 and 4\n"},
        {{"relationship", db, "3", "1"}, "kinscribe: RIN 3: the individual record is deleted\n"},
        {{"relationship", nothing, "1", "2"}, "kinscribe: no INDIV2.DAT in " + nothing + "\n"},
        {{"pedigree", "-o", (database / "indiv2.dat").string(), db, "1"},
         "kinscribe: " + (database / "indiv2.dat").string() + " is a file of the database, which is never written\n"},
        {{"descendants", "-o", "missing/out.txt", db, "1"},
         "kinscribe: cannot create missing/out.txt: No such file or directory\n"},
        {{"pedigree", "damaged", "1"},
         "kinscribe: cannot read the database file damaged/INDIV2.DAT: the header is 5 bytes long, shorter than 21 "
         "bytes\n"},
    };
    std::ofstream(folder.path() / "keep.txt") << "old";
    for (const auto& c : failures) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message);
    }
    // A file named by -o keeps what it had when the job fails.
    EXPECT_EQ(run({"relationship", "-o", "keep.txt", db, "1", "3"}).status, 1);
    EXPECT_EQ(fileBytes((folder.path() / "keep.txt").string()), "old");
    // The drawn formats take the same care: a deleted RIN ends the job and the old file stays.
    for (const char* format : {"--format=svg", "--format=pdf"}) {
        EXPECT_EQ(run({"fan", format, "-o", "keep.txt", db, "3"}).status, 1);
        EXPECT_EQ(fileBytes((folder.path() / "keep.txt").string()), "old");
    }
}

// The charts drawn: an SVG picture of the chart's people as text, a PDF of
// landscape pages.
TEST_F(CommandLine, TheChartsAreDrawnAsSvgAndPdf) {
    const std::string db = database.string();
    // The three charts that can be drawn; relationship is refused with --format=svg in the test
    // above.
    for (const char* chart : {"pedigree", "descendants", "fan"}) {
        SCOPED_TRACE(chart);
        ProcessResult svg = run({chart, "--format=svg", db, "1"});
        EXPECT_EQ(svg.status, 0) << svg.err;
        // Pinned at both ends, here with the XML declaration and the opening tag, below with the
        // closing tag and its newline. An output that broke off midway would fail there.
        EXPECT_TRUE(svg.out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg.out.substr(0, 200);
        // The name is looked for between > and </text>, so it has to be the whole text of one
        // element, with the person's number before it, and not letters drawn as shapes.
        EXPECT_NE(svg.out.find(">1 Erik Johan LINDQVIST</text>"), std::string::npos) << svg.out;
        EXPECT_TRUE(svg.out.ends_with("</svg>\n"));
        ProcessResult pdf = run({chart, "--format=pdf", "--paper=letter", "-o", "chart.pdf", db, "1"});
        EXPECT_EQ(pdf.status, 0) << pdf.err;
        const std::string bytes = fileBytes((folder.path() / "chart.pdf").string());
        EXPECT_TRUE(bytes.starts_with("%PDF-"));
        // A PDF measures in points, 72 to the inch: 792 is 11 inches and 612 is 8.5. The wider
        // side comes first, so the page lies across.
        EXPECT_NE(bytes.find("/MediaBox [ 0 0 792 612 ]"), std::string::npos) << "Letter, landscape";
    }
}

// Cousins who married (Victoria and Albert, each with a title), in-laws
// through two marriages (Otto, his wife Hilde, her brother Kurt and his
// wife Greta), a line of 51 generations from Adam (20) down to Zoe (70)
// with Adam's younger son Abel (90), and Ida (99), linked to no one.
std::string relationshipFamily() {
    std::string description = R"(
person 1
  surname Coburg
  given   Franz
  sex     M
person 2
  surname Reuss
  given   Augusta
  sex     F
person 3
  surname Coburg
  given   Victoire
  sex     F
person 4
  surname Coburg
  given   Ernst
  sex     M
person 5
  surname Kent
  given   Edward
  sex     M
person 6
  surname Gotha
  given   Louise
  sex     F
person 7
  surname Kent
  given   Victoria
  title   Queen
  sex     F
person 8
  surname Coburg
  given   Albert
  title   Prince Consort
  sex     M
person 10
  surname Bauer
  given   Otto
  sex     M
person 11
  surname Krause
  given   Hilde
  sex     F
person 12
  surname Krause
  given   Kurt
  sex     M
person 13
  surname Krause
  given   Paul
  sex     M
person 14
  surname Lenz
  given   Rosa
  sex     F
person 15
  surname Roth
  given   Greta
  sex     F
person 90
  surname Line
  given   Abel
  sex     M
person 99
  surname Alone
  given   Ida
  sex     F
marriage 1
  husband  1
  wife     2
  children 3, 4
marriage 2
  husband  5
  wife     3
  children 7
marriage 3
  husband  4
  wife     6
  children 8
marriage 4
  husband  8
  wife     7
marriage 5
  husband  13
  wife     14
  children 11, 12
marriage 6
  husband  10
  wife     11
marriage 7
  husband  12
  wife     15
)";
    // RINs 20 to 70, one person a generation. The name counts the steps down from Adam: RIN 25 is
    // G5, as 25 - 20 = 5. The last one, RIN 70, is the only woman of the line.
    for (int rin = 20; rin <= 70; ++rin) {
        description += "person " + std::to_string(rin) + "\n  surname Line\n  given   " +
                       (rin == 20   ? "Adam"
                        : rin == 70 ? "Zoe"
                                    : "G" + std::to_string(rin - 20)) +
                       "\n  sex     " + (rin == 70 ? "F" : "M") + "\n";
    }
    // Marriage n has RIN n as husband and n + 1 as child, which links the 51 people through 50
    // marriages, 20 to 69, none with a wife. Marriage 20 has RIN 90 as a second child, the brother
    // that the cases of uncle and niece need.
    for (int rin = 20; rin < 70; ++rin) {
        description += "marriage " + std::to_string(rin) + "\n  husband  " + std::to_string(rin) + "\n  children " +
                       std::to_string(rin + 1) + (rin == 20 ? ", 90" : "") + "\n";
    }
    return description;
}

// The sentence of a relationship report on standard output: its third line
// on, to the first blank line, its wrapped lines joined again.
std::string sentenceOf(const std::string& report) {
    std::istringstream lines(report);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    std::string sentence;
    while (std::getline(lines, line) && !line.empty()) {
        // A line broken after a hyphen is joined without a blank, so \"great-\" and
        // \"grandfather\" give \"great-grandfather\" again. Between other lines the blank lost at
        // the break is put back.
        if (!sentence.empty() && sentence.back() != '-' && sentence.back() != ' ') sentence += ' ';
        sentence += line;
    }
    return sentence;
}

TEST_F(CommandLine, TheRelationshipIsSaidInASentenceThatNamesBoth) {
    const fs::path kin = folder.path() / "kin";
    fs::create_directory(kin);
    buildFixture(kin.string(), relationshipFamily());
    // The sentence says what the second person is to the first. From 25 up to 20 are 5
    // generations, two of them used up by \"grandfather\", which leaves the 3rd great; from 20
    // down to 70 it is 50 - 2 = 48. RIN 90 is the brother of 21, who is 4 generations above 25,
    // and a brother one generation above is a plain uncle, so 4 - 1 = 3. Swapping the two RINs has
    // to turn the words around, as the pairs 7 and 8, 10 and 15 show.
    const struct {
        const char* first;
        const char* second;
        const char* sentence;
    } cases[] = {
        {"7", "8", "Albert COBURG, Prince Consort is the husband and first cousin of Victoria KENT, Queen."},
        {"8", "7", "Victoria KENT, Queen is the wife and first cousin of Albert COBURG, Prince Consort."},
        {"25", "20", "Adam LINE is the 3rd great-grandfather of G5 LINE."},
        {"24", "20", "Adam LINE is the great-great-grandfather of G4 LINE."},
        {"20", "70", "Zoe LINE is the 48th great-granddaughter of Adam LINE."},
        {"25", "90", "Abel LINE is the 3rd great-uncle of G5 LINE."},
        {"90", "70", "Zoe LINE is the 48th great-niece of Abel LINE."},
        {"10", "15",
         "Otto BAUER and Greta ROTH are linked by marriage only: Greta ROTH is Otto BAUER's wife's brother's wife."},
        {"15", "10",
         "Greta ROTH and Otto BAUER are linked by marriage only: Otto BAUER is Greta ROTH's husband's sister's "
         "husband."},
        {"14", "15", "Greta ROTH is the daughter-in-law of Rosa LENZ."},
        {"7", "99", "No relationship was found between Victoria KENT, Queen and Ida ALONE."},
    };
    for (const auto& c : cases) {
        ProcessResult result = run({"relationship", kin.string(), c.first, c.second});
        ASSERT_EQ(result.status, 0) << result.err;
        // The whole report is printed with a failure, since the sentence alone does not show how
        // its lines were broken.
        EXPECT_EQ(sentenceOf(result.out), c.sentence) << c.first << " and " << c.second << "\n" << result.out;
    }
    // The line of marriages, one person a line after the sentence.
    const std::string inLaws = run({"relationship", kin.string(), "10", "15"}).out;
    const std::size_t line = inLaws.find("\nBy marriage:\n");
    ASSERT_NE(line, std::string::npos) << inLaws;
    // The heading with the newline on either side is 14 characters long, so the stream starts at
    // the first person under it.
    std::istringstream people(inLaws.substr(line + 14));
    // The path goes over a parent: from the wife up to her father and down again to her brother.
    // So five people are listed, although the sentence names just the two at its ends.
    for (const char* name : {"Otto BAUER", "Hilde KRAUSE", "Paul KRAUSE", "Kurt KRAUSE", "Greta ROTH"}) {
        std::string row;
        std::getline(people, row);
        EXPECT_TRUE(row.starts_with("  " + std::string(name) + " ")) << row;
    }
    // A couple who are cousins: the marriage, then the common ancestors.
    const std::string couple = run({"relationship", kin.string(), "7", "8"}).out;
    const std::size_t married = couple.find("By marriage:");
    EXPECT_NE(married, std::string::npos) << couple;
    EXPECT_GT(couple.find("Common ancestors: Franz COBURG and Augusta REUSS"), married) << couple;
}

// ------------------------------------------------------------------------------

TEST_F(CommandLine, FindListsTheMatchesInRinOrder) {
    // A row is the RIN, the name and the birth, parted by tabs, with underscores for the parts of
    // a date that are not known. A deleted record is listed as well, with a fourth field that says
    // so.
    const std::string db = database.string();
    ProcessResult lindqvist = run({"find", "--surname=lindqvist", db});
    EXPECT_EQ(lindqvist.status, 0);
    EXPECT_EQ(lindqvist.out, "1\tErik Johan LINDQVIST\t12 Mar 1821\n3\tNils LINDQVIST\t___ ____ _____\tdeleted\n")
        << lindqvist.out;
    // Accented texts in UTF-8, taken as stored, else in the code page's
    // capitals with the letters it lacks folded (Ô as ô).
    EXPECT_EQ(run({"find", "--surname=Côté", "--sex=f", db}).out, "2\tMarie-Louise CÔTÉ\tABT  ___ ____ 1825\n");
    EXPECT_EQ(run({"find", "--surname=CÔTÉ", "--sex=f", db}).out, "2\tMarie-Louise CÔTÉ\tABT  ___ ____ 1825\n");
    // One letter more than the surname on record: a surname must match whole, and without a match
    // the status is 1.
    EXPECT_EQ(run({"find", "--surname=CÔTÉS", db}).status, 1);
    // Criteria of different kinds are joined, and a person has to meet both. The first two bytes,
    // the RIN and its tab, are enough to tell who comes first.
    EXPECT_EQ(run({"find", "--birth-place1=Québec", "--birth-date=abt 1825", db}).out.substr(0, 2), "2\t");
    EXPECT_EQ(run({"find", "--birth-date=12 mar 1821", "--birth-place4=Sverige", db}).out.substr(0, 2), "1\t");
    // An empty text sets nothing; no criterion at all lists every record.
    EXPECT_EQ(run({"find", "--surname=", "--sex=F", db}).out.substr(0, 2), "2\t");
    // Only the lengths are compared: an empty criterion has to leave as much in the list as no
    // criterion.
    EXPECT_EQ(run({"find", db}).out.size(), run({"find", "--surname=", db}).out.size());
}

// Astrid (born 2001, with a note) is the living daughter of Erik, who has
// died; her husband Olof (born 1970) is living too. Each text of theirs is
// one that nothing else in the database holds.
constexpr const char* livingFamily = R"(
person 1
  surname  Lindqvist
  given    Erik
  sex      M
  birth    12 MAR 1921 | Göteborg
  death    1999 | Lund
person 2
  surname  Lindqvist
  given    Astrid, Maja
  title    Dr.
  sex      F
  birth    3 MAY 2001 | Malmö
  id       ASTRID-ID
  note     A letter from Kiruna.
person 3
  surname  Berg
  given    Olof
  sex      M
  christening 1970 | Uppsala
person 4
  surname  Holm
  given    Greta
  sex      F
  birth    1925 | Göteborg
  death    2010 | Lund
marriage 1
  husband  1
  wife     4
  children 2
marriage 2
  husband  3
  wife     2
  married  4 JUL 2022 | Visby
)";

// Every command that shows people keeps the living private with
// --private-living, as the site does by default: "Living" and the surname,
// nothing of their names, dates, places, title, ID or notes; without it
// they are shown as recorded.
TEST_F(CommandLine, PrivateLivingKeepsTheLivingPrivateInEveryCommand) {
    // First the commands are run with and without the option, then find is asked for things it
    // must not give away, then the site is searched file by file.
    const fs::path living = folder.path() / "living";
    fs::create_directory(living);
    buildFixture(living.string(), livingFamily);
    const std::string db = living.string();
    // Words that belong to the two living people alone. A place or year that one of the dead had
    // too would turn up in the output rightly and fail the test, so a change to the family above
    // must keep these words apart.
    const std::vector<std::string> private_ = {"Astrid", "Maja", "Dr.",  "2001",    "Malmö", "ASTRID-ID",
                                               "Kiruna", "Olof", "1970", "Uppsala", "2022",  "Visby"};
    const std::vector<std::vector<std::string>> commands = {
        {"worksheet", db, "2"},
        {"worksheet", db, "all"},
        {"worksheet", "--format=printer", db, "1"},
        {"pedigree", db, "2"},
        {"descendants", "--generations=all", db, "1"},
        {"relationship", db, "1", "2"},
        {"relationship", db, "3", "1"},
        {"find", db},
        {"find", "--format=json", db},
        {"gedcom", db},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front() + " " + command[1]);
        // A copy of the command with --private-living right after its name; the rest stays the
        // same, so the option is the sole difference between the two runs.
        std::vector<std::string> kept = command;
        kept.insert(kept.begin() + 1, "--private-living");
        const ProcessResult shown = run(command);
        const ProcessResult privately = run(kept);
        ASSERT_EQ(shown.status, 0) << shown.err;
        ASSERT_EQ(privately.status, 0) << privately.err;
        // Without the option the name must be there. Otherwise its absence below would say
        // nothing, as the command might not show this person at all.
        EXPECT_NE(shown.out.find("Astrid"), std::string::npos) << shown.out;
        for (const std::string& text : private_) EXPECT_EQ(privately.out.find(text), std::string::npos) << text;
        // Her surname as each shows a surname: in capitals, or as stored in
        // the data fields of JSON and GEDCOM.
        const char* const herName = command.front() == "gedcom"     ? "1 NAME Living /Lindqvist/"
                                    : command[1] == "--format=json" ? R"("surname":"Lindqvist","given":["Living"])"
                                                                    : "Living LINDQVIST";
        EXPECT_NE(privately.out.find(herName), std::string::npos) << privately.out;
        // The dead are shown as they are.
        EXPECT_NE(privately.out.find("Erik"), std::string::npos) << privately.out;
    }

    // find matches the living only on what it shows of them, so that no one
    // is found by what is kept private; a deleted record is left out.
    const struct {
        // What is still shown still matches: the surname finds RIN 2 and the sex finds RIN 3. A
        // given name, a birth, a place or a title finds nobody living, because an answer would
        // confirm what the output hides.
        std::string criterion;
        // The RINs expected, a line for each; empty means no match, and then the status is 1
        // instead of 0.
        std::string rins;
    } finds[] = {
        {"--given1=Astrid", ""},        {"--name=astrid", ""}, {"--born=2001", ""},
        {"--birth-place1=Malmö", ""},   {"--title=Dr.", ""},   {"--surname=Lindqvist", "1\n2\n"},
        {"--name=lindqvist", "1\n2\n"}, {"--sex=M", "1\n3\n"}, {"--name=erik", "1\n"},
    };
    for (const auto& find : finds) {
        const ProcessResult found = run({"find", "--private-living", find.criterion, db});
        EXPECT_EQ(found.status, find.rins.empty() ? 1 : 0) << find.criterion << found.err;
        std::string rins;
        std::istringstream lines(found.out);
        // Keeps the text before the first tab, the RIN, and drops the rest of the row.
        for (std::string line; std::getline(lines, line);) rins += line.substr(0, line.find('\t')) + "\n";
        EXPECT_EQ(rins, find.rins) << find.criterion;
    }
    // The other database, where nobody counts as living: the dates stay, and RIN 3, deleted, which
    // a plain find lists with a remark, is gone.
    EXPECT_EQ(run({"find", "--private-living", "--surname=Lindqvist", database.string()}).out,
              "1\tErik Johan LINDQVIST\t12 Mar 1821\n");

    // The site keeps them private by default, and with --private-living.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"site", "-o", "private", db}, {"site", "--private-living", "-o", "private", db}}) {
        const ProcessResult written = run(arguments);
        ASSERT_EQ(written.status, 0) << written.err;
        // The second pass writes to the folder the first one made and has to report the same,
        // since the option asks for what the site does by itself.
        EXPECT_TRUE(written.out.ends_with(" pages for 4 people to private/ (2 living kept private)\n")) << written.out;
        // All files are read and not just the pages, as the search has its names in a script
        // beside them.
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path() / "private")) {
            if (!file.is_regular_file()) continue;
            const std::string page = fileBytes(file.path().string());
            for (const std::string& text : private_) EXPECT_EQ(page.find(text), std::string::npos) << text << file;
        }
    }
}

TEST_F(CommandLine, AReaderThatGoesAwayEndsTheJobQuietly) {
    // Enough worksheets that the pipe fills long before the end.
    std::vector<std::string> arguments = {"worksheet", database.string()};
    // The same RIN 111 times over: a RIN may be repeated, and a small database gives a long
    // output.
    arguments.insert(arguments.end(), 111, "1");
    ProcessResult cut = runProgram(folder.path(), arguments, std::size_t{100});
    EXPECT_EQ(cut.out.size(), 100u);
    // 1 is the program's own exit status. Had the broken pipe killed it, the status would be 128 +
    // 13 = 141, so the program has to notice the failing write and end by itself.
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "");
}

// The plain export is made first and kept; the file of -o, the version named outright and the
// warnings for 7.0 are compared with what came before.
TEST_F(CommandLine, GedcomWritesTheDatabaseAndWarnsOfDamagedLinks) {
    const std::string db = database.string();
    ProcessResult toStdout = run({"gedcom", db});
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.err, "");
    EXPECT_TRUE(toStdout.out.starts_with("0 HEAD\r\n1 SOUR KINSCRIBE\r\n2 VERS " KINSCRIBE_VERSION "\r\n"));
    EXPECT_TRUE(toStdout.out.ends_with("\r\n0 TRLR\r\n"));
    EXPECT_NE(toStdout.out.find("0 @I1@ INDI\r\n1 NAME Erik Johan /Lindqvist/\r\n"), std::string::npos);
    EXPECT_NE(toStdout.out.find("2 PLAC Göteborg, , Västergötland, Sverige\r\n"), std::string::npos);
    EXPECT_EQ(toStdout.out.find("@I3@"), std::string::npos);  // deleted

    // The same file with -o, but for the moment of the export in HEAD.
    ProcessResult toFile = run({"gedcom", "--output=db.ged", db});
    ASSERT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    // Cuts from the DATE line of the header up to the SUBM line, which takes the TIME line along.
    // Two exports may fall on different seconds, and without this the comparison would fail now
    // and then. It needs both lines in the text, with this DATE as the first one at level 1.
    auto withoutStamp = [](std::string text) {
        std::size_t date = text.find("1 DATE ");
        return text.erase(date, text.find("1 SUBM") - date);
    };
    EXPECT_EQ(withoutStamp(fileBytes((folder.path() / "db.ged").string())), withoutStamp(toStdout.out));

    // Damaged links: one warning line each on stderr, and still a whole file.
    fs::create_directory(folder.path() / "links");
    buildFixture((folder.path() / "links").string(), R"(
person 1
  surname  Lindqvist
  sex      M
  set      parentsMarriageNo 9
person 2
  surname  Lindqvist
  sex      D
marriage 1
  husband  1
  wife     2
)");
    ProcessResult damaged = run({"gedcom", "links"});
    EXPECT_EQ(damaged.status, 0);
    // Marriage 9 does not exist and RIN 2 is deleted. Each broken link gives a warning of its own
    // and the status stays 0, because the rest of the database is written.
    EXPECT_EQ(damaged.err, "kinscribe: warning: RIN 1: parents' marriage 9 is not in the database; left out\n"
                           "kinscribe: warning: marriage 1: wife RIN 2 is deleted; left out\n");
    // The family keeps its husband and has no WIFE line at all, so no pointer leads to a record
    // that is not in the file.
    EXPECT_TRUE(damaged.out.ends_with("0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 RIN 1\r\n0 TRLR\r\n")) << damaged.out;

    // 5.5.1 named is the default; 7.0 the same records in 7.0's form, with
    // the same warnings.
    EXPECT_EQ(withoutStamp(run({"gedcom", "--gedcom-version=5.5.1", db}).out), withoutStamp(toStdout.out));
    ProcessResult seven = run({"gedcom", "--gedcom-version=7.0", db});
    ASSERT_EQ(seven.status, 0) << seven.err;
    EXPECT_EQ(seven.err, "");
    // A file of 7.0 begins with the byte order mark of UTF-8. The literal is split after \\xBF
    // because the 0 of the next line is a hex digit and would be read as part of the escape.
    EXPECT_TRUE(seven.out.starts_with("\xEF\xBB\xBF"
                                      "0 HEAD\r\n1 GEDC\r\n2 VERS 7.0\r\n1 SOUR KINSCRIBE\r\n2 VERS " KINSCRIBE_VERSION
                                      "\r\n"))
        << seven.out.substr(0, 80);
    const std::size_t time = seven.out.find("\r\n2 TIME ");
    ASSERT_NE(time, std::string::npos);
    // The searched text is 9 characters long, CR and LF included, and the time hh:mm:ss another 8,
    // so the Z of UTC stands 17 after the start.
    EXPECT_EQ(seven.out.substr(time + 17, 3), "Z\r\n") << "in UTC";
    // Compared with an empty list rather than counted, so that a failure prints the faults found.
    EXPECT_EQ(checkGedcom7(seven.out).faults, std::vector<std::string>{});
    EXPECT_NE(seven.out.find("0 @I1@ INDI\r\n1 NAME Erik Johan /Lindqvist/\r\n"), std::string::npos);
    ProcessResult sevenDamaged = run({"gedcom", "--gedcom-version=7.0", "links"});
    EXPECT_EQ(sevenDamaged.status, 0);
    EXPECT_EQ(sevenDamaged.err, damaged.err);
    // The same family as in 5.5.1 without the line \"1 RIN 1\".
    EXPECT_TRUE(sevenDamaged.out.ends_with("0 @F1@ FAM\r\n1 HUSB @I1@\r\n0 TRLR\r\n")) << sevenDamaged.out;

    // A reader that goes away: quietly, status 1. The file is larger than a
    // pipe holds.
    std::string many;
    for (int rin = 1; rin <= 3000; ++rin) many += "person " + std::to_string(rin) + "\n  surname Lindqvist\n";
    fs::create_directory(folder.path() / "many");
    buildFixture((folder.path() / "many").string(), many);
    ProcessResult cut = runProgram(folder.path(), {"gedcom", "many"}, std::size_t{10});
    // Ten bytes: the first line is 8 with its CR and LF, and two more come from the second.
    EXPECT_EQ(cut.out, "0 HEAD\r\n1 ");
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "");
}

// SOURCE_DATE_EPOCH is the moment of an export when it is a number of seconds
// from the start of 1900 to the end of 9999. Anything else is said and today is used, so
// that a clock far off never shows the living.
TEST_F(CommandLine, SourceDateEpochOutsideItsYearsIsRefusedAndTodayUsed) {
    fs::create_directory(folder.path() / "young");
    // Born in 2000 with no death, so whether this person counts as living depends on the day of
    // the export alone. The given name occurs nowhere else, which makes it the sign to look for in
    // the output.
    buildFixture((folder.path() / "young").string(), "person 1\n  surname Young\n  given Zephyra\n  birth 2000\n");
    // The HEAD's DATE and TIME lines.
    const auto stampOf = [](const std::string& gedcom) {
        // Looks for TIME after DATE, so that both belong to the header. The piece ends 15
        // characters past the start of the TIME line: 7 for \"2 TIME \" and 8 for hh:mm:ss. If
        // either is missing the result is empty, which no expected stamp matches.
        const std::size_t date = gedcom.find("1 DATE ");
        const std::size_t time = gedcom.find("2 TIME ", date);
        return date == std::string::npos || time == std::string::npos ? std::string()
                                                                      : gedcom.substr(date, time + 15 - date);
    };
    // Sets the variable in the test's own environment, which runProgram passes on, and removes it
    // after the run, so that no later run inherits it. No value at all and an empty value are two
    // different things here, hence the optional.
    const auto withEpoch = [&](const std::optional<std::string>& epoch, const std::vector<std::string>& arguments) {
        if (epoch) {
            setenv("SOURCE_DATE_EPOCH", epoch->c_str(), 1);
        } else {
            unsetenv("SOURCE_DATE_EPOCH");
        }
        ProcessResult result = run(arguments);
        unsetenv("SOURCE_DATE_EPOCH");
        return result;
    };
    // 20 characters hold the DATE line: 7, then up to 11 for the date, then CR and LF. The time
    // after it is left out, since later runs will have another one.
    const std::string today = stampOf(withEpoch(std::nullopt, {"gedcom", "young"}).out).substr(0, 20);
    ASSERT_TRUE(today.starts_with("1 DATE ")) << today;

    const struct {
        std::string epoch;
        std::string stamp;  // "" when refused: today's date
        // Whether the name must be hidden: true wherever the day used is 1970, 2026 or today,
        // false at the end of 9999, when no one born in 2000 is taken to be alive. The numbers on
        // either side of the limits are tried: 253402300799 is the last second of 9999 and one
        // more is refused; -2208988800 is the first of 1900 and one less is refused. The very long
        // ones are at and past the end of 64 bits and must not wrap around into the range.
        bool living;        // on the export's day
    } cases[] = {
        {"0", "1 DATE 1 JAN 1970\r\n2 TIME 00:00:00", true},
        {"1781049600", "1 DATE 10 JUN 2026\r\n2 TIME 00:00:00", true},
        {"0000000001", "1 DATE 1 JAN 1970\r\n2 TIME 00:00:01", true},
        {"253402300799", "1 DATE 31 DEC 9999\r\n2 TIME 23:59:59", false},
        {"253402300800", "", true},
        {"9223372036854775807", "", true},
        {"99999999999999999999", "", true},
        {"-1", "1 DATE 31 DEC 1969\r\n2 TIME 23:59:59", true},
        {"-2208988800", "1 DATE 1 JAN 1900\r\n2 TIME 00:00:00", true},
        {"-2208988801", "", true},
        {"-", "", true},
        {"--1", "", true},
        {"-9223372036854775808", "", true},
        {"+5", "", true},
        {" 5", "", true},
        {"5 ", "", true},
        {"12abc", "", true},
        {"1.5", "", true},
        {"soon", "", true},
    };
    int site = 0;
    for (const auto& c : cases) {
        // The warning repeats the value as it was set, blanks and signs included. For an accepted
        // value nothing may be on stderr, so the empty text is compared as well.
        const std::string warning = c.stamp.empty()
                                        ? "kinscribe: warning: SOURCE_DATE_EPOCH=" + c.epoch +
                                              " is not a number of seconds from the start of 1900 to the end of "
                                              "9999; today is used\n"
                                        : "";
        const ProcessResult gedcom = withEpoch(c.epoch, {"gedcom", "--private-living", "young"});
        EXPECT_EQ(gedcom.status, 0) << c.epoch;
        EXPECT_EQ(gedcom.err, warning) << c.epoch;
        const std::string stamp = stampOf(gedcom.out);
        if (c.stamp.empty()) {
            // Refused: the header must have today's date, not one made from the part of the value
            // that could be read, such as 12 out of 12abc.
            EXPECT_TRUE(stamp.starts_with(today)) << c.epoch << ": " << stamp;
        } else {
            EXPECT_EQ(stamp, c.stamp) << c.epoch;
        }
        // Hidden and living must agree in both directions: a name shown too early fails, and so
        // does one still hidden in 9999.
        EXPECT_EQ(gedcom.out.find("Zephyra") == std::string::npos, c.living) << c.epoch;
        // Without --private-living the stamp alone reads the clock.
        EXPECT_EQ(withEpoch(c.epoch, {"gedcom", "young"}).err, warning) << c.epoch;

        // A new folder for each case, so that no page of the case before can be taken for one of
        // this.
        const std::string siteFolder = "site" + std::to_string(++site);
        const ProcessResult written = withEpoch(c.epoch, {"site", "-o", siteFolder, "young"});
        EXPECT_EQ(written.status, 0) << c.epoch << written.err;
        EXPECT_EQ(written.err, warning) << c.epoch;
        bool shown = false;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path() / siteFolder)) {
            // The site hides the living without being asked to, so no option is needed above. One
            // file with the name in it is enough to count as shown.
            if (entry.is_regular_file() && fileBytes(entry.path()).find("Zephyra") != std::string::npos) shown = true;
        }
        EXPECT_EQ(!shown, c.living) << c.epoch;
    }
    // Empty, as the variable cannot be made on every system: not set.
    EXPECT_EQ(withEpoch("", {"gedcom", "young"}).err, "");
}

// --- Beside the interactive program ----------------------------------------------

class BesideTheScreens : public testing::Test, public e2e::ProgramRun {
protected:
    // The database is in the folder itself here, not in a db below it, because the interactive
    // program and the command line are to work on the same files. The terminal is not started yet;
    // the tests do that.
    void SetUp() override { buildFixture(folder.path().string(), e2e::sampleFamily()); }
    // Runs the command line in the folder that holds the database; the tests below then give it as
    // A:.
    ProcessResult command(const std::vector<std::string>& arguments) { return runProgram(folder.path(), arguments); }
};

TEST_F(BesideTheScreens, Cp437WorksheetsAreTheBytesOfTheFileOutput) {
    // One session serves all the worksheets, so each pass has to leave the program at the identify
    // menu for the next.
    ASSERT_TRUE(startAtIdentifyMenu());
    for (const auto& [rin, notesKey, option] :
         {std::tuple{1, "y", ""}, std::tuple{1, "n", "--no-notes"}, std::tuple{8, "y", ""}}) {
        SCOPED_TRACE(rin);
        // The screens write the worksheet to SHEET.TXT first, with the notes or without them as
        // the key says. The command line is then asked for the same one, and the two must agree to
        // the byte.
        ASSERT_TRUE(e2e::worksheetToFile(*session, folder.path(), rin, "SHEET.TXT", notesKey, "SHEET.TXT", "Enter"));
        std::vector<std::string> arguments = {"worksheet", "--encoding=cp437", "A:", std::to_string(rin)};
        // The option goes right after the command's name. An empty one is left out, as it would be
        // passed on as an argument of its own.
        if (*option != '\0') arguments.insert(arguments.begin() + 1, option);
        ProcessResult written = command(arguments);
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, fileBytes((folder.path() / "SHEET.TXT").string()));
        // Removed before the next pass, which uses the same name, so that its result cannot be
        // compared with a file left over from this one.
        fs::remove(folder.path() / "SHEET.TXT");
    }
}

// The RINs the search form offers for a surname and a sex, passed over one
// by one to the end of the scan.
AssertionResult offeredRins(e2e::TmuxSession& session, const std::string& surname, const std::string& sex,
                            std::string& rins) {
    if (auto form = e2e::openSearchForm(session); !form) return form;
    session.typeText(surname);
    // The typed text has to be on the screen before the next keys are sent; keys sent ahead of the
    // program could end up in another field.
    if (auto typed = textAppears(session, 3, 10, surname); !typed) return typed;
    session.pressKeys({"Tab", "Tab"});
    // Two Tabs lead to the field for the sex. The cursor is waited for there, or the letter might
    // go into the field in between. An empty sex types nothing and leaves the field blank.
    if (auto there = e2e::cursorMovesTo(session, 3, 59); !there) return there;
    session.typeText(sex);
    session.pressKeys({"F1"});
    // Each round waits for row 23 to show a candidate or one of the two ends of the scan, takes
    // down the RIN, declines it and lets the search go on.
    for (;;) {
        auto shown = e2e::screenShows(
            session,
            [](const e2e::Screen& screen) {
                return screen.text(23, 1, 6) == "RIN = " || screen.text(23, 1, 15) == "No more matches" ||
                       screen.text(23, 1, 14) == "No match found";
            },
            "a candidate or the end of the scan");
        if (!shown) return shown;
        const e2e::Screen screen = session.lastScreen();
        // Anything but a candidate means that the scan has ended, whether after some matches or
        // with none, and rins is complete.
        if (screen.text(23, 1, 6) != "RIN = ") break;
        // Kept whole, so that the wait at the end of the round can tell this candidate's row from
        // the next one's. Without that the old row could be read again and its RIN added twice.
        const std::string row = screen.text(23, 1, 40);
        // The number begins after the six characters of \"RIN = \" and ends at the next blank:
        // \"RIN = 12 \" has that blank at 8, and 8 - 6 = 2 characters give 12.
        const std::string rin = row.substr(6, row.find(' ', 6) - 6);
        rins += rin + "\n";
        session.pressKeys({"n"});
        if (auto asked = textAppears(session, 23, 1, "Continue with the search? (Y/N)"); !asked) return asked;
        session.pressKeys({"y"});
        // The next candidate replaces this one's question.
        auto moved = e2e::screenShows(
            session,
            [&](const e2e::Screen& next) { return next.text(23, 1, 40) != row && next.text(23, 1, 8) != "Continue"; },
            "the scan going on past RIN " + rin);
        if (!moved) return moved;
    }
    // Leaves the message at the end of the scan and waits for the identify menu, where the next
    // call expects to start.
    session.pressKeys({"Enter"});
    return e2e::identifyMenuReturns(session);
}

TEST_F(BesideTheScreens, FindGivesTheRinsTheSearchFormOffers) {
    ASSERT_TRUE(startAtIdentifyMenu());
    // The surnames are typed in small letters and with a capital, and the sexes as F, as m and not
    // at all, so that both ways of searching have to treat case alike.
    for (const auto& [surname, sex] : {std::pair{"tremblay", ""}, std::pair{"Brandt", "F"}, std::pair{"brandt", "m"}}) {
        SCOPED_TRACE(surname + std::string(" ") + sex);
        std::string offered;
        ASSERT_TRUE(offeredRins(*session, surname, sex, offered));
        std::vector<std::string> arguments = {"find", std::string("--surname=") + surname, "A:"};
        if (*sex != '\0') arguments.insert(arguments.begin() + 1, std::string("--sex=") + sex);
        ProcessResult found = command(arguments);
        ASSERT_EQ(found.status, 0) << found.err;
        std::string rins;
        // Takes the text before the tab of each row and moves on past the newline;
        // \"12\\tAnna\\n\" gives \"12\\n\", the form offeredRins makes.
        for (std::size_t start = 0; start < found.out.size();) {
            std::size_t end = found.out.find('\n', start);
            rins += found.out.substr(start, found.out.find('\t', start) - start) + "\n";
            start = end + 1;
        }
        // Two empty lists would be equal as well, so there must be something in them for the
        // comparison to mean anything.
        EXPECT_FALSE(rins.empty());
        // Compared as one text, so the order has to agree and not only the set of RINs.
        EXPECT_EQ(rins, offered);
    }
}

}  // namespace
