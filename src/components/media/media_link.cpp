/*
 * Keeps the link between an icon and a media file as a compiled expression in one of the icon's
 * media properties, and turns it into stored bytes, source text, a path or a file reference. A
 * link holds just an icon and a tag, so reading goes back to the icon's property every time. Text
 * comes in through storeFile, storeText or the text form in read, and ends in storeSource, which
 * compiles it into the property. The hooks, shared by all links, replace the plain compiling and
 * the plain reading of a path once they are set.
 */
#include "components/media/media_link.h"

#include "lang/code/source_text.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/icon_expressions.h"
#include "platform/system/paths.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

constexpr Error kUnusable = Error::LibraryNotFound;

MediaLinkHooks hooks;

// The size of the whole text form, head included: the text and its NUL, rounded up to even. Texts
// of 4 and 5 bytes both take 6, so 14 with the head.
size_t textFormSize(size_t textLength) { return kMediaLinkTextHeadSize + (textLength + 2) / 2 * 2; }

/// The text of a one-string expression, as the engine would evaluate it.
std::optional<std::string> literalOf(const CompiledCode& code) {
    if (!exprIsSingleString(code)) return std::nullopt;
    for (const Token& token : exprCodeTokens(code)) {
        if (token.kind == TokenKind::String || token.kind == TokenKind::NativeString)
            return std::string(token.text);
    }
    return std::nullopt;
}

/// The media tag of the icon whose code is what the source compiles to.
std::optional<PropertyTag> tagHolding(IconId icon, std::string_view source) {
    // Compiled bytes are compared, not source text. A source that does not compile matches
    // nothing, and read then passes it on to storeText, which reports the error.
    if (!iconIsValid(icon)) return std::nullopt;
    const auto code = exprCompile(icon, source, {.separators = kPlainSeparators});
    if (!code) return std::nullopt;
    for (const PropertyTag tag : iconPropTags(icon)) {
        if (!isMediaFileTag(tag)) continue;
        const ByteView stored = iconPropView(icon, tag);
        if (std::ranges::equal(stored, code->bytes())) return tag;
    }
    return std::nullopt;
}

constexpr size_t kDriveEnd = 2;

/// Every ':' and '/' from the third character on becomes a backslash.
std::string withBackslashes(std::string text) {
    for (size_t at = kDriveEnd; at < text.size(); ++at)
        if (text[at] == ':' || text[at] == '/') text[at] = '\\';
    return text;
}

}  // namespace

bool mediaLinkIsAddress(std::string_view text) { return urlHasScheme(text, kMediaLinkSchemes); }

// Addresses leave first, since their colons and slashes must survive. "C:/a/b" keeps its slashes
// because no colon follows the drive, while "C:/a:b" becomes "C:\a\b".
std::string mlinkNormalizePath(std::string_view text) {
    if (mediaLinkIsAddress(text)) return std::string(text);
    const bool colonsFollow = text.find(':', kDriveEnd + 1) != std::string_view::npos;
    if (text.size() > kDriveEnd && text[1] == ':' && (text[2] == '\\' || text[2] == '/'))
        return colonsFollow ? withBackslashes(std::string(text)) : std::string(text);
    if (!text.starts_with(':')) return std::string(text);

    // A path relative to the course's folder, with colons for separators: each colon after the first steps
    // up a folder.
    std::string path;
    // The first colon only marks the path as relative, so counting starts behind it: ":::a" adds
    // "..\" twice and gives "..\..\a", and a lone ":" gives ".\".
    size_t rest = 1;
    if (text.size() > 1 && text[1] == ':') {
        for (; rest < text.size() && text[rest] == ':'; ++rest) path += "..\\";
    } else {
        path = ".\\";
    }
    path += text.substr(rest);
    return path.find(':') != std::string::npos ? withBackslashes(std::move(path)) : path;
}

MediaLinkHooks& mediaLinkHooks() { return hooks; }

MediaLink::MediaLink(IconId icon, PropertyTag tag) : icon_(libResolveIcon(icon)), tag_(tag) {}

size_t MediaLink::storedSize(bool whole) const {
    return whole ? textFormSize(sourceText().size()) : kMediaLinkReferenceSize;
}

Error MediaLink::write(ByteWriter& out, bool whole) const {
    if (!whole) {
        out.i32(int32_t(MediaLinkForm::Reference)).u16(raw(tag_));
        return Error::None;
    }
    const std::string text = sourceText();
    // The size word counts the head too, which is why the readers subtract kMediaLinkTextHeadSize
    // from it.
    const size_t size = textFormSize(text.size());
    if (size > size_t(INT32_MAX)) return kUnusable;
    out.i32(int32_t(MediaLinkForm::Text)).i32(int32_t(size)).text(text).padTo(2);
    return Error::None;
}

size_t MediaLink::storedSizeOf(ByteView stored) {
    ByteReader in(stored);
    const auto form = MediaLinkForm(in.i32());
    const int32_t size = in.i32();
    // The size is taken as stored, without comparing it with the bytes present; MediaRef::read
    // makes that comparison. A reference form may end before the second word, so a failed read
    // matters only for the text form.
    return form == MediaLinkForm::Text && in.ok() && size >= 0 ? size_t(size) : kMediaLinkReferenceSize;
}

std::optional<std::string> MediaLink::storedText(ByteView stored) {
    ByteReader in(stored);
    if (MediaLinkForm(in.i32()) != MediaLinkForm::Text) return std::nullopt;
    const int32_t size = in.i32();
    // A size below the head would wrap round in the unsigned subtraction that follows.
    if (!in.ok() || size < int32_t(kMediaLinkTextHeadSize)) return std::nullopt;
    const ByteView text = in.bytes(size_t(size) - kMediaLinkTextHeadSize);
    if (!in.ok()) return std::nullopt;
    return std::string(textBeforeNul(text));
}

Error MediaLink::read(ByteReader& in) {
    const auto form = MediaLinkForm(in.i32());
    switch (form) {
    case MediaLinkForm::Reference: {
        const uint16_t tag = in.u16();
        // Checked before the assignment, so a form cut short leaves the link's tag as it was.
        if (!in.ok()) return Error::DamagedFile;
        tag_ = PropertyTag(tag);
        return Error::None;
    }
    case MediaLinkForm::Text: {
        const int32_t size = in.i32();
        if (!in.ok() || size < int32_t(kMediaLinkTextHeadSize)) return Error::DamagedFile;
        const ByteView text = in.bytes(size_t(size) - kMediaLinkTextHeadSize);
        if (!in.ok()) return Error::DamagedFile;
        // Reading the same form again finds the expression it stored before.
        if (const std::optional<PropertyTag> same = tagHolding(icon_, textBeforeNul(text))) {
            tag_ = *same;
            return Error::None;
        }
        return storeText(textBeforeNul(text));
    }
    default: return in.ok() ? kUnusable : Error::DamagedFile;
    }
}

// Quoting makes the path a one-string expression, which isFixedName recognises and literalOf can
// read without the evaluate hook.
Error MediaLink::storeFile(const FileRef& file) { return storeText(exprQuoteString(fileRefGetPath(file))); }

Error MediaLink::storeText(std::string_view source) {
    if (!iconIsValid(icon_)) return kUnusable;
    // A link that already has a media tag keeps it, so storing again replaces its expression
    // instead of using up another tag.
    if (!isMediaFileTag(tag_)) {
        const std::optional<PropertyTag> free = iconFreeMediaTag(icon_);
        if (!free) return kUnusable;
        tag_ = *free;
    }
    return storeSource(source);
}

Error MediaLink::storeSource(std::string_view source) {
    if (hooks.storeExpression) return hooks.storeExpression(icon_, tag_, source);
    const auto code = exprCompile(icon_, source, {.separators = kPlainSeparators});
    if (!code) return Error::InvalidArgument;
    if (const Error error = iconPropSet(icon_, tag_, code->bytes()); failed(error)) return error;
    // The old dependency list belongs to the expression just replaced. It goes only after the new
    // code is stored, so a failed store leaves it in place.
    return iconPropDelete(icon_, dependencyTagOf(tag_));
}

bool MediaLink::exists() const { return isMediaFileTag(tag_) && iconPropHas(icon_, tag_); }

std::string MediaLink::sourceText() const {
    if (!exists()) return {};
    const Result<CompiledCode> code = iconPropCode(icon_, tag_);
    return code ? exprTokensToText(icon_, *code) : std::string();
}

bool MediaLink::isFixedName() const {
    if (!exists()) return false;
    const Result<CompiledCode> code = iconPropCode(icon_, tag_);
    return code && exprIsSingleString(*code);
}

std::string MediaLink::shownText() const {
    if (!exists()) return {};
    if (isFixedName()) return pathForField(pathText().value_or(""));
    return kMediaLinkExpressionMark + sourceText();
}

std::optional<std::string> MediaLink::pathText() const {
    if (!exists()) return std::nullopt;
    // The hook's answer is final: when it gives none, the literal is not tried.
    if (hooks.evaluate) return hooks.evaluate(icon_, tag_);
    const Result<CompiledCode> code = iconPropCode(icon_, tag_);
    return code ? literalOf(*code) : std::nullopt;
}

std::optional<FileRef> MediaLink::file() const {
    const std::optional<std::string> path = pathText();
    if (!path || path->empty()) return std::nullopt;
    return mediaLinkIsAddress(*path) ? fileRefFromUrl(*path) : fileRefFromPath(mlinkNormalizePath(*path));
}

bool MediaLink::isUrl() const {
    const std::optional<std::string> path = pathText();
    return path && mediaLinkIsAddress(*path);
}

Error MediaLink::deleteStored() {
    if (!isMediaFileTag(tag_)) return Error::None;
    // Both deletions run even if the first fails, and the first failure is the one reported.
    const Error error = iconPropDelete(icon_, tag_);
    const Error dependencies = iconPropDelete(icon_, dependencyTagOf(tag_));
    return failed(error) ? error : dependencies;
}

Result<MediaLink> MediaLink::duplicate() const {
    // Without an expression there is nothing to copy, which counts as success: the new link has no
    // tag and takes a free one at its first store.
    if (!exists()) return MediaLink(icon_, PropertyTag{});
    const std::optional<PropertyTag> free = iconFreeMediaTag(icon_);
    if (!free) return kUnusable;
    const MediaLink copy(icon_, *free);
    const Bytes code = iconPropGet(icon_, tag_);
    const Bytes dependencies = iconPropGet(icon_, dependencyTagOf(tag_));
    Error error = iconPropSet(icon_, *free, code);
    if (!failed(error) && !dependencies.empty())
        error = iconPropSet(icon_, dependencyTagOf(*free), dependencies);
    if (failed(error)) {
        // Removes whatever was already stored under the new tag, so that the tag is free again.
        // The deletion works on a temporary because copy is const.
        static_cast<void>(MediaLink(copy).deleteStored());
        return error;
    }
    return copy;
}

}  // namespace loom
