// A database made from the fuzz input: the input is cut into the four files,
// the worksheet of every RIN up to the count (as far as a run allows) is
// composed with and without notes, and the whole database is exported as
// GEDCOM, the family model walks every link of the same bytes held in
// memory, and the whole database is checked (the living kept private).
// Nothing may crash, hang or leak, and no exported line may pass GEDCOM's
// limit.
#include "database/family.h"
#include "database/fileset.h"
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "driver/channel.h"
#include "exchange/gedcom.h"
#include "headless.h"
#include "platform/fatalerror.h"
#include "recorded_printspool.h"
#include "report/worksheet.h"
#include "search/databasecheck.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// RINs composed per input: enough to reach every record of a small database.
constexpr std::int32_t rinsPerInput = 12;

const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/kinscribe-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern + "/";
    }();
    return folder;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Four little-endian lengths, then the files one after the other; the last
    // file takes whatever is left.
    if (size < 6) return 0;
    std::size_t lengths[3];
    for (int i = 0; i < 3; ++i) lengths[i] = static_cast<std::size_t>(data[2 * i] | data[2 * i + 1] << 8);
    data += 6;
    size -= 6;
    const char* names[4] = {individualsFile, marriagesFile, namesFile, notesFile};
    std::string_view files[4];
    for (int i = 0; i < 4; ++i) {
        std::size_t length = i < 3 ? std::min(lengths[i], size) : size;
        writeFile(scratchFolder() + names[i], data, length);
        files[i] = std::string_view(reinterpret_cast<const char*>(data), length);
        data += length;
        size -= length;
    }

    headless::reset();
    // Finishing a printed worksheet sends it to the recorded spool.
    recordedspool::reset();
    try {
        OpenedDatabase database = OpenedDatabase::forTheProgram(scratchFolder());
        int printerWidth = printerNormalWidth;
        for (std::int32_t rin = 1; rin <= database.counts().individualCount && rin <= rinsPerInput; ++rin) {
            std::unique_ptr<ReportChannel> printer = openPrinterChannel(printerWidth);
            {
                const ReadOperation reads = database.readOperation();
                composeWorksheet(database.family(), rin, true, reportDocument(*printer));
            }
            finishReport(*printer);
            std::unique_ptr<ReportChannel> screen = openScreenChannel();
            {
                const ReadOperation reads = database.readOperation();
                composeWorksheet(database.family(), rin, false, reportDocument(*screen));
            }
            finishReport(*screen);
        }
        const OpenedDatabase whole = OpenedDatabase::wholeFilesOf(scratchFolder());
        GedcomExport gedcom(whole, GedcomStamp{"24 DEC 2026", "05:47:41"}, "fuzz");
        for (std::string_view piece = gedcom.next(); !piece.empty(); piece = gedcom.next()) {
            for (std::size_t start = 0, end; (end = piece.find("\r\n", start)) != std::string_view::npos;
                 start = end + 2) {
                if (end + 2 - start > gedcomLineLimit) std::abort();
            }
        }
        // The same bytes in memory: every walk of every individual they hold.
        OpenedDatabase memory = OpenedDatabase::ofFileBytes(files[0], files[1], files[2], files[3]);
        FamilyNavigator& family = memory.family();
        family.reportDamageTo([](const Damage&) {});
        for (std::int32_t rin = 1; rin <= family.counts().individualCount; ++rin) {
            const IndividualRecord individual = family.individual(rin);
            family.parentsOf(individual, rin);
            for (const MarriageLink& marriage : family.marriagesOf(individual, rin)) {
                family.childrenOf(marriage.marriage.firstChildRin, marriage.marriageNo);
            }
            family.notesText(individual.notesNo, rin);
        }
        OpenedDatabase checked = OpenedDatabase::ofFileBytes(files[0], files[1], files[2], files[3]);
        CheckOptions options;
        options.privateLivingOn = CalendarDay{2026, 12, 24};
        // Every sentence made, as the check's output makes them.
        const DatabaseFindings findings = checkDatabase(checked.family(), options);
        std::string sentences;
        for (const Finding& finding : findings.all()) findings.appendMessage(sentences, finding);
    } catch (const FatalError&) {
        // A header shorter than 21 bytes ends the run with its message.
    }
    return 0;
}
