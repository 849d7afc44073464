// The entry points of the calculation editor module: one editor for each key, over the host's parent.

#include <courseloom/calc_editor.h>

#include <QPointer>
#include <QVBoxLayout>
#include <map>

#include "script_editor.h"
#include "style_dialog.h"

using calc_editor::ScriptEditor;

namespace {

// Function-local static, so the table is built on first use. The entries are weak: a QPointer
// turns null when its editor is deleted, for example along with the host widget, so an entry can
// outlast its editor.
std::map<EnhCalcKey, QPointer<ScriptEditor>>& editors() {
    static std::map<EnhCalcKey, QPointer<ScriptEditor>> table;
    return table;
}

// Null stands both for a key that was never created and for one whose editor is already gone.
// Looking up with find rather than [] keeps a mere question from adding an entry.
ScriptEditor* editorOf(EnhCalcKey key) {
    const auto found = editors().find(key);
    return found == editors().end() ? nullptr : found->second.data();
}

// Text from the host is read as UTF-8, and a null pointer becomes an empty string.
QString fromHost(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

/// Every entry point answers 0 and does nothing for a key without an editor.
template <typename Action>
int32_t withEditor(EnhCalcKey key, Action action) {
    ScriptEditor* editor = editorOf(key);
    if (!editor) return 0;
    // The action's result is cast to int32_t, so bool and size answers share one path. Actions
    // that wrap a void call end in ", 1" because a void result could not be cast.
    return int32_t(action(*editor));
}

}  // namespace

extern "C" {

int32_t EnhCalcEditCreate(void* parent, EnhCalcKey key, const char* text, const char* title,
                          const char* settingsPath, int32_t version) {
    auto* host = static_cast<QWidget*>(parent);
    if (!host || version != ENH_CALC_SETTINGS_VERSION) return 0;
    // Runs after the checks, so a refused call leaves the key's present editor in place, while an
    // accepted one replaces it.
    EnhCalcEditDestroy(key);
    auto* editor = new ScriptEditor(host, fromHost(settingsPath));
    editor->setScript(fromHost(text));
    editor->setDocumentTitle(fromHost(title));
    // Must follow setScript, so that loading the text does not count as an edit in
    // EnhCalcEditModified.
    editor->document()->setModified(false);
    // A widget can hold just one layout, so one that the host already has is reused.
    if (!host->layout()) {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(editor);
    host->setFocusProxy(editor);
    editor->show();
    // The host widget owns the editor as its Qt parent; the table merely watches it.
    editors()[key] = editor;
    return 1;
}

void EnhCalcEditDestroy(EnhCalcKey key) {
    if (ScriptEditor* editor = editorOf(key)) {
        // The proxy is cleared only if it is this editor, which leaves one set to another widget
        // alone.
        if (QWidget* host = editor->parentWidget(); host && host->focusProxy() == editor) host->setFocusProxy(nullptr);
        delete editor;
    }
    // Also drops an entry whose editor went with its host; an unknown key changes nothing.
    editors().erase(key);
}

void EnhCalcEditSetFocus(EnhCalcKey key) {
    withEditor(key, [](ScriptEditor& editor) { return editor.setFocus(), 1; });
}

void EnhCalcEditResize(void* parent, EnhCalcKey key) {
    withEditor(key, [parent](ScriptEditor& editor) {
        if (auto* host = static_cast<QWidget*>(parent)) editor.setGeometry(host->rect());
        return 1;
    });
}

int32_t EnhCalcEditModified(EnhCalcKey key) {
    return withEditor(key, [](ScriptEditor& editor) { return editor.document()->isModified(); });
}

void EnhCalcEditSetModified(EnhCalcKey key, int32_t modified) {
    withEditor(key, [modified](ScriptEditor& editor) { return editor.document()->setModified(modified != 0), 1; });
}

// Counts UTF-8 bytes, not characters, and leaves out the terminator: "é" gives 2. A buffer for
// EnhCalcEditGetText needs one byte more.
int32_t EnhCalcEditGetLength(EnhCalcKey key) {
    return withEditor(key, [](ScriptEditor& editor) { return editor.script().toUtf8().size(); });
}

int32_t EnhCalcEditGetText(EnhCalcKey key, char* buffer, int32_t size) {
    return withEditor(key, [buffer, size](ScriptEditor& editor) {
        const QByteArray text = editor.script().toUtf8();
        // All or nothing: 5 bytes of text need a size of 6. With 5, the test 5 >= 5 answers 0 and
        // the buffer stays untouched.
        if (!buffer || size < 1 || text.size() >= size) return 0;
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = '\0';
        return 1;
    });
}

void EnhCalcEditSetText(EnhCalcKey key, const char* text) {
    withEditor(key, [text](ScriptEditor& editor) { return editor.setScript(fromHost(text)), 1; });
}

void EnhCalcEditSelText(EnhCalcKey key, int32_t first, int32_t last) {
    withEditor(key, [first, last](ScriptEditor& editor) { return editor.selectRange(first, last), 1; });
}

int32_t EnhCalcEditSelAvail(EnhCalcKey key) {
    return withEditor(key, [](ScriptEditor& editor) { return editor.textCursor().hasSelection(); });
}

int32_t EnhCalcEditCanUndo(EnhCalcKey key) {
    return withEditor(key, [](ScriptEditor& editor) { return editor.document()->isUndoAvailable(); });
}

int32_t EnhCalcEditCanPaste(EnhCalcKey key) {
    return withEditor(key, [](ScriptEditor& editor) { return editor.canPaste(); });
}

void EnhCalcEditUndo(EnhCalcKey key) {
    withEditor(key, [](ScriptEditor& editor) { return editor.undo(), 1; });
}

void EnhCalcEditCut(EnhCalcKey key) {
    withEditor(key, [](ScriptEditor& editor) { return editor.cut(), 1; });
}

void EnhCalcEditCopy(EnhCalcKey key) {
    withEditor(key, [](ScriptEditor& editor) { return editor.copy(), 1; });
}

// Removes the selection without putting it on the clipboard; with nothing selected the text stays
// as it is.
void EnhCalcEditClear(EnhCalcKey key) {
    withEditor(key, [](ScriptEditor& editor) { return editor.textCursor().removeSelectedText(), 1; });
}

void EnhCalcEditPaste(EnhCalcKey key) {
    withEditor(key, [](ScriptEditor& editor) { return editor.paste(), 1; });
}

int32_t EnhCalcEditShowPrefs(void* owner, const char* settingsPath, int32_t version) {
    if (version != ENH_CALC_SETTINGS_VERSION || !settingsPath) return 0;
    const QString path = fromHost(settingsPath);
    // The callback captures its own copy of the path, so it does not rely on the caller's buffer.
    // It reads the style back from the file, which must therefore be written before it runs.
    calc_editor::openStyleDialog(static_cast<QWidget*>(owner), path, [path] {
        const calc_editor::EditorStyle style = calc_editor::EditorStyle::read(path);
        for (auto& [key, editor] : editors()) {
            if (editor) editor->setEditorStyle(style);
        }
    });
    return 1;
}

}  // extern "C"
