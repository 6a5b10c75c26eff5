#include "search/scan.h"

#include "platform/terminal.h"
#include "search/individualform.h"
#include "search/searchform.h"
#include "ui/prompts.h"
#include "ui/screenlayout.h"

#include <optional>
#include <utility>

namespace {

enum class Offer { taken, skipped, searchEnded };

// Shows the individual and asks whether it is the one; after N, whether to
// go on.
Offer offerCandidate(const FamilyNavigator& family, const ScanMatch& match, ColourPair normal, ColourPair highlight) {
    drawIndividualForm();
    {
        const ReadOperation shown(family.source());
        showIndividual(family, normal.foreground, normal.background, match.individual);
    }
    locate(messageRow, 1);
    setColours(highlight);
    writeText("RIN =");
    writeNumber(match.rin);
    writeText(" Is this the match? (Y/N)");
    setColours(normal);
    if (waitForYesOrNo() == 'Y') return Offer::taken;

    writeAt(messageRow, 1, std::string(matchQuestionBlanks, ' '));
    locate(messageRow, 1);
    setColours(highlight);
    writeText("Continue with the search? (Y/N)");
    setColours(normal);
    if (waitForYesOrNo() == 'N') return Offer::searchEnded;
    writeText(" Y");
    // The scan goes on: the user sees the answer taken.
    updateDisplay();
    return Offer::skipped;
}

}  // namespace

bool findIndividual(const OpenedDatabase& database, std::int32_t& rin, ColourPair normal, ColourPair highlight,
                    const NameListOpener& openNameList) {
    std::optional<SearchCriteria> criteria = enterSearchCriteria(database, normal, highlight, openNameList);
    if (!criteria) {
        rin = -1;
        return false;
    }
    setColours(normal);
    writeAt(messageRow, 1, "Searching ...");
    // The scan may take a while: the user sees that it has begun.
    updateDisplay();

    // The scan's runs of INDIV2.DAT through one handle; each individual
    // offered is an operation of its own.
    const ReadOperation search = database.scanOperation();
    // The form shows names and places; no link is followed.
    const FamilyNavigator& family = database.family();
    MatchScan scan(database.source(), std::move(*criteria));
    bool offered = false;
    while (std::optional<ScanMatch> match = scan.next()) {
        offered = true;
        switch (offerCandidate(family, *match, normal, highlight)) {
        case Offer::taken: rin = match->rin; return true;
        case Offer::searchEnded: rin = -1; return true;
        case Offer::skipped: break;
        }
    }
    // The answered "Continue with the search?" is longer than the message
    // that the caller writes over it next.
    if (offered) writeAt(messageRow, 1, std::string(matchQuestionBlanks, ' '));
    return offered;
}
