// Dates both ways on arbitrary bytes: any text encodes, any four bytes show,
// and what they give keeps its shape.
#include "database/dateencode.h"
#include "database/datefield.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    DateField encoded = encodeDateText(text);
    DateParts parts = unpackDate(encoded);
    if (encoded[3] != 0 || parts.day > 31 || parts.monthCode > 13) std::abort();

    if (size >= 4) {
        DateField stored{data[0], data[1], data[2], data[3]};
        std::string shown = formatDate(stored);
        if (shown.empty() || shown.front() != ' ') std::abort();
    }
    return 0;
}
