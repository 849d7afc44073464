// KovPieceLink and KovPieceAccess: what plug-ins may do with the piece that is open.
#include <cstring>

#include "components/core/kov_core.h"
#include "components/core/kov_result.h"
#include "components/events/plugin_events.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/host/host_table.h"
#include "components/media/media_link.h"
#include "components/values/kov_values.h"
#include "core/files/file_ref.h"
#include "core/memory.h"
#include "graphics/colors/program_palette.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_format.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/compiler/compiler.h"
#include "lang/compiler/name_resolution.h"
#include "lang/expr_error.h"
#include "lang/host.h"
#include "lang/interpreter/interpreter.h"
#include "lang/variables/user_variables.h"
#include "platform/system/paths.h"
#include "platform/system/shared_library.h"
#include "storage/document/course.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "toolkit/dialog/variable_name_check.h"

namespace loom {
namespace {

/// The depth of a picture in a palette.
constexpr int kIndexedDepth = 8;

KovResult calcResult(ExprError error) { return kovCalcErrorToResult(int(raw(error))); }

/// A plug-in's text, read without trusting its address: none when it is null or leads nowhere readable.
std::optional<std::string> pluginText(const char* text, size_t most = SIZE_MAX) {
    return text ? readModuleText(text, most) : std::nullopt;
}

/// The icon whose code runs now, else the top of the course.
IconId contextIcon(int32_t icon) {
    if (icon) return IconId(uint32_t(icon));
    const IconId running = exprCurrentIcon();
    return running ? running : topIcon(kCourseFile);
}

/// An icon that a plug-in names must exist: its variables would be looked for, and kept, in no file.
bool isUnknownIcon(int32_t icon) { return icon && !iconIsValid(IconId(uint32_t(icon))); }

/// A Display icon of an open file, given as scripts see it.
std::optional<IconId> displayIcon(int32_t icon) {
    const IconId id{uint32_t(icon)};
    if (!icon || !iconIsValid(id) || iconType(id) != IconType::Display) return std::nullopt;
    return id;
}

/// The stored form of a palette in a new block; none when it cannot be had.
KovMemHandle paletteBlock(const Palette& palette) {
    return palette ? memNewFromData(colorWriteLogPalette(palette)).bits() : 0;
}

/// A palette that a plug-in hands over; none when the block does not hold one.
Palette paletteOf(KovPalette block) { return colorReadLogPalette(memData(MemHandle(block))); }

/// The picture of a Display icon (its own, or its library icon's), made into a new block by `render`.
template <class Render>
KovResult renderPicture(KovMemHandle* out, int32_t icon, Render render) {
    if (!out || !writeModuleOut(out, KovMemHandle(0))) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<IconId> display = displayIcon(icon);
        if (!display) return KOV_E_BAD_ARGUMENT;
        const RecordId content = libResolvedIconMedia(*display);
        const Result<RecordLock> record = rmGetRecord(content);
        if (!record) return record.error() == Error::OutOfMemory ? KOV_E_OUT_OF_MEMORY : KOV_E_NOT_FOUND;
        return render(*display, record->bytes(), content.file());
    });
}

// Every out argument is the plug-in's: it is written first, as empty, where it can be, and refused where it
// cannot, so that nothing is made for it that could not be handed over.
KovResult pictureAsDib(KovPieceAccess*, KovMemHandle* out, KovPalette palette, int32_t icon) {
    return renderPicture(out, icon, [&](IconId display, ByteView bytes, FileIndex file) {
        const Palette colors = palette ? paletteOf(palette) : colorPalette();
        if (palette && !colors) return KOV_E_BAD_ARGUMENT;
        const Bitmap picture = pigToBitmap(bytes, file, display);
        // An empty display has nothing to render.
        if (!picture) return KOV_E_NOT_FOUND;
        const std::optional<Dib> dib = dibFromBitmap(picture, colors ? kIndexedDepth : 0, colors);
        if (!dib) return KOV_E_OUT_OF_MEMORY;
        *out = memNewFromData(dibPack(*dib)).bits();
        return *out ? KOV_OK : KOV_E_OUT_OF_MEMORY;
    });
}

KovResult pictureAsMetafile(KovPieceAccess*, KovMemHandle* out, int32_t icon) {
    return renderPicture(out, icon, [&](IconId display, ByteView picture, FileIndex file) {
        // An empty display has nothing to record.
        if (pigGetBounds(picture).empty()) return KOV_E_NOT_FOUND;
        *out = pigToMetafile(picture, file, display).bits();
        return *out ? KOV_OK : KOV_E_OUT_OF_MEMORY;
    });
}

KovResult evaluate(KovPieceAccess*, const char* text, KovValue* out, int32_t, int32_t* errorStart,
                   int32_t* errorEnd) {
    // The out arguments are the plug-in's: each must be null or writable before anything is run. The error's
    // positions are only written for an error, so they keep what they held.
    const auto writable = [](int32_t* at) {
        int32_t held = 0;
        return !at || (readModuleBytes(at, &held, sizeof held) && writeModuleOut(at, held));
    };
    if (!text || !writeModuleOut(out, KovValue{}) || !writable(errorStart) || !writable(errorEnd))
        return KOV_E_BAD_ARGUMENT;
    if (!isCourseOpen()) return KOV_E_NOT_FOUND;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::string> source = pluginText(text);
        if (!source) return KOV_E_BAD_ARGUMENT;
        const IconId icon = contextIcon(0);
        const CalculationContext calculation;
        const Result<CompiledCode, CompileError> code =
            exprCompile(icon, *source, {CompileMode::Statements, {}});
        if (!code) {
            if (errorStart) *errorStart = int32_t(code.error().range.position);
            if (errorEnd) *errorEnd = int32_t(code.error().range.position + code.error().range.length);
            return calcResult(code.error().code);
        }
        Evaluation result = exprEvaluate(icon, *code, Assignments::Allowed);
        if (failed(result.error)) return calcResult(result.error);
        return out ? valueToKov(result.value, *out, Ownership::Take) : KOV_OK;
    });
}

KovResult iconByTitle(KovPieceAccess*, const char* title, int32_t* icon) {
    if (!title || !icon || !writeModuleOut(icon, int32_t(0))) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::string> read = pluginText(title);
        if (!read) return KOV_E_BAD_ARGUMENT;
        // As a script's reference: an empty or reserved title, none, or more than one is an error.
        const Result<IconId, ExprError> found = exprResolveIconTitle(kCourseFile, *read);
        if (!found) return calcResult(found.error());
        *icon = int32_t(found->bits());
        return KOV_OK;
    });
}

/// What the name stands for in the icon's code, as in a script, or the run-time variable of that name that
/// the running piece has.
Result<VariableId, ExprError> resolveVariable(IconId context, std::string_view name) {
    if (name.empty()) return ExprError::UndefinedVariable;
    const Result<VariableRef, ExprError> found = exprResolveVariable(context, {std::string(name), {}}, {});
    if (found) return found->id;
    const VariableId made = found.error() == ExprError::UndefinedVariable && context.file() == kCourseFile
                                ? variableStore().exVarFindByName(name)
                                : VariableId::None;
    if (made == VariableId::None) return found.error();
    return made;
}

KovResult getVariable(KovPieceAccess*, const char* name, int32_t icon, KovValue* out) {
    if (!name || !out || !writeModuleOut(out, KovValue{})) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::string> read = pluginText(name);
        if (!read) return KOV_E_BAD_ARGUMENT;
        if (isUnknownIcon(icon)) return calcResult(ExprError::NoSuchIcon);
        const IconId context = contextIcon(icon);
        const Result<VariableId, ExprError> id = resolveVariable(context, *read);
        if (!id) return calcResult(id.error());
        Value value = variableStore().exVarGet(context, *id, {});
        return valueToKov(value, *out, Ownership::Take);
    });
}

KovResult setVariable(KovPieceAccess*, const char* name, int32_t icon, int32_t create,
                      const KovValue* value) {
    if (!name || !value) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::string> read = pluginText(name);
        if (!read) return KOV_E_BAD_ARGUMENT;
        if (isUnknownIcon(icon)) return calcResult(ExprError::NoSuchIcon);
        // A value that cannot be taken leaves no variable behind.
        KovValue copy{};
        if (!readModuleBytes(value, &copy, sizeof copy)) return KOV_E_BAD_ARGUMENT;
        Value script;
        if (const KovResult converted = kovToValue(copy, script); converted != KOV_OK) return converted;
        const IconId context = contextIcon(icon);
        Result<VariableId, ExprError> id = resolveVariable(context, *read);
        // What is made lives as long as the run, and the piece keeps no new variable. A name that a script
        // could not write, or a reserved word, makes none, since nothing could name it again.
        if (!id && id.error() == ExprError::UndefinedVariable && create && !varNameFormFault(*read)) {
            const VariableId made = variableStore().exVarDefineRuntime(*read);
            if (made != VariableId::None) id = made;
        }
        if (!id) return calcResult(id.error());
        // As the language refuses `IconID := 3`.
        if (!exprVariableIsAssignable(VariableRef{*id})) return KOV_E_NOT_ASSIGNABLE;
        variableStore().exVarSet(context, *id, {}, script);
        return KOV_OK;
    });
}

KovResult palette(KovPieceAccess*, KovPalette* out) {
    if (!out || !writeModuleOut(out, KovPalette(0))) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const Palette current = colorPalette();
        *out = paletteBlock(current ? current : colorCreatePalette().palette);
        return *out ? KOV_OK : KOV_E_OUT_OF_MEMORY;
    });
}

/// As many entries as a palette that the SetPalette function installs may hold; the program's indexes of the
/// colours of a palette are bytes.
constexpr size_t kMostPaletteEntries = 256;

// Flags 1, 4 and 8 are those of SetPalette: the system's colours replaced, kept, or as the course says. A
// nonzero options byte takes the palette as it is, as SetPalette's option 2 does.
KovResult setPalette(KovPieceAccess*, KovPalette palette, uint8_t asItIs, int32_t flags) {
    if (!palette) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const Palette colors = paletteOf(palette);
        if (!colors || colors.size() > kMostPaletteEntries) return KOV_E_OUT_OF_MEMORY;
        Flags<SetPaletteOption> options = Flags<SetPaletteOption>::fromBits(uint32_t(flags));
        if (asItIs) options.set(SetPaletteOption::Unchanged);
        colorSetPalette(colors, options);
        return KOV_OK;
    });
}

KovResult filePalette(KovPieceAccess*) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [] { return colorUseFilePalette(), KOV_OK; });
}

KovResult locateFile(KovPieceAccess*, const char* name, char* buffer, int32_t size) {
    const std::optional<std::string> read = pluginText(name, kMaxPathLength + 1);
    if (!read || !buffer || size < 1 || read->size() > kMaxPathLength) return KOV_E_BAD_ARGUMENT;
    constexpr char kNoPath = 0;
    if (!writeModuleBytes(buffer, &kNoPath, 1)) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<FileRef> found = fileLocate(fileRefFromPath(mlinkNormalizePath(*read)));
        if (!found) return KOV_E_NOT_FOUND;
        // In the host's form, which the plug-in can open; an address stays as it is.
        const std::string absolute = fileRefAbsolute(*found).path;
        const std::string path = fileRefIsUrl(*found) ? absolute : pathToHost(absolute).value_or(absolute);
        // A path cut short would name another file, or none.
        if (path.size() >= size_t(size)) return KOV_E_WRONG_SIZE;
        return writeModuleBytes(buffer, path.c_str(), path.size() + 1) ? KOV_OK : KOV_E_BAD_ARGUMENT;
    });
}

KovResult presentationContext(KovPieceAccess*, KovGraphics** out) {
    if (!out || !writeModuleOut(out, static_cast<KovGraphics*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const Window window = screenWindow();
        if (!window) return KOV_E_NO_PRESENTATION;
        return kovNewWindowContext(screenGetDC(), window, out);
    });
}

KovResult postEvent(KovPieceAccess*, KovSymbol event, KovUnknown* sender, int32_t count,
                    const KovValue* args) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::vector<KovValue>> arguments = zevReadArguments(args, count);
        return arguments ? zevPostEvent(event, sender, *arguments, std::nullopt) : KOV_E_BAD_ARGUMENT;
    });
}

KovResult postEventWithReply(KovPieceAccess*, KovSymbol event, KovUnknown* sender, int32_t count,
                             const KovValue* args, int32_t reply) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::vector<KovValue>> arguments = zevReadArguments(args, count);
        return arguments ? zevPostEvent(event, sender, *arguments, reply) : KOV_E_BAD_ARGUMENT;
    });
}

constexpr KovPieceAccessVtbl kPieceAccessMethods = {
    KOV_HOST_UNKNOWN(KovPieceAccess),
    pictureAsDib,
    pictureAsMetafile,
    evaluate,
    iconByTitle,
    getVariable,
    setVariable,
    palette,
    setPalette,
    filePalette,
    locateFile,
    presentationContext,
    postEvent,
    postEventWithReply,
};

struct NoFields {};

constexpr HostInterface kPieceAccessInterfaces[] = {
    {&IID_KovPieceAccess, makeHostInterface<kPieceAccessMethods>},
};

KovResult pieceAccess(KovPieceLink*, KovPieceAccess** out) {
    // The out argument is the plug-in's; once it was found writable, the interface is written there.
    if (!out || !writeModuleOut(out, static_cast<KovPieceAccess*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    if (!isCourseOpen()) return KOV_E_NOT_FOUND;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        return kovCreate(CLSID_KovPieceAccess, IID_KovPieceAccess, reinterpret_cast<void**>(out));
    });
}

struct SoundStopper {
    void (*stop)() = nullptr;
} soundStopper;

KovResult stopSound(KovPieceLink*) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [] {
        if (soundStopper.stop) soundStopper.stop();
        return KOV_OK;
    });
}

constexpr KovPieceLinkVtbl kPieceLinkMethods = {KOV_HOST_UNKNOWN(KovPieceLink), pieceAccess, stopSound};

}  // namespace

void kovSetSoundStopper(void (*stop)()) { soundStopper.stop = stop; }

const HostClass& pieceAccessClass() {
    static const HostClass hostClass = hostClassOf<NoFields>(&CLSID_KovPieceAccess, kPieceAccessInterfaces);
    return hostClass;
}

KovResult makePieceLink(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kPieceLinkMethods, out);
}

}  // namespace loom
