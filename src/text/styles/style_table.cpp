#include "text/styles/style_table.h"

#include <deque>

#include "core/number_text.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "storage/records/file_indexes.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "text/fonts/font_choices.h"
#include "text/styles/style_record.h"

namespace loom {
namespace {

constexpr std::string_view kDefaultStyleName = "(Default Style)";
constexpr int kDefaultMargin = 5;
constexpr TextAttributes kDefaultStyleMask =
    attributesOf(kAllFontStyles) | kParagraphAttributes | TextAttribute::Face | TextAttribute::Size |
    TextAttribute::NumberFormat | TextAttribute::Color | TextAttribute::Complete;

struct StyleTable {
    std::deque<TextStyle> slots;  ///< Style n is at n - 1.
    uint16_t buttonStyle = 0;
    bool recordDamaged = false;  ///< The stored record could not be read, and keeps its bytes.
};

std::map<FileIndex, StyleTable> tables;

StyleTable* tableOf(FileIndex file) {
    const auto found = tables.find(file);
    return found != tables.end() ? &found->second : nullptr;
}

bool isUsed(const TextStyle& slot) { return slot.slotFlags.has(TextStyleFlag::InUse); }

TextStyle* find(TextStyleId id) {
    StyleTable* table = tableOf(id.file());
    if (!table || !id || id.number() > table->slots.size()) return nullptr;
    TextStyle& slot = table->slots[id.number() - 1];
    return isUsed(slot) ? &slot : nullptr;
}

TextStyle emptyStyle(TextStyleKind kind) { return {.slotFlags = TextStyleFlag::FontsMapped, .kind = kind}; }

TextStyle styleFromSetting(DefaultFont which, TextStyleKind kind) {
    const FaceAndSize setting = fontSettingRead(which);
    TextStyle style = emptyStyle(kind);
    txtStyleSetFontName(style, setting.face.empty() ? "System" : setting.face);
    txtStyleSetSize(style, setting.size);
    return style;
}

TextStyle newDefaultStyle(FileIndex file) {
    if (file != kCourseFile && txtStyleExists(defaultTextStyle(kCourseFile))) {
        TextStyle inherited = txtStyleLock(defaultTextStyle(kCourseFile));
        inherited.tabs.clear();
        inherited.cursor = 0;
        return inherited;
    }
    TextStyle style = styleFromSetting(DefaultFont::Text, TextStyleKind::Named);
    style.leftMargin = style.rightMargin = kDefaultMargin;
    style.numberFormat = NumberStyle::kShowThousands | NumberStyle::decimals(2);
    style.mask = kDefaultStyleMask;
    return style;
}

/// Every text relies on the first two styles for its font, whatever a file held.
void ensureFont(TextStyle& style) {
    if (style.sets(TextAttribute::Face | TextAttribute::Size)) return;
    TextStyle fallback = styleFromSetting(DefaultFont::Text, style.kind);
    fallback.mask.clear(style.mask);
    txtStyleCopyAttributes(fallback, style);
}

Error ensureButtonStyle(FileIndex file) {
    if (txtStyleExists(txtStyleButtonStyle(file))) return Error::None;
    const TextStyleId added =
        txtStyleAdd(styleFromSetting(DefaultFont::Button, TextStyleKind::DefaultCopy), file);
    tables[file].buttonStyle = added.number();
    if (added) return Error::None;
    txtStyleTableClose(file);
    return Error::OutOfMemory;
}

Bytes pack(FileIndex file, const std::function<bool(uint16_t number, TextStyle& copy)>& include) {
    StoredStyles stored{.buttonStyle = txtStyleButtonStyle(file).number()};
    for (const TextStyleId id : txtStylesOf(file)) {
        TextStyle copy = txtStyleLock(id);
        if (include(id.number(), copy)) stored.styles.emplace(id.number(), std::move(copy));
    }
    return styleRecordWrite(stored);
}

}  // namespace

TextStyleId txtStyleButtonStyle(FileIndex file) {
    const StyleTable* table = tableOf(file);
    return table ? TextStyleId(file, table->buttonStyle) : TextStyleId();
}

bool txtStyleExists(TextStyleId id) { return find(id) != nullptr; }

TextStyle& txtStyleLock(TextStyleId id) {
    static TextStyle none;
    TextStyle* style = find(id);
    return style ? *style : none = {};
}

std::vector<TextStyleId> txtStylesOf(FileIndex file) {
    std::vector<TextStyleId> ids;
    const StyleTable* table = tableOf(file);
    for (size_t index = 0; table && index < table->slots.size(); ++index) {
        if (isUsed(table->slots[index])) ids.emplace_back(file, index + 1);
    }
    return ids;
}

std::vector<FileIndex> txtStyleFiles() {
    std::vector<FileIndex> files;
    for (const auto& [file, table] : tables) {
        if (file <= kLastLibraryFile) files.push_back(file);
    }
    return files;
}

std::vector<TextStyleId> txtStylesOfAllFiles() {
    std::vector<TextStyleId> ids;
    for (const FileIndex file : txtStyleFiles())
        std::ranges::copy(txtStylesOf(file), std::back_inserter(ids));
    return ids;
}

TextStyleId txtStyleAlloc(TextStyleKind kind, FileIndex file) { return txtStyleAdd(emptyStyle(kind), file); }

TextStyleId txtStyleNew(TextStyleKind kind, FileIndex file) {
    const TextStyleId id = txtStyleAlloc(kind, file);
    txtStyleLock(id).slotFlags.set(TextStyleFlag::Temporary);
    return id;
}

TextStyleId txtStyleAdd(TextStyle style, FileIndex file) {
    StyleTable* table = tableOf(file);
    if (!table) return {};
    const size_t index = std::ranges::find_if_not(table->slots, isUsed) - table->slots.begin();
    if (index == kMaxStyleNumber) return {};
    if (index == table->slots.size()) table->slots.emplace_back();
    style.slotFlags.set(TextStyleFlag::InUse);
    table->slots[index] = std::move(style);
    return {file, uint16_t(index + 1)};
}

void txtStyleFree(TextStyleId id) { txtStyleLock(id) = {}; }

std::string txtStyleName(TextStyleId id) {
    if (id.number() == kDefaultStyleNumber) return std::string(kDefaultStyleName);
    const TextStyle& style = txtStyleLock(id);
    return style.isNamed() ? style.name : txtStyleDescription(style);
}

TextStyleId txtStyleFindByName(FileIndex file, std::string_view name, TextStyleId except) {
    for (const TextStyleId id : txtStylesOf(file)) {
        if (id != except && txtStyleLock(id).isNamed() && strEqualNoCase(txtStyleName(id), name)) return id;
    }
    return {};
}

IconId txtStyleLink(TextStyleId id) {
    const TextStyle& style = txtStyleLock(id);
    return style.sets(TextAttribute::Link) && style.link != 0 ? IconId(id.file(), style.link) : IconId();
}

std::string txtStyleLinkingStyleText(IconId navigate) {
    const std::vector<TextStyleId> ids = txtStylesOf(navigate.file());
    const auto linking = std::ranges::find_if(
        ids, [&](TextStyleId id) { return txtStyleLock(id).isNamed() && txtStyleLink(id) == navigate; });
    return fmtPrintf("Text Style: %s", linking != ids.end() ? txtStyleName(*linking) : "");
}

void txtStyleClearButtonFlags(FileIndex file) {
    for (const TextStyleId id : txtStylesOf(file))
        txtStyleLock(id).slotFlags.clear(TextStyleFlag::ButtonLabel);
}

Error txtStyleTableOpen(FileIndex file) {
    const TextStyle defaults = newDefaultStyle(file);
    tables[file] = {};
    txtStyleAdd(defaults, file);
    txtStyleCopyAttributes(defaults, txtStyleLock(txtStyleAlloc(TextStyleKind::DefaultCopy, file)));
    return ensureButtonStyle(file);
}

Error txtStyleTableLoad(FileIndex file) {
    const Result<Bytes> record = rmCopyRecord(fileRecordOf(file, HeaderWord::TextStyles));
    if (!record) return record.error();
    const Error error = txtStyleTableRead(file, *record);
    if (error != Error::DamagedFile || !styleRecordHasSignature(*record)) return error;
    // Damage inside the table costs the file its styles, not the file.
    if (const Error opened = txtStyleTableOpen(file); failed(opened)) return opened;
    tables[file].recordDamaged = true;
    fileNoteLostPart(file, LostPart::TextStyles);
    return Error::None;
}

Error txtStyleTableRead(FileIndex file, ByteView record) {
    Result<StoredStyles> stored = styleRecordRead(record, file);
    if (!stored) return stored.error();
    for (const uint16_t number : {kDefaultStyleNumber, kDefaultCopyNumber}) {
        if (!stored->styles.contains(number)) return Error::DamagedFile;
        ensureFont(stored->styles[number]);
    }

    StyleTable& table = tables[file] = {.buttonStyle = stored->buttonStyle};
    table.slots.resize(stored->styles.rbegin()->first);
    for (auto& [number, style] : stored->styles) table.slots[number - 1] = std::move(style);
    return ensureButtonStyle(file);
}

Error txtStyleTableSave(FileIndex file) {
    StyleTable* table = tableOf(file);
    if (!table) return Error::None;
    // The damaged record keeps its bytes, and the table is saved into a record of its own.
    if (table->recordDamaged) fileSetHeaderWord(file, HeaderWord::TextStyles, 0);
    const Error error = filePutRecord(file, HeaderWord::TextStyles, txtStylePackTable(file));
    if (!failed(error)) table->recordDamaged = false;
    return error;
}

void txtStyleTableClose(FileIndex file) {
    tables.erase(file);
    if (!tables.empty()) return;
    fontNamesFree();
    fontSpecsFree();
}

Bytes txtStylePackTable(FileIndex file) {
    return pack(file, [](uint16_t, TextStyle&) { return true; });
}

Bytes txtStylePackUsed(FileIndex file, std::span<const uint16_t> numbers) {
    return pack(file, [&](uint16_t number, TextStyle& copy) {
        copy.link = 0;
        return std::ranges::find(numbers, number) != numbers.end();
    });
}

}  // namespace loom
