/*
 * Keeps one state for the clipboard and one for undo, and rewrites references in the icons that
 * stayed behind. Removing icons swaps the references to them for placeholders; bringing the icons
 * back swaps these for the numbers of the copies. When a state is replaced, those of its
 * placeholders that the other state does not list become lost references. Both states draw their
 * placeholders from one counter.
 */
#include "mapwin/clipboard/clip_state.h"

#include "lang/variables/variable_kind.h"
#include "mapwin/map/painting.h"
#include "storage/icons/icon_tree.h"
#include "storage/references/reference_update.h"

namespace loom {
namespace {

constexpr int16_t kFirstPlaceholder = -30000;

struct ClipStates {
    std::optional<ClipState> clipboard;
    std::optional<UndoClip> undo;
    int16_t nextPlaceholder = kFirstPlaceholder;
} states;

// Counts up from -30000 to -2. The next value, -1, is 0xFFFF when unsigned, which is
// `kLostIconNumber`, so the count starts again there.
uint16_t newPlaceholder() {
    if (uint16_t(states.nextPlaceholder) == kLostIconNumber) states.nextPlaceholder = kFirstPlaceholder;
    return states.nextPlaceholder++;
}

/// Offers the references that name an icon or one of its variables.
void rewriteIconReferences(IconId holder, const std::function<void(IconReference&)>& rewrite) {
    if (!iconIsValid(holder)) return;
    // Works by its lifetime, which must span the walk below.
    const ReferenceUpdate references(holder);
    iconForEachReference(holder, [&](ReferenceEntry& entry) {
        if (entry.reference.id) rewrite(entry.reference);
        return true;
    });
    // The title of a Navigate icon or a condition may name the icon.
    mapInvalidateIcon(holder);
}

void rewritePlaceholders(const ClipState& clip,
                         const std::function<void(IconReference&, uint16_t removed)>& rewrite) {
    // Referrers are listed by the numbers that they had when the icons were removed; `survivors`
    // gives the present ones. A cleared referrer gives 0 and is passed over.
    for (const uint16_t referrer : clip.referrers) {
        rewriteIconReferences(
            {clip.source, mappedNumber(clip.survivors, referrer)}, [&](IconReference& held) {
                if (const uint16_t removed = mappedNumber(clip.placeholders, held.id.number()))
                    rewrite(held, removed);
            });
    }
}

void settlePlaceholders(const ClipState& former, const ClipState* other) {
    rewritePlaceholders(former, [other](IconReference& reference, uint16_t) {
        if (!other || !other->placeholders.contains(reference.id.number())) referenceLoseIcon(reference);
    });
}

}  // namespace

ClipState* iconClipClipboardState() { return states.clipboard ? &*states.clipboard : nullptr; }
UndoClip* iconClipUndoState() { return states.undo ? &*states.undo : nullptr; }

void iconClipSetClipboardState(std::optional<ClipState> clip) {
    if (const auto former = std::exchange(states.clipboard, std::move(clip)))
        settlePlaceholders(*former, iconClipUndoState());
    // These numbers belong to survivors of the former clipboard clip and mean nothing for the new
    // one.
    if (states.undo) states.undo->clearedSurvivors.clear();
}

void iconClipSetUndoState(std::optional<UndoClip> clip) {
    if (const auto former = std::exchange(states.undo, std::move(clip)))
        settlePlaceholders(*former, iconClipClipboardState());
}

void iconClipForgetFile(FileIndex file) {
    // Nothing is settled, as the icons that hold the placeholders are in the file that closes.
    if (states.clipboard && states.clipboard->source == file) states.clipboard.reset();
    if (states.undo && states.undo->source == file) states.undo.reset();
}

// `clip.source` must be set. Two passes let a referrer to several removed icons be rewritten once,
// after all placeholders are known. If 12 and 13 go and 40 names both, a fresh counter gives
// -30000 for 12 and -29999 for 13; a reference from 13 to 12 is left alone, since both go.
void iconClipPlacePlaceholders(std::span<const IconId> removed, ClipState& clip) {
    const std::set<IconId> going(removed.begin(), removed.end());
    std::map<IconId, uint16_t> placeholderOf;
    for (const IconId icon : removed) {
        for (const IconId referrer : bkrefReferrers(IconReference::toIcon(icon))) {
            if (going.contains(referrer)) continue;
            clip.referrers.insert(referrer.number());
            clip.survivors[referrer.number()] = referrer.number();
            if (!placeholderOf.contains(icon)) placeholderOf[icon] = newPlaceholder();
            clip.placeholders[placeholderOf[icon]] = icon.number();
        }
    }
    for (const uint16_t referrer : clip.referrers) {
        rewriteIconReferences({clip.source, referrer}, [&](IconReference& held) {
            if (placeholderOf.contains(held.id)) held.setIconNumber(placeholderOf[held.id]);
        });
    }
}

void iconClipResolvePlaceholders(const ClipState& clip, const NumberMap& copyOf) {
    rewritePlaceholders(clip, [&](IconReference& reference, uint16_t removed) {
        const uint16_t copy = mappedNumber(copyOf, removed);
        copy ? reference.setIconNumber(copy) : referenceLoseIcon(reference);
    });
}

// Variable 7 of icon 12, if a user variable, ends as variable 0 of icon 0xFFFF; a plain reference
// to icon 12 gets 0.
void referenceLoseIcon(IconReference& reference) {
    reference.setIconNumber(reference.kind == ReferenceKind::Icon ? 0 : kLostIconNumber);
    if (reference.kind == ReferenceKind::Variable && varKind(reference.variable()) == VariableKind::User)
        reference.subId = 0;
}

}  // namespace loom
