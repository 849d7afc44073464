#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "support/temp_folder.h"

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

/// How often the output asks to confirm another wizard.
size_t wizardChangesAsked(const std::string& output) {
    size_t asked = 0;
    for (size_t at = output.find("alert Changing the wizard"); at != std::string::npos;
         at = output.find("alert Changing the wizard", at + 1))
        ++asked;
    return asked;
}

// "..." asks where the wizard is. One of another name is confirmed as it is chosen, and Cancel there asks
// for another; one of the same name needs no word. OK does not ask again for what was chosen.
TEST_F(KnowledgeObjectDialog, ALocatedWizardOfAnotherNameIsConfirmedOnce) {
    const TempFolder folder;
    folder.write("other.c6r");
    folder.write("quiz.c6r");
    const std::string same =
        play(std::string(kOpen) + "choose " + folder.hostPath("other.c6r") + "\nanswer Cancel\nchoose " +
             folder.hostPath("quiz.c6r") + "\npress #20\npress OK\nwindows");
    EXPECT_EQ(wizardChangesAsked(same), 1u) << same;
    EXPECT_EQ(same.find("\"Properties: Knowledge Object Icon\""), std::string::npos) << same;
    EXPECT_EQ(iconPropGetString(icon_, PropertyTag::WizardName), folder.path("quiz.c6r"));

    const std::string other = play(std::string(kOpen) + "choose " + folder.hostPath("other.c6r") +
                                   "\nanswer OK\npress #20\npress OK\nwindows");
    EXPECT_EQ(wizardChangesAsked(other), 1u) << other;
    EXPECT_EQ(other.find("\"Properties: Knowledge Object Icon\""), std::string::npos) << other;
    EXPECT_EQ(iconPropGetString(icon_, PropertyTag::WizardName), folder.path("other.c6r"));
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
