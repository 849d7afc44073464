#include <filesystem>

#include "media/knowledge/ko_bank.h"
#include "platform/system/paths.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "support/application_test.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_types.h"

namespace loom {
namespace {

class KnowledgeObjects : public ApplicationTest {
protected:
    // The folder outlives the program.
    ~KnowledgeObjects() override { std::filesystem::remove_all(pathToHost(koFolder()).value()); }

    /// A model of one Calculation icon, saved into a category of the knowledge-objects folder.
    void saveObject(const std::string& category, const std::string& name) {
        const std::string folderPath = pathToHost(koFolder()).value() + category;
        std::filesystem::create_directories(folderPath);
        play("insert calc " + name + "\nselecticon " + name + "\nchoose " + folderPath + '/' + name + ".c6d");
        cmdExecute(Command::SaveInModel);
    }
};

TEST_F(KnowledgeObjects, TheWindowListsTheCategoriesAndPutsAnObjectIntoTheFlowline) {
    saveObject("Quiz", "Question");
    saveObject("Quiz", "Score");
    saveObject("Media", "Clip");
    std::filesystem::create_directories(pathToHost(koFolder()).value() + "Quiz/Deeper/Hidden");
    play("new\nmenu Window/Knowledge Objects\nwindow Knowledge Objects");
    EXPECT_EQ(valueOf("choices #4"), "[All], Media, Quiz, Deeper");
    EXPECT_EQ(valueOf("choices #6"), "Clip, Question, Score");
    EXPECT_EQ(valueOf("set #4 = Quiz\nchoices #6"), "Question, Score");

    const Window list = childWindowById(wndFindByType(windowTypeOf(DialogId::KnowledgeObjects)), 6);
    const Rect place = windowRectInParent(list);
    play("window Knowledge Objects\ndoubleclick " + std::to_string(place.left + 12) + ' ' +
         std::to_string(place.top + 8) + "\nflow");
    EXPECT_NE(play("flow").find("Calc Question"), std::string::npos) << play("flow");
}

}  // namespace
}  // namespace loom
