/*
 * Ties fonts, text styles and character translation to the life of the files. Start-up registers
 * three objects and two byte-order converters with the storage layer, which from then on calls
 * back as files come and go. The font map is reloaded and written for the course alone, while each
 * file has a style table of its own. Shut-down takes the three objects out again.
 */
#include "text/styles/text_styles_start.h"

#include "storage/byteorder/host.h"
#include "storage/document/host.h"
#include "storage/icons/host.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/header_record.h"
#include "storage/slots/host.h"
#include "text/fonts/character_map.h"
#include "text/fonts/font_map.h"
#include "text/fonts/font_map_record.h"
#include "text/styles/style_record.h"
#include "text/styles/style_upkeep.h"

namespace loom {
namespace {

class FontMapPart final : public FileSlotPart {
    // Returns nothing, so a failure to store the flags is dropped here, whereas loading and
    // flushing can report an Error.
    void fileCreated(FileIndex file) override {
        apply(file);
        // A new course keeps the switches it starts with, whatever system opens it later.
        if (file == kCourseFile) static_cast<void>(charmapStoreFlags(file));
    }
    Error fileLoaded(FileIndex file) override {
        apply(file);
        return Error::None;
    }
    // The reload has to come first, so that the course is applied to a fresh font map; any other
    // file is applied to the map as it stands.
    static void apply(FileIndex file) {
        if (file == kCourseFile) fontmapReload();
        fontmapApplyToFile(file);
    }
    Error fileFlushing(FileIndex file) override {
        return file == kCourseFile ? fontmapWriteToFile(file) : Error::None;
    }
};

// One object registered twice, as a slot part and as a document observer, so shut-down has to undo
// both.
class StyleTablePart final : public FileSlotPart, public DocumentObserver {
    void fileCreated(FileIndex file) override { static_cast<void>(txtStyleTableOpen(file)); }
    Error fileLoaded(FileIndex file) override { return txtStyleTableLoad(file); }
    Error fileFlushing(FileIndex file) override { return txtStyleTableSave(file); }
    void fileFreeing(FileIndex file) override { txtStyleTableClose(file); }
    void dropUnusedStyles(FileIndex file) override { txtStyleTableCompact(file); }
};

class CharacterMapForIcons final : public IconCharacterMap {
    bool inUse() override { return true; }
    // Reads the flags at each call, so a changed switch counts from the next question on.
    bool appliesTo(Use use) override { return characterMap().flags.has(flagFor(use)); }
    void translate(std::string& text) override { text = charmapTranslate(text, TextPlatform::Other); }

    static CharMapFlag flagFor(Use use) {
        switch (use) {
        case Use::Titles: return CharMapFlag::Titles;
        case Use::Calculations: return CharMapFlag::Calculations;
        case Use::CalculationValues: return CharMapFlag::CalculationValues;
        // Leaves the switch for the return below it, which also gives every path out of the
        // function a value.
        case Use::Keywords: break;
        }
        return CharMapFlag::Keywords;
    }
};

// These hold no data of their own. Storage is given their addresses, which stay valid because they
// are static.
FontMapPart fontMapPart;
StyleTablePart styleTablePart;
CharacterMapForIcons characterMapForIcons;

}  // namespace

void txtStyleTablesStartUp() {
    charmapResetFlags();
    installFileSlotPart(FilePartRole::FontMap, &fontMapPart);
    installFileSlotPart(FilePartRole::TextStyles, &styleTablePart);
    addDocumentObserver(styleTablePart);
    iconHosts().characterMap = &characterMapForIcons;
    swapSetConverter(ForeignLayout::FontMapItem, fontmapSwapRecord);
    // The lambda drops the number it is passed, since the style table's converter needs the record
    // alone.
    swapSetConverter(ForeignLayout::TextStyleTable,
                     [](uint16_t, Swapper& record) { return txtStyleTableSwap(record); });
}

void txtStyleTablesShutDown() {
    iconHosts().characterMap = nullptr;
    removeDocumentObserver(styleTablePart);
    installFileSlotPart(FilePartRole::TextStyles, nullptr);
    installFileSlotPart(FilePartRole::FontMap, nullptr);
    fontmapReload();
}

}  // namespace loom
