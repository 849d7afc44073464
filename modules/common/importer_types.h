/* What the program's own importer modules share: answering GetType from their table of types. */
#pragma once

#include <courseloom/importer.h>
#include <stdio.h>

/* Type `type` (counted from 1) of `count`: its extension and description, both empty for a type there is not. */
static inline void importerTypeOf(int32_t type, int32_t count, const char* const* extensions,
                                  const char* const* descriptions, char* extension, char* description,
                                  int32_t descriptionSize) {
    extension[0] = 0;
    if (description && descriptionSize > 0) description[0] = 0;
    if (type < 1 || type > count) return;
    snprintf(extension, IMPORTER_EXTENSION_SIZE, "%s", extensions[type - 1]);
    if (description && descriptionSize > 0)
        snprintf(description, (size_t)descriptionSize, "%s", descriptions[type - 1]);
}
