/* What the test scripting Zorb counts across its instances. */
#ifndef COUNTER_STATE_H
#define COUNTER_STATE_H

#include <stdint.h>

typedef struct CounterState {
    int32_t made;      /* "new" calls */
    int32_t forgotten; /* "forget" calls */
    int32_t lastCount; /* arguments given to the last call */
    int32_t replies;   /* replies to its events */
    int32_t replyReference;
    int32_t replyValue;
} CounterState;

#endif
