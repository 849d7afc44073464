/* What the test transition counts, read by the tests through its export "transitionState". */
#ifndef TRANSITION_STATE_H
#define TRANSITION_STATE_H

#include <stdint.h>

#include <courseloom/plugin.h>

typedef struct TransitionState {
    int32_t steps; /* of the last run */
    int32_t began;
    int32_t ended;
    int32_t bands; /* the setting of the last run: how many bands it wipes in */
    int32_t editorRuns;
    int32_t aboutShown;
    KovResult aboutResult;  /* what the host's message service answered its About text */
    KovResult aboutEmpty;   /* and a message without text */
    KovResult playerWindow; /* what two of the player's window services answered */
    KovResult playerReport;
    int32_t dialogBands;            /* what its Options dialog read at OK */
    int32_t dialogResult;           /* what the dialog ended with */
    char dialogText[8];             /* the bands' text as the host copied it at OK, into 8 bytes */
    int32_t dialogCopied;           /* and the bytes it said it copied */
    int32_t dialogReadOnly;         /* what it said it copied into a buffer that may only be read */
    KovTransitionParams params;     /* what Begin was handed */
    KovGraphicsSurface destination; /* and what its two contexts draw on */
    KovGraphicsSurface source;
    int32_t refuseInstances; /* set by a test: every instance made from then on fails to start */
    int32_t damagedActor;    /* set by a test: a new actor comes without a method table */
    int32_t shortAsset; /* set by a test: a new asset's method table ends after its first three routines */
} TransitionState;

#endif
