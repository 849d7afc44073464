#include "dialogs/knowledge/knowledge_objects_window.h"

#include "core/files/file_ref.h"
#include "media/knowledge/ko_bank.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kCategoryItem = 4, kRefreshItem = 5, kObjectsItem = 6, kDescriptionItem = 8 };

/// The entry of the combo box that stands for every category.
constexpr std::string_view kAllCategories = "[All]";
constexpr ListData kAllData = 0;

class KnowledgeObjectsWindow : public DlgHandler {
private:
    bool onFill() override {
        // The folder may have changed since it was last read.
        koBankRefresh();
        fillCategories();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.changed(kCategoryItem)) return fillObjects();
        if (command.changed(kObjectsItem)) return showDescription();
        if (command.doubleClicked(kObjectsItem)) return insert();
        if (command.clicked(kRefreshItem)) {
            koBankRefresh();
            return fillCategories();
        }
        DlgHandler::onCommand(command);
    }

    void fillCategories() {
        generation_ = koBankGeneration();
        const ListData chosen = dlgListCount(dialog(), kCategoryItem) > 0
                                    ? dlgListSelectedData(dialog(), kCategoryItem)
                                    : kAllData;
        dlgListReset(dialog(), kCategoryItem);
        dlgListAdd(dialog(), kCategoryItem, kAllCategories, kAllData);
        for (const size_t category : koBankCategories())
            dlgListAdd(dialog(), kCategoryItem, koBank()[category].name, ListData(category));
        if (dlgListSelectData(dialog(), kCategoryItem, chosen) < 0)
            dlgListSetCurSel(dialog(), kCategoryItem, 0);
        fillObjects();
    }

    void fillObjects() {
        dlgListReset(dialog(), kObjectsItem);
        const ListData category = dlgListSelectedData(dialog(), kCategoryItem);
        for (const size_t object : koBankObjects(size_t(category)))
            dlgListAdd(dialog(), kObjectsItem, koBank()[object].name, ListData(object));
        const bool any = dlgListCount(dialog(), kObjectsItem) > 0;
        if (any) dlgListSetCurSel(dialog(), kObjectsItem, 0);
        dlgEnableItem(dialog(), kObjectsItem, any);
        showDescription();
    }

    /// Null also when the bank was read anew since the list was filled; the list is filled again then.
    const KoEntry* selected() {
        if (generation_ != koBankGeneration()) {
            fillCategories();
            return nullptr;
        }
        if (dlgListCurSel(dialog(), kObjectsItem) < 0) return nullptr;
        const auto index = size_t(dlgListSelectedData(dialog(), kObjectsItem));
        return index < koBank().size() ? &koBank()[index] : nullptr;
    }

    void showDescription() {
        const KoEntry* entry = selected();
        dlgSetItemText(dialog(), kDescriptionItem, entry ? entry->description : "");
    }

    /// The object's model is pasted at the paste hand, as a model of the palette would be.
    void insert() {
        if (const KoEntry* entry = selected())
            (void)editOpPerform({.code = EditOpCode::PasteModel, .data = fileRefFromPath(entry->path)});
    }

    uint32_t generation_ = 0;
};

}  // namespace

void knowledgeObjectsWindowRegister() { dlgSetHandler<KnowledgeObjectsWindow>(DialogId::KnowledgeObjects); }

}  // namespace loom
