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
    int32_t tableReads;    /* its event table read */
    int32_t keepsNoData;   /* its objects say they have no data to keep, and refuse to write any */
    int32_t unknownSize;   /* its objects say that the size of their data is not known beforehand */
    int32_t live;          /* instances of "Counter" not yet destroyed */
    char forgetScript[64]; /* what the next "forget" has the piece evaluate, once */
    int32_t forgetRepeats; /* how many further "forget" calls evaluate it again */
    int32_t damagedFaces;  /* its scripting (1) or persistence (2) interface comes without a method table */
    char writeScript[64];  /* what the next object that writes its data has the piece evaluate, once */
} CounterState;

#endif
