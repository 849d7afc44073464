#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {
namespace {

class KnowledgeObjectDialog : public ApplicationTest {
protected:
    KnowledgeObjectDialog() {
        play("build\n  knowledge K\n.");
        icon_ = iconFirstChild(topIcon(kCourseFile));
        (void)iconPropSetString(icon_, PropertyTag::WizardName, "C:\\Wizards\\quiz.a7r");
        (void)iconPropSetString(icon_, PropertyTag::WizardId, "Q1");
    }

    static constexpr std::string_view kOpen = "selecticon K\nmenu Modify/Icon/Properties\n";
    IconId icon_;
};

// A change that a wizard may not survive is confirmed; refused, the dialog stays open on the field.
TEST_F(KnowledgeObjectDialog, ChangingASetWizardOrIdentityIsConfirmed) {
    struct Case {
        std::string field, value, answer;
        bool asked, kept;
    };
    const Case cases[] = {
        {"Knowledge Object ID", "q1", "", false, true},  // only in case
        {"Knowledge Object ID", "Q2", "Cancel", true, false},
        {"Knowledge Object ID", "Q2", "OK", true, true},
        {"Wizard", "C:\\Wizards\\QUIZ.A7R", "", false, true},
        {"Wizard", "C:\\Wizards\\other.a7r", "Cancel", true, false},
    };
    for (const Case& c : cases) {
        const std::string answer = c.answer.empty() ? "" : "answer " + c.answer + "\n";
        const std::string shown = play(std::string(kOpen) + "set " + c.field + " = " + c.value + "\n" +
                                       answer + "press OK\nwindows");
        EXPECT_EQ(shown.find("alert Changing") != std::string::npos, c.asked) << c.value;
        EXPECT_EQ(shown.find("\"Properties: Knowledge Object Icon\"") == std::string::npos, c.kept)
            << c.value << shown;
        if (!c.kept) play("press #2");
        (void)iconPropSetString(icon_, PropertyTag::WizardName, "C:\\Wizards\\quiz.a7r");
        (void)iconPropSetString(icon_, PropertyTag::WizardId, "Q1");
    }
}

// The icon keeps the wizard's path in the program's form.
TEST_F(KnowledgeObjectDialog, TheWizardIsShownAndTypedAsThisMachineWritesIt) {
    play(std::string(kOpen) +
         "get #19\nexpect /Wizards/quiz.a7r\nset #19 = /Wizards/other.a7r\nanswer OK\npress OK");
    EXPECT_EQ(iconPropGetString(icon_, PropertyTag::WizardName), "C:\\Wizards\\other.a7r");
}

TEST_F(KnowledgeObjectDialog, ALockedIconSaysSoAndCannotBeOpened) {
    play(std::string(kOpen) + "get #28\nexpect Unlocked\nfieldstate Open\nexpect enabled\npress #2");
    iconSetInfo(icon_, sel::kWizardLocked, true);
    play(std::string(kOpen) +
         "get #28\nexpect Locked\nfieldstate Open\nexpect disabled\nfieldstate When Saved in Model\n"
         "expect disabled\npress #2");
}

}  // namespace
}  // namespace loom
