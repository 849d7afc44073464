// The pages of the responses that have no area.

#include "dialogs/responses/response_page.h"
#include "dialogs/responses/text_field_dialog.h"
#include "engine/run/module_table.h"
#include "graphics/glyphs/glyphs.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

enum Item {
    kSuspendEvents = 22,
    kMaximumTries = 38,
    kTimeLimit = 41,
    kInterruption = 44,
    kShowTimeRemaining = 46,
    kRestartForEachTry = 47,
    kCondition = 50,
    kAutomatic = 52,
    kKeyExpression = 74,
    kMenuName = 77,
    kMenuItem = 79,
    kMenuKeys = 81,
    kPattern = 118,
    kMatchAtLeast = 120,
    kIncremental = 122,
    kIgnoreCapitalization = 124,
    kIgnoreSpaces,
    kIgnoreExtraWords,
    kIgnorePunctuation,
    kIgnoreWordOrder,
};

class TextEntryPage : public ResponsePage {
    using ResponsePage::ResponsePage;

    void drawPicture(Dc dc, const Rect& inside) override {
        drawEntryFieldSample(dc, iconParent(icon()), inside);
    }
    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kIgnoreExtraWords)) titleUpdateExpressionFlag(icon(), iconGetTitle(icon()));
    }
};

class MenuPage : public ResponsePage {
    using ResponsePage::ResponsePage;

    void load() override { dlgSetItemText(dialog(), kMenuName, titleGet(iconParent(icon()))); }
};

/// The condition is the title, so its two fields show the same text.
class ConditionalPage : public ResponsePage {
    using ResponsePage::ResponsePage;

    void load() override {
        mirror(kTitleItem, kCondition);
        followPerpetual();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kTitleItem)) mirror(kTitleItem, kCondition);
        if (command.changed(kCondition)) mirror(kCondition, kTitleItem);
        if (command.clicked(kPerpetualItem)) followPerpetual();
    }

    void mirror(int from, int to) {
        const std::string text = dlgGetItemText(dialog(), from);
        if (text != dlgGetItemText(dialog(), to)) dlgSetItemText(dialog(), to, text);
    }

    /// A perpetual condition can only match as it becomes true.
    void followPerpetual() {
        const bool perpetual = owner_.setting(sel::kPerpetual);
        if (perpetual) chosen_ = owner_.setting(sel::kAutoMatch);
        if (chosen_) owner_.setSetting(sel::kAutoMatch, perpetual ? AutoMatch::OnFalseToTrue : *chosen_);
        owner_.items().load(kAutomatic);
        dlgEnableItem(dialog(), kAutomatic, !perpetual);
    }

    std::optional<AutoMatch> chosen_;
};

class TimeLimitPage : public ResponsePage {
    using ResponsePage::ResponsePage;

    void load() override { followLimit(); }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kTimeLimit)) followLimit();
        if (command.clicked(kShowTimeRemaining)) dlgInvalidateItem(dialog(), kPictureItem);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        if (owner_.setting(sel::kResponseShowTimeRemaining)) drawGlyphCentered(dc, Glyph::Clock, inside);
    }

    void followLimit() {
        dlgSetOptionEnabled(dialog(), kShowTimeRemaining, dlgItemHasText(dialog(), kTimeLimit), wasShown_);
    }

    bool wasShown_ = false;
};

}  // namespace

void ResponsePage::tellEngine() const {
    exBroadcastEvent({.kind = AuthoringChange::Kind::OptionsChanged, .icon = icon()});
}

std::unique_ptr<ResponsePage> makeResponsePage(IconDialog& owner, AttachKind type) {
    switch (type) {
    case AttachKind::Button:
    case AttachKind::HotSpot:
    case AttachKind::HotObject:
    case AttachKind::TargetArea: return makeAreaPage(owner, type);
    case AttachKind::TextEntry: return std::make_unique<TextEntryPage>(owner);
    case AttachKind::Menu: return std::make_unique<MenuPage>(owner);
    case AttachKind::Conditional: return std::make_unique<ConditionalPage>(owner);
    case AttachKind::TimeLimit: return std::make_unique<TimeLimitPage>(owner);
    default: return std::make_unique<ResponsePage>(owner);
    }
}

DlgItems plainPageItems() {
    return {
        item::expression(kPattern, PropertyTag::TitleExpression),
        item::expression(kMatchAtLeast, PropertyTag::MatchAtLeast),
        item::check(kIncremental, sel::kIncrementalMatching),
        item::check(kIgnoreCapitalization, sel::kIgnoreCapitalization),
        item::check(kIgnoreSpaces, sel::kIgnoreSpaces),
        item::check(kIgnoreExtraWords, sel::kIgnoreExtraWords),
        item::check(kIgnorePunctuation, sel::kIgnorePunctuation),
        item::check(kIgnoreWordOrder, sel::kIgnoreWordOrder),
        item::expression(kMenuItem, PropertyTag::TitleExpression),
        item::text(kMenuKeys, PropertyTag::HotKey),
        item::expression(kKeyExpression, PropertyTag::TitleExpression),
        item::list(kAutomatic, sel::kAutoMatch),
        item::expression(kTimeLimit, PropertyTag::ResponseTimeLimit),
        item::list(kInterruption, sel::kInterruption),
        item::check(kShowTimeRemaining, sel::kResponseShowTimeRemaining),
        item::check(kRestartForEachTry, sel::kRestartForEachTry),
        item::expression(kMaximumTries, PropertyTag::MaxTries),
        item::check(kSuspendEvents, sel::kSuspendOtherEvents),
    };
}

}  // namespace loom
