#include "report/relationship.h"

#include "database/datefield.h"
#include "database/fileset.h"

#include <string>
#include <string_view>

namespace {

constexpr std::size_t lineWidth = 80;
// Where a path's line has the RIN and the years, after the name.
constexpr std::size_t rinColumn = 48;
constexpr std::size_t yearsColumn = 60;

// The pieces of one line, cut at the line's width: what would stand past it
// is left out, a name piece keeping its RIN.
class CutLine {
public:
    explicit CutLine(DocumentSink& report) : report(report) {}

    CutLine& title(std::string_view text) { return put(&DocumentSink::title, text); }
    CutLine& heading(std::string_view text) { return put(&DocumentSink::heading, text); }
    CutLine& label(std::string_view text) { return put(&DocumentSink::label, text); }
    CutLine& value(std::string_view text) { return put(&DocumentSink::value, text); }
    CutLine& name(std::string_view text, std::int32_t rin) {
        report.name(fit(text), rin);
        return *this;
    }
    // Blanks up to the column (counted from 0), or one where the line is there already.
    CutLine& padTo(std::size_t column) { return value(std::string(used < column ? column - used : 1, ' ')); }
    void end() {
        report.lineEnd();
        used = 0;
    }

private:
    CutLine& put(DocumentSink& (DocumentSink::*piece)(std::string_view), std::string_view text) {
        (report.*piece)(fit(text));
        return *this;
    }
    std::string_view fit(std::string_view text) {
        text = text.substr(0, lineWidth - used);
        used += text.size();
        return text;
    }

    DocumentSink& report;
    std::size_t used = 0;
};

// A sentence's pieces written on as many lines as it takes, each line
// broken after a blank or a hyphen: a relationship many generations up is a
// long word ("great-great-...-grandfather") that must be read whole. A name
// that does not fit on the rest of a line starts the next; one longer than a
// line is cut.
class WrappedSentence {
public:
    explicit WrappedSentence(DocumentSink& report) : report(report) {}

    WrappedSentence& name(std::string_view text, std::int32_t rin) {
        if (used > 0 && used + text.size() > lineWidth) breakLine();
        text = text.substr(0, lineWidth - used);
        report.name(text, rin);
        used += text.size();
        return *this;
    }
    WrappedSentence& value(std::string_view text) {
        while (used + text.size() > lineWidth) {
            const std::size_t room = lineWidth - used;
            if (room == 0) {
                breakLine();
                continue;
            }
            std::size_t split = text.find_last_of(" -", room - 1);
            if (split == std::string_view::npos) {
                // No break within the room: the line ends before the text, or
                // the text is cut where it has no break in a whole line.
                if (used > 0) {
                    breakLine();
                    continue;
                }
                split = room - 1;
            }
            const std::string_view head = text.substr(0, split + 1);
            report.value(head.back() == ' ' ? head.substr(0, head.size() - 1) : head);
            breakLine();
            text.remove_prefix(split + 1);
        }
        if (!text.empty()) report.value(text);
        used += text.size();
        return *this;
    }
    void end() { report.lineEnd(); }

private:
    void breakLine() {
        report.lineEnd();
        used = 0;
    }

    DocumentSink& report;
    std::size_t used = 0;
};

// "1850-1910", "1850-", "-1910", or nothing where neither year is known.
std::string yearsText(const IndividualRecord& individual) {
    const int born = unpackDate(individual.birth.date).year;
    const int died = unpackDate(individual.death.date).year;
    if (born == 0 && died == 0) return "";
    return (born != 0 ? std::to_string(born) : "") + "-" + (died != 0 ? std::to_string(died) : "");
}

void writePerson(FamilyNavigator& family, std::int32_t rin, DocumentSink& report) {
    const IndividualRecord individual = family.individual(rin);
    CutLine line(report);
    line.value("  ").name(family.fullName(individual), rin).padTo(rinColumn).value("RIN " + std::to_string(rin));
    const std::string years = yearsText(individual);
    if (!years.empty()) line.padTo(yearsColumn).value(years);
    line.end();
}

void writeNames(FamilyNavigator& family, const std::vector<std::int32_t>& rins, CutLine& line) {
    for (std::size_t i = 0; i < rins.size(); ++i) {
        if (i > 0) line.value(" and ");
        line.name(family.fullName(rins[i]), rins[i]);
    }
}

void writeAncestry(FamilyNavigator& family, const CommonAncestry& ancestry, DocumentSink& report) {
    report.lineEnd();
    CutLine heading(report);
    heading.heading(ancestry.ancestors.size() > 1 ? "Common ancestors: " : "Common ancestor: ");
    writeNames(family, ancestry.ancestors, heading);
    heading.end();
    // Each path up from its person, the ancestors at its top; none where
    // the person is the ancestor.
    bool first = true;
    for (const std::vector<std::int32_t>* path : {&ancestry.firstPath, &ancestry.secondPath}) {
        if (path->empty()) continue;
        if (!first) report.lineEnd();
        first = false;
        for (std::int32_t rin : *path) writePerson(family, rin, report);
        for (std::int32_t rin : ancestry.ancestors) writePerson(family, rin, report);
    }
}

}  // namespace

void composeRelationship(FamilyNavigator& family, std::int32_t first, std::int32_t second, DocumentSink& report) {
    const Relationship relationship = findRelationship(family, first, second);
    const std::string firstName = family.fullName(first);
    const std::string secondName = family.fullName(second);

    CutLine(report).title("Relationship of ").name(firstName, first).label(" and ").name(secondName, second).end();
    report.lineEnd();
    WrappedSentence sentence(report);
    switch (relationship.kind) {
    case Relationship::Kind::samePerson: sentence.value("Both are the same person.").end(); return;
    case Relationship::Kind::none: sentence.value("no relationship found").end(); return;
    case Relationship::Kind::blood:
    case Relationship::Kind::marriage: break;
    }
    sentence.name(secondName, second)
        .value(" is the " + relationshipName(relationship, family.individual(second).sexCode) + " of ")
        .name(firstName, first)
        .value(".")
        .end();
    if (relationship.kind == Relationship::Kind::marriage) {
        report.lineEnd();
        CutLine(report).heading("By marriage:").end();
        for (std::int32_t rin : relationship.marriageChain) writePerson(family, rin, report);
        return;
    }
    for (const CommonAncestry& ancestry : relationship.ancestries) writeAncestry(family, ancestry, report);
}
