/*
 * Loads the module that offers the enhanced calculation editor and wraps its single editors for
 * the calculation windows. enhCalcLoad() fills the shared state with the library and a table of
 * its entry points, and later calls into the module go through that table, so they need
 * enhCalcActive() to be true. EnhancedEditor::create() makes a host window, writes the vocabulary
 * and asks the module for an editor, which is afterwards addressed by the icon's bits. Text
 * crosses the border as UTF-8, and positions are converted to the editor's own count.
 */
#include "dialogs/calculation/enhanced_editor.h"

#include <courseloom/calc_editor.h>

#include "core/files/code_library.h"
#include "core/files/file_ref.h"
#include "core/files/fs_paths.h"
#include "lang/code/token.h"
#include "lang/functions/function_table.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/user_variables.h"
#include "platform/controls/module_host.h"
#include "platform/system/file_system.h"
#include "platform/system/ini_file.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/shared_library.h"
#include "platform/text/code_page.h"
#include "platform/windows/keys.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kModuleFile = "calc_editor.so";
constexpr std::string_view kSettingsFile = "calc_editor.ini";
constexpr std::string_view kVocabularySection = "Vocabulary";
/// The most UTF-8 that the program takes from the editor as its text: far beyond any script (the plain edit
/// holds 32767 characters), so that an editor that counts more is not given as much memory for each look.
constexpr int32_t kLongestText = 1 << 24;

/// The entry points in their slots; they are bound in this order but for Paste, which is bound before Clear.
struct EntryTable {
    // The slots take their types from the functions that the module's header declares, so a
    // changed signature shows up at the calls when compiling.
    decltype(&EnhCalcEditCreate) create;
    decltype(&EnhCalcEditDestroy) destroy;
    decltype(&EnhCalcEditSetFocus) setFocus;
    decltype(&EnhCalcEditResize) resize;
    decltype(&EnhCalcEditModified) modified;
    decltype(&EnhCalcEditSetModified) setModified;
    decltype(&EnhCalcEditGetLength) getLength;
    decltype(&EnhCalcEditGetText) getText;
    decltype(&EnhCalcEditSetText) setText;
    decltype(&EnhCalcEditSelText) selText;
    decltype(&EnhCalcEditSelAvail) selAvail;
    decltype(&EnhCalcEditCanUndo) canUndo;
    decltype(&EnhCalcEditCanPaste) canPaste;
    decltype(&EnhCalcEditUndo) undo;
    decltype(&EnhCalcEditCut) cut;
    decltype(&EnhCalcEditCopy) copy;
    decltype(&EnhCalcEditClear) clear;
    decltype(&EnhCalcEditPaste) paste;
    decltype(&EnhCalcEditShowPrefs) showPrefs;
};

// A successful load sets both members, and the presence of entries alone decides whether the
// editor is active.
struct EnhCalcState {
    std::optional<SharedLibrary> library;
    std::optional<EntryTable> entries;
} state;

template <typename Function>
bool bind(const SharedLibrary& library, std::string_view name, Function& slot) {
    // The cast takes whatever address is found, and nothing checks its signature, so the name must
    // be that of the function whose type the slot has.
    slot = reinterpret_cast<Function>(library.find(name));
    return slot != nullptr;
}

std::optional<EntryTable> bindAll(const SharedLibrary& library) {
    EntryTable table{};
    // Stops at the first name that is missing and then gives no table at all. A table that exists
    // therefore has no null slot, and the callers need not test for one.
    const bool bound =
        bind(library, "EnhCalcEditCreate", table.create) &&
        bind(library, "EnhCalcEditDestroy", table.destroy) &&
        bind(library, "EnhCalcEditSetFocus", table.setFocus) &&
        bind(library, "EnhCalcEditResize", table.resize) &&
        bind(library, "EnhCalcEditModified", table.modified) &&
        bind(library, "EnhCalcEditSetModified", table.setModified) &&
        bind(library, "EnhCalcEditGetLength", table.getLength) &&
        bind(library, "EnhCalcEditGetText", table.getText) &&
        bind(library, "EnhCalcEditSetText", table.setText) &&
        bind(library, "EnhCalcEditSelText", table.selText) &&
        bind(library, "EnhCalcEditSelAvail", table.selAvail) &&
        bind(library, "EnhCalcEditCanUndo", table.canUndo) &&
        bind(library, "EnhCalcEditCanPaste", table.canPaste) &&
        bind(library, "EnhCalcEditUndo", table.undo) && bind(library, "EnhCalcEditCut", table.cut) &&
        bind(library, "EnhCalcEditCopy", table.copy) && bind(library, "EnhCalcEditPaste", table.paste) &&
        bind(library, "EnhCalcEditClear", table.clear) &&
        bind(library, "EnhCalcEditShowPrefs", table.showPrefs);
    return bound ? std::optional(table) : std::nullopt;
}

// Needs a loaded module, since the optional is dereferenced without a test.
const EntryTable& entries() { return *state.entries; }

/// A module stays mapped until the program ends: its widgets, and a preferences dialog that is still open,
/// are destroyed with the windows, after the editor has been shut down.
void keepLoaded(const SharedLibrary& library) {
    // Clearing the state drops the entry table, while this list still holds the library and so
    // keeps its code mapped.
    static std::vector<SharedLibrary> kept;
    kept.push_back(library);
}

std::string settingsPath() { return userFolder(UserFolder::Settings) + std::string(kSettingsFile); }
// A path that cannot be converted becomes an empty string.
std::string hostText(std::string_view text) { return pathToHost(text).value_or(""); }

std::string joined(const std::vector<std::string>& names) {
    std::string list;
    // Single spaces stand between the names and none before the first: "ab" and "cd" give "ab cd".
    for (const std::string& name : names) list += (list.empty() ? "" : " ") + toUtf8(name);
    return list;
}

/// What the editor colours: the words of the language, and the course's variables as they are now.
void writeVocabulary(IconId icon) {
    std::vector<std::string> keywords, operators, functions, systemVariables, userVariables;
    // The kinds run from 0 up to and including In, so a kind placed after In would be left out.
    // Those without a spelling are skipped, which also keeps front() from being called on an empty
    // text.
    for (int kind = 0; kind <= int(TokenKind::In); ++kind) {
        const std::string_view spelling = tokenSpelling(TokenKind(kind));
        if (spelling.empty()) continue;
        (charIsAlpha(spelling.front()) ? keywords : operators).emplace_back(spelling);
    }
    for (const SysFuncEntry& function : sysfnTable()) functions.emplace_back(function.name);
    for (const SysVarDescriptor& variable : sysvarTable()) systemVariables.emplace_back(variable.name);
    // Read when an editor is created; variables that are made later reach the file with the next
    // editor.
    for (const NamedVariable& variable : varNames(icon.file())) userVariables.push_back(variable.name);
    const std::string path = settingsPath();
    const std::pair<std::string_view, const std::vector<std::string>&> lists[] = {
        {"Keywords", keywords},
        {"Operators", operators},
        {"Functions", functions},
        {"SystemVariables", systemVariables},
        {"UserVariables", userVariables}};
    // A list that cannot be written is passed over, and the editor is created all the same.
    for (const auto& [key, names] : lists) (void)iniWrite(path, kVocabularySection, key, joined(names));
}

/// The editor counts a line end as one position, where the host's text has CR LF.
int editorPosition(std::string_view text, int at) {
    // The result also counts from 1. In "ab", CR LF, "cd" the c is at byte 4 with one pair before
    // it, which gives 4 - 1 + 1 = 4; byte 0 gives 1.
    int pairs = 0;
    for (size_t i = 0; i + 1 < text.size() && int(i) < at; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') ++pairs;
    return at - pairs + 1;
}

/// Enter on the keypad closes the window through its OK, as in the plain edit; that on the main keyboard
/// is a line break, which the editor makes of its character.
ChainedProc keypadEnterCloses() {
    return [](const Message& message, const WindowProc& next) -> Answer {
        // The extended flag tells the keypad's Enter from that of the main keyboard. Both the key
        // and the character made from it are caught.
        const bool keypadEnter =
            message.isExtendedKey() && ((message.id == Msg::KeyDown && message.key() == VirtualKey::Enter) ||
                                        (message.id == Msg::Char && message.character() == '\r'));
        if (!keypadEnter) return next(message);
        // The command is posted, not sent, so that the window is not closed while its own key
        // message is still being handled. The character is swallowed without a command, or it
        // would add a line break or close twice.
        if (message.id == Msg::KeyDown)
            postMessage(Message::command(parentWindow(message.window), kOkItem, 0, Window()));
        return 0;
    };
}

}  // namespace

Error enhCalcLoad(std::string_view path) {
    const FileRef file = fileRefFromPath(path);
    if (!fsExists(file)) return Error::FileNotFound;
    // The module's own folder is current while it loads, so that it finds its files there.
    const std::string before = currentFolder();
    // Nothing has changed when this fails, so there is no folder to restore.
    if (failed(setCurrentFolder(fileRefGetFolder(file)))) return Error::FileNotFound;
    Result<SharedLibrary> library = dllLoad(file);
    (void)setCurrentFolder(before);
    // Tested only after the earlier folder is current again, so that a module that does not load
    // cannot leave the program in another folder.
    if (!library) return Error::FileNotFound;
    std::optional<EntryTable> table = bindAll(*library);
    // The state is untouched up to here, so a failed load leaves a module that was loaded before
    // in use.
    if (!table) return Error::MissingEntryPoint;
    // Comes after the table is complete, because what is kept here is never let go; a module that
    // lacks an entry point ends with the local library instead.
    keepLoaded(*library);
    state.library = std::move(*library);
    state.entries = table;
    return Error::None;
}

bool enhCalcStartup() {
    state = {};
    const std::string path = moduleFolder(ModuleFolder::Modules) + std::string(kModuleFile);
    // The failure is not reported: without entries the calculation windows simply use their plain
    // edit.
    if (failed(enhCalcLoad(path))) state = {};
    return true;
}

// Of the methods that reach the module, only destroy() may be called on an editor that is still
// open after this, since it alone asks whether the table is there.
void enhCalcShutdown() { state = {}; }

bool enhCalcActive() { return state.entries.has_value(); }

bool enhCalcShowPrefs() {
    if (!enhCalcActive()) return false;
    return entries().showPrefs(moduleDialogOwner(wndMainWindow()), hostText(settingsPath()).c_str(),
                               ENH_CALC_SETTINGS_VERSION) != 0;
}

std::optional<EnhancedEditor> EnhancedEditor::create(Window dialog, IconId icon, std::string_view text,
                                                     std::string_view title) {
    if (!enhCalcActive()) return std::nullopt;
    const Window window = createModuleHostWindow(dialog, clientRect(dialog));
    if (!window) return std::nullopt;
    subclassWindow(window, keypadEnterCloses());
    // What the Edit buttons of the toolbar allow follows the editor's selection and its undo.
    watchEditSelection(window);
    // Must come before the editor is created, because the module is handed the path of this same
    // file in that call.
    writeVocabulary(icon);
    const int made =
        entries().create(moduleHostParent(window), icon.bits(), toUtf8(text).c_str(), toUtf8(title).c_str(),
                         hostText(settingsPath()).c_str(), ENH_CALC_SETTINGS_VERSION);
    if (made == 0) {
        // Without this the empty host window would stay in front of the plain edit, which the
        // caller goes on to use.
        destroyWindow(window);
        return std::nullopt;
    }
    return EnhancedEditor(window, icon);
}

std::optional<std::string> EnhancedEditor::text() const {
    // A negative length counts as 0.
    const int32_t length = std::max(entries().getLength(key_), 0);
    if (length > kLongestText) return std::nullopt;
    // One byte more than the length leaves room for the closing zero.
    std::string text(size_t(length) + 1, '\0');
    if (entries().getText(key_, text.data(), int32_t(text.size())) == 0) return std::nullopt;
    // Cuts at the first zero or at the reported length, whichever comes first: with a length of 5
    // and "abc" and a zero written, 3 bytes remain. Without a zero, find() gives npos and the
    // length decides.
    text.resize(std::min(text.find('\0'), size_t(length)));
    return fromUtf8(text);
}

void EnhancedEditor::setText(std::string_view text) { entries().setText(key_, toUtf8(text).c_str()); }
bool EnhancedEditor::modified() const { return entries().modified(key_) != 0; }
void EnhancedEditor::setModified(bool modified) { entries().setModified(key_, modified); }
void EnhancedEditor::select(int start, int end) {
    // The conversion needs the line ends of the text that the editor holds now. When that text
    // cannot be read, no pairs are counted and the positions are merely raised by 1.
    const std::string script = text().value_or(std::string());
    // Selecting 0 to 6 in "ab", CR LF, "cd" passes 1 and 6, the second being the position behind
    // the d.
    entries().selText(key_, editorPosition(script, start), editorPosition(script, end));
}
bool EnhancedEditor::hasSelection() const { return entries().selAvail(key_) != 0; }
bool EnhancedEditor::canUndo() const { return entries().canUndo(key_) != 0; }
bool EnhancedEditor::canPaste() const { return entries().canPaste(key_) != 0; }
void EnhancedEditor::undo() { entries().undo(key_); }
void EnhancedEditor::cut() { entries().cut(key_); }
void EnhancedEditor::copy() { entries().copy(key_); }
void EnhancedEditor::clear() { entries().clear(key_); }
void EnhancedEditor::paste() { entries().paste(key_); }
void EnhancedEditor::focus() { entries().setFocus(key_); }
// Works from the host window's present size, so that window must have been resized before.
void EnhancedEditor::fit() { entries().resize(moduleHostParent(window_), key_); }

void EnhancedEditor::destroy() {
    // The module's editor ends before the window that holds it. After enhCalcShutdown() there is
    // no table to call through, and only the window is destroyed.
    if (enhCalcActive()) entries().destroy(key_);
    destroyWindow(window_);
}

}  // namespace loom
