/* A movie driver that describes three kinds and plays none: "Bar|red movies|*.brm|", whose name holds a bar,
 * "Barred patterns|*.brp|*.brq|", whose pattern holds one, and "Plain movies|*.plm|". */
#include <string.h>

#include "courseloom/movie_driver.h"

enum { KINDS = 3 };

/* Kind numbers start at 1, so entry 0 is only a filler; this table and the next must keep the same
   order, as one number indexes both. */
static const char* const filters[KINDS + 1] = {"", "Bar|red movies|*.brm|", "Barred patterns|*.brp|*.brq|",
                                               "Plain movies|*.plm|"};
static const char* const extensions[KINDS + 1] = {"", "brm", "brp", "plm"};
/* The kind last accepted by XMO_KIND, 0 before the first. XMO_KIND_FILTER takes its kind from
   here, so it must follow the XMO_KIND it belongs to: after number 2 it answers "brp" and the
   filter with two patterns. */
static int16_t named = 0;

__attribute__((visibility("default"))) int16_t xmo_entry(XmoInstance* instance, int32_t message,
                                                           intptr_t parameter) {
    (void)instance;
    switch (message) {
    case XMO_DRIVER_INFO: {
        XmoDriverInfo* info = (XmoDriverInfo*)parameter;
        info->version = XMO_INTERFACE_VERSION;
        info->kindCount = KINDS;
        strncpy(info->name, "Barred movies", XMO_NAME_SIZE - 1);
        return XMO_OK;
    }
    case XMO_KIND: {
        XmoKindInfo* kind = (XmoKindInfo*)parameter;
        /* Checked before the number is kept, so a refused one leaves the earlier choice standing
           and never indexes the tables. */
        if (kind->number < 1 || kind->number > KINDS) return XMO_FAILED;
        named = kind->number;
        strncpy(kind->name, extensions[named], XMO_NAME_SIZE - 1);
        kind->flags = XMO_KIND_PREVIEW | XMO_KIND_IMPORTABLE;
        return XMO_OK;
    }
    case XMO_KIND_FILTER: {
        XmoKindFilter* filter = (XmoKindFilter*)parameter;
        if (named < 1) return XMO_FAILED;
        strncpy(filter->extension, extensions[named], XMO_EXTENSION_SIZE - 1);
        strncpy(filter->filter, filters[named], XMO_FILTER_SIZE - 1);
        return XMO_OK;
    }
    /* Opening a movie ends here too, so none is ever played. */
    default: return XMO_FAILED;
    }
}
