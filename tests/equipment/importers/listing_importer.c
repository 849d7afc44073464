/* Importers that stand for nothing but the types they list. The crowded twin names 25 types of one
 * description, "c00" to "c24"; the damaged twin names types whose texts a filter cannot hold (a bar in a
 * description, a bar or a semicolon in an extension), one whose extension fills its slot without an end,
 * one whose description fills its slot without an end, one without an extension, one plain type, and a
 * last one whose extension and description are written past their slots, with their ends. Each succeeds at every import. */
#include <courseloom/importer.h>
#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

#if defined(LISTING_CROWDED)
#define LISTING_TYPES 25
#else
#define LISTING_TYPES 8
static const char* const extensions[LISTING_TYPES] = {"bar", "a|b", "s;t", "jpeg", "end", "png", "", "tiff"};
static const char* const descriptions[LISTING_TYPES] = {
    "Bar|Pictures", "Barred", "Semicolons", "Four letters", "A description that fills its slot", "Plain pictures", "No extension",
    "Written past both slots, as strcpy does"};
#endif

EXPORT uint32_t GetInfo(void) { return IMPORTER_INFO(IMPORTER_INTERFACE_VERSION, 0, LISTING_TYPES); }

EXPORT void GetType(int32_t type, char* extension, char* description, int32_t descriptionSize) {
    memset(extension, 0, IMPORTER_EXTENSION_SIZE);
    if (description && descriptionSize > 0) memset(description, 0, (size_t)descriptionSize);
    if (type < 1 || type > LISTING_TYPES) return;
#if defined(LISTING_CROWDED)
    snprintf(extension, IMPORTER_EXTENSION_SIZE, "c%02u", (unsigned)(type - 1) % 100u);
    if (description) snprintf(description, (size_t)descriptionSize, "%s", "Crowded");
#else
    if (type == LISTING_TYPES) {
        /* As a module might that forgets the sizes of the slots. */
        strcpy(extension, extensions[type - 1]);
        if (description) strcpy(description, descriptions[type - 1]);
        return;
    }
    /* As a damaged module might: the whole slot, without an end. */
    memcpy(extension, extensions[type - 1], strnlen(extensions[type - 1], IMPORTER_EXTENSION_SIZE));
    if (description)
        memcpy(description, descriptions[type - 1],
               strnlen(descriptions[type - 1], (size_t)descriptionSize));
#endif
}

EXPORT int32_t ImportFile(const char* path, ImportOutput* output, ImportContext* context) {
    (void)path;
    (void)output;
    (void)context;
    return IMPORTER_OK;
}
