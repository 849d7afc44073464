#include <charconv>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "core/text/char_width.h"
#include "core/text/strings.h"
#include "platform/base/resources.h"
#include "text/fonts/character_map.h"
#include "text/fonts/font_map.h"
#include "text/fonts/font_map_file.h"
#include "text/fonts/font_map_record.h"
#include "text/fonts/font_map_tokens.h"
#include "text/fonts/font_names.h"
#include "text/rtf/document_coding.h"

namespace loom {
namespace {

using enum FontTokenKind;

constexpr std::string_view kDefaultFileName = "FONTMAP.TXT";

// The largest numbers that the pairs of a line can hold: a point size, as a course keeps it, and a character.
constexpr unsigned kLargestSize = UINT16_MAX;
constexpr unsigned kLargestCharacter = kCharacterCount - 1;

/// Nothing when the number is larger than `largest`, as a damaged file can give.
std::optional<unsigned> numberUpTo(std::string_view digits, unsigned largest) {
    const std::string narrow = strNarrow(digits, kWidthAll);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (error != std::errc() || end != narrow.data() + narrow.size() || value > largest) return std::nullopt;
    return value;
}

// How much of the line an alert quotes, with room for a NUL.
constexpr size_t kQuotedStartSize = 63;
constexpr size_t kQuotedRestSize = 19;

/// Each step answers false when `token_` is not what it expected.
class FontMapReader {
public:
    FontMapReader(std::string_view text, std::string_view path) : tokens_(text), path_(path) {}

    void read() {
        while (tokens_.nextLine()) {
            if (!readLine() && reporting_) report();
        }
    }

private:
    bool expect(FontTokenKind kind) {
        token_ = tokens_.next();
        return token_.kind == kind;
    }

    bool readLine() {
        if (!expect(Platform)) return token_.endsLine() || expect(Colon);  // A platform that we do not know.
        const TextPlatform source = token_.platform;
        if (!expect(Colon)) return false;
        return expect(Arrow) ? readCharacters(source) : readFont(source);
    }

    bool readTargetPlatform(TextPlatform source) {
        return expect(Platform) && token_.platform != source && expect(Colon);
    }

    bool isName() const { return token_.kind == Name && !token_.text.empty(); }

    bool readFont(TextPlatform source) {
        if (token_.kind != AnyFace && !isName()) return false;
        const std::string face = strCopyN(isName() ? token_.text : kAnyFace, kFaceNameSize);
        if (!expect(Arrow) || !readTargetPlatform(source) || !expect(Name) || !isName()) return false;
        const std::string target = strCopyN(token_.text, kFaceNameSize);

        bool mapsSizes = true;
        if (expect(Map)) {
            mapsSizes = expect(All);
            if (!mapsSizes && token_.kind != None) return false;
            token_ = tokens_.next();
        }
        if (fontmapPair(source, face, target)) return true;  // The first line for a pair holds.

        FontSubstitute& substitute = fontmapAdd(source, face, target, mapsSizes);
        return readPairs(kLargestSize, [&](unsigned from, unsigned to) {
            if (from != 0) substitute.sizes[int(from)] = int(to);
            return true;
        });
    }

    bool readCharacters(TextPlatform source) {
        if (!readTargetPlatform(source)) return false;
        token_ = tokens_.next();
        // A NUL would end every text that the character passes through.
        return readPairs(kLargestCharacter, [&](unsigned from, unsigned to) {
            if (from < kFirstMappedCharacter) return true;
            if (to == 0) return false;
            characterMap().tables.from(source)[from] = uint8_t(to);
            return true;
        });
    }

    /// A number larger than `largest`, or a pair that `take` refuses, is reported, and the pairs before it
    /// stay.
    bool readPairs(unsigned largest, const std::function<bool(unsigned from, unsigned to)>& take) {
        for (; token_.kind == Number; token_ = tokens_.next()) {
            const std::optional<unsigned> from = numberUpTo(token_.text, largest);
            if (!from || !expect(Arrow) || !expect(Number)) return false;
            const std::optional<unsigned> to = numberUpTo(token_.text, largest);
            if (!to || !take(*from, *to)) return false;
        }
        return token_.endsLine();
    }

    MapFileSyntaxMessage complaint() const {
        if (token_.kind == EndOfFile) return MapFileSyntaxMessage::UnexpectedEndOfFile;
        if (token_.kind == EndOfLine) return MapFileSyntaxMessage::UnexpectedEndOfLine;
        return token_.text.empty() ? MapFileSyntaxMessage::UnexpectedCharacters
                                   : MapFileSyntaxMessage::UnexpectedString;
    }

    void report() {
        const std::string subject =
            token_.text.empty() ? strCopyN(strTrim(tokens_.rest()), kQuotedRestSize) : token_.text;
        reporting_ = alertShow(Alert::MapFileSyntax, complaint(), path_, tokens_.lineNumber(), subject,
                               strCopyN(tokens_.consumed(), kQuotedStartSize)) == AlertAnswer::First;
    }

    FontMapTokenizer tokens_;
    std::string_view path_;
    FontToken token_;
    bool reporting_ = true;
};

void restoreUnnamedPairs(const FontMap& former) {
    for (const TextPlatform source : kSourcePlatforms) {
        for (const auto& [face, substitutes] : former.from(source)) {
            for (const FontSubstitute& old : substitutes) {
                if (fontmapPair(source, face, old.face)) continue;
                fontmapAdd(source, face, old.face, old.mapsSizes) = {old.face, old.mapsSizes, old.automatic,
                                                                     old.sizes};
            }
        }
    }
}

}  // namespace

void fontmapLoadText(std::string_view text, std::string_view path, FontMapLoading loading) {
    if (loading == FontMapLoading::Replace) fontmapReload();
    const FontMap former = std::exchange(fontMap(), {});
    FontMapReader(text, path).read();
    restoreUnnamedPairs(former);
    fontmapSettle();
}

Error fontmapLoadFile(const FileRef& file, FontMapLoading loading) {
    const Result<Bytes> text = fsReadFile(file);
    if (!text) return text.error();
    FontMap fonts = fontMap();
    PlatformCharMap characters = characterMap();
    // An editor may have written it in UTF-8 or UTF-16, whose marks would otherwise hide its first line.
    fontmapLoadText(documentText(asText(*text)), fileRefForPeople(file), loading);
    // A map larger than the course can keep would stop every save of it, so the map stays as it was.
    if (!fontmapFitsRecord()) {
        fontMap() = std::move(fonts);
        characterMap() = std::move(characters);
        return Error::OutOfMemory;
    }
    return Error::None;
}

void fontmapLoadDefault() {
    const FileRef beside = fileRefWithName(moduleFolderRef(), kDefaultFileName);
    if (fsExists(beside)) {
        const Error error = fontmapLoadFile(beside, FontMapLoading::Replace);
        if (!failed(error)) return;
        // The author put it there, so taking the built-in map in its place is not done without a word.
        alertShow(Alert::FileError, FileErrorMessage::CannotOpen, fileRefGetName(beside),
                  fileErrorText(error));
    }
    fontmapLoadText(resourceText("fonts/FONTMAP.TXT").value_or(""), kDefaultFileName,
                    FontMapLoading::Replace);
}

}  // namespace loom
