// What judging remembers from one try to the next.

#include <map>

#include "engine/kernel/stored_state.h"
#include "engine/responses/judging.h"
#include "engine/responses/stored_module.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

constexpr size_t kDescriptorSize = 6;
/// A stored input is 52 bytes: one word behind the response and ten bytes at its end are zero.
constexpr size_t kUnusedWord = 4;
constexpr size_t kUnusedTail = 10;

struct JudgingMemory {
    std::map<IconId, JudgeRecord> inputs;  ///< By interaction.
    std::map<IconId, IdSet> words;         ///< By response.
} memory;

void writeInput(ByteWriter& out, const JudgeRecord& input) {
    out.i32(raw(input.kind)).u32(input.response.bits()).zeros(kUnusedWord);
    out.point32(input.click).i32(input.doubleClick).u32(input.key).point32(input.drop);
    out.u32(input.object.icon.bits()).i16(input.object.object).zeros(kUnusedTail);
}

JudgeRecord readInput(ByteReader& in) {
    const JudgeRecord input{.kind = AttachKind(in.i32()),
                            .response = IconId(in.u32()),
                            .click = in.skip(kUnusedWord).point32(),
                            .doubleClick = in.i32() != 0,
                            .key = in.u32(),
                            .drop = in.point32(),
                            .object = {IconId(in.u32()), in.i16()}};
    in.skip(kUnusedTail);
    return input;
}

class JudgingModule : public StoredModule {
public:
    JudgingModule() : StoredModule(kDescriptorSize) {}

    void authoringChanged(const AuthoringChange& change) override {
        for (const IconId icon : change.removed) {
            memory.inputs.erase(icon);
            memory.words.erase(icon);
        }
    }

private:
    void clear() override { memory = {}; }

    void write(ByteWriter& out) override {
        out.u16(memory.inputs.size());
        for (const auto& [interaction, input] : memory.inputs) {
            writeCourseIcon(out, interaction);
            writeInput(out, input);
        }
        out.u16(memory.words.size());
        for (const auto& [response, words] : memory.words) {
            writeCourseIcon(out, response);
            out.u16(words.count());
            for (const int16_t word : words) out.i16(word);
        }
    }

    void read(ByteReader& in) override {
        readCounted(in, [&] {
            JudgeRecord& input = memory.inputs[readCourseIcon(in)];
            input = readInput(in);
        });
        readCounted(in, [&] {
            IdSet& words = memory.words[readCourseIcon(in)];
            readCounted(in, [&] { words.add(in.i16()); });
        });
    }
};

}  // namespace

RuntimeModule& judgingModule() {
    static JudgingModule module;
    return module;
}

std::optional<JudgeRecord> exStoredInput(IconId interaction) {
    const auto found = memory.inputs.find(interaction);
    return found != memory.inputs.end() ? std::optional(found->second) : std::nullopt;
}

void exStoreInput(IconId interaction, const JudgeRecord& input) { memory.inputs[interaction] = input; }

void exForgetInput(IconId interaction) { memory.inputs.erase(interaction); }

IdSet& exMatchedWords(IconId response) { return memory.words[response]; }

void exForgetMatchedWords(IconId interaction) {
    std::erase_if(memory.words,
                  [interaction](const auto& entry) { return iconParent(entry.first) == interaction; });
}

}  // namespace loom
