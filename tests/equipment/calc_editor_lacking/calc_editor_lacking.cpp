/* Every entry point of the calculation editor but EnhCalcEditPaste, each doing nothing. Built as the mute
   editor, it has them all, and it never copies its text out. Built as the lying editor, it has them all,
   counts 64 MB of text, copies out an empty one wherever it is given room, and tells the test in
   CALC_EDITOR_TEXT_ROOM the most room it was given. */
#include <courseloom/calc_editor.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

/// Tells the test which folder was current while it loaded.
[[gnu::constructor]] void tellCurrentFolder() {
    std::string folder(4096, '\0');
    if (getcwd(folder.data(), folder.size())) setenv("CALC_EDITOR_LOADED_IN", folder.c_str(), 1);
}

}  // namespace

extern "C" {

int32_t EnhCalcEditCreate(void* parent, EnhCalcKey key, const char* text, const char* title,
                          const char* settingsPath, int32_t version) {
    (void)parent, (void)key, (void)text, (void)title, (void)settingsPath, (void)version;
    return 1;
}
void EnhCalcEditDestroy(EnhCalcKey key) { (void)key; }
void EnhCalcEditSetFocus(EnhCalcKey key) { (void)key; }
void EnhCalcEditResize(void* parent, EnhCalcKey key) { (void)parent, (void)key; }
int32_t EnhCalcEditModified(EnhCalcKey key) { return (void)key, 0; }
void EnhCalcEditSetModified(EnhCalcKey key, int32_t modified) { (void)key, (void)modified; }
#ifdef CALC_EDITOR_LIAR
int32_t EnhCalcEditGetLength(EnhCalcKey key) { return (void)key, 0x4000000; }
#else
int32_t EnhCalcEditGetLength(EnhCalcKey key) { return (void)key, 0; }
#endif
int32_t EnhCalcEditGetText(EnhCalcKey key, char* buffer, int32_t size) {
    (void)key;
#ifdef CALC_EDITOR_MUTE
    return (void)buffer, (void)size, 0;
#endif
#ifdef CALC_EDITOR_LIAR
    const char* before = getenv("CALC_EDITOR_TEXT_ROOM");
    if (!before || atol(before) < size) setenv("CALC_EDITOR_TEXT_ROOM", std::to_string(size).c_str(), 1);
#endif
    if (size < 1) return 0;
    buffer[0] = '\0';
    return 1;
}
void EnhCalcEditSetText(EnhCalcKey key, const char* text) { (void)key, (void)text; }
void EnhCalcEditSelText(EnhCalcKey key, int32_t first, int32_t last) { (void)key, (void)first, (void)last; }
int32_t EnhCalcEditSelAvail(EnhCalcKey key) { return (void)key, 0; }
int32_t EnhCalcEditCanUndo(EnhCalcKey key) { return (void)key, 0; }
int32_t EnhCalcEditCanPaste(EnhCalcKey key) { return (void)key, 0; }
void EnhCalcEditUndo(EnhCalcKey key) { (void)key; }
void EnhCalcEditCut(EnhCalcKey key) { (void)key; }
void EnhCalcEditCopy(EnhCalcKey key) { (void)key; }
void EnhCalcEditClear(EnhCalcKey key) { (void)key; }
#if defined(CALC_EDITOR_MUTE) || defined(CALC_EDITOR_LIAR)
void EnhCalcEditPaste(EnhCalcKey key) { (void)key; }
#endif
int32_t EnhCalcEditShowPrefs(void* owner, const char* settingsPath, int32_t version) {
    return (void)owner, (void)settingsPath, (void)version, 0;
}

}  // extern "C"
