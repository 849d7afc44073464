// A user-code library with a function for every letter, an ordinal entry, pointer and text results, three
// entries whose letters are not valid, one that tells the folder that was current when it was loaded, and
// one that lets an exception out.

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

#include <courseloom/user_code.h>

namespace {

// Fills a new block of `size` bytes by repeating `text`, and gives its handle. `text` must not be
// empty, since the index is taken modulo its length, and a terminated text needs a size of at
// least 1.
uint32_t newText(const char* text, uint32_t size, bool terminated) {
    const uint32_t handle = courseloom_memory_new(size);
    char* place = static_cast<char*>(courseloom_memory_lock(handle));
    for (uint32_t i = 0; i < size; ++i) place[i] = text[i % std::strlen(text)];
    // Overwrites the last byte filled: for "a|1" and size 4 the loop leaves "a|1a", and this makes
    // it "a|1" with its end.
    if (terminated) place[size - 1] = '\0';
    courseloom_memory_unlock(handle);
    return handle;
}

// Static, so the address that make_pointer hands out still holds after that call, and read_pointer
// given it answers 1234.
int32_t counter = 1234;

/// The folder that was current when the library was loaded.
char loadedIn[4096] = "";
// Runs as the library is loaded, before its functions can be called, so a later change of folder
// does not alter what loaded_in answers. If getcwd fails, that answer is an empty text.
__attribute__((constructor)) void rememberFolder() {
    if (!getcwd(loadedIn, sizeof loadedIn)) loadedIn[0] = '\0';
}

}  // namespace

extern "C" {

int32_t add_l(int32_t a, int32_t b) { return a + b; }
int32_t echo(int32_t a) { return a; }
// The low 16 bits are all set: 65535 read unsigned, -1 read as a signed 16-bit number. Three rows
// of the table share this function and differ in their result letter.
int32_t all_ones() { return 0xFFFF; }
double half_d(double x) { return x / 2; }
float half_f(float x) { return x / 2; }
uint32_t concat(const char* a, const char* b) {
    // One byte more than both texts for the end that strcat writes: "ab" and "cde" need 6.
    const size_t size = std::strlen(a) + std::strlen(b) + 1;
    const uint32_t handle = courseloom_memory_new(uint32_t(size));
    char* place = static_cast<char*>(courseloom_memory_lock(handle));
    std::strcpy(place, a);
    std::strcat(place, b);
    return handle;
}
int32_t length_p(const char* text) { return int32_t(std::strlen(text)); }
int32_t host(const CourseloomHostRecord* record, int32_t value) { return record->size + value; }
int32_t answer() { return 42; }
void nothing() {}
uint32_t long_text(int32_t size) { return newText("x", uint32_t(size), false); }
uint32_t unterminated(int32_t size) { return newText("y", uint32_t(size), false); }
void* make_pointer() { return &counter; }
int32_t read_pointer(const int32_t* pointer) { return *pointer; }
// Never reads through the pointer, so null gives 0; a 64-bit address keeps just its low 32 bits.
int32_t pointer_number(const void* pointer) { return int32_t(reinterpret_cast<intptr_t>(pointer)); }
int32_t fifth() { return 5; }
uint32_t loaded_in() {
    const auto size = uint32_t(std::strlen(loadedIn) + 1);
    const uint32_t handle = courseloom_memory_new(size);
    std::memcpy(courseloom_memory_lock(handle), loadedIn, size);
    return handle;
}
int32_t twice(int32_t a) { return 2 * a; }
/// Lets an exception out, which a library may not, for any value but 0.
int32_t throws(int32_t a) {
    if (a != 0) throw std::runtime_error("thrown out of the library");
    return a;
}
uint32_t defaults(const char* text, int32_t number) {
    char buffer[64];
    // Cuts the joined text to 63 characters and its end; "ab" and 7 give "ab|7", a block of 5
    // bytes.
    std::snprintf(buffer, sizeof buffer, "%s|%d", text, number);
    return newText(buffer, uint32_t(std::strlen(buffer) + 1), true);
}

// The second string must match a function's name exactly, which extern "C" keeps unmangled, so
// renaming a function means changing its rows too.
static const CourseloomUserFunction kFunctions[] = {
    {"AddL", "add_l", nullptr, "L", "LL", "AddL(a, b) adds two integers."},
    {"EchoB", "echo", nullptr, "B", "B", "EchoB(n) gives the low byte."},
    {"EchoC", "echo", nullptr, "C", "C", "EchoC(n) gives the low byte, signed."},
    {"OnesI", "all_ones", nullptr, "I", "V", nullptr},
    {"OnesW", "all_ones", nullptr, "W", "V", nullptr},
    {"OnesU", "all_ones", nullptr, "U", "V", nullptr},
    {"HalfD", "half_d", nullptr, "D", "D", nullptr},
    {"HalfF", "half_f", nullptr, "F", "F", nullptr},
    {"Concat", "concat", nullptr, "S", "SS", nullptr},
    {"LengthP", "length_p", nullptr, "L", "P", nullptr},
    {"Host", "host", nullptr, "L", "AL", nullptr},
    {"Answer", "answer", nullptr, "L", "V", nullptr},
    {"Nothing", "nothing", nullptr, "V", "V", nullptr},
    {"LongText", "long_text", nullptr, "S", "L", nullptr},
    {"Unterminated", "unterminated", nullptr, "S", "L", nullptr},
    {"MakePointer", "make_pointer", nullptr, "P", "V", nullptr},
    {"ReadPointer", "read_pointer", nullptr, "L", "P", nullptr},
    {"PointerNumber", "pointer_number", nullptr, "L", "P", nullptr},
    {"Fifth", "@1", nullptr, "L", "V", nullptr},
    {"Tripled", "plain", "undescribed.u32", "L", "L", nullptr},
    {"Defaults", "defaults", nullptr, "S", "SL", nullptr},
    {"twice", nullptr, nullptr, "L", "L", nullptr},
    {"LoadedIn", "loaded_in", nullptr, "S", "V", nullptr},
    {"Throws", "throws", nullptr, "L", "L", nullptr},
    {"BadResult", "answer", nullptr, "Q", "V", nullptr},
    {"TwoResults", "answer", nullptr, "LL", "V", nullptr},
    {"BadArguments", "add_l", nullptr, "L", "LAV", nullptr},
    {"Missing", "not_there", nullptr, "L", "V", nullptr},
};

// Ordinals count from 1, so "@1" in the row "Fifth" means the first element here.
static void* const kOrdinals[] = {reinterpret_cast<void*>(&fifth)};

// Without extern, a const object at this level would be local to the file and the symbol could not
// be found from outside.
extern const CourseloomUserCode courseloom_user_code = {
    COURSELOOM_USER_CODE_VERSION, sizeof kFunctions / sizeof kFunctions[0], kFunctions, 1, kOrdinals};
}
