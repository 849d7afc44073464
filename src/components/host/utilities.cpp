// KovUtilities and the interfaces that repeat parts of it: trace lines, values, drawing contexts, the window
// services that the authoring program answers with fixed results, dialogs and the palette.
#include "components/host/host_services.h"
#include "components/host/plugin_dialogs.h"
#include "components/host/value_services.h"
#include "core/alerts/alerts.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "graphics/colors/program_palette.h"
#include "platform/system/shared_library.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// A formatted trace line is made in a block of 4096 bytes, its terminator included.
constexpr size_t kLongestFormattedLine = 4095;

struct TraceSink {
    void (*line)(std::string_view) = nullptr;
} traceSink;

/// A plug-in's text as the trace shows it, also when the pointer is null or leads nowhere readable.
std::string shownText(const char* text) {
    if (!text) return "<null>";
    return readModuleText(text).value_or("<invalid>");
}

/// The text of the component value at an address that a plug-in gave, also when the address is null or
/// leads nowhere readable.
std::string shownValue(const KovValue* address) {
    if (!address) return "<null>";
    KovValue value{};
    if (!readModuleBytes(address, &value, sizeof value)) return "<invalid>";
    return kovValueToText(value);
}

/// A module passes pointer-wide words: the format says which are texts and component values. A number is
/// a 32-bit value, as the formatter's numbers are.
std::string formatWords(std::string_view format, std::span<const intptr_t> words) {
    const std::vector<FmtArgKind> kinds = fmtArgumentKinds(format);
    std::vector<FmtArg> arguments;
    for (size_t at = 0; at < std::min(kinds.size(), words.size()); ++at) {
        switch (kinds[at]) {
        case FmtArgKind::Text:
            arguments.emplace_back(shownText(reinterpret_cast<const char*>(words[at])));
            break;
        case FmtArgKind::Value:
            arguments.emplace_back(shownValue(reinterpret_cast<const KovValue*>(words[at])));
            break;
        case FmtArgKind::Number: arguments.emplace_back(static_cast<int32_t>(words[at])); break;
        }
    }
    // What the line cannot hold is not made: the module's format and widths could ask for gigabytes.
    return fmtPrintfV(format, arguments, kLongestFormattedLine);
}

KovResult traceLine(std::string_view text) {
    if (traceSink.line) traceSink.line(text);
    return KOV_OK;
}

template <typename I>
struct TraceSlots {
    static KovResult trace(I*, const char* text) {
        return kovShield(KOV_OK, [&] { return traceLine(shownText(text)); });
    }
    template <typename... Words>
    static KovResult traceFormat(I*, const char* format, Words... words) {
        const intptr_t list[] = {words...};
        return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
            // A format that is null or leads nowhere readable is shown as a text would be.
            const std::optional<std::string> readable = format ? readModuleText(format) : std::nullopt;
            if (!readable) return traceLine(shownText(format));
            const std::string line = formatWords(*readable, list);
            return traceLine(std::string_view(line).substr(0, strFitBytes(line, kLongestFormattedLine)));
        });
    }
    static KovResult trace1(I* self, const char* format, intptr_t a) { return traceFormat(self, format, a); }
    static KovResult trace2(I* self, const char* format, intptr_t a, intptr_t b) {
        return traceFormat(self, format, a, b);
    }
    static KovResult trace3(I* self, const char* format, intptr_t a, intptr_t b, intptr_t c) {
        return traceFormat(self, format, a, b, c);
    }
    static KovResult trace4(I* self, const char* format, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
        return traceFormat(self, format, a, b, c, d);
    }
    static KovResult newDrawContext(I*, const KovGraphicsSurface* surface, KovGraphics** out) {
        return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return kovNewSurfaceContext(surface, out); });
    }
    static KovResult paletteIndex(I*, const uint8_t rgb[3], uint8_t* index) {
        if (!rgb || !index) return KOV_E_BAD_ARGUMENT;
        const Palette palette = colorPalette();
        if (!palette) return KOV_E_WRONG_STATE;
        // The colour and the index are the plug-in's, read and written without trusting their addresses.
        uint8_t color[3] = {};
        if (!readModuleBytes(rgb, color, sizeof color)) return KOV_E_BAD_ARGUMENT;
        const uint8_t nearest = uint8_t(palette.nearestIndex(Color::rgb(color[0], color[1], color[2])));
        return writeModuleOut(index, nearest) ? KOV_OK : KOV_E_BAD_ARGUMENT;
    }
    static KovResult paletteColor(I*, int32_t index, uint8_t rgb[3]) {
        if (!rgb) return KOV_E_BAD_ARGUMENT;
        const Palette palette = colorPalette();
        if (!palette) return KOV_E_WRONG_STATE;
        const Color color = palette.colorAt(size_t(index & 0xFF));
        const uint8_t components[3] = {color.red(), color.green(), color.blue()};
        return writeModuleBytes(rgb, components, sizeof components) ? KOV_OK : KOV_E_BAD_ARGUMENT;
    }
};

#define KOV_TRACE_METHODS(I)                                                                   \
    TraceSlots<I>::trace, TraceSlots<I>::trace1, TraceSlots<I>::trace2, TraceSlots<I>::trace3, \
        TraceSlots<I>::trace4

// The window services of the player: the authoring program has none, and one of them only reports success.
template <typename I>
struct StubSlots {
    static KovResult none1(I*, intptr_t) { return KOV_E_NOT_IN_AUTHORING; }
    static KovResult none2(I*, intptr_t, intptr_t) { return KOV_OK; }
    static KovResult none3(I*, intptr_t, intptr_t, intptr_t) { return KOV_E_NOT_IN_AUTHORING; }
    static KovResult none4(I*, intptr_t, intptr_t, intptr_t, intptr_t) { return KOV_E_NOT_IN_AUTHORING; }
};

#define KOV_STUB_METHODS(I)                                                                                  \
    StubSlots<I>::none1, StubSlots<I>::none1, StubSlots<I>::none3, StubSlots<I>::none1, StubSlots<I>::none2, \
        StubSlots<I>::none4, StubSlots<I>::none1, StubSlots<I>::none3, StubSlots<I>::none1,                  \
        StubSlots<I>::none1, StubSlots<I>::none1

template <typename I>
struct DialogSlots {
    static intptr_t dialogBox(I* self, void* module, const char* name, KovDialogProc proc) {
        return dialogBoxParam(self, module, name, proc, 0);
    }
    static intptr_t dialogBoxParam(I*, void* module, const char* name, KovDialogProc proc,
                                   intptr_t parameter) {
        return kovShield(intptr_t(KOV_DLG_FAILED),
                         [&] { return kovRunPluginDialog(module, name, proc, parameter); });
    }
    static KovResult getDialogParent(I*, void** instance, KovWindow* window) {
        // The program's module, named as plug-ins name theirs: by an address inside it. The out arguments are
        // the plug-in's, written without trusting their addresses.
        if (!writeModuleOut(instance, reinterpret_cast<void*>(&kovRunPluginDialog)) ||
            !writeModuleOut(window, KovWindow(wndMainWindow().bits())))
            return KOV_E_BAD_ARGUMENT;
        return KOV_OK;
    }
    static KovResult reserved(I*, intptr_t) { return KOV_OK; }
};

constexpr KovUtilitiesVtbl kUtilitiesMethods = {
    KOV_HOST_UNKNOWN(KovUtilities),
    KOV_TRACE_METHODS(KovUtilities),
    KOV_VALUE_METHODS(KovUtilities),
    TraceSlots<KovUtilities>::newDrawContext,
    KOV_STUB_METHODS(KovUtilities),
    DialogSlots<KovUtilities>::dialogBox,
    DialogSlots<KovUtilities>::getDialogParent,
    TraceSlots<KovUtilities>::paletteIndex,
    TraceSlots<KovUtilities>::paletteColor,
    DialogSlots<KovUtilities>::dialogBoxParam,
    DialogSlots<KovUtilities>::reserved,
    DialogSlots<KovUtilities>::reserved,
};

constexpr KovUtilitiesOldVtbl kUtilitiesOldMethods = {
    KOV_HOST_UNKNOWN(KovUtilitiesOld),           KOV_TRACE_METHODS(KovUtilitiesOld),
    TraceSlots<KovUtilitiesOld>::newDrawContext, TraceSlots<KovUtilitiesOld>::paletteIndex,
    TraceSlots<KovUtilitiesOld>::paletteColor,
};

constexpr KovPlayerStubsVtbl kPlayerStubsMethods = {KOV_HOST_UNKNOWN(KovPlayerStubs),
                                                    KOV_STUB_METHODS(KovPlayerStubs)};

constexpr KovDialogsVtbl kDialogsMethods = {
    KOV_HOST_UNKNOWN(KovDialogs),
    DialogSlots<KovDialogs>::dialogBox,
    DialogSlots<KovDialogs>::getDialogParent,
    DialogSlots<KovDialogs>::dialogBoxParam,
    DialogSlots<KovDialogs>::reserved,
    DialogSlots<KovDialogs>::reserved,
};

KovResult showMessage(KovMessageBox*, const char* text) {
    // A text that leads nowhere readable is refused like a missing one, as the trace shows it "<invalid>".
    const std::optional<std::string> message = text ? readModuleText(text) : std::nullopt;
    if (!message) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_WRONG_STATE, [&] { return alertShow(Alert::PlainText, *message), KOV_OK; });
}

constexpr KovMessageBoxVtbl kMessageBoxMethods = {KOV_HOST_UNKNOWN(KovMessageBox), showMessage};

}  // namespace

void kovSetTraceSink(void (*sink)(std::string_view line)) { traceSink.line = sink; }

KovResult makeUtilities(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kUtilitiesMethods, out);
}
KovResult makeUtilitiesOld(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kUtilitiesOldMethods, out);
}
KovResult makePlayerStubs(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kPlayerStubsMethods, out);
}
KovResult makeDialogs(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kDialogsMethods, out);
}
KovResult makeMessageBox(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kMessageBoxMethods, out);
}

}  // namespace loom
