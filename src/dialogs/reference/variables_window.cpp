/*
 * Shows user and system variables by category and lets the author edit, add, rename and remove the
 * user ones. The base ReferenceWindow drives the choice of category and entry, while the class
 * here supplies the lists, fills the fields and stores what was typed. Nearly everything rests on
 * holder(), which is worked out from the category and the icon last taken from the map. A
 * successful store marks the file as modified and then shows the entry again from the stored data.
 */
#include "dialogs/reference/variables_window.h"

#include <map>

#include "core/alerts/alerts.h"

#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "dialogs/reference/reference_window.h"
#include "dialogs/reference/value_text.h"
#include "dialogs/reference/variable_dialogs.h"
#include "engine/variables/variables.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/user_variables.h"
#include "mapwin/map/selection.h"
#include "storage/icons/icon_titles.h"
#include "storage/libraries/open_files.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialog_events.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kInitialValueLabel = 5;
constexpr int kInitialValueItem = 6;
constexpr int kCurrentValueLabel = 7;
constexpr int kCurrentValueItem = 8;
constexpr int kReferrersGroup = 9;
constexpr int kDescriptionLabel = 12;

/// Outlives the window, for the session.
struct VariablesWindowSession {
    ReferenceWindow::Choice choice;
} session;

IconId selectedIcon() { return mapSingleSelection(wndTopDocumentWindow()); }

class VariablesWindow : public ReferenceWindow {
public:
    VariablesWindow() : ReferenceWindow(session.choice, kAllVariableCategories) {}

private:
    /// The list side takes a third of the width, the side that tells of the variable two thirds.
    static constexpr SizeFollow kSizeFollows[] = {
        {kCategoryItem, 0, 0, 2, 0},
        {kEntriesItem, 0, 0, 2, 0},
        {kOwnCategoryItem, 2, 0, 6, 0},
        {kInitialValueLabel, 2, 0, 2, 0},
        {kInitialValueItem, 2, 0, 2, 0},
        {kCurrentValueLabel, 2, 0, 2, 0},  // It stands left of its field, which grows instead.
        {kCurrentValueItem, 2, 0, 6, 0},
        {kReferrersGroup, 2, 0, 6, 0},
        {kReferrersItem, 2, 0, 6, 0},
        {kShowIconItem, 6, 0, 6, 0},
        // A line of text above its field, whose text would go behind the field if the line grew taller.
        {kDescriptionLabel, 0, 0, 6, 0},
        {kDescriptionItem, 0, 0, 6, 6},
        {kAddItem, 0, 6, 0, 6},
        {kRenameItem, 0, 6, 0, 6},
        {kRemoveItem, 0, 6, 0, 6},
        {kPasteItem, 0, 6, 0, 6},
        {kSecondOkItem, 6, 6, 6, 6},
    };

    VariableId variable() const { return VariableId(entry()); }
    // Every other category lists system variables, whose fields are shown but can't be edited.
    bool showsUserVariables() const { return showsFile() || category() == kIconVariables; }
    // In the icon category without an icon this falls back to the file's holder, so entries()
    // tests icon_ itself before it lists anything from here.
    IconId holder() const { return category() == kIconVariables && icon_ ? icon_ : fileHolder(file()); }
    // For a holder outside the course file, the current value field stays empty and can't be
    // edited.
    bool hasCurrentValue() const { return holder().file() == kCourseFile; }

    bool onFill() override {
        setWindowIcon(dialog(), "toolbar/variables");
        return ReferenceWindow::onFill();
    }

    std::span<const SizeFollow> sizeFollows() const override { return kSizeFollows; }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kAddItem)) {
            varNewDialog(holder());
        } else if (command.clicked(kRenameItem)) {
            varRenameDialog(holder(), variable());
        } else if (command.clicked(kRemoveItem)) {
            // The holder follows from the category and not from the entry, so it still names the
            // same place once the variable is gone. The neighbour is selected last, when the
            // deletion has been noted.
            varDelete(holder(), variable());
            varNoteEdited(holder());
            selectNeighbour();
        } else {
            ReferenceWindow::onCommand(command);
        }
    }

    Entries changingCategories() override {
        // The icon is taken from the map here and kept, so the category's title, its list and
        // later edits all mean the same icon even if the map's selection moves in between.
        icon_ = selectedIcon();
        Entries categories = ReferenceWindow::changingCategories();
        // The icon category goes first and is present even when no icon is selected, then with an
        // empty title.
        categories.insert(categories.begin(), {'@' + strQuote(icon_ ? titleGet(icon_) : ""), kIconVariables});
        return categories;
    }

    Entries entries() override {
        Entries found;
        if (showsFile() || (category() == kIconVariables && icon_)) {
            for (const NamedVariable& named : varListOf(holder()))
                found.push_back({named.name, raw(named.id)});
            return found;
        }
        for (const SysVarDescriptor& system : sysvarTable()) {
            const bool wanted = category() == kAllVariableCategories || category() == raw(system.category);
            // Choosing all categories lifts the category test only; system variables that are
            // unlisted or have no name stay out.
            if (wanted && system.listed() && !system.name.empty())
                found.push_back({std::string(system.name), raw(system.id)});
        }
        return found;
    }

    std::vector<IconReference> referencesOfEntry() override {
        std::vector references = {IconReference::toVariable(holder().file(), variable(), holder().number())};
        // Uses of IconItself count as uses of IconID, so looking up IconID finds both.
        if (variable() == variableId(SysVar::IconID))
            references.push_back(IconReference::toVariable(file(), variableId(SysVar::IconItself)));
        return references;
    }

    void showEntry() override {
        const bool editable = showsUserVariables();
        // Without an entry the optional values stay empty, so the value fields and the description
        // are cleared rather than left with the previous variable's contents.
        const std::optional<Value> initial = entry() ? varInitialValue(holder(), variable()) : std::nullopt;
        const bool hasCurrent = entry() && hasCurrentValue();
        showValue(kInitialValueItem, initial, editable);
        showValue(kCurrentValueItem,
                  hasCurrent ? std::optional(exVarGet({}, variable(), holder())) : std::nullopt,
                  editable && hasCurrent);
        showField(kDescriptionItem, entry() ? strExpandCr(varDescription(holder(), variable())) : "",
                  editable);

        // A user variable has no descriptor and is given the "all" value as its own category.
        const SysVarDescriptor* system = sysvarDescriptor(variable());
        showOwnCategory(system ? raw(system->category) : kAllVariableCategories);
        // The variable's own category tells something new only while the list mixes all
        // categories.
        dlgShowItem(dialog(), kOwnCategoryItem, category() == kAllVariableCategories);
        dlgEnableItem(dialog(), kRenameItem, editable && entry());
        // Removal is barred while the entry has referrers, so that no reference is left pointing
        // at a deleted variable.
        dlgEnableItem(dialog(), kRemoveItem, editable && entry() && !hasReferrers());
    }

    /// Both alerts about long values number their messages so.
    static ValueTruncatedMessage nameOfValue(int item) {
        return item == kInitialValueItem ? ValueTruncatedMessage::Initial : ValueTruncatedMessage::Current;
    }

    void showValue(int item, const std::optional<Value>& value, bool editable) {
        const ShowableValue shown = value ? showableValue(*value) : ShowableValue();
        showField(item, shown.text, editable);
        // Remembers, for each field, the variable whose value is shown cut, and gets back the one
        // noted before. The alert thus appears when a cut variable arrives in the field and not at
        // every refresh. If variable 12 is cut, the first showing alerts and the showing after a
        // store is silent; an uncut value in between resets the note, so returning to 12 alerts
        // again.
        const VariableId before =
            std::exchange(cutValueOf_[item], shown.isCut ? variable() : VariableId::None);
        if (shown.isCut && before != variable())
            alertShow(Alert::ValueTruncated, nameOfValue(item), nameOfValue(item), kLongestShownValue);
    }

    bool storeField(int item) override {
        // A variable that no longer exists has nothing to store, and this counts as success.
        if (!varExists(holder(), variable())) return true;
        if (item == kDescriptionItem)
            return reported(varSetDescription(holder(), variable(), dlgGetItemText(dialog(), item)));

        const std::optional<Value> value = dlgGetItemValue(dialog(), item, holder());
        // Text that yields no value makes the store fail, with the variable untouched.
        if (!value) return false;
        // What was cut is a text, and only a text typed in its place can be what is left of it.
        const bool isCut = cutValueOf_[item] == variable() && value->isText();
        // The first answer lets the short text replace the long value. Any other answer keeps the
        // stored value whole and still counts as success.
        if (isCut && alertShow(Alert::StoreTruncatedValue, nameOfValue(item)) != AlertAnswer::First)
            return true;
        if (item == kCurrentValueItem) exVarSet({}, variable(), holder(), *value);
        // The current value has already been set by now, so Error::None merely sends it down the
        // success path of reported(), which marks the file as modified. The initial value is
        // stored within this call, and a failure ends here.
        if (!reported(item == kInitialValueItem ? varSetValueAndInit(holder(), variable(), *value)
                                                : Error::None))
            return false;
        showEntry();
        return true;
    }

    // Turns a storage result into what storeField returns. A failure raises the alert and leaves
    // the modified mark alone; a success sets the mark.
    bool reported(Error error) {
        if (failed(error)) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
        } else {
            varNoteEdited(holder());
        }
        return !failed(error);
    }

    std::string textToPaste(IconId into) override {
        // The bare name serves inside the icon that holds the variable, and for a variable held by
        // a file, since a file's holder tests false here as it does in varsWindowSelect. An icon's
        // variable pasted into another place needs its file and holder in the name.
        if (holder() && holder() != into) return varQualifiedName(holder().file(), variable(), holder());
        return varName(holder(), variable());
    }

    IconId icon_;
    std::map<int, VariableId> cutValueOf_;  // by the field that shows only the beginning
};

}  // namespace

void varsWindowRegister() {
    session = {{kCourseCategory}};
    dlgSetHandler<VariablesWindow>(DialogId::Variables);
}

void varsWindowCategoryReset(LibraryIndex library) {
    session.choice.forgetLibrary(library, kAllVariableCategories);
}

void varsWindowSelect(IconId holder, VariableId variable) {
    const auto window = dlgHandlerAs<VariablesWindow>(wndFindByType(WindowType::Variables));
    if (!window) return;
    // Library categories are numbered upwards from kFirstLibraryCategory by file index, so index 2
    // gives kFirstLibraryCategory + 2. A holder that is an icon selects the icon category whatever
    // its file; that category works with the icon which changingCategories last took from the map.
    const int fileCategory = holder.file() == kCourseFile
                                 ? kCourseCategory
                                 : kFirstLibraryCategory + raw(fileFindIndex(holder.file()));
    window->select({holder ? kIconVariables : fileCategory, raw(variable)});
}

}  // namespace loom
