// A tool that speaks the tool link from the outside, with nothing of the program's own code: it connects
// to an endpoint and plays the steps of its command line, one answer a line on standard output.
//
//     link_client ENDPOINT OUTPUT STEP...
//
//     register W | unregister W     message 1228 for window W
//     modal W 0|1                   message 1230
//     call W FUNCTION VALUE...      message 1226; a VALUE is i:7, r:2.5, t:text, l:[list] or y:symbol
//     raw W HEX                     message 1226 with these bytes as the block
//     bench W N FUNCTION VALUE...   N calls, quietly; prints the median round trip in microseconds
//     pause MS                      waits that long
//     await PATH                    waits until the file exists, as the sign of something that the test
//                                   makes happen meanwhile; a minute at the most
//     serve MS                      answers what the program sends for that long, or until it asks the
//                                   client to come forward (1231), which prints "forward W"
//     nest W N FUNCTION VALUE...    calls as "call" does, and then, before answering each reply that comes
//                                   (as no tool does), calls again, N times deep; prints "nested R" for each
//     patient                       from now on a call or raw block answered busy (57) is sent again after a
//                                   pause, as a tool does, for a minute at the most
//     die                           ends at once, without unregistering
//
//     link_client ENDPOINT OUTPUT answer N [C]
//
// plays the program that a copy serves instead: it serves ENDPOINT, answers every registration with N,
// printing "register W L", every call with C (0 when not given) and no reply, and ends when the copy goes.
//
//     link_client ENDPOINT OUTPUT flood K N
//
// serves ENDPOINT as a peer that keeps talking: as soon as the other side connects, it writes K messages of
// its own and behind them the answer N to the message that the other side is to send, all at once, prints
// "flooded", and then reads what comes until the other side goes.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

enum : uint32_t {
    kSend = 1,
    kAnswer = 2,
    kCall = 1226,
    kReply = 1227,
    kRegister = 1228,
    kModal = 1230,
    kForward = 1231,
};
enum : uint32_t { kBusy = 57 };
constexpr useconds_t kBusyPauseUs = 50'000;
constexpr useconds_t kAwaitLookUs = 5'000;
/// How long a patient client asks a busy target again, and "await" waits: as long as a loaded machine needs.
constexpr auto kPatience = std::chrono::seconds(60);

int channel = -1;
FILE* out = stdout;
bool quiet = false;
bool patient = false;
/// The call that "nest" makes again from inside the reply to the one before, and how many more times.
struct {
    uint32_t window = 0;
    std::vector<uint8_t> block;
    long left = 0;
} nesting;
/// The endpoint that the client serves as a target, which goes with it.
const char* servedEndpoint = nullptr;

void put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> 8 * i));
}
uint32_t get32(const uint8_t* in) { return in[0] | in[1] << 8 | in[2] << 16 | uint32_t(in[3]) << 24; }

/// The target closed the connection: whether before or after this client wrote, that is all it says.
[[noreturn]] void gone() {
    std::fprintf(out, "gone\n");
    if (servedEndpoint) unlink(servedEndpoint);
    std::exit(0);
}

bool readAll(uint8_t* into, size_t size) {
    while (size > 0) {
        const ssize_t got = read(channel, into, size);
        if (got <= 0) return false;
        into += got;
        size -= size_t(got);
    }
    return true;
}

void writeFrame(uint32_t kind, uint32_t message, uint32_t w, uint32_t l, const Bytes& data) {
    Bytes frame;
    for (const uint32_t field : {kind, message, w, l, uint32_t(data.size())}) put32(frame, field);
    frame.insert(frame.end(), data.begin(), data.end());
    // Without a signal: a target that has already closed makes the write fail, and the client says so.
    if (send(channel, frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size())) gone();
}

std::string slotText(const Bytes& block, const uint8_t* slot) {
    const uint32_t length = get32(slot + 4);
    if (length == 0) return "";
    if (slot[2] == 0) return std::string(reinterpret_cast<const char*>(slot + 8), length - 1);
    return std::string(reinterpret_cast<const char*>(block.data() + get32(slot + 8)), length - 1);
}

std::string describe(const Bytes& block) {
    std::string text = "reply " + std::to_string(get32(block.data()));
    for (uint32_t i = 0; i < get32(block.data() + 8); ++i) {
        const uint8_t* slot = block.data() + 24 + 16 * i;
        if (slot[1] == 1)
            text += " i:" + std::to_string(int32_t(get32(slot + 2)));
        else if (slot[1] == 2)
            text += " r";
        else
            text += std::string(slot[1] == 19   ? " l:"
                                : slot[1] == 20 ? " y:"
                                                : " t:") +
                    slotText(block, slot);
    }
    return text;
}

struct Incoming {
    uint32_t kind = 0;
    uint32_t message = 0;
    uint32_t w = 0;
    uint32_t l = 0;
    Bytes body;
};

Incoming receive() {
    uint8_t header[20];
    if (!readAll(header, sizeof header)) gone();
    Incoming incoming{get32(header), get32(header + 4), get32(header + 8), get32(header + 12),
                      Bytes(get32(header + 16))};
    if (!readAll(incoming.body.data(), incoming.body.size())) std::exit(4);
    return incoming;
}

uint32_t send(uint32_t message, uint32_t w, uint32_t l, const Bytes& data);

/// Answers a message of the program, printing a reply or a request to come forward.
void answer(const Incoming& incoming) {
    if (incoming.message == kReply && !quiet) std::fprintf(out, "%s\n", describe(incoming.body).c_str());
    if (incoming.message == kReply && nesting.left > 0) {
        --nesting.left;
        std::fprintf(out, "nested %u\n", send(kCall, nesting.window, 0, nesting.block));
    }
    if (incoming.message == kForward) std::fprintf(out, "forward %u\n", incoming.w);
    writeFrame(kAnswer, 0, incoming.message == kForward ? 1 : 0, 0, {});
}

/// Sends and waits for the result, printing the reply that comes first.
uint32_t send(uint32_t message, uint32_t w, uint32_t l, const Bytes& data) {
    writeFrame(kSend, message, w, l, data);
    for (;;) {
        const Incoming incoming = receive();
        if (incoming.kind == kAnswer) return incoming.w;
        answer(incoming);
    }
}

/// Answers what comes for a while, until the program asks the client to come forward.
void serve(std::chrono::milliseconds patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < giveUp) {
        pollfd waiting{channel, POLLIN, 0};
        if (poll(&waiting, 1, int(kAwaitLookUs / 1000)) <= 0) continue;
        const Incoming incoming = receive();
        if (incoming.kind == kAnswer) continue;
        answer(incoming);
        if (incoming.message == kForward) return;
    }
}

/// A call; a patient client asks a busy target again.
uint32_t call(uint32_t window, const Bytes& block) {
    uint32_t result = send(kCall, window, 0, block);
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (patient && result == kBusy && std::chrono::steady_clock::now() < giveUp) {
        usleep(kBusyPauseUs);
        result = send(kCall, window, 0, block);
    }
    return result;
}

Bytes request(uint32_t function, const std::vector<std::string>& values) {
    Bytes slots, texts;
    const size_t start = 24 + 16 * std::max<size_t>(values.size(), 1);
    for (const std::string& value : values) {
        const char kind = value[0];
        const std::string rest = value.substr(2);
        Bytes slot(16, 0);
        if (kind == 'i') {
            slot[1] = 1;
            const uint32_t number = uint32_t(std::stol(rest));
            std::memcpy(slot.data() + 2, &number, 4);
        } else if (kind == 'r') {
            slot[1] = 2;
            const double real = std::stod(rest);
            std::memcpy(slot.data() + 2, &real, 8);
        } else {
            slot[1] = kind == 'l' ? 19 : kind == 'y' ? 20 : 0;
            const uint32_t length = uint32_t(rest.size() + 1);
            std::memcpy(slot.data() + 4, &length, 4);
            if (rest.size() <= 7) {
                std::memcpy(slot.data() + 8, rest.data(), rest.size());
            } else {
                slot[2] = 5;
                const uint32_t offset = uint32_t(start + texts.size());
                std::memcpy(slot.data() + 8, &offset, 4);
                texts.insert(texts.end(), rest.begin(), rest.end());
                texts.push_back(0);
            }
        }
        slots.insert(slots.end(), slot.begin(), slot.end());
    }
    slots.resize(start - 24, 0);
    Bytes block;
    for (const uint32_t field :
         {function, uint32_t(start + texts.size()), uint32_t(values.size()), 11u, 22u, 33u})
        put32(block, field);
    block.insert(block.end(), slots.begin(), slots.end());
    block.insert(block.end(), texts.begin(), texts.end());
    return block;
}

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

/// Listens at the endpoint and takes the first caller as the channel; false when it cannot. The endpoint
/// appears under its name only once it listens, so that a caller who sees it can connect.
bool serveEndpoint(const sockaddr_un& address) {
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un binding = address;
    const std::string bound = std::string(address.sun_path) + ".new";
    if (bound.size() >= sizeof binding.sun_path) return false;
    std::memcpy(binding.sun_path, bound.c_str(), bound.size() + 1);
    unlink(binding.sun_path);
    if (bind(listening, reinterpret_cast<const sockaddr*>(&binding), sizeof binding) != 0 ||
        listen(listening, 1) != 0 || rename(binding.sun_path, address.sun_path) != 0)
        return false;
    servedEndpoint = address.sun_path;
    channel = accept(listening, nullptr, nullptr);
    return channel >= 0;
}

/// Serves the endpoint as the program that a copy registers with, answering every registration so.
int playTarget(const sockaddr_un& address, uint32_t answer, uint32_t callAnswer) {
    if (!serveEndpoint(address)) return 2;
    for (;;) {
        const Incoming incoming = receive();
        if (incoming.message == kRegister) std::fprintf(out, "register %u %u\n", incoming.w, incoming.l);
        const uint32_t result = incoming.message == kRegister ? answer
                                : incoming.message == kCall   ? callAnswer
                                                              : 0;
        writeFrame(kAnswer, 0, result, 0, {});
    }
}

/// Serves the endpoint as a peer that sends K messages of its own, and then the answer N to a message it
/// has not yet been sent.
int playFlood(const sockaddr_un& address, long count, uint32_t answer) {
    if (!serveEndpoint(address)) return 2;
    Bytes flood;
    for (long i = 0; i < count; ++i)
        for (const uint32_t field : {uint32_t(kSend), 0u, 0u, 0u, 0u}) put32(flood, field);
    for (const uint32_t field : {uint32_t(kAnswer), 0u, answer, 0u, 0u}) put32(flood, field);
    if (send(channel, flood.data(), flood.size(), MSG_NOSIGNAL) != ssize_t(flood.size())) gone();
    std::fprintf(out, "flooded\n");
    uint8_t discarded[4096];
    while (read(channel, discarded, sizeof discarded) > 0) {
    }
    gone();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    out = std::fopen(argv[2], "w");
    if (!out) return 2;
    setvbuf(out, nullptr, _IONBF, 0);
    channel = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", argv[1]);
    if ((argc == 5 || argc == 6) && std::string(argv[3]) == "answer")
        return playTarget(address, uint32_t(std::stoul(argv[4])),
                          argc == 6 ? uint32_t(std::stoul(argv[5])) : 0);
    if (argc == 6 && std::string(argv[3]) == "flood")
        return playFlood(address, std::stol(argv[4]), uint32_t(std::stoul(argv[5])));
    if (connect(channel, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(out, "refused\n");
        return 0;
    }
    for (int i = 3; i < argc; ++i) {
        const std::string step = argv[i];
        const auto word = [&] { return std::string(i + 1 < argc ? argv[++i] : ""); };
        if (step == "die") std::_Exit(0);
        if (step == "patient") {
            patient = true;
            continue;
        }
        if (step == "pause") {
            usleep(useconds_t(std::stoul(word()) * 1000));
            continue;
        }
        if (step == "serve") {
            serve(std::chrono::milliseconds(std::stoul(word())));
            continue;
        }
        if (step == "await") {
            const std::string path = word();
            const auto giveUp = std::chrono::steady_clock::now() + kPatience;
            while (access(path.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < giveUp)
                usleep(kAwaitLookUs);
            continue;
        }
        const uint32_t window = uint32_t(std::stoul(word()));
        uint32_t result = 0;
        if (step == "register" || step == "unregister") {
            result = send(kRegister, window, step == "register", {});
        } else if (step == "modal") {
            result = send(kModal, window, uint32_t(std::stoul(word())), {});
        } else if (step == "raw") {
            result = call(window, fromHex(word()));
        } else if (step == "bench") {
            const long count = std::stol(word());
            const uint32_t function = uint32_t(std::stoul(word()));
            std::vector<std::string> values;
            while (i + 1 < argc && argv[i + 1][0] != '\0' && argv[i + 1][1] == ':')
                values.push_back(argv[++i]);
            const Bytes block = request(function, values);
            std::vector<double> times;
            quiet = true;
            for (long n = 0; n < count; ++n) {
                const auto start = std::chrono::steady_clock::now();
                result |= send(kCall, window, 0, block);
                times.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            quiet = false;
            std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
            std::fprintf(out, "median %.1f\n", times.empty() ? 0.0 : times[times.size() / 2]);
        } else if (step == "nest") {
            nesting.left = std::stol(word());
            const uint32_t function = uint32_t(std::stoul(word()));
            std::vector<std::string> values;
            while (i + 1 < argc && argv[i + 1][0] != '\0' && argv[i + 1][1] == ':')
                values.push_back(argv[++i]);
            nesting.window = window;
            nesting.block = request(function, values);
            result = call(window, nesting.block);
            nesting.left = 0;
        } else if (step == "call") {
            const uint32_t function = uint32_t(std::stoul(word()));
            std::vector<std::string> values;
            while (i + 1 < argc && argv[i + 1][0] != '\0' && argv[i + 1][1] == ':')
                values.push_back(argv[++i]);
            result = call(window, request(function, values));
        }
        std::fprintf(out, "%s %u\n", step.c_str(), result);
    }
    return 0;
}
