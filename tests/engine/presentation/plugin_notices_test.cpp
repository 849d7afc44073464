/*
 * Registers one hand-made client for two kinds of notification, then opens and closes the
 * presentation window and compares the counts the client kept.
 */
#include "components/core/kov_core.h"
#include "components/notify/notifications.h"
#include "support/application_test.h"

namespace loom {
namespace {

// A notification client of a plug-in, as the host calls it.
struct Listener {
    // Must stay the first member: listenerOf turns a pointer to it into a pointer to the whole
    // Listener.
    KovNotifyClient face;
    int shown = 0;
    int destroyed = 0;
    // Starts at the reference held by the test itself.
    int refs = 1;
};

Listener& listenerOf(KovNotifyClient* self) { return *reinterpret_cast<Listener*>(self); }
KovResult listenerQuery(KovNotifyClient*, const KovGuid*, void** out) {
    return *out = nullptr, KOV_E_NO_INTERFACE;
}
int32_t listenerAddRef(KovNotifyClient* self) { return ++listenerOf(self).refs; }
// Frees nothing at zero, since the listener lives on the stack of the test.
int32_t listenerRelease(KovNotifyClient* self) { return --listenerOf(self).refs; }
KovResult listenerNotify(KovNotifyClient* self, const KovGuid* kind, void*, int32_t) {
    if (*kind == KOV_NOTIFY_WINDOW_SHOWN) ++listenerOf(self).shown;
    if (*kind == KOV_NOTIFY_WINDOW_DESTROYED) ++listenerOf(self).destroyed;
    return KOV_OK;
}
// The order is that of the table's members, through which the host calls.
constexpr KovNotifyClientVtbl kListenerMethods = {listenerQuery, listenerAddRef, listenerRelease,
                                                  listenerNotify};

using PluginNotices = ApplicationTest;

TEST_F(PluginNotices, ClientsHearThatThePresentationWindowIsShownAndDestroyed) {
    Listener listener{{&kListenerMethods}};
    ASSERT_EQ(kovNotifyAddClient(&listener.face, &KOV_NOTIFY_WINDOW_SHOWN, nullptr, 0), KOV_OK);
    ASSERT_EQ(kovNotifyAddClient(&listener.face, &KOV_NOTIFY_WINDOW_DESTROYED, nullptr, 0), KOV_OK);
    play("menu Window/Presentation");
    EXPECT_EQ(listener.shown, 1);
    play("close");
    EXPECT_EQ(listener.destroyed, 1);
    EXPECT_EQ(kovNotifyRemoveClient(&listener.face, &KOV_NOTIFY_WINDOW_SHOWN, nullptr), KOV_OK);
    EXPECT_EQ(kovNotifyRemoveClient(&listener.face, &KOV_NOTIFY_WINDOW_DESTROYED, nullptr), KOV_OK);
    // Back at the test's own reference, so whatever the host took for the two registrations has
    // been given back.
    EXPECT_EQ(listener.refs, 1);
}

}  // namespace
}  // namespace loom
