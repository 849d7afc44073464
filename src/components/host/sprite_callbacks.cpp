// KovSpriteCallback (KovSpriteHost, KovSpriteEvents) and KovDisplayObject (KovInvalidate,
// KovDisplayObjectSetup).
#include "components/host/sprite_callbacks.h"

#include "components/core/kov_core.h"
#include "components/events/plugin_events.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/host/host_table.h"
#include "components/sprites/sprite_assets.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/system/shared_library.h"

#include <vector>

namespace loom {
namespace {

constexpr int kSpriteCallSlot = 7;

struct SpriteFields;

/// Every sprite callback alive, so that those of a sprite that the host lets go of can forget it. The list
/// outlives the program's own ending, as callbacks can still end while the core ends at exit.
std::vector<SpriteFields*>& liveSpriteCallbacks() {
    static auto* const live = new std::vector<SpriteFields*>;
    return *live;
}

struct SpriteFields {
    KovUnknown* sprite = nullptr;  ///< Not counted: the sprite instance owns its callback.
    int32_t object = 0;

    SpriteFields() { liveSpriteCallbacks().push_back(this); }
    SpriteFields(const SpriteFields&) = delete;
    SpriteFields& operator=(const SpriteFields&) = delete;
    ~SpriteFields() { std::erase(liveSpriteCallbacks(), this); }
};

struct DisplayObjectFields {
    int32_t object = 0;
};

SpriteFields& spriteOf(const void* self) { return hostFields<SpriteFields>(self); }
DisplayObjectFields& displayOf(const void* self) { return hostFields<DisplayObjectFields>(self); }

KovResult ask(const std::function<KovResult(int32_t)>& hook, int32_t object) {
    if (!object || !hook) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_WRONG_STATE, [&] { return hook(object); });
}

KovResult redraw(KovSpriteHost* self) { return ask(spriteHostHooks().redraw, spriteOf(self).object); }
KovResult update(KovSpriteHost* self) { return ask(spriteHostHooks().update, spriteOf(self).object); }

// Slot 7 of a sprite instance takes two integers. Any holder of the callback may have set the sprite, so
// that it is called only through a method table that can be read.
KovResult callSprite(KovSpriteHost* self, int32_t a, int32_t b) {
    KovUnknown* sprite = spriteOf(self).sprite;
    if (!sprite) return KOV_E_WRONG_STATE;
    using Call = KovResult (*)(KovUnknown*, int32_t, int32_t);
    const Call call = kovModuleSlot<Call>(sprite, kSpriteCallSlot);
    if (!call) return KOV_E_BAD_ARGUMENT;
    return kovCallPlugin([&] { return call(sprite, a, b); });
}

KovResult setSprite(KovSpriteHost* self, KovUnknown* sprite) {
    spriteOf(self).sprite = sprite;
    return KOV_OK;
}

KovResult setObject(KovSpriteHost* self, int32_t object) {
    spriteOf(self).object = object;
    return KOV_OK;
}

constexpr KovSpriteHostVtbl kSpriteHostMethods = {
    KOV_HOST_UNKNOWN(KovSpriteHost), redraw, update, callSprite, setSprite, setObject};

// The out argument is the plug-in's: the interface goes there only where it can be written, else it is let
// go.
KovResult eventsPieceAccess(KovSpriteEvents*, KovPieceAccess** out) {
    if (!out || !writeModuleOut(out, static_cast<KovPieceAccess*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        KovPtr<KovPieceAccess> piece;
        if (const KovResult made =
                kovCreate(CLSID_KovPieceAccess, IID_KovPieceAccess, reinterpret_cast<void**>(piece.out()));
            made != KOV_OK)
            return made;
        if (!writeModuleOut(out, piece.get())) return KOV_E_BAD_ARGUMENT;
        (void)piece.release();
        return KOV_OK;
    });
}

// The sender of a Sprite icon's sprite is its asset, and the event names the icon. Any other sprite, such as
// one in a picture, sends as itself and names no icon; without a sprite the event has no sender.
KovResult postFromSprite(KovSpriteEvents* self, KovSymbol event, int32_t count, const KovValue* args,
                         std::optional<int32_t> reply) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::vector<KovValue>> arguments = zevReadArguments(args, count);
        if (!arguments) return KOV_E_BAD_ARGUMENT;
        KovUnknown* sprite = spriteOf(self).sprite;
        SpriteAssetNode* node = sprite ? spriteNodeOfInstance(sprite) : nullptr;
        KovUnknown* sender = node ? reinterpret_cast<KovUnknown*>(node->asset()) : sprite;
        return zevPostEvent(event, sender, *arguments, reply, node ? node->icon() : IconId());
    });
}

KovResult eventsPost(KovSpriteEvents* self, KovSymbol event, int32_t count, const KovValue* args) {
    return postFromSprite(self, event, count, args, std::nullopt);
}

KovResult eventsPostWithReply(KovSpriteEvents* self, KovSymbol event, int32_t count, const KovValue* args,
                              int32_t reference) {
    return postFromSprite(self, event, count, args, reference);
}

constexpr KovSpriteEventsVtbl kSpriteEventsMethods = {KOV_HOST_UNKNOWN(KovSpriteEvents), eventsPieceAccess,
                                                      eventsPost, eventsPostWithReply};

constexpr HostInterface kSpriteInterfaces[] = {
    {&IID_KovSpriteHost, makeHostInterface<kSpriteHostMethods>},
    {&IID_KovSpriteEvents, makeHostInterface<kSpriteEventsMethods>},
};

// Each word of the rectangle counts as a signed 16-bit number.
Rect rectOf(const KovRect& rect) {
    return {int16_t(rect.left), int16_t(rect.top), int16_t(rect.right), int16_t(rect.bottom)};
}

enum class Repaint : bool { FromBackground, OnTop };

// The display object's own object paints the area again in its layer; without one the area is painted
// from the background up, or only drawn over on top.
KovResult invalidateOn(const void* self, const KovRect* given, Repaint repaint) {
    // The rectangle is the plug-in's, read without trusting its address.
    KovRect rect{};
    if (!given || !readModuleBytes(given, &rect, sizeof rect)) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_OK, [&] {
        const Rect area = rectOf(rect).intersected(screenClientRect());
        if (area.empty()) return KOV_OK;
        const int32_t id = displayOf(self).object;
        DisplayObject* object = id ? screenList().find(DisplayObjectId(id)) : nullptr;
        if (object && repaint == Repaint::FromBackground) {
            object->invalidateRect(area);
        } else if (object) {
            object->repaintRect(area);
        } else {
            screenInvalidate(area, repaint == Repaint::OnTop ? ScreenLayer::Top : ScreenLayer::Background);
        }
        return KOV_OK;
    });
}

KovResult invalidate(KovInvalidate* self, const KovRect* rect) {
    return invalidateOn(self, rect, Repaint::FromBackground);
}
KovResult invalidateOnTop(KovInvalidate* self, const KovRect* rect) {
    return invalidateOn(self, rect, Repaint::OnTop);
}

constexpr KovInvalidateVtbl kInvalidateMethods = {KOV_HOST_UNKNOWN(KovInvalidate), invalidate,
                                                  invalidateOnTop};

KovResult setDisplayObject(KovDisplayObjectSetup* self, int32_t object) {
    displayOf(self).object = object;
    return KOV_OK;
}

constexpr KovDisplayObjectSetupVtbl kDisplaySetupMethods = {KOV_HOST_UNKNOWN(KovDisplayObjectSetup),
                                                            setDisplayObject};

constexpr HostInterface kDisplayObjectInterfaces[] = {
    {&IID_KovInvalidate, makeHostInterface<kInvalidateMethods>},
    {&IID_KovDisplayObjectSetup, makeHostInterface<kDisplaySetupMethods>},
};

}  // namespace

SpriteHostHooks& spriteHostHooks() {
    static SpriteHostHooks hooks;
    return hooks;
}

const HostClass& spriteCallbackClass() {
    static const HostClass hostClass = hostClassOf<SpriteFields>(&CLSID_KovSpriteCallback, kSpriteInterfaces);
    return hostClass;
}

const HostClass& displayObjectClass() {
    static const HostClass hostClass =
        hostClassOf<DisplayObjectFields>(&CLSID_KovDisplayObject, kDisplayObjectInterfaces);
    return hostClass;
}

KovResult kovNewSpriteCallback(KovUnknown* sprite, int32_t object, KovSpriteHost** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    KovResult made = KOV_OK;
    KovPtr<KovSpriteHost> host = kovMake<KovSpriteHost>(CLSID_KovSpriteCallback, IID_KovSpriteHost, &made);
    if (!host) return made;
    host->SetSprite(host.get(), sprite);
    host->SetObject(host.get(), object);
    *out = host.release();
    return KOV_OK;
}

void kovForgetSprite(const void* sprite) {
    if (!sprite) return;
    for (SpriteFields* fields : liveSpriteCallbacks()) {
        if (fields->sprite != sprite) continue;
        fields->sprite = nullptr;
        fields->object = 0;
    }
}

KovResult kovNewDrawContext(Dc dc, Window window, KovPtr<KovGraphics>& out) {
    out = {};
    KovResult made = KOV_OK;
    KovPtr<KovGraphics> context = kovMake<KovGraphics>(CLSID_KovDrawContext, IID_KovGraphics, &made);
    if (!context) return made;
    KovPtr<KovGraphicsSetup> setup = context.query<KovGraphicsSetup>(IID_KovGraphicsSetup);
    if (!setup) return KOV_E_MISSING_INTERFACE;
    const int32_t kind = window ? KOV_SURFACE_WINDOW : KOV_SURFACE_DC;
    const KovGraphicsSurface surface{kind, intptr_t(dc.bits()), intptr_t(window.bits()), 0, 0};
    if (const KovResult set = setup->SetSurface(setup.get(), &surface, 0, 1); set != KOV_OK) return set;
    out = std::move(context);
    return KOV_OK;
}

KovResult kovNewDisplayObject(int32_t object, KovInvalidate** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    KovResult made = KOV_OK;
    KovPtr<KovInvalidate> display = kovMake<KovInvalidate>(CLSID_KovDisplayObject, IID_KovInvalidate, &made);
    if (!display) return made;
    displayOf(display.get()).object = object;
    *out = display.release();
    return KOV_OK;
}

}  // namespace loom
