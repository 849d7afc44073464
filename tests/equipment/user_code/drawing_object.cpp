// A user-code library whose functions place an object on the screen and make the other requests. The
// object fills its bounds with a colour from its data, is hit only in its left half, counts presses, keeps
// its colour with a saved run, remembers the last property that a script set and closes when asked.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

#include <courseloom/user_code.h>

namespace {

int32_t presses = 0;
/// How often the objects were told that the piece's window was shown, and that it went.
int32_t windowsShown = 0;
int32_t windowsGone = 0;
/// The last property that a script set, as its name, "=" and its value.
std::string property;

uint32_t colourOf(const CourseloomCallBlock* block) {
    uint32_t colour = 0;
    if (block->data && block->dataSize >= sizeof colour) std::memcpy(&colour, block->data, sizeof colour);
    return colour;
}

constexpr int32_t kSetColour = 100;
/// Deletes the object from inside its own call, then answers.
constexpr int32_t kRemoveItself = 102;
/// From then on the objects delete themselves again when they are freed, and count how often.
constexpr int32_t kRemoveWhenFreed = 103;
/// Lets an exception out of the entry, which a library may not.
constexpr int32_t kThrow = 104;
bool removeWhenFreed = false;
int32_t frees = 0;
/// An object of this colour keeps the mouse when pressed, and on release removes itself and has the screen
/// updated, while the program is still in the call.
constexpr uint32_t kLeavesOnRelease = 0xABCDEF;
/// An object of this colour lets an exception out as it draws.
constexpr uint32_t kThrowsAsItDraws = 0xDEAD00;

}  // namespace

extern "C" {

int32_t remove_object(int32_t object);
uint32_t evaluate(const char* text);

int32_t object_entry(CourseloomCallBlock* block, int32_t command) {
    switch (command) {
    case COURSELOOM_OBJECT_DRAW: {
        if (colourOf(block) == kThrowsAsItDraws) throw std::runtime_error("thrown as it draws");
        const auto* surface = reinterpret_cast<const CourseloomSurface*>(block->value);
        for (int32_t y = 0; y < surface->height; ++y)
            for (int32_t x = 0; x < surface->width; ++x)
                surface->pixels[y * surface->stride + x] = colourOf(block);
        return 0;
    }
    case COURSELOOM_OBJECT_HIT: {
        const int32_t x = int16_t(block->secondValue & 0xFFFF);
        return x < (block->left + block->right) / 2 ? 0 : 1;
    }
    case COURSELOOM_OBJECT_PRESS: ++presses; return colourOf(block) == kLeavesOnRelease ? 1 : 0;
    case COURSELOOM_OBJECT_RELEASE:
        if (colourOf(block) != kLeavesOnRelease) return command;
        remove_object(block->object);
        courseloom_memory_free(evaluate("Box(0, 1, 1, 5, 5)"));
        return 0;
    case COURSELOOM_OBJECT_WINDOW_SHOWN: ++windowsShown; return 0;
    case COURSELOOM_OBJECT_WINDOW_GONE: ++windowsGone; return 0;
    case COURSELOOM_OBJECT_SAVE: {
        const uint32_t handle = courseloom_memory_new(sizeof(uint32_t));
        const uint32_t colour = colourOf(block);
        std::memcpy(courseloom_memory_lock(handle), &colour, sizeof colour);
        return int32_t(handle);
    }
    case COURSELOOM_OBJECT_RESTORE: {
        const auto handle = uint32_t(block->value);
        if (block->data && block->dataSize >= sizeof(uint32_t))
            std::memcpy(block->data, courseloom_memory_lock(handle), sizeof(uint32_t));
        courseloom_memory_free(handle);
        return 0;
    }
    case COURSELOOM_OBJECT_SET_PROPERTY: {
        const auto* request = reinterpret_cast<const CourseloomPropertyRequest*>(block->secondValue);
        property = std::string(request->property) + "=" + request->value;
        return 0;
    }
    case COURSELOOM_OBJECT_GET_PROPERTY: {
        const auto* request = reinterpret_cast<const CourseloomPropertyRequest*>(block->secondValue);
        const std::string text = property + " " + request->property;
        // Asked for "bare", the text comes without its end.
        const size_t size = text.size() + (std::string_view(request->property) == "bare" ? 0 : 1);
        const uint32_t handle = courseloom_memory_new(uint32_t(size));
        std::memcpy(courseloom_memory_lock(handle), text.c_str(), size);
        return int32_t(handle);
    }
    case COURSELOOM_OBJECT_CLOSE: return 0;
    case COURSELOOM_OBJECT_FREE:
        ++frees;
        if (removeWhenFreed)
            courseloom_request(COURSELOOM_DELETE_OBJECT, 0, reinterpret_cast<void*>(intptr_t(block->object)));
        return 0;
    case kRemoveWhenFreed: removeWhenFreed = true; return frees;
    case kThrow: throw std::runtime_error("thrown out of the entry");
    case kSetColour: {
        const auto colour = uint32_t(block->secondValue);
        if (block->data && block->dataSize >= sizeof colour) std::memcpy(block->data, &colour, sizeof colour);
        CourseloomRepaintRequest repaint{block->object, 2, block->left, block->top, block->right,
                                         block->bottom};
        courseloom_request(COURSELOOM_REPAINT_OBJECT, 0, &repaint);
        return 7;
    }
    case kRemoveItself:
        courseloom_request(COURSELOOM_DELETE_OBJECT, 0, reinterpret_cast<void*>(intptr_t(block->object)));
        return block->object > 0 ? 9 : 8;
    // Any other command answers its number.
    default: return command;
    }
}

int32_t place(const char* library, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t colour) {
    CourseloomObjectRequest request{sizeof request, library, "object_entry",          left,    top,
                                    right,          bottom,  COURSELOOM_MIDDLE_LAYER, &colour, sizeof colour,
                                    "Box"};
    return int32_t(courseloom_request(COURSELOOM_CREATE_OBJECT, 0, &request));
}

/// What a request answers for an entry and an amount of data, without a name when `named` is 0, and with a
/// size beyond the whole request when it is 2.
int32_t place_with(const char* library, const char* entry, int32_t dataSize, int32_t named) {
    static uint8_t data[2048] = {0xFF, 0xFF};
    CourseloomObjectRequest request{
        sizeof request,     library, entry, 0, 0, 10, 10, COURSELOOM_MIDDLE_LAYER, data,
        uint32_t(dataSize), "Named"};
    if (named == 0) request.size = uint32_t(offsetof(CourseloomObjectRequest, name));
    if (named == 2) request.size = uint32_t(sizeof request + sizeof(void*));
    return int32_t(courseloom_request(COURSELOOM_CREATE_OBJECT, 0, &request));
}

int32_t command(int32_t object, int32_t code, int32_t value) {
    CourseloomCommandRequest request{object, 0, value};
    return int32_t(courseloom_request(COURSELOOM_COMMAND_OBJECT, code, &request));
}

int32_t remove_object(int32_t object) {
    return int32_t(
        courseloom_request(COURSELOOM_DELETE_OBJECT, 0, reinterpret_cast<void*>(intptr_t(object))));
}

int32_t press_count() { return presses; }

int32_t window_notices() { return windowsShown * 100 + windowsGone; }

/// What the refused requests answer, added up: a null record each, and data missing behind a size.
int32_t refused(const char* library) {
    int32_t sum = 0;
    for (const uint32_t message :
         {COURSELOOM_CREATE_OBJECT, COURSELOOM_COMMAND_OBJECT, COURSELOOM_REPAINT_OBJECT, COURSELOOM_COMPILE,
          COURSELOOM_EVALUATE, COURSELOOM_COMPILE_EVALUATE, COURSELOOM_GET_VARIABLE, COURSELOOM_SET_VARIABLE})
        sum += int32_t(courseloom_request(message, 0, nullptr));
    CourseloomObjectRequest missing{sizeof missing, library, "object_entry", 0, 0, 10, 10, 1,
                                    nullptr,        4,       nullptr};
    sum += int32_t(courseloom_request(COURSELOOM_CREATE_OBJECT, 0, &missing));
    return sum;
}

uint32_t evaluate(const char* text) {
    CourseloomExpressionRequest request{};
    request.text = text;
    request.type = COURSELOOM_TEXT;
    if (courseloom_request(COURSELOOM_COMPILE_EVALUATE, 0, &request) != 0) return 0;
    return request.result.text;
}

int32_t set_variable(const char* name, int32_t value) {
    CourseloomVariableRequest request{};
    request.name = name;
    request.flags = 1;
    request.type = COURSELOOM_INTEGER;
    request.value.integer = value;
    return int32_t(courseloom_request(COURSELOOM_SET_VARIABLE, 0, &request));
}

int32_t get_variable(const char* name) {
    CourseloomVariableRequest request{};
    request.name = name;
    request.type = COURSELOOM_OWN_TYPE;
    const intptr_t error = courseloom_request(COURSELOOM_GET_VARIABLE, 0, &request);
    return error != 0 ? -int32_t(error) : request.value.integer;
}

/// 0x600A for an icon of the current file by its number.
int32_t set_erasable(int32_t iconNumber, int32_t flag) {
    return int32_t(
        courseloom_request(COURSELOOM_SET_ERASABLE, flag, reinterpret_cast<void*>(intptr_t(iconNumber))));
}

/// The type that reading a variable as its own type reports, or the error negated.
int32_t variable_type(const char* name) {
    CourseloomVariableRequest request{};
    request.name = name;
    request.type = COURSELOOM_OWN_TYPE;
    const intptr_t error = courseloom_request(COURSELOOM_GET_VARIABLE, 0, &request);
    if (request.type == COURSELOOM_TEXT) courseloom_memory_free(request.value.text);
    return error != 0 ? -int32_t(error) : request.type;
}

std::thread setter;
std::atomic<int32_t> setterAnswer{-1};

/// Sets a variable that may be made from a thread of the library's own, and waits a while: what the request
/// has answered by then, -1 while it waits to be served.
int32_t start_setter(const char* name, int32_t value) {
    if (setter.joinable()) return -2;
    setterAnswer = -1;
    setter =
        std::thread([kept = std::string(name), value] { setterAnswer = set_variable(kept.c_str(), value); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return setterAnswer;
}

/// What the thread's request answered, once it has; -1 until then.
int32_t setter_answer() {
    if (setterAnswer == -1) return -1;
    setter.join();
    return setterAnswer;
}

std::thread reader;
std::atomic<int32_t> readerAnswer{-1};

/// Reads a variable as text from a thread of the library's own and copies it into a block of its own, all
/// through the program's memory, then frees both: the text's length, -1 while the thread waits to be served.
int32_t start_reader(const char* name) {
    if (reader.joinable()) return -2;
    readerAnswer = -1;
    reader = std::thread([kept = std::string(name)] {
        CourseloomVariableRequest request{};
        request.name = kept.c_str();
        request.type = COURSELOOM_TEXT;
        if (courseloom_request(COURSELOOM_GET_VARIABLE, 0, &request) != 0) {
            readerAnswer = -3;
            return;
        }
        const auto* text = static_cast<const char*>(courseloom_memory_lock(request.value.text));
        const uint32_t size = courseloom_memory_size(request.value.text);
        const uint32_t copy = courseloom_memory_new(size);
        auto* into = static_cast<char*>(courseloom_memory_lock(copy));
        if (text && into) std::memcpy(into, text, size);
        const auto length = text && into ? int32_t(strnlen(into, size)) : -4;
        courseloom_memory_free(copy);
        courseloom_memory_free(request.value.text);
        readerAnswer = length;
    });
    return readerAnswer;
}

/// What the reading thread found, once it has; -1 until then.
int32_t reader_answer() {
    if (readerAnswer == -1) return -1;
    reader.join();
    return readerAnswer;
}

/// A text made on a thread of the library's own while the call waits for that thread.
uint32_t made_by_worker(const char* text) {
    uint32_t handle = 0;
    std::thread([&] {
        const auto size = uint32_t(std::strlen(text) + 1);
        handle = courseloom_memory_new(size);
        if (void* into = courseloom_memory_lock(handle)) std::memcpy(into, text, size);
    }).join();
    return handle;
}

/// What setting a variable that may be made answers, when the request also names an icon, by its number or
/// by its IconId.
int32_t set_for_icon(const char* name, int32_t iconNumber, int32_t iconId) {
    CourseloomVariableRequest request{};
    request.name = name;
    request.iconNumber = iconNumber;
    request.iconId = iconId;
    request.flags = 1;
    request.type = COURSELOOM_INTEGER;
    request.value.integer = 1;
    return int32_t(courseloom_request(COURSELOOM_SET_VARIABLE, 0, &request));
}

/// Compiles and then evaluates in two requests: the integer result, or the error negated. A text that does
/// not compile leaves no code behind, also in a request that held the code of an earlier text.
int32_t compile_then_evaluate(const char* text) {
    CourseloomExpressionRequest request{};
    request.text = "1";
    if (courseloom_request(COURSELOOM_COMPILE, 0, &request) != 0) return -2000;
    courseloom_memory_free(request.code);
    request.text = text;
    request.type = COURSELOOM_INTEGER;
    if (const intptr_t error = courseloom_request(COURSELOOM_COMPILE, 0, &request); error != 0)
        return request.code == 0 ? -int32_t(error) : -1000;
    const intptr_t error = courseloom_request(COURSELOOM_EVALUATE, 0, &request);
    courseloom_memory_free(request.code);
    return error != 0 ? -int32_t(error) : request.result.integer;
}

/// Takes the palette in use and puts it back, then the file's own: the two answers, the first times 10; or
/// -1 when asking again for the same palette gives another token.
int32_t palette_round_trip() {
    const intptr_t palette = courseloom_request(COURSELOOM_GET_PALETTE, 0, nullptr);
    if (courseloom_request(COURSELOOM_GET_PALETTE, 0, nullptr) != palette) return -1;
    const intptr_t set = courseloom_request(COURSELOOM_SET_PALETTE, palette, nullptr);
    return int32_t(set * 10 + courseloom_request(COURSELOOM_FILE_PALETTE, 0, nullptr));
}

/// What requests answer whose records or texts lead nowhere readable, or whose record may only be read,
/// parted by blanks: every request with its record on a page that cannot be read; an object whose library,
/// entry, name or data cannot be read; one whose short record ends where such a page begins (placed, "+");
/// a compilation whose record may only be read, and whether it was left unwritten ("kept"); expressions, a
/// variable's name and a text to set that cannot be read.
uint32_t hostile_requests(const char* library) {
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return 0;
    auto* first = static_cast<char*>(mapped);
    char* unreadable = first + page;
    mprotect(unreadable, page, PROT_NONE);
    std::string answers;
    const auto say = [&](intptr_t answer) { answers += std::to_string(answer) + " "; };

    for (const uint32_t message :
         {COURSELOOM_CREATE_OBJECT, COURSELOOM_COMMAND_OBJECT, COURSELOOM_REPAINT_OBJECT, COURSELOOM_COMPILE,
          COURSELOOM_EVALUATE, COURSELOOM_COMPILE_EVALUATE, COURSELOOM_GET_VARIABLE, COURSELOOM_SET_VARIABLE})
        say(courseloom_request(message, 0, unreadable));
    int32_t colour = 0xFF;
    const auto place = [&](const char* path, const char* entry, const void* data, const char* name) {
        CourseloomObjectRequest request{sizeof request, path, entry, 0, 0, 10, 10, 1, data, 4, name};
        say(courseloom_request(COURSELOOM_CREATE_OBJECT, 0, &request));
    };
    place(unreadable, "object_entry", &colour, nullptr);
    place(library, unreadable, &colour, nullptr);
    place(library, "object_entry", &colour, unreadable);
    place(library, "object_entry", unreadable, nullptr);
    constexpr size_t kShort = offsetof(CourseloomObjectRequest, name);
    auto* shortRequest = reinterpret_cast<CourseloomObjectRequest*>(unreadable - kShort);
    const CourseloomObjectRequest head{uint32_t(kShort), library, "object_entry", 0, 0, 10, 10, 1,
                                       &colour,          4,       nullptr};
    std::memcpy(static_cast<void*>(shortRequest), &head, kShort);
    answers += courseloom_request(COURSELOOM_CREATE_OBJECT, 0, shortRequest) > 0 ? "+ " : "0 ";

    auto* readOnly = reinterpret_cast<CourseloomExpressionRequest*>(first);
    *readOnly = CourseloomExpressionRequest{};
    readOnly->text = "1 + 1";
    mprotect(first, page, PROT_READ);
    say(courseloom_request(COURSELOOM_COMPILE, 0, readOnly));
    answers += readOnly->code == 0 ? "kept " : "written ";
    mprotect(first, page, PROT_READ | PROT_WRITE);

    CourseloomExpressionRequest expression{};
    expression.text = unreadable;
    say(courseloom_request(COURSELOOM_COMPILE, 0, &expression));
    say(courseloom_request(COURSELOOM_COMPILE_EVALUATE, 0, &expression));
    CourseloomVariableRequest variable{};
    variable.name = unreadable;
    variable.type = COURSELOOM_INTEGER;
    say(courseloom_request(COURSELOOM_GET_VARIABLE, 0, &variable));
    variable.name = "made";
    variable.flags = 1;
    variable.type = COURSELOOM_TEXT;
    variable.value.input = unreadable;
    say(courseloom_request(COURSELOOM_SET_VARIABLE, 0, &variable));
    munmap(mapped, 2 * page);

    answers.pop_back();
    const uint32_t handle = courseloom_memory_new(uint32_t(answers.size() + 1));
    std::memcpy(courseloom_memory_lock(handle), answers.c_str(), answers.size() + 1);
    return handle;
}

const CourseloomUserFunction functions[] = {
    {"PlaceObject", "place", nullptr, "L", "SLLLLL", "Places a box of a colour"},
    {"CommandObject", "command", nullptr, "L", "LLL", "Gives an object a command"},
    {"RemoveObject", "remove_object", nullptr, "L", "L", "Deletes an object"},
    {"PressCount", "press_count", nullptr, "L", "V", "Presses on boxes"},
    {"Refused", "refused", nullptr, "L", "S", "Requests that are refused"},
    {"EvaluateText", "evaluate", nullptr, "S", "S", "Evaluates an expression"},
    {"SetVar", "set_variable", nullptr, "L", "SL", "Sets a variable"},
    {"GetVar", "get_variable", nullptr, "L", "S", "Reads a variable"},
    {"PlaceWith", "place_with", nullptr, "L", "SSLL", "Places a box with an entry and data"},
    {"WindowNotices", "window_notices", nullptr, "L", "V", "Windows shown times 100, and gone"},
    {"SetErasable", "set_erasable", nullptr, "L", "LL", "Makes an icon's drawing erasable or not"},
    {"VariableType", "variable_type", nullptr, "L", "S", "The type of a variable's value"},
    {"SetForIcon", "set_for_icon", nullptr, "L", "SLL", "Sets a variable of an icon"},
    {"CompileThenEvaluate", "compile_then_evaluate", nullptr, "L", "S", "Compiles, then evaluates"},
    {"PaletteRoundTrip", "palette_round_trip", nullptr, "L", "V", "Gives the palette back"},
    {"StartSetter", "start_setter", nullptr, "L", "SL", "Sets a variable from a thread of its own"},
    {"SetterAnswer", "setter_answer", nullptr, "L", "V", "What the thread was answered"},
    {"StartReader", "start_reader", nullptr, "L", "S", "Reads a variable as text from a thread of its own"},
    {"ReaderAnswer", "reader_answer", nullptr, "L", "V", "The length of the text that the thread read"},
    {"MadeByWorker", "made_by_worker", nullptr, "S", "S", "A text made on a thread that the call waits for"},
    {"HostileRequests", "hostile_requests", nullptr, "S", "S", "Requests that lead nowhere readable"},
};

void* const ordinals[] = {reinterpret_cast<void*>(object_entry)};

extern const CourseloomUserCode courseloom_user_code = {
    COURSELOOM_USER_CODE_VERSION, sizeof functions / sizeof functions[0], functions, 1, ordinals};
}
