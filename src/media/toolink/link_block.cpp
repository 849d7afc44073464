/*
 * Turns a call or its reply into one flat run of bytes and back. Packing gives each value a
 * travelling form, writes fixed-size slots behind the header and puts texts too long for a slot
 * behind the slots. Unpacking takes the header first, since the slot count fixes where texts may
 * begin, then rebuilds the values slot by slot. The first value that fails ends either direction
 * with a status and no partial result.
 */
#include "media/toolink/link_block.h"

#include "core/symbols.h"
#include "lang/compiler/compiler.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "lang/values/value_record.h"
#include "lang/variables/user_variables.h"

namespace loom {
namespace {

constexpr ValueType kListText = kStoredObjectText;
constexpr ValueType kSymbolText = kStoredSymbolText;
/// A value type that is copied as it is; scripts see it as an integer.
constexpr ValueType kLogical = ValueType::Logical;
/// A text that lies in the block behind the slots, at the offset in the slot.
constexpr TextStorage kInBlock = TextStorage(5);

/// The form that reads back the same on any machine.
constexpr ValueFormat kListTextStyle{.escapeTexts = true, .plainDecimalPoint = true};

// The header is six 32-bit words: the code at 0, the block's total size at 4, the count at 8 and
// the requester's three words from 12 to 23.
constexpr size_t kCodeOffset = 0;
constexpr size_t kCountOffset = 8;

// Room for one slot is kept even when there are no values, so packing and unpacking must both take
// the start of the texts from here.
size_t slotsEnd(size_t count) { return kLinkBlockHeaderSize + kValueRecordSize * std::max<size_t>(count, 1); }

/// The form in which a value travels: a type and, for the three kinds of text, its characters.
struct Travelling {
    ValueType type;
    std::string text;
};

Result<Travelling, LinkStatus> travellingForm(const Value& value) {
    switch (value.type()) {
    case ValueType::Text: return Travelling{ValueType::Text, std::string(value.text())};
    case ValueType::Integer:
    case ValueType::Real: return Travelling{value.type(), {}};
    case ValueType::Symbol: return Travelling{kSymbolText, symName(value.symbol())};
    default:
        if (!value.isObject()) return LinkStatus::BadParameter;
        if (std::optional<std::string> text = listToText(*value.object(), kListTextStyle))
            return Travelling{kListText, *text};
        return LinkStatus::OutOfMemory;
    }
}

// `textOffset` counts from the start of the block and must stay in step with `texts`: a spilled
// text of 300 characters at offset 1000 puts the next one at 1301, its terminator included.
ValueRecord slotOf(const Value& value, const Travelling& form, size_t& textOffset, ByteWriter& texts) {
    ValueRecord slot;
    slot.type = form.type;
    if (form.type == ValueType::Integer) slot.number = uint32_t(value.integer());
    if (form.type == ValueType::Real) slot.real = value.real();
    if (!slot.holdsText()) return slot;
    // The size counts the terminator, so an empty text has size 1; `valueOfSlot` reads size 0 as a
    // cleared value.
    if (!value.isCleared()) slot.textSize = int32_t(form.text.size() + 1);
    if (form.text.size() <= kMaxInlineText) {
        slot.inlineText = form.text;
    } else {
        slot.storage = kInBlock;
        slot.textRecord = RecordId(uint32_t(textOffset));
        texts.text(form.text);
        textOffset += form.text.size() + 1;
    }
    return slot;
}

/// The characters of a text slot, checked against the block.
Result<std::string, LinkStatus> slotText(const ValueRecord& slot, ByteView block, size_t textsStart) {
    if (slot.storage == TextStorage::Inline) {
        if (slot.textSize != 0 && size_t(slot.textSize) != slot.inlineText.size() + 1)
            return LinkStatus::BadBlock;
        return slot.inlineText;
    }
    if (slot.storage != kInBlock) return LinkStatus::BadBlock;
    const size_t offset = slot.textRecord.bits();
    // An offset before `textsStart` would read header or slot bytes as text, and a size below 1
    // would make the subtraction below wrap.
    if (offset < textsStart || offset >= block.size() || slot.textSize <= 0) return LinkStatus::BadBlock;
    const size_t length = size_t(slot.textSize) - 1;
    // Comparing with the bytes left avoids a sum that could overflow. In a block of 100 bytes, a
    // text at 90 may have 9 characters at most, its terminator being byte 99.
    if (length >= block.size() - offset || block[offset + length] != 0) return LinkStatus::BadBlock;
    const std::string text(reinterpret_cast<const char*>(block.data() + offset), length);
    if (text.find('\0') != std::string::npos) return LinkStatus::BadBlock;
    return text;
}

Result<Value, LinkStatus> valueOfSlot(const ValueRecord& slot, ByteView block, size_t textsStart,
                                      IconId context) {
    if (slot.type == ValueType::Integer || slot.type == kLogical) return Value(int32_t(slot.number));
    if (slot.type == ValueType::Real) return Value(slot.real);
    if (!slot.holdsText()) return LinkStatus::BadBlock;
    const Result<std::string, LinkStatus> text = slotText(slot, block, textsStart);
    if (!text) return text.error();
    if (slot.type == ValueType::Text) return slot.textSize == 0 ? Value() : Value(*text);
    if (slot.type == kSymbolText) return Value(symIntern(*text));
    // Only constants: a list from another program must not run anything here.
    const auto list = varEvaluateInitial(context, *text, InitialValueText::ConstantObject, kPlainSeparators);
    if (!list || !list->isObject()) return LinkStatus::BadBlock;
    return *list;
}

}  // namespace

Result<Bytes, LinkStatus> packLinkBlock(const LinkBlock& block) {
    std::vector<Travelling> forms;
    for (const Value& value : block.values) {
        Result<Travelling, LinkStatus> form = travellingForm(value);
        if (!form) return form.error();
        forms.push_back(std::move(*form));
    }
    // Starts where the texts begin and, once the slots are made, has grown to the size of the
    // whole block, which the header then carries.
    size_t textOffset = slotsEnd(block.values.size());
    ByteWriter slots, texts;
    for (size_t i = 0; i < forms.size(); ++i)
        slots.bytes(writeValueRecord(slotOf(block.values[i], forms[i], textOffset, texts)));
    ByteWriter out;
    out.u32(block.code).u32(uint32_t(textOffset)).u32(uint32_t(block.values.size()));
    for (const uint32_t word : block.words) out.u32(word);
    out.bytes(slots.view());
    // Fills the reserved slot when there are no values, so that the texts begin exactly at
    // `slotsEnd`.
    out.zeros(slotsEnd(block.values.size()) - out.size()).bytes(texts.view());
    return out.take();
}

// The count is only what the sender claims; `unpackLinkBlock` is what holds it against the size of
// the block.
std::optional<uint32_t> linkBlockValueCount(ByteView bytes) {
    if (bytes.size() < kLinkBlockHeaderSize) return std::nullopt;
    return ByteReader(bytes).seek(kCountOffset).u32();
}

Result<LinkBlock, LinkStatus> unpackLinkBlock(ByteView bytes, IconId context) {
    ByteReader in(bytes);
    LinkBlock block;
    block.code = in.seek(kCodeOffset).u32();
    const uint32_t size = in.u32();
    const uint32_t count = in.u32();
    for (uint32_t& word : block.words) word = in.u32();
    // Must precede the count check, whose subtraction relies on a complete header having been
    // read.
    if (!in.ok() || size != bytes.size()) return LinkStatus::BadBlock;
    // Dividing first keeps a huge count from overflowing the product in `slotsEnd`. The second
    // test matters for count 0, which passes the first but still needs its reserved slot.
    if (count > (bytes.size() - kLinkBlockHeaderSize) / kValueRecordSize || slotsEnd(count) > bytes.size())
        return LinkStatus::BadBlock;
    const size_t textsStart = slotsEnd(count);
    for (uint32_t i = 0; i < count; ++i) {
        const ValueRecord slot = readValueRecord(bytes.subspan(kLinkBlockHeaderSize + i * kValueRecordSize));
        Result<Value, LinkStatus> value = valueOfSlot(slot, bytes, textsStart, context);
        if (!value) return value.error();
        block.values.push_back(std::move(*value));
    }
    return block;
}

}  // namespace loom
