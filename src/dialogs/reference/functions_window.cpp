/*
 * Shows the functions a calculation can use, by category, and lets the author load, rename,
 * unload, describe and paste them. The category decides what an entry's number means: an icon, a
 * loaded or system function, a language element or a method of a Zorb. entries() and zorbMethods()
 * write those numbers; script(), function(), userFunction() and method() read them back, and
 * commands, display and pasting go through these four. An edit of a loaded function works on a
 * copy that has to be stored in the file again, which is then marked as modified.
 */
#include "dialogs/reference/functions_window.h"

#include <algorithm>

#include "components/scripting/scripting.h"
#include "core/alerts/alerts.h"
#include "core/files/file_ref.h"
#include "core/settings/intl.h"
#include "core/text/quoting.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "dialogs/reference/call_text.h"
#include "dialogs/reference/function_dialogs.h"
#include "dialogs/reference/reference_window.h"
#include "lang/functions/function_table.h"
#include "lang/help_text.h"
#include "media/usercode/user_code.h"
#include "media/usercode/user_functions.h"
#include "media/usercode/user_libraries.h"
#include "media/usercode/zorb_functions.h"
#include "platform/system/paths.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialog_events.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr int kLanguageCategory = raw(SysFnCategory::Language);

constexpr PropertyTag kScriptDescription = PropertyTag::ModelDescription;
constexpr int kExportNameItem = 18;
constexpr int kLibraryItem = 19;
constexpr int kExportNameLabel = 20;
constexpr int kFunctionCategoryItem = 21;
constexpr int kReferrersGroup = 9;
constexpr int kDescriptionLabel = 12;
constexpr size_t kShownPathLimit = 40;
constexpr int kAllZorbsName = 8131;
constexpr int kZorbNamePrefix = 8132;
constexpr size_t kListedNameLimit = 40;
constexpr int kZorbShift = 16;
constexpr ListData kMethodMask = 0xFFFF;

// The first number of the range stands for all Zorbs together, each later one for a single Zorb.
bool isZorbCategory(int category) { return category >= kAllZorbsCategory && category <= kLastZorbCategory; }

std::string shownPath(std::string_view path) { return fsCompactPath(path, kShownPathLimit); }

/// An entry's name as the list shows it.
std::string listedName(std::string_view name) { return strCopyN(name, kListedNameLimit + 1); }

// Kept outside the window, since functionsCategoryReset has to reach it without a window at hand.
ReferenceWindow::Choice lastChoice;

/// An entry is a script icon in that category, and otherwise the id of a function or a language element.
class FunctionsWindow : public ReferenceWindow {
public:
    FunctionsWindow() : ReferenceWindow(lastChoice, kAllFunctionCategories) {}

private:
    /// The list side takes a third of the width, the side that tells of the function two thirds, and the
    /// description all of the height.
    static constexpr SizeFollow kSizeFollows[] = {
        {kCategoryItem, 0, 0, 2, 0},    {kEntriesItem, 0, 0, 2, 0},  {kFunctionCategoryItem, 2, 0, 6, 0},
        {kExportNameLabel, 2, 0, 2, 0},  // It stands left of the name, which grows instead.
        {kExportNameItem, 2, 0, 6, 0},  {kLibraryItem, 2, 0, 6, 0},  {kReferrersGroup, 2, 0, 6, 0},
        {kReferrersItem, 2, 0, 6, 0},   {kShowIconItem, 6, 0, 6, 0}, {kDescriptionLabel, 0, 0, 6, 0},
        {kDescriptionItem, 0, 0, 6, 6}, {kAddItem, 0, 6, 0, 6},      {kRenameItem, 0, 6, 0, 6},
        {kRemoveItem, 0, 6, 0, 6},      {kPasteItem, 0, 6, 0, 6},    {kSecondOkItem, 6, 6, 6, 6},
    };

    std::span<const SizeFollow> sizeFollows() const override { return kSizeFollows; }

    // Zero, which tests as no icon, in every category but the script icons, where the entry holds
    // the icon's bits.
    IconId script() const { return IconId(category() == kScriptIconFunctions ? uint32_t(entry()) : 0); }
    // Script and Zorb entries carry other numbers, which must not pass for function ids.
    FunctionId function() const {
        return script() || isZorbCategory(category()) ? FunctionId::None : FunctionId(entry());
    }
    /// The selected function that the file has loaded from a library.
    std::optional<UserFunction> userFunction() const {
        // The result is a copy: a change to it takes effect only through ucdSetFunction.
        return showsFile() && entry() ? ucdGetFunction(file(), function()) : std::nullopt;
    }

    /// The selected method of a scripting Zorb.
    const ZorbMethod* method() const {
        // Undoes the packing of zorbMethods(). In the list of all Zorbs entry 0x20003 is Zorb 2,
        // method 3, which becomes mmzZorbMethods(1)[2]; in the category of that Zorb alone the
        // entry is just 3 and the Zorb comes from the category. Both counts start at one, so 0
        // means that nothing is selected, and numbers past the end give null.
        if (!isZorbCategory(category()) || entry() == 0) return nullptr;
        const size_t zorb = category() == kAllZorbsCategory ? size_t(entry() >> kZorbShift)
                                                            : size_t(category() - kAllZorbsCategory);
        const size_t index = size_t(entry() & kMethodMask);
        if (zorb == 0 || zorb > mmzZorbCount() || index == 0) return nullptr;
        const std::span<const ZorbMethod> methods = mmzZorbMethods(zorb - 1);
        return index <= methods.size() ? &methods[index - 1] : nullptr;
    }

    Entries changingCategories() override {
        Entries categories;
        if (mmzZorbCount() > 0) categories.push_back({strLoadText(kAllZorbsName), kAllZorbsCategory});
        // Ends when the category numbers run out; the methods of further Zorbs still show under
        // all Zorbs.
        for (size_t zorb = 0; zorb < mmzZorbCount() && kAllZorbsCategory + int(zorb) < kLastZorbCategory;
             ++zorb)
            categories.push_back({strLoadText(kZorbNamePrefix) + std::string(mmzZorbName(zorb)),
                                  kAllZorbsCategory + int(zorb) + 1});
        for (Entry& file : ReferenceWindow::changingCategories()) categories.push_back(std::move(file));
        return categories;
    }

    Entries zorbMethods() const {
        Entries found;
        for (size_t zorb = 0; zorb < mmzZorbCount(); ++zorb) {
            const int own = kAllZorbsCategory + int(zorb) + 1;
            if (category() != kAllZorbsCategory && category() != own) continue;
            const std::span<const ZorbMethod> methods = mmzZorbMethods(zorb);
            for (size_t index = 1; index <= methods.size(); ++index) {
                // Hidden methods keep their place in the count, because method() uses the index to
                // find the method again.
                if (methods[index - 1].hidden) continue;
                std::string name = listedName(mmzMethodHelp(methods[index - 1]));
                // The low 16 bits hold the method and the bits above them the Zorb, so a method
                // index may not exceed 0xFFFF.
                const ListData data = category() == kAllZorbsCategory
                                          ? ListData((zorb + 1) << kZorbShift | index)
                                          : ListData(index);
                found.push_back({std::move(name), data});
            }
        }
        return found;
    }

    bool onFill() override {
        setWindowIcon(dialog(), "toolbar/functions");
        return ReferenceWindow::onFill();
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kAddItem)) {
            if (showsFile()) (void)ucdLoadFunctions(topIcon(file()));
            refresh();
        } else if (command.clicked(kRenameItem)) {
            if (userFunction() && ucdRenameFunctionDialog(file(), function())) refresh();
        } else if (command.clicked(kRemoveItem)) {
            unload();
        } else {
            ReferenceWindow::onCommand(command);
        }
    }

    void unload() {
        if (!userFunction() || hasReferrers()) return;
        // Read first, because function() follows the selection and selectNeighbour() moves it;
        // afterwards the neighbour's id would be cleared.
        const FunctionId unloaded = function();
        selectNeighbour();
        ucdClearFunction(file(), unloaded);
        fileSetModified(file());
        refresh();
    }

    Entries entries() override {
        Entries found;
        if (isZorbCategory(category())) {
            found = zorbMethods();
        } else if (showsFile()) {
            for (const FunctionId loaded : ucdFunctions(file())) {
                const std::optional<UserFunction> function = ucdGetFunction(file(), loaded);
                if (function && !mmzIsZorbFunction(*function)) found.push_back({function->name, raw(loaded)});
            }
        } else if (category() == kScriptIconFunctions) {
            // Script icons come from the course file alone, and only calculation icons marked as
            // functions count.
            for (const IconId icon : iconDescendants(topIcon(kCourseFile))) {
                if (iconType(icon) == IconType::Calc && iconGetInfo(icon, sel::kCalcIsFunction))
                    found.push_back({listedName(titleGetOrDefault(icon)), icon.bits()});
            }
        } else if (category() == kLanguageCategory) {
            // description() looks an id up among the system functions first, so an element's id
            // has to differ from all of theirs.
            for (const LanguageElement& element : languageElements())
                found.push_back({std::string(element.name), raw(element.id)});
        } else {
            for (const SysFuncEntry& system : sysfnTable()) {
                const bool wanted =
                    category() == kAllFunctionCategories || category() == raw(system.category);
                if (wanted && system.listed() && !system.name.empty())
                    found.push_back({std::string(system.name), raw(system.id)});
            }
        }
        return found;
    }

    std::vector<IconReference> referencesOfEntry() override {
        if (isZorbCategory(category())) {
            // A global method is called through the function of its name that the file has loaded.
            const FunctionId loaded = method() && method()->kind == ZorbMethodKind::Global
                                          ? ucdFindFunction(file(), method()->name)
                                          : FunctionId::None;
            // Other methods have no loaded function behind them, nor does a global one that the
            // file has not loaded, so there is nothing to look for.
            if (loaded == FunctionId::None) return {};
            return {IconReference::toFunction(file(), raw(loaded))};
        }
        return {script() ? IconReference::toIcon(script())
                         : IconReference::toFunction(file(), raw(function()))};
    }

    std::string description() const {
        std::string text;
        if (script()) {
            text = iconPropGetString(script(), kScriptDescription);
        } else if (showsFile()) {
            if (const std::optional<UserFunction> function = userFunction())
                text = ucdGetDescription(*function);
        } else if (isZorbCategory(category())) {
            if (method()) text = method()->description;
        } else if (const SysFuncEntry* system = sysfnEntry(function())) {
            text = sysfnHelpText(system->id);
        } else if (const auto element =
                       std::ranges::find(languageElements(), function(), &LanguageElement::id);
                   element != languageElements().end()) {
            text = languageElementHelpText(*element);
        }
        // Applies to every source: with a semicolon as the list separator "Sum(a, b)" shows as
        // "Sum(a; b)", and textToPaste() copies it in that form.
        return withListSeparator(std::move(text), intlCharacters().listChar);
    }

    void showEntry() override {
        // In a file's category the id belongs to a loaded function, so the system table is not
        // asked.
        const SysFuncEntry* system = showsFile() ? nullptr : sysfnEntry(function());
        const std::optional<UserFunction> user = userFunction();
        // The last argument is true for just the two kinds of description that storeField() can
        // store.
        showField(kDescriptionItem, strExpandCr(description()), script() || user);
        showOwnCategory(system ? raw(system->category) : kAllFunctionCategories, kFunctionCategoryItem);
        // Can write to the file: locating the library may store its new path and mark the file as
        // modified, merely because the entry was selected.
        showOrigin(user);
        dlgEnableItem(dialog(), kAddItem, showsFile());
        dlgEnableItem(dialog(), kRenameItem, bool(user));
        // unload() tests the same conditions again, so the two have to change together.
        dlgEnableItem(dialog(), kRemoveItem, user && !hasReferrers());
    }

    /// The name in the library and the library of a loaded function, or the Zorb of a method.
    void showOrigin(const std::optional<UserFunction>& user) {
        std::string name, library;
        if (const ZorbMethod* zorbMethod = method()) {
            name = zorbMethod->zorb;
            library = pathForPeople(mmzZorbPath(zorbMethod->zorb).value_or(""));
        } else if (user) {
            // An empty entry means that the library exports the function under its present name.
            name = user->entry.empty() ? user->name : user->entry;
            library = locatedLibrary(*user);
        }
        dlgSetItemText(dialog(), kExportNameItem, name);
        dlgSetItemText(dialog(), kLibraryItem, shownPath(library));
        dlgShowItem(dialog(), kExportNameLabel, bool(user));
    }

    /// Where the library is now; the file learns a new place.
    std::string locatedLibrary(const UserFunction& user) {
        // A library that is not found shows under its stored path, and one in its old place is
        // just shown. One found elsewhere is first written back to the function; its new path
        // shows even when storing it fails, but then the file is not marked as modified.
        const std::optional<std::string> found = ucdLocateLibrary(user.library);
        if (!found) return pathForPeople(user.library);
        if (*found != user.library) {
            UserFunction moved = user;
            moved.library = *found;
            if (!failed(ucdSetFunction(file(), function(), moved))) fileSetModified(file());
        }
        return pathForPeople(*found);
    }

    // False means that the text could not be kept, after an alert; true also covers the case of
    // nothing to store.
    bool storeField(int item) override {
        if (std::optional<UserFunction> user = userFunction()) {
            user->description = dlgGetItemText(dialog(), item);
            if (failed(ucdSetFunction(file(), function(), *user))) {
                alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
                return false;
            }
            fileSetModified(file());
            return true;
        }
        if (!iconIsValid(script())) return true;
        if (failed(iconPropSetString(script(), kScriptDescription, dlgGetItemText(dialog(), item)))) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
            return false;
        }
        iconChanged(script());
        return true;
    }

    // Prefers the call that the description shows, and otherwise builds one from the name with
    // empty parentheses. A language element pastes nothing.
    std::string textToPaste(IconId) override {
        if (category() == kLanguageCategory) return {};
        // Without a method the steps below would go on to look for a system function, which a Zorb
        // category does not have.
        if (isZorbCategory(category()) && !method()) return {};
        // A script's line is taken to its end, so text after the closing parenthesis comes along;
        // for other functions the call ends there.
        if (std::string call = callInDescription(description(), bool(script())); !call.empty()) return call;
        if (const ZorbMethod* zorbMethod = method()) return mmzMethodHelp(*zorbMethod) + "()";
        if (const std::optional<UserFunction> user = userFunction()) return user->name + "()";
        if (showsFile()) return {};
        // What is left is a system function, or a script icon, which is called by its quoted title
        // through another system function.
        if (!script()) return std::string(sysfnEntry(function())->name) + "()";
        return std::string(sysfnEntry(SysFn::CallScriptIcon).name) + "(@" + strQuote(titleGet(script())) +
               ')';
    }
};

}  // namespace

// Also sets the starting choice, so it has to come before the window first opens.
void functionsWindowRegister() {
    lastChoice = {kAllFunctionCategories};
    dlgSetHandler<FunctionsWindow>(DialogId::Functions);
}

void functionsCategoryReset(LibraryIndex library) {
    lastChoice.forgetLibrary(library, kAllFunctionCategories);
}

}  // namespace loom
