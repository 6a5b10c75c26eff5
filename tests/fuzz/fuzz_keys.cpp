// A stream of keys and mouse events driving the whole program on the headless
// machine over a small family: the menus, the RIN question, the individual
// form, the search form and its scan, the output questions and the worksheet.
// Typed characters are limited to letters, digits and blanks, so that an
// output file is always a plain name in the scratch folder.
#include "driver/startup.h"
#include "fixture_builder.h"
#include "headless.h"
#include "platform/fatalerror.h"
#include "recorded_printspool.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char* const family = R"(
person 1
  surname  Weber
  given    Johann, Georg
  sex      M
  birth    5 JAN 1850 | Bern, , Bern, Schweiz
  note     First line
person 2
  surname  Müller
  given    Anna
  sex      F
  birth    ABT 1852 | Bern
person 3
  surname  Weber
  given    Karl
  sex      M
  birth    1875 | Basel
person 4
  surname  Weber
  given    Alt
  sex      D
marriage 1
  husband  1
  wife     2
  married  10 JUN 1874 | Bern
  children 3, 4
)";

const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/kinscribe-fuzz-keys-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        buildFixture(pattern, family);
        if (chdir(pattern.c_str()) != 0) std::abort();
        return pattern;
    }();
    return folder;
}

// What the input bytes stand for: the keys the program tests, typed
// characters, the wheel, the buttons, and pointer moves and clicks.
constexpr KeyCode namedKeys[] = {
    keys::enter,     keys::escape, keys::up,     keys::down,  keys::left,  keys::right,
    keys::home,      keys::end,    keys::insert, keys::del,   keys::tab,   keys::shiftTab,
    keys::backspace, keys::f1,     keys::f2,     keys::ctrlY, keys::ctrlQ, keys::ctrlLeft,
    keys::ctrlRight, keys::pageUp, 'y',          'Y',         'n',         'N',
};
const std::string typedCharacters = "abcdeghilmnortuwyBWEKM0123456789 \x81\x9A";

void pushEvent(std::uint8_t byte) {
    if (byte < 96) {
        headless::pushKey(namedKeys[byte % std::size(namedKeys)]);
    } else if (byte < 208) {
        headless::pushKey(static_cast<unsigned char>(typedCharacters[byte % typedCharacters.size()]));
    } else if (byte < 224) {
        headless::pushMouseMotion((static_cast<int>(byte) - 216) * 4);
    } else if (byte < 232) {
        headless::pushMouseButtons((byte & 1) != 0, (byte & 2) != 0);
    } else {
        // The pointer moved or clicked somewhere over the menus' rows.
        const int row = 10 + (byte & 7);
        headless::pushMouseReport(byte < 244 ? MouseAction::move : MouseAction::click, row, 20 + (byte & 15) * 3);
    }
}

// Output files of a run are not kept: the folder keeps its four database files.
void removeOutputFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder())) {
        std::string name = entry.path().filename().string();
        if (name != "INDIV2.DAT" && name != "MARR2.DAT" && name != "NAME2.DAT" && name != "NOTES2.DAT") {
            std::filesystem::remove_all(entry.path());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scratchFolder();
    headless::reset(true);
    recordedspool::reset();
    headless::pushKey('1');  // the database in the current folder
    for (std::size_t i = 0; i < size; ++i) pushEvent(data[i]);
    try {
        runProgram();
    } catch (const InputExhausted&) {
    } catch (const FatalError&) {
        std::abort();  // the user's own way out is runProgram's return
    }
    removeOutputFiles();
    return 0;
}
