#pragma once

// An item table binds the controls of a dialog, on all its pages, to the settings and properties of an icon.
// Check boxes, radio buttons, lists and the title change the icon at once; the other fields when they are
// stored. A control whose state the dialog keeps to itself needs no entry.

#include <type_traits>
#include <vector>

#include "storage/icons/icon_selector.h"
#include "storage/icons/property_tags.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

inline constexpr int kHelpItem = 3;
inline constexpr int kTitleItem = 4;

enum class DlgItemKind : uint8_t {
    Check,
    InvertedCheck,
    StateCheck,
    Radio,
    List,
    Title,
    Expression,
    Calculation,
    PropertyText,
    PropertyPath,
    PropertyPathList,
    PropertyDisplay,
};

struct DlgItemDesc {
    DlgItemKind kind;
    int control = 0;
    IconSelector selector{0};
    PropertyTag tag = PropertyTag::None;
    uint16_t value = 0;  ///< What a radio button stands for.
    int companion = 0;   ///< The option that typing into the field switches on.
    int repaint = 0;     ///< The control that shows the field's text.
    /// Added to the dialog's first print text for the text that prints the item; 0 when it prints nothing.
    uint16_t printLabel = 0;

    constexpr DlgItemDesc printedAs(uint16_t label) const {
        DlgItemDesc printed = *this;
        printed.printLabel = label;
        return printed;
    }
};

namespace item {

constexpr DlgItemDesc check(int control, IconSelector flag) { return {DlgItemKind::Check, control, flag}; }
/// Checked while the flag is clear.
constexpr DlgItemDesc invertedCheck(int control, IconSelector flag) {
    return {DlgItemKind::InvertedCheck, control, flag};
}
/// The setting is the `CheckState`, and is written only when the item is stored.
constexpr DlgItemDesc stateCheck(int control, IconSelector setting) {
    return {DlgItemKind::StateCheck, control, setting};
}
template <class T>
constexpr DlgItemDesc radio(int control, IconField<T> setting, std::type_identity_t<T> value) {
    return {.kind = DlgItemKind::Radio, .control = control, .selector = setting, .value = uint16_t(value)};
}
/// The setting is the data of the chosen entry; the entries are the `option` lines of the layout.
constexpr DlgItemDesc list(int control, IconSelector setting) {
    return {DlgItemKind::List, control, setting};
}

/// Storing it refuses a title that must be unique and is not.
constexpr DlgItemDesc title(int control = kTitleItem, int repaint = 0) {
    return {.kind = DlgItemKind::Title, .control = control, .repaint = repaint};
}
/// Stored compiled, with its dependencies. An empty field removes it.
constexpr DlgItemDesc expression(int control, PropertyTag tag, int companion = 0) {
    return {.kind = DlgItemKind::Expression, .control = control, .tag = tag, .companion = companion};
}
constexpr DlgItemDesc calculation(int control, PropertyTag tag, int companion = 0) {
    return {.kind = DlgItemKind::Calculation, .control = control, .tag = tag, .companion = companion};
}
/// With a control to repaint, it is stored at every keystroke.
constexpr DlgItemDesc text(int control, PropertyTag tag, int repaint = 0) {
    return {.kind = DlgItemKind::PropertyText, .control = control, .tag = tag, .repaint = repaint};
}
/// A text property that holds a path: shown and typed as this machine writes it, kept in the program's form.
constexpr DlgItemDesc path(int control, PropertyTag tag) {
    return {.kind = DlgItemKind::PropertyPath, .control = control, .tag = tag};
}
/// Likewise for a list of paths separated by ";".
constexpr DlgItemDesc pathList(int control, PropertyTag tag) {
    return {.kind = DlgItemKind::PropertyPathList, .control = control, .tag = tag};
}
/// Only shows a text property.
constexpr DlgItemDesc display(int control, PropertyTag tag) {
    return {.kind = DlgItemKind::PropertyDisplay, .control = control, .tag = tag};
}

}  // namespace item

using DlgItems = std::vector<DlgItemDesc>;

/// A table at work in one dialog. A control without an entry is left alone, and counts as accepted.
class ItemTable {
public:
    explicit ItemTable(DlgItems items) : items_(std::move(items)) {}

    /// Before anything is loaded.
    void attach(Window dialog, IconId icon);

    const DlgItemDesc* find(int control) const;
    const DlgItems& entries() const { return items_; }
    /// Adds the entries, each in place of any that its control has.
    void put(const DlgItems& items);

    // From the icon to the controls.

    void load(int control);
    void load(std::initializer_list<int> controls);
    void loadAll();
    /// The `Changed` commands that come meanwhile are not the author's doing.
    bool isLoading() const { return loading_; }

    // From the controls to the icon. After a refusal the author knows why, and the fault is selected.

    bool store(int control);
    /// Those that are enabled and on the page that shows.
    bool storeEnabled();

    /// Lets the item take a click or a change.
    void react(const DlgCommand& command);

private:
    void load(const DlgItemDesc& item);
    bool store(const DlgItemDesc& item);
    void clicked(const DlgItemDesc& item);
    void changed(const DlgItemDesc& item);
    void switchOn(int companion);

    DlgItems items_;
    Window dialog_;
    IconId icon_;
    bool loading_ = false;
};

}  // namespace loom
