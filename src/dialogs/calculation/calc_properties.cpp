/*
 * Fills the properties dialog of a calculation, whether it belongs to a Calc icon or is attached
 * to another icon. On filling, the references found in the calculation are sorted into a list of
 * functions and a list of variables, without duplicates. Choosing a variable then shows its value,
 * which is looked up through the position of its list entry. For an attached calculation the
 * dialog gets another caption, and the function flag is disabled and not loaded.
 */
#include "dialogs/calculation/calc_properties.h"

#include <algorithm>

#include "core/text/string_table.h"
#include "dialogs/properties/property_frame.h"
#include "dialogs/reference/value_text.h"
#include "engine/variables/variables.h"
#include "lang/code/code_walker.h"
#include "lang/code/source_text.h"
#include "lang/functions/function_table.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kOpenItem = 17, kFunctionsItem = 19, kVariablesItem = 21, kValueItem = 23, kIsFunctionItem = 24 };
constexpr int kAttachedCaptionText = 1952;

class CalcPropertiesDialog : public IconPropertyDialog {
public:
    CalcPropertiesDialog()
        : IconPropertyDialog({item::title(), item::check(kIsFunctionItem, sel::kCalcIsFunction)}) {}

    /// Only a Calc icon has the flag; the calculation attached to another icon has none.
    bool printsItem(IconId owner, const DlgItemDesc& item) const override {
        return item.control != kIsFunctionItem || isCalcIcon(owner);
    }

private:
    static bool isCalcIcon(IconId owner) { return iconType(owner) == IconType::Calc; }

    bool onFill() override {
        setWindowIcon(dialog(), "glyphs/calc");
        if (!isCalcIcon(icon())) {
            dlgEnableItem(dialog(), kIsFunctionItem, false);
            setWindowText(dialog(), strLoadText(kAttachedCaptionText));
        }
        // A reference is a variant, and overload resolution picks the list() for the type it
        // holds, so another type of reference needs an overload of its own.
        for (const CodeReference& reference : exprReferences(iconPropView(icon(), PropertyTag::Calculation)))
            std::visit([this](auto used) { list(used); }, reference);
        return IconPropertyDialog::onFill();
    }

    void onLoad() override {
        if (isCalcIcon(icon())) return IconPropertyDialog::onLoad();
        items().load(kTitleItem);
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kVariablesItem)) showValue();
        // A Calc icon opens its calculation, whatever keys are held.
        if (command.clicked(kOpenItem))
            closeAndOpenIcon(isCalcIcon(icon()) ? KeyModifiers(KeyModifier::Shift) : keyModifiers());
    }

    // The raw id is the data of the entry, and searching for it keeps a function that is used
    // several times to one entry. An id without a table entry or a name is left out.
    void list(FunctionId function) {
        const SysFuncEntry* entry = sysfnEntry(function);
        if (entry && !entry->name.empty() && !dlgListFindData(dialog(), kFunctionsItem, raw(function)))
            dlgListAdd(dialog(), kFunctionsItem, entry->name, raw(function));
    }

    // The vector and the list must grow together, because showValue() finds the variable by its
    // list position.
    void list(VariableRef variable) {
        if (std::ranges::count(variables_, variable) != 0) return;
        variables_.push_back(variable);
        dlgListAdd(dialog(), kVariablesItem, exprVariableText(icon(), variable));
    }

    void showValue() {
        Value value;
        // Positions count from 1, and 0 means no choice: the third entry gives position 3 and
        // variables_[2]. Without a choice the value stays empty and the field is blanked.
        if (const int position = dlgListCurSel(dialog(), kVariablesItem)) {
            const VariableRef variable = variables_[size_t(position - 1)];
            value = exVarGet(icon(), variable.id, variable.qualifier(icon()));
        }
        dlgSetItemText(dialog(), kValueItem, value.isEmpty() ? "" : showableValue(value).text);
    }

    std::vector<VariableRef> variables_;  // in the order of their list
};

}  // namespace

void calcPropertiesRegister() { dlgSetHandler<CalcPropertiesDialog>(DialogId::CalculationProperties); }

}  // namespace loom
