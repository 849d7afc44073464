#include "sysfuncs/drawing/palette_file.h"

#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "engine/presentation/screen_update.h"
#include "graphics/colors/program_palette.h"
#include "graphics/dib/dib.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/functions/binding.h"
#include "sysfuncs/drawing/drawing_functions.h"

namespace loom {
namespace {

constexpr size_t kMaxEntries = 256;
constexpr size_t kBitmapFileHeaderSize = 14;
/// The longest header of a bitmap file, which drawing programs write by default; the colours follow it.
constexpr size_t kLongestDibHeaderSize = 124;
/// Both kinds have their colours within this much of the start.
constexpr size_t kLongestHead = kBitmapFileHeaderSize + kLongestDibHeaderSize + kMaxEntries * kDibColorSize;

bool takeMark(ByteReader& in, std::string_view mark) {
    return std::ranges::equal(in.bytes(mark.size()), asBytes(mark));
}

/// Bytes of a palette chunk that make it one: its version, its count and at least one entry's worth.
constexpr size_t kShortestPaletteChunk = kEmptyLogPaletteSize + kDibColorSize;

/// An empty palette for a chunk that counts no entries, which no palette can be made of.
std::optional<Palette> readRiffPalette(ByteReader in) {
    if (!takeMark(in, "RIFF") || !takeMark(in.skip(sizeof(uint32_t)), "PAL data")) return std::nullopt;
    const ByteView chunk = in.skip(sizeof(uint32_t)).rest();
    if (!in.ok() || chunk.size() < kShortestPaletteChunk) return std::nullopt;
    const Palette palette = colorReadLogPalette(chunk);
    if (palette.size() > kMaxEntries) return std::nullopt;
    if (palette || ByteReader(chunk).skip(sizeof(uint16_t)).u16() == 0) return palette;
    return std::nullopt;
}

Palette readBitmapPalette(ByteReader in) {
    constexpr std::string_view kMark = "BM";
    if (!takeMark(in, kMark)) return {};
    const DibHeader header = readDibHeader(in.skip(kBitmapFileHeaderSize - kMark.size()));
    if (header.size < kDibHeaderSize || header.size > kLongestDibHeaderSize) return {};
    in.skip(header.size - kDibHeaderSize);

    std::vector<PaletteEntry> entries(std::min(dibColorCount(header), kMaxEntries));
    for (PaletteEntry& entry : entries) {
        entry = {in.u8(), in.u8(), in.u8(), in.u8()};
        std::swap(entry.red, entry.blue);
    }
    return in.ok() ? Palette(std::move(entries)) : Palette();
}

/// An empty palette for a palette file without entries.
std::optional<Palette> paletteLoad(const FileRef& file) {
    Result<FsFile> opened = fsOpen(file);
    if (!opened) return std::nullopt;
    Bytes head(kLongestHead);
    head.resize(fsRead(*opened, head, 0).valueOr(0));
    if (std::optional<Palette> palette = readRiffPalette(ByteReader(head))) return palette;
    Palette palette = readBitmapPalette(ByteReader(head));
    return palette ? std::optional(std::move(palette)) : std::nullopt;
}

/// Scripts see these numbers.
enum class PaletteResult { Done, NoWindow, BadName, NoFile, NoPalette };

PaletteResult installPalette(std::optional<std::string_view> name, Flags<SetPaletteOption> options) {
    if (!screenWindow()) return PaletteResult::NoWindow;
    if (!name) {
        exClearTransition();
        colorUseFilePalette();
        return PaletteResult::Done;
    }
    const FileRef file = fileRefFromPath(*name);
    if (name->empty() || name->size() > kMaxPathLength || !fileRefIsUsable(file))
        return PaletteResult::BadName;
    if (!fsExists(file)) return PaletteResult::NoFile;
    const std::optional<Palette> palette = paletteLoad(file);
    if (!palette) return PaletteResult::NoPalette;
    if (!*palette) return PaletteResult::BadName;
    colorSetPalette(*palette, options);
    return PaletteResult::Done;
}

int setPaletteFromFile(std::optional<std::string_view> name, int /*resource*/, const Value& /*resourceType*/,
                       int options) {
    return raw(installPalette(name, SetPaletteOption(options)));
}

}  // namespace

Palette sfPaletteLoad(const FileRef& file) { return paletteLoad(file).value_or(Palette()); }

void bindPaletteFunctions() { sysfnBind(SysFn::SetPalette, setPaletteFromFile); }

}  // namespace loom
