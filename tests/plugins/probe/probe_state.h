/* What the probe plug-in counts, read by the tests through its export "probeState". */
#ifndef PROBE_STATE_H
#define PROBE_STATE_H

#include <stdint.h>

#include <courseloom/plugin_core.h>

/* An interface that the probe offers for every class, registered under the generic class. */
KOV_GUID(kProbeGenericInterface, 0x5C0DE001, 0x0004, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04);

typedef struct ProbeState {
    int32_t registered; /* calls of its registration */
    int32_t interrogated;
    int32_t terminated;
    int32_t toolRuns;     /* of "Probe Tool" */
    int32_t checkRuns;    /* of "Probe Check" */
    int32_t checkEnabled; /* what "Probe Check" answers when asked whether it is enabled */
    int32_t idleCalls;
    int32_t lastElapsed;  /* 16 ms units, from the last idle call */
    int32_t removeOnIdle; /* the idle client removes itself during its next call */
    int32_t servicesOk;   /* each host service the tool reached, one bit each */
    int32_t paletteCalls; /* of the client for palette changes */
    int32_t timerCalls;   /* of the client for the engine's timer */
    int32_t liveInstances;
    int32_t
        genericAskedAs; /* 1 when the generic interface was asked for as the generic class's, 2 otherwise */
    int32_t watchOnTerminate; /* its terminate call adds its client for the timer */
    int32_t endedWithoutHost; /* instances whose end found the host's services no longer there */
} ProbeState;

enum ProbeService {
    PROBE_HANDLE_MEMORY = 0x01,
    PROBE_HANDLE_INDEX = 0x02,
    PROBE_APP_INFO = 0x04,
    PROBE_NOTIFIER = 0x08,
    PROBE_VALUES = 0x10,
    PROBE_REGISTRY = 0x20,
    PROBE_PROGRAM_FILE = 0x40, /* opened the program's own file by the path it was given */
    PROBE_NAME_CUT = 0x80,     /* got the product name cut to a small buffer */
    PROBE_TRACE = 0x100,       /* wrote a line of the trace */
    PROBE_PLUGIN_FILE = 0x200, /* found its module's loaded-file object in the registry, and it answered */
    PROBE_LISTS = 0x400,       /* built a list, found an element in it and was refused one it lacks */
    PROBE_NO_PIECE = 0x800     /* was told that no piece is open, with no piece access */
};

#endif
