#include "engine/executors/sprite_object.h"
#include "components/assets/sprite_calls.h"
#include "core/input/key_codes.h"

#include "components/assets/asset_icon.h"
#include "components/core/kov_result.h"
#include "components/host/asset_properties.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_calls.h"
#include "components/host/sprite_callbacks.h"
#include "components/sprites/sprite_assets.h"
#include "engine/executors/content_object.h"
#include "engine/executors/display_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/object_focus.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/run.h"
#include "engine/run/run_alerts.h"
#include "engine/tracking/live_expressions.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/base/scope.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

constexpr size_t kStoredColorBytes = 3;

/// The media type whose sprite is painted whole after each frame it draws.
constexpr std::string_view kMovieMediaType = "QuickTimeMedia";

// What a sprite is told of a key that went down: a character and a key code of its own.
struct SpriteKey {
    int32_t character = 0;
    int32_t keyCode = 0;
};

constexpr int32_t kFunctionKeyCharacter = 16;
constexpr uint32_t kFirstFunctionKey = 112;
constexpr int32_t kFunctionKeyCodes[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};

constexpr struct {
    uint32_t key;
    SpriteKey told;
} kSpriteKeys[] = {
    {8, {8, 51}},    {13, {13, 36}},  {35, {4, 119}},  {36, {1, 115}},   {37, {28, 123}},
    {38, {30, 126}}, {39, {29, 124}}, {40, {31, 125}}, {46, {127, 117}},
};

/// Keys that are no characters come with `kKeyVirtual`; Backspace and Enter come as their characters.
SpriteKey spriteKeyOf(KeyCode key) {
    const bool isVirtual = (key & kKeyVirtual) != 0;
    const uint32_t bare = key & ~kKeyVirtual;
    for (const auto& entry : kSpriteKeys)
        if (entry.key == bare &&
            (isVirtual || entry.key == raw(VirtualKey::Backspace) || entry.key == raw(VirtualKey::Enter)))
            return entry.told;
    if (isVirtual && bare >= kFirstFunctionKey && bare < kFirstFunctionKey + std::size(kFunctionKeyCodes))
        return {kFunctionKeyCharacter, kFunctionKeyCodes[bare - kFirstFunctionKey]};
    return {int32_t(bare), 0};
}

bool running() { return exRunIsActive() && !exIsPaused(); }

/// The ink that a sprite is told for the icon's drawing mode; opaque and any other mode copy.
int32_t inkOf(uint16_t mode) {
    constexpr struct {
        uint16_t mode;
        int32_t ink;
    } kInks[] = {{0, KOV_INK_MATTE},
                 {1, KOV_INK_TRANSPARENT_ALT},
                 {2, KOV_INK_ERASE},
                 {3, KOV_INK_MERGE_PAINT},
                 {7, KOV_INK_ALPHA}};
    for (const auto& entry : kInks)
        if (entry.mode == mode) return entry.ink;
    return KOV_INK_COPY;
}

/// Byte 4 of the capabilities: without idle drawing or steps, the sprite takes no animation steps.
constexpr uint8_t kNoStepsBit = 0x01;

/// The events of a press and release of one mouse button.
struct ButtonEvents {
    int32_t down, doubleClick, up, upOutside;
};

std::optional<ButtonEvents> buttonEvents(ObjectMouse::Button button) {
    switch (button) {
    case ObjectMouse::Button::Left:
        return ButtonEvents{KOV_SPRITE_MOUSE_DOWN, KOV_SPRITE_MOUSE_DOUBLE, KOV_SPRITE_MOUSE_UP,
                            KOV_SPRITE_MOUSE_UP_OUTSIDE};
    case ObjectMouse::Button::Right:
        return ButtonEvents{KOV_SPRITE_RIGHT_DOWN, KOV_SPRITE_RIGHT_DOUBLE, KOV_SPRITE_RIGHT_UP,
                            KOV_SPRITE_RIGHT_UP_OUTSIDE};
    case ObjectMouse::Button::Middle: return std::nullopt;
    }
    return std::nullopt;
}

/// The icon's colour, stored as red, green and blue bytes.
uint32_t givenColor(IconId icon, PropertyTag tag, Color fallback) {
    const ByteView stored = iconPropView(icon, tag);
    if (stored.size() < kStoredColorBytes) return kovGivenColor(fallback);
    return kovGivenColor(Color::rgb(stored[0], stored[1], stored[2]));
}

class SpriteObject : public DisplayObject {
public:
    /// Blank, for a saved run to fill.
    SpriteObject() = default;
    SpriteObject(IconId icon, SpriteAssetNode* node, KovPtr<KovSpriteInstance> sprite, const Rect& bounds)
        : DisplayObject(bounds), icon_(icon), node_(node), sprite_(std::move(sprite)) {
        askCapabilities();
    }

    ~SpriteObject() override { release(); }

    bool wants(uint32_t bit) const { return sprite_ && (caps_.wants & bit); }
    /// The instance, held for as long as a call into it lasts: what it has the piece do meanwhile, as
    /// erasing its icon, may let this object's reference go.
    KovPtr<KovSpriteInstance> holdSprite() const { return KovPtr<KovSpriteInstance>::share(sprite_.get()); }
    bool toScreen() const {
        return caps_.targets[0] == KOV_SPRITE_TARGET_SCREEN || caps_.targets[1] == KOV_SPRITE_TARGET_SCREEN;
    }
    /// A sprite that neither draws when idle nor takes steps may decline the steps altogether.
    bool wantsSteps() const {
        if (!sprite_) return false;
        return !(caps_.noSteps & kNoStepsBit) || wants(KOV_SPRITE_WANTS_IDLE_DRAW | KOV_SPRITE_WANTS_STEPS);
    }

    /// Asks the sprite again what it wants; false when it would not say.
    bool askCapabilities() {
        // A sprite that asks to be updated while it tells its wishes is answered by the telling under way.
        if (!sprite_ || asking_) return false;
        const ScopedValue asking(asking_, true);
        KovSpriteCaps caps{};
        const KovPtr<KovSpriteInstance> held = holdSprite();
        KovSpriteInstance* raw = held.get();
        if (kovCallPlugin([&] { return raw->vtbl->Capabilities(raw, &caps); }) != KOV_OK) return false;
        caps_ = caps;
        flags.set(ObjectFlag::WantsMouseOver, wants(KOV_SPRITE_WANTS_MOUSE));
        return true;
    }

    /// The sprite draws into the host's image of this object, which passes on what it invalidates.
    void drawIntoImage() {
        // A sprite that asks to be redrawn while it draws is drawn by the drawing under way.
        if (!sprite_ || drawingImage_) return;
        const ScopedValue drawing(drawingImage_, true);
        KovPtr<KovInvalidate> image;
        if (kovNewDisplayObject(int32_t(id()), reinterpret_cast<KovInvalidate**>(image.out())) != KOV_OK)
            return;
        const KovSpriteDrawInfo info = drawInfo();
        const KovPtr<KovSpriteInstance> held = holdSprite();
        KovSpriteInstance* raw = held.get();
        kovCallPlugin(
            [&] { return raw->vtbl->DrawInto(raw, reinterpret_cast<KovUnknown*>(image.get()), &info); });
    }

    /// Gives the sprite its host callback, and tells it that it was made; answers how the callback went.
    KovResult connect() {
        const KovPtr<KovSpriteInstance> held = holdSprite();
        KovPtr<KovSpriteHost> host;
        KovResult result = kovNewSpriteCallback(reinterpret_cast<KovUnknown*>(held.get()), int32_t(id()),
                                                reinterpret_cast<KovSpriteHost**>(host.out()));
        if (result == KOV_OK) {
            KovSpriteInstance* raw = held.get();
            result = kovCallPlugin([&] { return raw->vtbl->SetHost(raw, host.get()); });
        }
        if (wants(KOV_SPRITE_WANTS_LIFE)) send(KOV_SPRITE_CREATED);
        return result;
    }

    int32_t send(int32_t kind, std::optional<Point> mouse = std::nullopt, SpriteKey key = {}) {
        if (!sprite_) return 0;
        int32_t answer = 0;
        const KovPtr<KovSpriteInstance> held = holdSprite();
        zorbSpriteEvent(held.get(), kind, {mouse, key.character, key.keyCode}, &answer);
        return answer;
    }

    /// Tells the sprite to draw on the window.
    void sendDraw() {
        const KovPtr<KovSpriteInstance> held = holdSprite();
        zorbSpriteEvent(held.get(), KOV_SPRITE_EVENT_DRAW, {});
    }

    KovSpriteDrawInfo drawInfo() const {
        KovSpriteDrawInfo info{};
        info.dest = kovRectOf(bounds());
        // What it is told follows where it is drawn, whether its wish or its icon put it on the window.
        info.target = layers.has(ScreenLayer::Top) ? KOV_SPRITE_TARGET_SCREEN : KOV_SPRITE_TARGET_BUFFER;
        info.flags = KOV_SPRITE_DRAW_ALWAYS | (exRunEntry(icon_).movable ? KOV_SPRITE_DRAW_MOVABLE : 0);
        info.ink = inkOf(iconGetSetting(icon_, sel::kSpriteDrawMode));
        info.foreground = givenColor(icon_, PropertyTag::SpriteForeground, kBlack);
        info.background = givenColor(icon_, PropertyTag::SpriteBackground, kWhite);
        return info;
    }

    void draw(PaintPass& pass) override {
        if (!sprite_ || !pass.clipTo(bounds())) return;
        const KovSpriteDrawInfo info = drawInfo();
        const KovSpriteEventMode mode = zorbSpriteMode(running());
        KovPtr<KovGraphics> context;
        if (kovNewDrawContext(pass.dc, {}, context) != KOV_OK) return;
        const KovPtr<KovSpriteInstance> held = holdSprite();
        KovSpriteInstance* raw = held.get();
        kovCallPlugin([&] { return raw->vtbl->Draw(raw, &info, &mode, context.get()); });
    }

    DisplayObject* hitTest(Point point) override {
        if (!sprite_ || !bounds().contains(point)) return nullptr;
        const KovSpriteDrawInfo info = drawInfo();
        int32_t hit = 0;
        const KovPtr<KovSpriteInstance> held = holdSprite();
        KovSpriteInstance* raw = held.get();
        if (kovCallPlugin([&] { return raw->vtbl->HitTest(raw, &info, point.y, point.x, &hit); }) != KOV_OK)
            return nullptr;
        return hit ? this : nullptr;
    }

    bool mouseDown(const ObjectMouse& mouse) override {
        const std::optional<ButtonEvents> events = buttonEvents(mouse.button);
        if (!events || !wants(KOV_SPRITE_WANTS_MOUSE)) return false;
        const int32_t took = send(mouse.doubleClick ? events->doubleClick : events->down, mouse.point);
        if (wants(KOV_SPRITE_WANTS_KEYS)) exSetFocusObject(icon_);
        return took != 0;
    }

    void mouseUp(const ObjectMouse& mouse) override {
        const std::optional<ButtonEvents> events = buttonEvents(mouse.button);
        if (!events || !wants(KOV_SPRITE_WANTS_MOUSE)) return;
        send(exObjectAtPoint(mouse.point) == this ? events->up : events->upOutside, mouse.point);
    }

    /// A press that the sprite left to the piece ends for it as one that it took.
    void dropped(const ObjectMouse& mouse) override { mouseUp(mouse); }

    void mouseOver(MouseOver over, Point point) override {
        if (!wants(KOV_SPRITE_WANTS_MOUSE)) return;
        switch (over) {
        case MouseOver::Entered: send(KOV_SPRITE_MOUSE_ENTERED, point); return;
        case MouseOver::Left: send(KOV_SPRITE_MOUSE_LEFT, point); return;
        case MouseOver::Still: send(KOV_SPRITE_MOUSE_STILL, point); return;
        }
    }

    void setPaused(bool paused) override {
        if (wants(KOV_SPRITE_WANTS_PAUSE)) send(paused ? KOV_SPRITE_PAUSED : KOV_SPRITE_CONTINUED);
    }

    // The presentation window coming and going activates and deactivates the sprite, which is paused while
    // it has no window; a sprite that draws on the window itself may do so whenever the piece is idle.
    void notify(ObjectNotice notice) override {
        switch (notice) {
        case ObjectNotice::PieceShown:
            if (wants(KOV_SPRITE_WANTS_ACTIVATION)) send(KOV_SPRITE_ACTIVATED);
            return;
        case ObjectNotice::PieceLeft:
            if (wants(KOV_SPRITE_WANTS_ACTIVATION)) send(KOV_SPRITE_DEACTIVATED);
            if (wants(KOV_SPRITE_WANTS_PAUSE)) send(KOV_SPRITE_PAUSED);
            return;
        case ObjectNotice::Idle:
            if (wants(KOV_SPRITE_WANTS_IDLE_DRAW) && layers.has(ScreenLayer::Top)) sendDraw();
            return;
        case ObjectNotice::WindowClosing: return;
        }
    }

    bool setFocused(bool focused, Dc) override {
        if (!wants(KOV_SPRITE_WANTS_KEYS)) return false;
        send(focused ? KOV_SPRITE_FOCUS_IN : KOV_SPRITE_FOCUS_OUT);
        return true;
    }

    bool keyInput(ObjectKey key, uint32_t code) override {
        if (!wants(KOV_SPRITE_WANTS_KEYS) || key == ObjectKey::Up) return false;
        if (key == ObjectKey::Character) return send(KOV_SPRITE_KEY_CHAR, {}, {int32_t(code), 0}) != 0;
        // A key held with Shift, Ctrl or Alt is the piece's; the sprite hears nothing of it.
        if (code & (kKeyShift | kKeyCtrl | kKeyAlt)) return true;
        return send(KOV_SPRITE_KEY_DOWN, {}, spriteKeyOf(code)) != 0;
    }

    bool animate(bool stepDue) override {
        if (stepDue) {
            if (!(caps_.noSteps & kNoStepsBit)) drawIntoImage();
            if (wants(KOV_SPRITE_WANTS_STEPS)) send(KOV_SPRITE_STEP);
            if (wants(KOV_SPRITE_WANTS_IDLE_DRAW)) sendDraw();
        }
        // Its animation has ended once it takes no more steps.
        return !wantsSteps();
    }

    void onErase() override {
        release();
        DisplayObject::onErase();
    }

    void shownAgain() {
        if (!wants(KOV_SPRITE_WANTS_LIFE)) return;
        send(KOV_SPRITE_DELETED);
        send(KOV_SPRITE_CREATED);
    }

    /// Where the author moved the sprite is where it shows from now on.
    void changeEnded() override { exStorePosition(icon_, bounds()); }

    StoredKind storedKind() const override { return StoredKind::Sprite; }

    KovSpriteInstance* sprite() const { return sprite_.get(); }

    // What the asset keeps of its media through its media interface goes with a saved run as one block:
    // its length, then its bytes.
    Error saveState(ByteWriter& out) override {
        const Error error = DisplayObject::saveState(out);
        Result<Bytes, KovResult> media = Bytes();
        // Media that cannot be loaded leave the asset nothing to keep.
        if (node_ && node_->asset() && node_->loadMedia() == KOV_OK) media = node_->keptMedia();
        const Bytes block = media.valueOr(Bytes());
        out.u32(uint32_t(block.size())).bytes(block);
        if (failed(error)) return error;
        return media ? Error::None : kovResultToError(media.error());
    }

    Error restoreState(ByteReader& in, IconId owner) override {
        if (const Error error = DisplayObject::restoreState(in, owner); failed(error)) return error;
        const uint32_t length = in.u32();
        const ByteView media = in.bytes(length);
        if (!in.ok()) return Error::DamagedFile;
        icon_ = owner;
        KovResult result = spriteGetAsset(owner, SpriteNewMedia::Engine, &node_);
        if (result == KOV_OK) result = node_->loadMedia();
        if (result == KOV_OK) result = node_->giveKeptMedia(media);
        if (result == KOV_OK) result = node_->newSprite(sprite_);
        // A sprite that cannot come back is gone, and the rest of the saved screen comes back without it.
        if (result != KOV_OK) {
            sprite_.reset();
            node_ = nullptr;
            flags.clear(ObjectFlag::Shown);
            flags.set(ObjectFlag::Deleted);
            return Error::None;
        }
        askCapabilities();
        (void)connect();
        return Error::None;
    }

private:
    /// A sprite that hears of its life is told that it goes, whether it is erased or freed with the rest of
    /// the run's objects.
    void release() {
        // A sprite that has the piece erase its icon while it is told that it goes is let go of once.
        if (!sprite_ || releasing_) return;
        const ScopedValue releasing(releasing_, true);
        if (wants(KOV_SPRITE_WANTS_LIFE)) send(KOV_SPRITE_DELETED);
        if (SpriteAssetNode* node = spriteTableFind(icon_); node == node_) node_->dropSprite(sprite_.get());
        kovForgetSprite(sprite_.get());
        sprite_.reset();
    }

    IconId icon_{};
    SpriteAssetNode* node_ = nullptr;
    KovPtr<KovSpriteInstance> sprite_;
    KovSpriteCaps caps_{};
    bool asking_ = false;  ///< Its wishes are being asked.
    bool drawingImage_ = false;
    bool releasing_ = false;  ///< It is being told that it goes.
};

}  // namespace

DisplayObject* exSpriteCreate(IconId icon, int layer) {
    // A sprite told that it goes as the run ends may have the piece display its icon again; the assets are
    // let go of with the run, and no sprite outlives it.
    if (!exRunIsActive()) return nullptr;
    SpriteAssetNode* node = nullptr;
    KovResult result = spriteGetAsset(icon, SpriteNewMedia::Engine, &node);
    KovPtr<KovSpriteInstance> sprite;
    if (result == KOV_OK) result = node->newSprite(sprite);
    Rect rect;
    if (result == KOV_OK) result = node->bounds(rect);
    if (result != KOV_OK) {
        if (sprite) node->dropSprite(sprite.get());
        exIconErrorText(icon, kovResultToError(result));
        return nullptr;
    }
    rect = rect.moved({-rect.left, -rect.top});
    const std::optional<Size> size = iconPropGetSize(icon, PropertyTag::DisplaySize);
    if (size) rect = Rect::at({0, 0}, *size);
    const std::optional<Point> position = iconPropGetPoint(icon, PropertyTag::DisplayPosition);
    if (position) {
        rect = rect.moved(*position);
    } else {
        const Rect window = screenClientRect();
        rect = rect.moved({(window.width() - rect.width()) / 2, (window.height() - rect.height()) / 2});
        (void)iconPropSetPoint(icon, PropertyTag::DisplayPosition, rect.topLeft());
    }
    if (!size) (void)iconPropSetSize(icon, PropertyTag::DisplaySize, rect.size());
    auto object = std::make_shared<SpriteObject>(icon, node, std::move(sprite), rect);
    const ScreenLayers mode =
        object->toScreen() ? ScreenLayers(ScreenLayer::Top) : exDisplayModeFor(icon, layer);
    SpriteObject* made = object.get();
    if (!exObjectCreate(object, ObjectKind::Sprite, icon, ObjectNumber::Content, mode, layer)) return nullptr;
    // A sprite without its callback still shows, and the author is told.
    if (const KovResult connected = made->connect(); connected != KOV_OK)
        exIconErrorText(icon, kovResultToError(connected));
    if (made->wantsSteps()) exObjectSetTimer(*made, 1);
    return made;
}

namespace {

SpriteObject* liveSpriteObject(int32_t object) {
    auto* sprite = dynamic_cast<SpriteObject*>(exFindObjectById(DisplayObjectId(object)));
    if (!sprite || !sprite->sprite() || sprite->flags.has(ObjectFlag::Deleted)) return nullptr;
    return sprite;
}

}  // namespace

// What the sprite has the piece do while it is asked may erase its icon and update the screen: its object is
// held until the call is over, and one erased meanwhile is left as it is.
KovResult exSpriteUpdate(int32_t object) {
    SpriteObject* sprite = liveSpriteObject(object);
    if (!sprite) return KOV_E_NOT_A_SPRITE;
    const DisplayObjectPtr alive = sprite->shared_from_this();
    if (!sprite->askCapabilities() || !liveSpriteObject(object)) return KOV_OK;
    EngineTrailer* trailer = exTrailer(*sprite);
    if (trailer) exObjectSetTimer(*sprite, sprite->wantsSteps() ? 1 : 0);
    const ScreenLayers mode = sprite->toScreen() ? ScreenLayers(ScreenLayer::Top)
                              : trailer          ? exDisplayModeFor(trailer->icon, trailer->layer)
                                                 : sprite->layers;
    if (sprite->layers != mode) {
        sprite->setLayer(mode);
        exUpdateScreen();
    }
    return KOV_OK;
}

KovResult exSpriteRedraw(int32_t object) {
    SpriteObject* sprite = liveSpriteObject(object);
    if (!sprite) return KOV_E_NOT_A_SPRITE;
    const DisplayObjectPtr alive = sprite->shared_from_this();
    const uint32_t flushes = screenFlushCount();
    sprite->drawIntoImage();
    if (!liveSpriteObject(object)) return KOV_OK;
    // A movie player's sprite draws its frame away from the screen and need not say where; the whole
    // sprite is painted with the next update, unless one came meanwhile.
    const EngineTrailer* trailer = exTrailer(*sprite);
    if (screenFlushCount() == flushes && trailer &&
        iconPropGetString(trailer->icon, PropertyTag::SpriteType) == kMovieMediaType)
        sprite->invalidate();
    return KOV_OK;
}

void exSpriteShownAgain(IconId icon) {
    if (auto* object = dynamic_cast<SpriteObject*>(exFindObject(icon))) object->shownAgain();
}

KovSpriteInstance* exSpriteInstance(IconId icon) {
    const auto* object = dynamic_cast<const SpriteObject*>(exFindObject(icon));
    return object ? object->sprite() : nullptr;
}

void exSpriteStartUp() {
    AssetExpressionHooks& expressions = assetExpressionHooks();
    expressions.store = exStoreCompiledExpression;
    expressions.evaluate = [](IconId icon, PropertyTag tag) { return exEvalIconExpr(icon, tag); };
    expressions.track = [](IconId icon, PropertyTag tag) {
        return exTrackAddFromProperty(TriggerKind::MediaObject, icon, tag);
    };
    expressions.setTrackedValue = exTrackValueSet;
    expressions.untrack = exTrackReset;
    setTriggerHandler(TriggerKind::MediaObject, [](IconId icon, PropertyTag tag, Value& value, int32_t) {
        if (SpriteAssetNode* node = spriteTableFind(icon)) assetExpressionChanged(*node, tag, value);
    });
    SpriteHostHooks& hooks = spriteHostHooks();
    hooks.running = running;
    hooks.redraw = exSpriteRedraw;
    hooks.update = exSpriteUpdate;
    exSetObjectKind(ObjectKind::Sprite, [] { return std::make_shared<SpriteObject>(); });
}

}  // namespace loom
