/* Courseloom plug-ins: transitions and tools.
 *
 * A transition is an asset (KovAsset, "actorType" 2) whose sprite instance is a KovTransitionActor: the host
 * calls it to draw the change from one picture to the next, step by step, into drawing contexts it hands it.
 * A tool of the Zorbs menu implements KovTool. Both may call the host's services.
 */
#ifndef COURSELOOM_PLUGIN_TRANSITIONS_H
#define COURSELOOM_PLUGIN_TRANSITIONS_H

#include <courseloom/plugin_core.h>
#include <courseloom/plugin_drawing.h>
#include <courseloom/plugin_assets.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_TRANSITIONS_VERSION 1

#ifdef __cplusplus
extern "C" {
#endif

/* A tool of the Zorbs menu. */
KOV_GUID(IID_KovTool, 0xACCFF6D4, 0x0018, 0x10D5, 0x00, 0x00, 0x08, 0x00, 0x07, 0xFC, 0x20, 0xC1);

/* The values of a transition run. */
typedef struct KovTransitionParams {
    int32_t chunk;      /* smoothness, 0 (finest) to 128 */
    int32_t durationMs; /* up to 30000 */
    int32_t area;       /* always 1: the rectangle given with it is the area to draw */
    int32_t elapsedMs;  /* since the transition began */
    int32_t reserved;
} KovTransitionParams;

/* A tool of the Zorbs menu: "displayNameString", "displayCategoryString", "alwaysEnabled". */
KOV_INTERFACE(KovTool);
struct KovToolVtbl {
    KOV_UNKNOWN_SLOTS(KovTool);
    KovResult (*Invoke)(KovTool* self);
    KovResult (*IsEnabled)(KovTool* self, int32_t* enabled);
};

/* Bits of a transition's "transitionCaps". */
#define KOV_TRANSITION_CAP_AREA 0x01
#define KOV_TRANSITION_CAP_CHUNK 0x02
#define KOV_TRANSITION_CAP_DURATION 0x04
#define KOV_ACTOR_TYPE_TRANSITION 2

KOV_INTERFACE(KovTransitionActor);

/* Draws a transition from source to destination. The host calls Begin, Step until it reports finished or
 * the user presses Esc, then End. */
struct KovTransitionActorVtbl {
    KOV_UNKNOWN_SLOTS(KovTransitionActor);
    KovResult (*Reserved3)(KovTransitionActor* self);
    KovResult (*Begin)(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                       const KovRect* rect, const KovTransitionParams* params);
    KovResult (*Step)(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                      const KovRect* rect, const KovTransitionParams* params, int32_t* finished);
    KovResult (*End)(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                     const KovRect* rect, const KovTransitionParams* params);
};

#ifdef __cplusplus
}
#endif

#endif
