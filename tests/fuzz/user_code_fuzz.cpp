// Plays the input as what a user-code library gives the program: a text block that an entry returns (its
// handle may be stale), the description of a function that Functions > Load reads, and the names and texts
// of its variable requests. Fields are parted by zero bytes: name, entry, library, result, arguments,
// description, then the returned text; then the next function, as one is loaded after another. A text that is
// taken is whole or cut at its limit; a function that is taken reads back as it was described; a variable
// that is set reads back.

#include <courseloom/user_code.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "core/memory.h"
#include "fuzz/fuzz_application.h"
#include "media/usercode/user_code.h"
#include "media/usercode/user_code_call.h"
#include "media/usercode/user_functions.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

/// The next field of the input, up to its zero byte.
std::string field(ByteView& input) {
    const auto end = std::ranges::find(input, uint8_t(0));
    std::string text(reinterpret_cast<const char*>(input.data()), size_t(end - input.begin()));
    input = input.subspan(std::min(input.size(), text.size() + 1));
    return text;
}

/// The block that an entry fills and returns; a first byte of 0xFF gives back the handle of an earlier
/// block in its place, which names nothing now.
void takeText(ByteView text) {
    const uint32_t handle = courseloom_memory_new(uint32_t(text.size()));
    if (!handle) return;
    std::ranges::copy(text, static_cast<uint8_t*>(courseloom_memory_lock(handle)));
    // A short block is longer than asked for, and zero-filled.
    const ByteView held = memData(MemHandle(handle));
    const Bytes block = copyOf(held);
    const uint32_t given = !text.empty() && text[0] == 0xFF ? handle ^ (1u << 20) : handle;
    const UserCodeResult result = ucdTakeResultText(given);
    const std::string taken = result.value.isText() ? std::string(result.value.text()) : std::string("?");
    if (taken.find('\0') != std::string::npos || taken.size() > kMaxUserCodeText) std::abort();
    if (given == handle) {
        const auto end = std::ranges::find(block, uint8_t(0));
        const bool whole = end != block.end() && size_t(end - block.begin()) <= kMaxUserCodeText;
        if ((result.fault == ResultTextFault::None) != whole) std::abort();
        if (whole && taken != std::string_view(reinterpret_cast<const char*>(block.data()), taken.size()))
            std::abort();
        if (courseloom_memory_size(handle) != 0) std::abort();  // it was freed
    } else {
        courseloom_memory_free(handle);
    }
    ucdReportTextFault(result.fault, "Fuzzed");
}

void takeDescription(const UserFunction& described) {
    if (!ucdLettersLoadable(described) || ucdNameRefusal(kCourseFile, described.name)) return;
    const Result<FunctionId> added = ucdAddFunction(kCourseFile, described);
    if (!added) return;
    const std::optional<UserFunction> stored = ucdGetFunction(kCourseFile, *added);
    if (!stored || stored->name != described.name || stored->entry != described.entry ||
        stored->result != described.result || stored->arguments != described.arguments ||
        stored->description != described.description ||
        ucdFindFunction(kCourseFile, described.name) != *added)
        std::abort();
    ucdClearFunction(kCourseFile, *added);
    if (ucdFindFunction(kCourseFile, described.name) != FunctionId::None) std::abort();
}

/// Sets a variable of the name to the text, making it when it is new, and reads it again.
void setAndGet(const std::string& name, const std::string& text) {
    CourseloomVariableRequest set{.name = name.c_str(), .flags = 1, .type = COURSELOOM_TEXT};
    set.value.input = text.c_str();
    if (courseloom_request(COURSELOOM_SET_VARIABLE, 0, &set) != 0) return;
    CourseloomVariableRequest get{.name = name.c_str(), .type = COURSELOOM_OWN_TYPE};
    if (courseloom_request(COURSELOOM_GET_VARIABLE, 0, &get) != 0) std::abort();
    if (get.type == COURSELOOM_TEXT) {
        const MemHandle block(get.value.text);
        if (memData(block).empty()) std::abort();
        memFree(block);
    }
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    FuzzApplication& session = fuzzStartOnce<FuzzApplication>();
    ByteView input(data, size);
    while (!input.empty()) {
        UserFunction described;
        for (std::string* part : {&described.name, &described.entry, &described.library, &described.result,
                                  &described.arguments, &described.description})
            *part = field(input);
        takeText(asBytes(field(input)));
        takeDescription(described);
        setAndGet(described.name, described.description);
    }
    session.alerts.take();
    return 0;
}
