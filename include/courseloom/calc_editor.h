/* Courseloom calculation editor interface.
 *
 * An editor for the scripts of the calculation window is a shared object named calc_editor.so in the
 * program's module folder. It exports every one of the nineteen functions below; a module that lacks one is
 * not used, and the window keeps its plain edit.
 *
 * The host gives each editor a parent: a toolkit widget of the program's own Qt build, passed as an opaque
 * pointer, which the editor fills and to which it hands its keyboard focus (as the widget's focus proxy). The
 * host feeds that parent its input. The editor key names one editor; the host keeps one editor for each key.
 * Texts are UTF-8 with line ends as CR LF (a CR alone is taken as a line end too); lengths count bytes
 * without the terminator. Positions of a selection count characters from 1, a line end as one, and the end
 * is exclusive, so the whole text is 1 to length + 1.
 *
 * The settings file is an INI file that the editor may read and write. The host writes its section
 * [Vocabulary] before each creation: keys Keywords, Operators, Functions, SystemVariables and UserVariables,
 * each a list of names separated by blanks. Everything is called on the program's one thread.
 */
#ifndef COURSELOOM_CALC_EDITOR_H
#define COURSELOOM_CALC_EDITOR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the host passes as the last argument of EnhCalcEditCreate and EnhCalcEditShowPrefs. */
#define ENH_CALC_SETTINGS_VERSION 6

typedef uint32_t EnhCalcKey;

/* Nonzero when the editor was made, filled with the text and given the title. */
int32_t EnhCalcEditCreate(void* parent, EnhCalcKey key, const char* text, const char* title,
                          const char* settingsPath, int32_t version);
void EnhCalcEditDestroy(EnhCalcKey key);
void EnhCalcEditSetFocus(EnhCalcKey key);
/* After the parent changed its size. */
void EnhCalcEditResize(void* parent, EnhCalcKey key);
int32_t EnhCalcEditModified(EnhCalcKey key);
void EnhCalcEditSetModified(EnhCalcKey key, int32_t modified);
int32_t EnhCalcEditGetLength(EnhCalcKey key);
/* Copies the text with its terminator into a buffer of that size (length + 1); nonzero when it fitted. */
int32_t EnhCalcEditGetText(EnhCalcKey key, char* buffer, int32_t size);
void EnhCalcEditSetText(EnhCalcKey key, const char* text);
void EnhCalcEditSelText(EnhCalcKey key, int32_t first, int32_t last);
int32_t EnhCalcEditSelAvail(EnhCalcKey key);
int32_t EnhCalcEditCanUndo(EnhCalcKey key);
int32_t EnhCalcEditCanPaste(EnhCalcKey key);
void EnhCalcEditUndo(EnhCalcKey key);
void EnhCalcEditCut(EnhCalcKey key);
void EnhCalcEditCopy(EnhCalcKey key);
void EnhCalcEditClear(EnhCalcKey key);
void EnhCalcEditPaste(EnhCalcKey key);
/* Opens the editor's preferences (its typeface and colours) and returns at once, nonzero when they are
   shown. When the author accepts them, they are kept in the settings file and every editor shows them. */
int32_t EnhCalcEditShowPrefs(void* owner, const char* settingsPath, int32_t version);

#ifdef __cplusplus
}
#endif

#endif
