/*
 * Reads GEDCOM bytes into a tree in one pass, then checks the cross references once the tree is
 * complete. Each line is cut into level, xref, tag and value and hung below the latest node of the
 * level above, which a stack of open nodes remembers. A breach of form is added to the faults and
 * reading goes on, so one call can report several. The xref map holds pointers into the records,
 * so it is filled only after the last record is stored.
 */
#include "gedcom_reader.h"

#include <cctype>
#include <set>

const GedcomNode* GedcomNode::child(const std::string& childTag) const {
    for (const GedcomNode& node : children) {
        if (node.tag == childTag) return &node;
    }
    return nullptr;
}

std::vector<std::string> GedcomNode::values(const std::string& childTag) const {
    std::vector<std::string> found;
    for (const GedcomNode& node : children) {
        if (node.tag == childTag) found.push_back(node.value);
    }
    return found;
}

namespace {

bool isPointer(const std::string& value) {
    // "@I1@" passes, as the first @ after the opening one is at index 3, its last character.
    // "@@x@@" fails, as that @ is already at index 1.
    return value.size() >= 3 && value.front() == '@' && value.back() == '@' && value.find('@', 1) == value.size() - 1;
}

// "@@" as "@"; false for a lone "@".
bool unescape(std::string& value) {
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '@') {
            if (i + 1 >= value.size() || value[i + 1] != '@') return false;
            ++i;
        }
        plain += value[i];
    }
    // Assigned only on success, so a value with a lone @ stays as it was written.
    value = plain;
    return true;
}

void collectPointers(const GedcomNode& node, std::vector<std::string>& pointers) {
    if (isPointer(node.value)) pointers.push_back(node.value);
    for (const GedcomNode& child : node.children) collectPointers(child, pointers);
}

}  // namespace

GedcomFile readGedcom(const std::string& bytes) {
    GedcomFile file;
    // open[n] is the latest node of level n, so a line of level n finds its parent in open[n - 1].
    std::vector<GedcomNode*> open;  // the nodes of the levels above the next line
    std::size_t pos = 0;
    int lineNumber = 0;
    while (pos < bytes.size()) {
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            file.faults.push_back(where + "no CR LF at its end");
            end = bytes.size();
        }
        std::string line = bytes.substr(pos, end - pos);
        // For a last line without CR LF this lands beyond the size, which ends the loop.
        pos = end + 2;
        // The 2 counts the CR LF: 253 characters still fit, 254 do not.
        if (line.size() + 2 > 255) file.faults.push_back(where + "longer than 255 bytes");
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
            file.faults.push_back(where + "a line break inside the line");
        }

        GedcomNode node;
        std::size_t at = 0;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
        if (at == 0 || at >= line.size() || line[at] != ' ') {
            file.faults.push_back(where + "no level: " + line);
            continue;
        }
        node.level = std::stoi(line.substr(0, at));
        std::string rest = line.substr(at + 1);
        if (!rest.empty() && rest.front() == '@') {
            // In "@I1@ INDI" the match is at 3, which gives the xref "@I1@" and leaves "INDI".
            // Without a match both become empty, and the missing tag is noted below.
            std::size_t close = rest.find("@ ");
            node.xref = rest.substr(0, close + 1);
            rest = close == std::string::npos ? "" : rest.substr(close + 2);
        }
        std::size_t blank = rest.find(' ');
        node.tag = rest.substr(0, blank);
        if (blank != std::string::npos) {
            node.value = rest.substr(blank + 1);
            if (node.value.empty()) file.faults.push_back(where + "a blank after the tag and no value");
        }
        if (node.tag.empty()) file.faults.push_back(where + "no tag");
        if (!isPointer(node.value) && !unescape(node.value)) file.faults.push_back(where + "a lone @: " + line);

        // After a level 1 line open holds two nodes, so level 2 is accepted and level 3 is not.
        // The rejected line leaves open untouched, and the next one is placed as if it had not
        // been there.
        if (node.level > static_cast<int>(open.size())) {
            file.faults.push_back(where + "level " + std::to_string(node.level) + " under level " +
                                  std::to_string(open.size() - 1));
            continue;
        }
        // Must come before the node is stored: a growing vector may move its elements, and this
        // drops the pointers to the new node's earlier siblings.
        open.resize(static_cast<std::size_t>(node.level));
        if (node.level == 0) {
            file.records.push_back(node);
            open.push_back(&file.records.back());
            // The records vector may have moved: point the map at it later.
            continue;
        }
        GedcomNode& parent = *open.back();
        if (node.tag == "CONT" || node.tag == "CONC") {
            parent.value += (node.tag == "CONT" ? "\n" : "") + node.value;
            open.push_back(&parent);  // nothing may hang below a CONT; keeps the levels counting
            continue;
        }
        parent.children.push_back(node);
        open.push_back(&parent.children.back());
    }

    for (const GedcomNode& record : file.records) {
        // The map points into the storage of records. Moving the whole GedcomFile keeps these
        // pointers good, but a copy's map would still point into the original.
        if (record.xref.empty()) continue;
        if (!file.byXref.emplace(record.xref, &record).second) file.faults.push_back("xref used twice: " + record.xref);
    }
    std::vector<std::string> pointers;
    // Runs after the map is full, so a pointer may name a record further down the file.
    for (const GedcomNode& record : file.records) collectPointers(record, pointers);
    for (const std::string& pointer : pointers) {
        if (!file.byXref.count(pointer)) file.faults.push_back("a pointer to no record: " + pointer);
    }
    if (file.records.empty() || file.records.front().tag != "HEAD") file.faults.push_back("no HEAD first");
    if (file.records.empty() || file.records.back().tag != "TRLR") file.faults.push_back("no TRLR last");
    return file;
}
