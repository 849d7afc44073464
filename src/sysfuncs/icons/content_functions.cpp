// What an icon holds, as it is stored in the course.

#include "components/media/media_link.h"
#include "components/media/media_sprites.h"
#include "core/files/file_ref.h"
#include "engine/sound/sound_source.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/pig_copy.h"
#include "lang/functions/binding.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"
#include "sysfuncs/icons/icon_functions.h"
#include "sysfuncs/target/target_support.h"
#include "text/editing/text_selection.h"
#include "text/object/text_edits.h"
#include "text/packing/packed_text.h"
#include "text/search/display_texts.h"
#include "text/search/word_index.h"

namespace loom {
namespace {

/// Only its plug-in or driver could name the format of a medium.
constexpr char kUnknownFormat[] = "UNK";

Value symbol(std::string_view name) { return symIntern(name); }

/// A medium is named by the last part of its format's name ("kKovCfFormat_WAV" is "WAV").
std::string formatSuffix(std::string_view format) {
    const std::string_view suffix = format.substr(format.rfind('_') + 1);
    return suffix.empty() ? std::string(kUnknownFormat) : std::string(suffix);
}

bool hasPicture(IconId icon) {
    return iconType(icon) == IconType::Display || iconType(icon) == IconType::Interaction;
}

/// One entry of `GetIconContents`.
class Element {
public:
    explicit Element(std::string_view type) { with("type", symbol(type)); }

    Element& with(std::string_view name, Value value) {
        properties_.emplace_back(name, std::move(value));
        return *this;
    }
    Element& at(const Rect& rect) { return with("rect", valueNewRect(rect)); }
    Element& storedAs(std::string_view format, bool external, std::string_view file = {}) {
        with("filename", std::string(file));
        return with("storage", symbol(external ? "external" : "internal"))
            .with("Format", std::string(format));
    }

    operator Value() const { return sfPropertyList(properties_); }  // NOLINT(google-explicit-constructor)

private:
    NamedValues properties_;
};

class PictureDescriber : public PigReader {
public:
    explicit PictureDescriber(IconId icon) : PigReader(icon.file()), icon_(icon) {}

    /// Of a damaged picture, what comes before the damage.
    std::vector<Value> describe() {
        const Bytes picture = rmCopyRecord(iconContentRecord(icon_)).valueOr({});
        if (const std::optional<Point> position = iconPropGetPoint(icon_, PropertyTag::DisplayPosition))
            offset_ = *position - pigGetContentBounds(picture).topLeft();
        texts_ = displayTextsOf(icon_, PigFieldMode::Source);
        (void)read(picture);
        if (hasShapes_) elements_.push_back(Element("lineArt"));
        return elements_;
    }

private:
    PigError onShape(const PigShape&) override {
        hasShapes_ = true;
        return PigError::None;
    }

    PigError onBitmap(const PigBitmapHead& head) override {
        elements_.push_back(Element("image").at(head.destination.moved(offset_)).storedAs("BMP", false));
        return PigError::None;
    }

    PigError onEmbedded(const PigEmbedded& embedded) override {
        const Rect rect = embedded.rect.moved(offset_);
        if (embedded.kind == PigOpcode::Ole) {
            elements_.push_back(Element("ole").at(rect));
        } else if (embedded.kind == PigOpcode::Sprite) {
            elements_.push_back(spriteElement(embedded, rect));
        } else if (nextText_ < texts_.size()) {
            elements_.push_back(Element("text").at(rect).with("text", texts_[nextText_++]));
        }
        return PigError::None;
    }

    /// What the sprite's media element tells of its media: linked ones are external.
    Element spriteElement(const PigEmbedded& embedded, const Rect& rect) const {
        Element image("image");
        image.at(rect);
        const Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon_, embedded.crop);
        if (!element || !element->ref()) return image.storedAs(kUnknownFormat, iconHasMediaLink(icon_));
        const MediaRef& ref = *element->ref();
        const std::optional<FileRef> file = ref.file();
        return image.storedAs(formatSuffix(ref.formatName().valueOr({})), element->isLinked(),
                              file ? fileRefGetName(*file) : std::string());
    }

    IconId icon_;
    Point offset_;
    std::vector<std::string> texts_;
    size_t nextText_ = 0;
    bool hasShapes_ = false;
    std::vector<Value> elements_;
};

/// The name of the file or address that the icon's first media link names: an address's last part keeps its
/// query, whatever it holds.
std::string mediaFileName(IconId icon) {
    std::vector<PropertyTag> tags = iconPropTags(icon);
    std::erase_if(tags, std::not_fn(isMediaFileTag));
    if (tags.empty()) return {};
    const std::optional<FileRef> file = MediaLink(icon, std::ranges::min(tags)).file();
    return file ? fileRefGetName(*file) : std::string();
}

/// A sound kept in the course is named by its element's format; a linked sound, which keeps no data of its
/// own, and one that an earlier version kept as its header and data, by the kind of data that the header
/// tells.
std::string soundFormat(IconId icon) {
    if (const std::optional<MediaElement> element = exSoundElement(icon);
        element && element->state() == MediaRefKind::Sound)
        return formatSuffix(element->ref()->formatName().valueOr({}));
    const std::optional<SoundHeader> header = exSoundHeaderOfIcon(icon);
    return header ? std::string(soundCompressionName(*header)) : std::string(kUnknownFormat);
}

/// A movie, whose frames or driver came by its file's kind, is named by that file's extension; an address's
/// query is no part of it.
std::string movieFormat(std::string_view file) {
    const std::string_view name = file.substr(0, file.find('?'));
    const size_t dot = name.rfind('.');
    const std::string extension =
        dot == std::string_view::npos ? std::string() : textToUpper(name.substr(dot + 1));
    return extension.empty() ? std::string(kUnknownFormat) : extension;
}

Rect movieRect(IconId movie) {
    return Rect::at(iconPropGetPoint(movie, PropertyTag::DisplayPosition).value_or(Point()),
                    sfMovieSize(movie));
}

std::vector<Value> elementsOf(IconId icon) {
    if (iconLinkIndex(icon) != 0) {
        const IconId linked = libLinkedIcon(icon);
        if (!linked) return {Element("brokenlinkedIcon")};
        return {Element("linkedIcon").with("iconID", Value(linked))};
    }
    if (hasPicture(icon)) return PictureDescriber(icon).describe();

    const bool isMovie = iconType(icon) == IconType::Movie;
    if (!isMovie && iconType(icon) != IconType::Sound) return {};
    Element medium(isMovie ? "movie" : "sound");
    if (isMovie) medium.at(movieRect(icon));
    const std::string file = mediaFileName(icon);
    return {medium.storedAs(isMovie ? movieFormat(file) : soundFormat(icon), iconHasMediaLink(icon), file)};
}

Value iconContents(IconId icon) { return iconIsValid(icon) ? valueNewList(elementsOf(icon)) : Value(); }

std::string displayText(IconId icon, int number) {
    const std::vector<std::string> texts = displayTextsOf(icon, PigFieldMode::Source);
    return number >= 1 && number <= std::ssize(texts) ? texts[number - 1] : "";
}

/// False when the picture has no such text, or is damaged.
bool replaceText(Bytes& picture, FileIndex file, int number, std::string_view characters) {
    bool replaced = false;
    const PigError error = pigChangeTexts(picture, [&](Bytes& packed) {
        if (--number > 0) return true;
        if (const OwnedText text = textObjUnpack(packed, file)) {
            textObjSetSelection(*text, {}, kWholeText);
            textObjReplaceSelection(*text, characters);
            packed = textObjPack(*text);
            replaced = true;
        }
        return false;
    });
    return replaced && !failed(error);
}

void setDisplayText(IconId icon, int number, std::optional<std::string_view> text) {
    if (!text || number < 1 || !hasPicture(icon) || iconLinkIndex(icon) != 0) return;
    const RecordId record = iconContentRecord(icon);
    Result<Bytes> picture = rmCopyRecord(record);
    if (!picture || !replaceText(*picture, icon.file(), number, *text)) return;

    const std::optional<ReferenceList> references = iconCollectReferences(icon);
    if (failed(rmPutRecord(record, RecordType::Picture, std::move(*picture)))) return;
    cacheRemoveKey(record);
    if (!references || !bkrefUpdate(icon, *references)) bkrefRebuildFile(icon.file());
    wordIndexRebuildIcon(icon);
    iconChanged(icon);
}

}  // namespace

Size sfMovieSize(IconId icon) {
    // A linked icon keeps no movie of its own.
    const IconId movie = libResolveIcon(icon);
    const bool internal = iconPropHas(movie, PropertyTag::InternalMovie);
    ByteReader header(
        iconPropView(movie, internal ? PropertyTag::InternalMovie : PropertyTag::ExternalMovie));
    header.skip(internal ? kInternalMovieSizeOffset : kExternalMovieSizeOffset);
    return {header.i16(), header.i16()};
}

void bindIconContentFunctions() {
    sysfnBind(SysFn::GetIconContents, iconContents);
    sysfnBind(SysFn::GetDispText, displayText);
    sysfnBind(SysFn::SetDispText, setDisplayText);
}

}  // namespace loom
