// Checking values and letting time pass.

#include <chrono>
#include <thread>

#include "drive/topics.h"
#include "platform/system/clock.h"

namespace loom::drive {
namespace {

/// The program gets its turn this often, so that its timers keep their order.
constexpr uint64_t kWaitStepMs = 5;

void wait(Call& call) {
    const uint64_t end = tickCount64() + std::max(call.numbers(1)[0], 0);
    call.repeatUntil([end] {
        if (tickCount64() < end) clockSleep(std::min(end - tickCount64(), kWaitStepMs));
        return tickCount64() >= end;
    });
}

/// For input from outside, such as a real mouse on an X server: the injected clock stands still meanwhile.
void idle(Call& call) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(call.numbers(1)[0]);
    call.repeatUntil([end] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
        return std::chrono::steady_clock::now() >= end;
    });
}

void expectValue(const Call& call, bool met) {
    if (!met) throw Failure{"expect", "wanted " + call.argument + " but got " + call.lastValue};
}

void help(Call& call) {
    for (const auto& [name, command] : allCommands()) call.list(name + ' ' + command.help);
}

}  // namespace

void addScriptCommands(CommandTable& table) {
    table["help"] = {"lists the commands", help};
    table["wait"] = {"MS: lets the program run for that long on the injected clock", wait};
    table["idle"] = {"MS: takes input from outside for that long in real time", idle};
    table["expect"] = {"TEXT: fails unless the last VALUE was TEXT",
                       [](Call& call) { expectValue(call, escaped(call.lastValue) == call.argument); }};
    table["contains"] = {"TEXT: fails unless the last VALUE held TEXT", [](Call& call) {
                             expectValue(call,
                                         escaped(call.lastValue).find(call.argument) != std::string::npos);
                         }};
}

}  // namespace loom::drive
