/* The probe's own check of the host's services, run by its tool "Probe Verify". */
#ifndef PROBE_VERIFY_H
#define PROBE_VERIFY_H

#include <stddef.h>
#include <stdint.h>

#include <courseloom/plugin.h>

/* Calls the services through the callback; answers the number of calls that answered otherwise than
 * promised, names them in `failed` and counts every call in `checks`. */
int32_t probeVerify(KovCallback* callback, char* failed, size_t size, int32_t* checks);

#endif
