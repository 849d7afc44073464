#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/text/format.h"
#include "text/fonts/character_map.h"
#include "text/fonts/font_choices.h"
#include "text/fonts/font_map.h"
#include "text/fonts/font_map_file.h"
#include "text/fonts/font_map_tokens.h"
#include "text/styles/host.h"
#include "text/styles/style_upkeep.h"

namespace loom {
namespace {

using enum FontWord;

constexpr char kLineEnd[] = "\r\n";
constexpr int kCharacterPairsPerLine = 7;

std::string word(FontWord which) { return std::string(fontWordText(which)); }

/// The platform's keyword and the colon.
std::string side(TextPlatform platform) { return std::string(tokenOfPlatform(platform)) + word(Colon); }

std::string arrowBetween(const std::string& from, const std::string& to) {
    return from + " " + word(Arrow) + " " + to;
}

/// A blank, the source and the arrow, and the target unless there is none.
std::string numberPair(int from, std::optional<int> to) {
    return " " + std::to_string(from) + word(Arrow) + (to ? std::to_string(*to) : "");
}

std::string quoted(std::string_view name) {
    const std::string quote =
        word(name.find(fontWordText(DoubleQuote)) == std::string_view::npos ? DoubleQuote : Apostrophe);
    return quote + std::string(name) + quote;
}

/// Whether the reader takes the name back as it is: a line break would end its line, and a name with both
/// quotes has no quote that can enclose it.
bool isWritable(std::string_view name) {
    const bool bothQuotes = name.find(fontWordText(DoubleQuote)) != std::string_view::npos &&
                            name.find(fontWordText(Apostrophe)) != std::string_view::npos;
    return name.find_first_of("\r\n") == std::string_view::npos && !bothQuotes;
}

std::string fontLine(TextPlatform source, std::string_view face, const FontSubstitute& substitute) {
    const bool isGeneral = face == kAnyFace;
    std::string line = isGeneral ? word(Prefix) + " " : "";
    line += arrowBetween(side(source) + (isGeneral ? word(AnyFace) : quoted(face)),
                         side(opposite(source)) + quoted(substitute.face));
    return substitute.mapsSizes ? line : line + " " + word(Map) + " " + word(None);
}

/// A line for the author to complete.
std::string proposal(TextPlatform source, std::string_view face, const FontSubstitute& substitute,
                     const std::set<int>& sizes) {
    std::string line = word(Comment) + fontLine(source, face, substitute);
    for (const int size : sizes) line += numberPair(size, std::nullopt);
    return line + kLineEnd;
}

std::string section(std::string_view heading, const std::string& lines) {
    return lines.empty() ? "" : std::string(heading) + kLineEnd + lines + kLineEnd;
}

std::string fontMappings(TextPlatform source) {
    std::string text;
    for (const auto& [face, substitutes] : fontMap().from(source)) {
        for (const FontSubstitute& substitute : substitutes) {
            // Such a line would break the lines after it, so the map in the course keeps it alone.
            if (!isWritable(face) || !isWritable(substitute.face)) continue;
            text += fontLine(source, face, substitute);
            for (const auto& [from, to] : substitute.sizes) text += numberPair(from, to);
            text += kLineEnd;
        }
    }
    return text + kLineEnd;
}

/// A face from the other platform that nothing here stands in for.
bool lacksSubstitute(FontNameId id) {
    const std::string own = fontNameGetStored(id, TextPlatform::Own),
                      other = fontNameGetStored(id, TextPlatform::Other);
    return fontNameFlags(id).has(FontNameFlag::GivenForOther) && own != other && !fontIsInstalled(own) &&
           !fontMap().fromOther.contains(other);
}

/// The styles' faces by their names here. Faces of the other platform can share a name here with each other
/// and with a face of this platform: the author gets one line for each name, so that none of them hides
/// another when the file is read back.
using FaceUses = std::map<std::string, std::vector<FaceUse>>;

std::string unmappedFaces(const FaceUses& uses) {
    std::string lines;
    for (const auto& [face, named] : uses) {
        if (fontMap().fromOwn.contains(face) || !isWritable(face)) continue;
        if (std::ranges::any_of(named, [](const FaceUse& use) { return lacksSubstitute(use.name); }))
            lines += proposal(TextPlatform::Other, face, {face}, {});
        std::set<int> sizes;
        for (const FaceUse& use : named) sizes.insert(use.sizes.begin(), use.sizes.end());
        lines += proposal(TextPlatform::Own, face, {}, sizes);
    }
    return section("; These fonts are used but have no mapping.", lines);
}

std::string unmappedSizes(const FaceUses& uses) {
    std::string lines;
    for (const auto& [face, named] : uses) {
        if (!fontMap().fromOwn.contains(face) || !isWritable(face)) continue;
        std::vector<std::pair<const FontSubstitute*, std::set<int>>> needs;
        for (const FaceUse& use : named) {
            std::span<const FontSubstitute> candidates = fontMap().fromOwn.at(face);
            if (const auto* paired =
                    fontmapPair(TextPlatform::Own, face, fontNameGetStored(use.name, TextPlatform::Other))) {
                candidates = {paired, 1};
            }
            std::set<int> missing = use.sizesOnlyHere;
            for (const FontSubstitute& substitute : candidates) {
                std::erase_if(missing, [&](int size) { return substitute.sizes.contains(size); });
            }
            const auto needy = std::ranges::find_if(
                candidates, [](const auto& c) { return c.automatic || !c.sizes.empty(); });
            if (needy != candidates.end() && !isWritable(needy->face)) continue;
            if (missing.empty() || needy == candidates.end()) continue;
            const auto known = std::ranges::find(needs, &*needy, [](const auto& need) { return need.first; });
            if (known == needs.end())
                needs.emplace_back(&*needy, std::move(missing));
            else
                known->second.merge(missing);
        }
        for (const auto& [needy, missing] : needs)
            lines += proposal(TextPlatform::Own, face, *needy, missing);
    }
    return section("; These sizes are used but have no mapping.", lines);
}

std::string characterLineStart(TextPlatform source) {
    return arrowBetween(side(source), side(opposite(source)));
}

std::string characterMappings(TextPlatform source) {
    std::string text;
    for (int code = kFirstMappedCharacter; code < kCharacterCount; ++code) {
        if ((code - kFirstMappedCharacter) % kCharacterPairsPerLine == 0)
            text += kLineEnd + characterLineStart(source);
        text += numberPair(code, characterMap().tables.from(source)[code]);
    }
    return text + kLineEnd;
}

/// The characters that come back as others from the opposite platform.
std::string lossyCharacters(TextPlatform source) {
    // A control character itself would end the comment or its line.
    const auto show = [](int code) {
        const std::string shown = code < ' ' ? "" : std::string(1, char(code));
        return fmtPrintf("; On this platform, character %d is: %s%s", code, shown, kLineEnd);
    };
    std::string lines;
    for (int code = kFirstMappedCharacter; code < kCharacterCount; ++code) {
        const int there = characterMap().tables.from(source)[code];
        const int back = characterMap().tables.from(opposite(source))[there];
        if (back == code) continue;
        lines += word(Comment) + arrowBetween(characterLineStart(source), side(source)) +
                 numberPair(code, there) + word(Arrow) + std::to_string(back) + kLineEnd;
        lines += source == TextPlatform::Own ? show(code) + show(back) : show(there);
    }
    return lines.empty() ? "" : kLineEnd + section("; These character mappings may change data.", lines);
}

}  // namespace

std::string fontmapText() {
    FaceUses uses;
    for (FaceUse& use : txtStyleFacesInUse())
        uses[fontNameGetStored(use.name, TextPlatform::Own)].push_back(std::move(use));
    uses.erase("");

    std::string text;
    for (const TextPlatform source : kSourcePlatforms) text += fontMappings(source);
    text += unmappedFaces(uses) + unmappedSizes(uses);
    for (const TextPlatform source : kSourcePlatforms)
        text += characterMappings(source) + lossyCharacters(source);
    return text;
}

Error fontmapSaveFile(const FileRef& file) {
    // A file that cannot be made costs the author nothing: the styles and the undo stay as they were.
    if (const Error error = fsCreate(file); failed(error)) return error;
    txtStyleCompactAll();
    if (textStyleHosts().discardEditorUndo) textStyleHosts().discardEditorUndo();
    return fsWriteFile(file, asBytes(fontmapText()));
}

}  // namespace loom
