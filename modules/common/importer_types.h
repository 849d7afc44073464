/* What the program's own importer modules share: answering GetType from their table of types, and opening
 * the files that they read. */
#pragma once

#include <courseloom/importer.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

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

/* Opens a file for reading, and nothing but a file: a pipe named like a frame would hold the program in the
 * opening until another program wrote to it, and a device has no end. NULL for anything else. */
static inline FILE* importerOpenFile(const char* path) {
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return NULL;
    struct stat facts;
    FILE* file = fstat(descriptor, &facts) == 0 && S_ISREG(facts.st_mode) ? fdopen(descriptor, "rb") : NULL;
    if (!file) close(descriptor);
    return file;
}
