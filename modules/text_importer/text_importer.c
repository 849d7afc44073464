/* RTF and plain-text documents. The host reads both itself, page by page, into display icons; this module
 * only names the types and hands the chosen file back to it. */
#include <courseloom/importer.h>
#include <stdio.h>
#include <string.h>

#include "../common/importer_types.h"

#define EXPORT __attribute__((visibility("default")))

static const char* const extensions[] = {"rtf", "txt"};
static const char* const descriptions[] = {"Rich Text Format", "Text"};
#define TYPE_COUNT 2
#define NO_MOVIES 0

EXPORT uint32_t GetInfo(void) { return IMPORTER_INFO(IMPORTER_INTERFACE_VERSION, NO_MOVIES, TYPE_COUNT); }

EXPORT void GetType(int32_t type, char* extension, char* description, int32_t descriptionSize) {
    importerTypeOf(type, TYPE_COUNT, extensions, descriptions, extension, description, descriptionSize);
}

EXPORT int32_t GetError(void) { return IMPORTER_OK; }

/* The host's answer is the import's: 0 done, 1 unreadable, 2 empty, 3 out of memory, 17 an embedded
 * expression that does not compile, -2 cancelled, -1 any other failure. */
EXPORT int32_t ImportFile(const char* path, ImportOutput* output, ImportContext* context) {
    if (!path || !output || !context || !context->callback) return IMPORTER_BAD_ARGUMENT;
    memset(output, 0, sizeof *output);
    return (int32_t)context->callback(context, IMPORTER_IMPORT_FILE, (intptr_t)path, 0);
}
