#include "dialogs/reference/functions_window.h"

#include <algorithm>

#include "components/scripting/scripting.h"
#include "core/alerts/alerts.h"
#include "core/settings/intl.h"
#include "core/text/quoting.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "dialogs/reference/call_text.h"
#include "dialogs/reference/reference_window.h"
#include "lang/functions/function_table.h"
#include "lang/help_text.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr int kLanguageCategory = raw(SysFnCategory::Language);

constexpr PropertyTag kScriptDescription = PropertyTag::ModelDescription;
constexpr int kAllZorbsName = 8141;
constexpr int kZorbNamePrefix = 8142;
constexpr size_t kListedNameLimit = 40;
constexpr int kZorbShift = 16;
constexpr ListData kMethodMask = 0xFFFF;

bool isZorbCategory(int category) { return category >= kAllZorbsCategory && category <= kLastZorbCategory; }

ReferenceWindow::Choice lastChoice;

/// An entry is a script icon in that category, and otherwise the id of a function or a language element.
class FunctionsWindow : public ReferenceWindow {
public:
    FunctionsWindow() : ReferenceWindow(lastChoice, kAllFunctionCategories) {}

private:
    IconId script() const { return IconId(category() == kScriptIconFunctions ? uint32_t(entry()) : 0); }
    FunctionId function() const {
        return script() || isZorbCategory(category()) ? FunctionId::None : FunctionId(entry());
    }

    /// The selected method of a scripting Zorb.
    const ZorbMethod* method() const {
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
                if (methods[index - 1].hidden) continue;
                std::string name = mmzMethodHelp(methods[index - 1]);
                if (name.size() > kListedNameLimit) name.resize(kListedNameLimit);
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
        if (command.clicked(kAddItem)) cmdExecute(Command::LoadFunctions);
        ReferenceWindow::onCommand(command);
    }

    Entries entries() override {
        Entries found;
        if (isZorbCategory(category())) {
            found = zorbMethods();
        } else if (category() == kScriptIconFunctions) {
            for (const IconId icon : iconDescendants(topIcon(kCourseFile))) {
                if (iconType(icon) == IconType::Calc && iconGetInfo(icon, sel::kCalcIsFunction))
                    found.push_back({titleGetOrDefault(icon), icon.bits()});
            }
        } else if (category() == kLanguageCategory) {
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
        if (isZorbCategory(category())) return {};
        return {script() ? IconReference::toIcon(script())
                         : IconReference::toFunction(file(), raw(function()))};
    }

    std::string description() const {
        if (script()) return iconPropGetString(script(), kScriptDescription);
        if (isZorbCategory(category())) return method() ? method()->description : std::string();
        if (const SysFuncEntry* system = sysfnEntry(function()))
            return withListSeparator(sysfnHelpText(system->id), intlCharacters().listChar);
        const auto element = std::ranges::find(languageElements(), function(), &LanguageElement::id);
        return element != languageElements().end() ? languageElementHelpText(*element) : "";
    }

    void showEntry() override {
        const SysFuncEntry* system = sysfnEntry(function());
        showField(kDescriptionItem, strExpandCr(description()), bool(script()));
        showOwnCategory(system ? raw(system->category) : kAllFunctionCategories);
        dlgEnableItem(dialog(), kAddItem, showsFile());
    }

    bool storeField(int item) override {
        if (!iconIsValid(script())) return true;
        if (failed(iconPropSetString(script(), kScriptDescription, dlgGetItemText(dialog(), item)))) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
            return false;
        }
        iconChanged(script());
        return true;
    }

    std::string textToPaste(IconId) override {
        if (category() == kLanguageCategory) return {};
        if (isZorbCategory(category())) {
            if (!method()) return {};
            const std::string& text = method()->description;
            return text.substr(0, text.find(" --"));
        }
        if (std::string call = callInDescription(description(), bool(script())); !call.empty()) return call;
        if (!script()) return std::string(sysfnEntry(function())->name) + "()";
        return std::string(sysfnEntry(SysFn::CallScriptIcon).name) + "(@" + strQuote(titleGet(script())) +
               ')';
    }
};

}  // namespace

void functionsWindowRegister() {
    lastChoice = {kAllFunctionCategories};
    dlgSetHandler<FunctionsWindow>(DialogId::Functions);
}

}  // namespace loom
