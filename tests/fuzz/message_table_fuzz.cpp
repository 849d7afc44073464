// Reads the input as the message table and as the event table that a scripting plug-in registers, in
// single-byte and in double-byte mode. A table that is taken names every method and argument within its
// bounds, and numbers its methods in order.

#include <cstdlib>

#include "components/scripting/scripting.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

/// The largest call template with its description that a method keeps.
constexpr size_t kMostHelp = 4096;
/// The longest name of a Zorb.
constexpr size_t kMostName = 255;

void checkMethods(const std::vector<ZorbMethod>& methods) {
    for (size_t i = 0; i < methods.size(); ++i) {
        const ZorbMethod& method = methods[i];
        if (method.name.empty() || method.number != int16_t(i) ||
            method.types.size() != method.argNames.size() || method.types.size() > kZorbMaxArguments ||
            method.description.size() > kMostHelp)
            std::abort();
    }
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mmzAlertsOn() = false;
    for (const bool doubleByte : {false, true}) {
        setDoubleByteMode(doubleByte);
        if (const std::optional<ZorbTable> table = mmzParseMsgTable(text)) {
            if (table->name.empty() || table->name.size() > kMostName || table->methods.empty()) std::abort();
            checkMethods(table->methods);
        }
        checkMethods(mmzParseEventTable(text));
    }
    setDoubleByteMode(false);
    return 0;
}
