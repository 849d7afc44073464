#pragma once

// What the Variables and the Functions window share: a category, its entries, and for the selected entry a
// description, the icons that refer to it, pasting it into the window below, and how the items follow a
// change of the window's size.

#include <span>
#include <string>
#include <vector>

#include "storage/libraries/open_files.h"
#include "storage/references/icon_reference.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom {

/// Beside the categories of the layout, each window has these two kinds, for what files define.
inline constexpr int kCourseCategory = 0;
inline constexpr int kFirstLibraryCategory = 100;  ///< Plus the `LibraryIndex`.
/// The Functions window's categories of scripting Zorbs: all of them, then each from 1.
inline constexpr int kAllZorbsCategory = 11000;
inline constexpr int kLastZorbCategory = 20999;

class ReferenceWindow : public DlgHandler {
public:
    /// Outlives the window.
    struct Choice {
        int category = 0;
        ListData entry = 0;

        /// The library closes: a choice of its category becomes the window's "All", before another library
        /// can open under the same number.
        void forgetLibrary(LibraryIndex library, int allCategory);
    };

    /// Stores the field that is being edited, and brings everything up to date.
    void refresh();
    void select(Choice choice);

protected:
    enum Item {
        kCategoryItem = 3,
        kEntriesItem = 4,
        kReferrersItem = 10,
        kShowIconItem = 11,
        kDescriptionItem = 13,
        kAddItem = 14,
        kRenameItem = 15,
        kRemoveItem = 16,
        kPasteItem = 17,
        kOwnCategoryItem = 18,
    };

    struct Entry {
        std::string name;
        ListData data = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    using Entries = std::vector<Entry>;

    ReferenceWindow(Choice& choice, int allCategory) : choice_(choice), allCategory_(allCategory) {}

    /// How a change of the window's size moves the edges of an item, in sixths of the change.
    struct SizeFollow {
        int item;
        int left, top, right, bottom;
    };
    /// For a layout that leaves the items where it placed them; the window then never gets smaller than the
    /// layout made it.
    virtual std::span<const SizeFollow> sizeFollows() const { return {}; }

    /// Those that come and go, behind the layout's: the course and the open libraries.
    virtual Entries changingCategories();
    virtual Entries entries() = 0;
    virtual std::vector<IconReference> referencesOfEntry() = 0;
    /// Also called without a selection. The referrers are listed already.
    virtual void showEntry() = 0;
    /// The author has changed that field and left it. After false it keeps what was typed.
    virtual bool storeField(int item) = 0;
    /// Empty for an entry that cannot be pasted.
    virtual std::string textToPaste(IconId into) = 0;

    bool onFill() override;
    bool onValidate(const DlgCommand&) override { return storeEditedField(); }
    void onCommand(const DlgCommand& command) override;
    void onCloseBox() override;
    void onClosing(int item) override;
    void onActivate(bool active) override;
    void onResize(Size client, bool maximized) override;
    void onSizeLimits(SizeLimits& limits) override;
    int onEvent(const DlgEvent& event) override;
    bool toleratesOtherWindows() override { return true; }

    int category() const { return choice_.category; }
    /// 0 without a selection.
    ListData entry() const { return choice_.entry; }
    bool showsFile() const { return category() == kCourseCategory || isLibraryCategory(); }
    bool isLibraryCategory() const {
        return category() >= kFirstLibraryCategory && category() < kAllZorbsCategory;
    }
    /// The library of the category, or else the course.
    FileIndex file() const;
    bool hasReferrers() const;

    void showField(int item, std::string_view text, bool editable);
    /// Under "All", names in that item the category that the entry belongs to.
    void showOwnCategory(int own, int item = kOwnCategoryItem);
    /// Moves the selection to the next entry, or from the last to the one before.
    void selectNeighbour();

private:
    bool storeEditedField();
    void fillCategories();
    void fillEntries();
    void showSelection();
    void showReferrer();
    void paste();
    void enablePaste();
    Window pasteTarget() const;

    Choice& choice_;
    int allCategory_;
    Entries listedCategories_;
    Entries listedEntries_;
    int editedField_ = 0;
    Size laidOutSize_;   ///< Of the client area, as the layout placed the items.
    Size grown_;         ///< Since then, which the items have been placed for.
    bool busy_ = false;  ///< The commands that come meanwhile are not the author's.
};

}  // namespace loom
