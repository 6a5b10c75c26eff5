#include "e2e_flows.h"

#include <utility>

namespace e2e {

using namespace std::chrono_literals;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

std::string sampleFamily() { return fileBytes(KINSCRIBE_SAMPLE_DESCRIPTION); }

std::vector<std::string> crLfLines(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        pieces.push_back(text.substr(start, end - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

AssertionResult screenShows(TmuxSession& session, const std::function<bool(const Screen&)>& condition,
                            std::string_view what) {
    // A wait begun after the end reads the shell's screen: only an end
    // meanwhile cuts it short.
    const bool endedBefore = session.waitForExit(0ms).has_value();
    std::optional<int> ended;
    bool met = session.waitUntil([&](const Screen& screen) {
        if (condition(screen)) return true;
        if (!endedBefore) ended = session.waitForExit(0ms);
        return ended.has_value();
    });
    if (met && !ended) return AssertionSuccess();
    AssertionResult failure = AssertionFailure();
    failure << "waiting for " << what << ": ";
    if (ended) {
        failure << "the program ended with status " << *ended << "; standard error: " << session.errorOutput() << "\n";
    } else {
        failure << "not there in time\n";
    }
    return failure << session.lastScreen().dump();
}

AssertionResult textAppears(TmuxSession& session, int row, int column, std::string_view text) {
    const int length = static_cast<int>(utf8Characters(text).size());
    return screenShows(
        session, [&](const Screen& screen) { return screen.text(row, column, length) == text; },
        "'" + std::string(text) + "' at row " + std::to_string(row) + " column " + std::to_string(column));
}

AssertionResult textShown(TmuxSession& session, std::string_view text) {
    return screenShows(
        session, [&](const Screen& screen) { return screen.contains(text); },
        "'" + std::string(text) + "' on the screen");
}

AssertionResult screenBecomes(TmuxSession& session, const Screen& expected, bool expectedIsCapture) {
    AssertionResult result = screenShows(
        session,
        [&](const Screen& screen) { return screenDifferences(screen, expected, expectedIsCapture).empty(); },
        "the expected screen");
    if (!result) result << screenDifferences(session.lastScreen(), expected, expectedIsCapture);
    return result;
}

bool cursorIsAt(TmuxSession& session, int row, int column) {
    return session.paneFormat("#{cursor_y},#{cursor_x}") == std::to_string(row - 1) + "," + std::to_string(column - 1);
}

AssertionResult cursorMovesTo(TmuxSession& session, int row, int column) {
    AssertionResult result = screenShows(
        session, [&](const Screen&) { return cursorIsAt(session, row, column); },
        "the cursor at row " + std::to_string(row) + " column " + std::to_string(column));
    if (!result) result << "the cursor is at (x,y from 0) " << session.paneFormat("#{cursor_x},#{cursor_y}") << "\n";
    return result;
}

bool identifyMenuAlone(const Screen& screen) {
    constexpr int top = 10, left = 24, bottom = 15, right = 62;
    if (screen.text(10, 29, 28) != identifyMenuTitle || screen.text(11, 26, 12) != "1.  Know RIN" ||
        screen.at(11, 26).background != 0 || screen.at(12, 26).background != 7) {
        return false;
    }
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (row >= top && row <= bottom && column >= left && column <= right) continue;
            const Cell& cell = screen.at(row, column);
            if (cell.glyph != " " || (cell.reported && cell.background != 1)) return false;
        }
    }
    return true;
}

AssertionResult identifyMenuReturns(TmuxSession& session) {
    return screenShows(session, identifyMenuAlone, "the identify menu alone on a cleared screen");
}

AssertionResult locationMenuShown(TmuxSession& session) { return textAppears(session, 11, 21, locationMenuTitle); }

AssertionResult startAtIdentifyMenu(TmuxSession& session) {
    if (auto menu = locationMenuShown(session); !menu) return menu;
    session.pressKeys({"1"});
    return identifyMenuReturns(session);
}

void ProgramRun::start(SessionOptions options) {
    if (options.workingDirectory.empty()) options.workingDirectory = folder.path();
    session.emplace(std::move(options));
}

AssertionResult ProgramRun::startAtIdentifyMenu(SessionOptions options) {
    start(std::move(options));
    return e2e::startAtIdentifyMenu(*session);
}

AssertionResult knowRin(TmuxSession& session, std::string_view reply) {
    session.pressKeys({"1"});
    if (auto asked = textAppears(session, 20, 1, "Which RIN? "); !asked) return asked;
    if (auto colours = coloured(session.lastScreen(), 20, 1, "Which RIN? ", 7, 1); !colours) return colours;
    session.typeText(reply);
    session.pressKeys({"Enter"});
    return AssertionSuccess();
}

AssertionResult confirmRin(TmuxSession& session, int rin) {
    if (auto typed = knowRin(session, std::to_string(rin)); !typed) return typed;
    const std::string question = "RIN = " + std::to_string(rin) + "  Is this the individual? (Y/N)";
    if (auto asked = textAppears(session, 23, 1, question); !asked) return asked;
    session.pressKeys({"Y"});
    return AssertionSuccess();
}

AssertionResult toOutputMenu(TmuxSession& session, int rin) {
    if (auto confirmed = confirmRin(session, rin); !confirmed) return confirmed;
    return textAppears(session, 10, 21, " What is the location of the output?");
}

AssertionResult nameFile(TmuxSession& session, std::string_view typed) {
    session.pressKeys({"3"});
    const std::string question = "Location and name of file: ";
    if (auto asked = textAppears(session, 18, 15, question); !asked) return asked;
    if (auto colours = coloured(session.lastScreen(), 18, 15, question, 7, 1); !colours) return colours;
    if (!typed.empty()) session.typeText(typed);
    session.pressKeys({"Enter"});
    return AssertionSuccess();
}

AssertionResult answerNotes(TmuxSession& session, const std::string& key, int foreground, int background) {
    const std::string question = "Print Notes? (Y/N) <Y> ";
    if (auto asked = textAppears(session, 21, 15, question); !asked) return asked;
    if (auto colours = coloured(session.lastScreen(), 21, 15, question, foreground, background); !colours) {
        return colours;
    }
    session.pressKeys({key});
    return AssertionSuccess();
}

AssertionResult fileWritten(TmuxSession& session, const std::filesystem::path& folder, const std::string& writtenAs,
                            const std::string& closingKey) {
    // The prompt comes once the file is complete and closed.
    if (auto closing = textAppears(session, 24, 30, "Hit <Enter>"); !closing) return closing;
    const Screen screen = session.lastScreen();
    if (auto prompt = coloured(screen, 24, 30, "Hit <Enter>", 14, 4); !prompt) return prompt;
    // Columns 37 to 80 hold the path; a longer one keeps its end.
    std::string path = std::filesystem::canonical(folder).string() + "/" + writtenAs;
    if (path.size() > 44) path = "..." + path.substr(path.size() - 41);
    if (auto writing = coloured(screen, 12, 20, "Writing to file: " + path, 14, 4); !writing) return writing;
    session.pressKeys({closingKey});
    return identifyMenuReturns(session);
}

AssertionResult worksheetToFile(TmuxSession& session, const std::filesystem::path& folder, int rin,
                                const std::string& typed, const std::string& notesKey, const std::string& writtenAs,
                                const std::string& closingKey) {
    if (auto menu = toOutputMenu(session, rin); !menu) return menu;
    if (auto named = nameFile(session, typed); !named) return named;
    if (auto answered = answerNotes(session, notesKey, 7, 1); !answered) return answered;
    return fileWritten(session, folder, writtenAs, closingKey);
}

AssertionResult openSearchForm(TmuxSession& session) {
    session.pressKeys({"2"});
    auto form = screenShows(
        session,
        [](const Screen& screen) {
            return screen.text(1, 31, 17) == "Individual Search" && screen.text(25, 1, 23) == "F1 - Search   F2 - Quit";
        },
        "the search form with its legend");
    if (!form) return form;
    return cursorMovesTo(session, 3, 10);
}

AssertionResult leaveSearchForm(TmuxSession& session, const std::string& yesKey) {
    session.pressKeys({"F2"});
    if (auto asked = textAppears(session, 23, 1, "Are you sure? (Y/N)"); !asked) return asked;
    session.pressKeys({yesKey});
    return identifyMenuReturns(session);
}

AssertionResult leavesCleanly(TmuxSession& session) {
    session.pressKeys({"4"});
    std::optional<int> status = session.waitForExit();
    if (!status) return AssertionFailure() << "the program did not end:\n" << session.screen().dump();
    if (*status != 0 || !session.errorOutput().empty()) {
        return AssertionFailure() << "ended with status " << *status << "; standard error: " << session.errorOutput();
    }
    return AssertionSuccess();
}

AssertionResult terminalRestored(TmuxSession& session) {
    if (auto banner = textAppears(session, 1, 1, bannerLine); !banner) return banner;
    const std::string modes =
        session.paneFormat("#{alternate_on} #{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}"
                           "#{mouse_sgr_flag} #{keypad_cursor_flag}#{keypad_flag} #{cursor_flag}");
    if (modes != "0 0000 00 1") {
        return AssertionFailure() << "terminal modes (alternate screen, mouse, keypad, cursor) left: " << modes;
    }
    return AssertionSuccess();
}

} // namespace e2e
