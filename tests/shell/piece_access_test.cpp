#include "components/core/kov_core.h"
#include "components/core/kov_result.h"
#include "components/values/kov_values.h"
#include "support/application_test.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

// A plug-in reaches the open piece: its code, variables, icons, files and presentation window.
struct PieceAccess : ApplicationTest {
    KovPtr<KovPieceAccess> open() {
        KovPtr<KovPieceLink> link = kovMake<KovPieceLink>(CLSID_KovHostServices, IID_KovPieceLink);
        KovPtr<KovPieceAccess> piece;
        if (link) link->PieceAccess(link.get(), reinterpret_cast<KovPieceAccess**>(piece.out()));
        return piece;
    }
};

TEST_F(PieceAccess, EvaluatesCodeAndReadsAndSetsVariables) {
    play("var total\ninsert display Scores");
    KovPtr<KovPieceAccess> piece = open();
    ASSERT_TRUE(piece);
    KovValue value;
    EXPECT_EQ(piece->Evaluate(piece.get(), "total := 40 + 2", &value, 0, nullptr, nullptr), KOV_OK);
    kovValueRelease(value);
    EXPECT_EQ(piece->GetVariable(piece.get(), "total", 0, &value), KOV_OK);
    EXPECT_EQ(value.type, KOV_VALUE_INTEGER);
    EXPECT_EQ(value.payload, 42);
    int32_t start = -1, end = -1;
    EXPECT_EQ(piece->Evaluate(piece.get(), "total := (", &value, 0, &start, &end) != KOV_OK, true);
    EXPECT_GE(end, start);

    const KovValue given = kovValueFromInt(7);
    EXPECT_EQ(piece->SetVariable(piece.get(), "fresh", 0, 0, &given), KOV_E_NO_VARIABLE);
    EXPECT_EQ(piece->SetVariable(piece.get(), "fresh", 0, 1, &given), KOV_OK);
    EXPECT_EQ(piece->GetVariable(piece.get(), "fresh", 0, &value), KOV_OK);
    EXPECT_EQ(value.payload, 7);
    EXPECT_EQ(valueOf("eval fresh"), "7");

    int32_t icon = 0;
    EXPECT_EQ(piece->IconByTitle(piece.get(), "Scores", &icon), KOV_OK);
    EXPECT_NE(icon, 0);
    EXPECT_EQ(piece->IconByTitle(piece.get(), "Nothing", &icon), kovCalcErrorToResult(23));
}

TEST_F(PieceAccess, LocatesFilesAndDrawsOnThePresentationWindow) {
    TempFolder folder;
    folder.write("found.txt");
    KovPtr<KovPieceAccess> piece = open();
    ASSERT_TRUE(piece);
    char path[300];
    EXPECT_EQ(piece->LocateFile(piece.get(), folder.path("found.txt").c_str(), path, sizeof path), KOV_OK);
    EXPECT_EQ(std::string(path), folder.path("found.txt"));
    EXPECT_EQ(piece->LocateFile(piece.get(), folder.path("lost.txt").c_str(), path, sizeof path),
              KOV_E_NOT_FOUND);
    char tiny[4];
    EXPECT_EQ(piece->LocateFile(piece.get(), folder.path("found.txt").c_str(), tiny, sizeof tiny), KOV_OK);
    EXPECT_EQ(std::strlen(tiny), 3u);

    play("menu Window/Presentation");
    KovPtr<KovGraphics> context;
    ASSERT_EQ(piece->PresentationContext(piece.get(), reinterpret_cast<KovGraphics**>(context.out())),
              KOV_OK);
    KovRect bounds;
    EXPECT_EQ(context->Bounds(context.get(), &bounds), KOV_OK);
    EXPECT_GT(bounds.right, 0);
}

}  // namespace
}  // namespace loom
