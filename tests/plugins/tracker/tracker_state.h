/* What the test tracking provider was asked, and what it answers, by method number (0 is "new"). */
#ifndef TRACKER_STATE_H
#define TRACKER_STATE_H

#include <stdint.h>

enum { TRACKER_METHODS = 64, TRACKER_LOG = 128, TRACKER_TEXT = 256 };

enum TrackerAnswerKind { TRACKER_NOTHING = 0, TRACKER_INTEGER, TRACKER_REAL, TRACKER_STRING };

typedef struct TrackerAnswer {
    int32_t kind; /* a TrackerAnswerKind */
    int32_t integer;
    double real;
    char text[TRACKER_TEXT];
} TrackerAnswer;

typedef struct TrackerCall {
    int32_t method;
    int32_t count;
    char arguments[TRACKER_TEXT]; /* each argument's text, separated by "|" */
} TrackerCall;

typedef struct TrackerState {
    int32_t calls;
    TrackerCall log[TRACKER_LOG];
    TrackerAnswer answers[TRACKER_METHODS];
} TrackerState;

#endif
