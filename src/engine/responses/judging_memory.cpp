// What judging remembers from one try to the next.

#include <map>

#include "core/containers/tag_list.h"
#include "engine/kernel/stored_state.h"
#include "engine/responses/judging.h"
#include "engine/responses/stored_module.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

/// The tag list's handle, stored as 0, and the number of its record.
constexpr size_t kDescriptorSize = 6;
constexpr size_t kSlotOffset = 4;
/// A stored input is 52 bytes: one word behind the response and ten bytes at its end are zero.
constexpr size_t kInputSize = 52;
constexpr size_t kUnusedWord = 4;
constexpr size_t kUnusedTail = 10;
/// The slot is a tag list. An interaction's number tags the input it keeps for Continue; that number plus
/// this tags a list of its Text Entry responses' word sets, each under the response's number.
constexpr uint16_t kWordsTag = 0x4000;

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

/// Only the course's own icons are kept, and only those whose number leaves the tags apart.
bool isStorable(IconId icon) { return icon.file() == kCourseFile && icon.number() < kWordsTag; }

/// A record of another size is no record.
void readInputItem(const TagItem& item) {
    ByteReader in(item.data);
    const JudgeRecord input = readInput(in);
    const IconId interaction(kCourseFile, item.tag);
    if (item.data.size() == kInputSize && iconIsValid(interaction)) memory.inputs[interaction] = input;
}

bool readWordsItem(const TagItem& item) {
    const Result<TagList> responses = TagList::fromBytes(item.data);
    if (!responses) return false;
    for (const TagItem& response : *responses) {
        Result<IdSet> words = IdSet::fromBytes(response.data);
        if (!words) return false;
        if (const IconId icon(kCourseFile, response.tag); iconIsValid(icon))
            memory.words[icon] = std::move(*words);
    }
    return true;
}

/// As earlier runs stored it: the inputs and the word sets, each counted and under whole icon ids.
void readCountedForm(ByteReader& in) {
    readCounted(in, [&] {
        JudgeRecord& input = memory.inputs[readCourseIcon(in)];
        input = readInput(in);
    });
    readCounted(in, [&] {
        IdSet& words = memory.words[readCourseIcon(in)];
        readCounted(in, [&] { words.add(in.i16()); });
    });
}

class JudgingModule : public StoredModule {
public:
    JudgingModule() : StoredModule(kDescriptorSize, kSlotOffset) {}

    void authoringChanged(const AuthoringChange& change) override {
        for (const IconId icon : change.removed) {
            memory.inputs.erase(icon);
            memory.words.erase(icon);
        }
    }

private:
    void clear() override { memory = {}; }

    void write(ByteWriter& out) override {
        TagList stored;
        for (const auto& [interaction, input] : memory.inputs) {
            if (!isStorable(interaction)) continue;
            ByteWriter record;
            writeInput(record, input);
            stored.setItem(interaction.number(), record.view(), TagList::Limit::Large);
        }
        std::map<IconId, TagList> wordsByInteraction;
        for (const auto& [response, words] : memory.words) {
            const IconId interaction = iconParent(response);
            if (isStorable(response) && isStorable(interaction))
                wordsByInteraction[interaction].setItem(response.number(), words.toBytes(),
                                                        TagList::Limit::Large);
        }
        for (const auto& [interaction, responses] : wordsByInteraction)
            stored.setItem(interaction.number() + kWordsTag, responses.bytes(), TagList::Limit::Large);
        out.bytes(stored.bytes());
    }

    void read(ByteReader& in) override {
        const ByteView stored = in.rest();
        if (readTagList(stored)) return;
        clear();
        ByteReader counted(stored);
        readCountedForm(counted);
        if (!counted.ok() || !counted.atEnd()) in.fail();
    }

    static bool readTagList(ByteView stored) {
        const TagListView items(stored);
        if (!items.isWellFormed() || items.byteSize() != stored.size()) return false;
        for (const TagItem& item : items) {
            if (item.tag < kWordsTag)
                readInputItem(item);
            else if (!readWordsItem(item))
                return false;
        }
        return true;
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
