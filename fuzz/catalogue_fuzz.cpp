// Fuzzes the check a message catalogue passes before the toolkit reads it: any bytes must be
// checked without a crash or a read beyond them, and what the check keeps must be a whole
// catalogue that passes it again unchanged, with nothing more to leave out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "message_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto checked =
        check_catalogue(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!checked) return 0;
    const auto again = check_catalogue(checked->file);
    if (!again || again->file != checked->file || again->dropped != 0) std::abort();
    return 0;
}
