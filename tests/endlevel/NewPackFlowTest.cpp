// A fresh profile through its first two wins: the first counts toward "Pack01", the second
// unlocks it, shows it turning on its stands and comes back to "Clear" without the pack area.
#include <algorithm>

#include "platform/Image.h"
#include "platform/Prefab.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"
#include "endlevel/EndLevelFixture.h"
#include "screens/NewPackController.h"

using namespace pl;
using namespace pl::test;

namespace {

class NewPackFlowTest : public EndLevelFixture {};

TEST_F(NewPackFlowTest, FreshProfileThroughTheFirstUnlock) {
    // Win of level index 0: progress 1 of 2.
    WinLevel(0);
    multiple->DecideWhereToGo();
    EXPECT_EQ(Top(), "Clear");
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 1);
    EXPECT_EQ(clear->ProgressText->text, "%0");
    Tick(1.4f);
    EXPECT_EQ(clear->ProgressText->text, "%50");
    manager->ExitPopUp();
    Tick(0.5f);

    // Win of level index 1: progress 2 of 2 opens the pack pop-up, which unlocks at once.
    WinLevel(1);
    multiple->DecideWhereToGo();
    EXPECT_EQ(Top(), "NewPackProgress");
    EXPECT_EQ(packProgress->ProgressText->text, "%50");
    EXPECT_EQ(GameData::GetInt("totalPack"), 1);
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
    EXPECT_EQ(NewPackController::GetNearestLevelUnlockPack(), 1);
    EXPECT_EQ(Logged("UpDateTempPrefabs Pack01"), 1);
    Tick(2.1f);
    EXPECT_EQ(packProgress->ProgressText->text, "%100");
    EXPECT_FLOAT_EQ(packProgress->ProgressImage->fillAmount, 1);
    EXPECT_EQ(packProgress->ProgressParent->sizeDelta.y, StateNewPackProgress::kFrameHeight);

    // 2.2 s after opening it hands over to "NewPack" with the eight objects on stands.
    Tick(0.2f);
    EXPECT_EQ(Top(), "NewPack");
    ASSERT_EQ(newPack->ShowingObjects.size(), 8u);
    for (size_t j = 0; j < 8; ++j) {
        EXPECT_EQ(newPack->ShowingObjects[j]->transform().Parent(), &newPack->NewObjectsParent[j]->transform());
        EXPECT_EQ(newPack->ShowingObjects[j]->Name(), newPack->PreviewObjects[j]->Name());
    }
    EXPECT_TRUE(newPack->CameraPreview->ActiveSelf());
    const std::vector<std::string> sounds = PlayedSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Achievement 2"), sounds.end());

    // The stands turn together at 50 degrees per second.
    const float before = newPack->angle.y;
    Tick(1.0f);
    EXPECT_NEAR(newPack->angle.y - before, 50, 1.0f);

    // OK: back to "Clear" without the pack area; the objects go back to the pool.
    newPack->OnOKClicked();
    EXPECT_EQ(Top(), "Clear");
    EXPECT_FALSE(clear->NewPackPart->ActiveSelf());
    EXPECT_EQ(clear->ProgressText->text, "%0");
    EXPECT_TRUE(newPack->ShowingObjects.empty());
    EXPECT_FALSE(newPack->CameraPreview->ActiveSelf());

    // The "Clear" after that one shows the pack area again.
    manager->ExitPopUp();
    Tick(0.5f);
    WinLevel(2);
    multiple->DecideWhereToGo();
    EXPECT_EQ(Top(), "Clear");
    EXPECT_TRUE(clear->NewPackPart->ActiveSelf());
}

TEST_F(NewPackFlowTest, AfterTheLastPackWinsGoStraightToClearAndChangeNoPackKey) {
    GameData::SetInt("totalPack", 31);
    GameData::SetInt("levelProgressUnlockPack", 0);
    WinLevel(450);
    multiple->DecideWhereToGo();
    EXPECT_EQ(Top(), "Clear");
    EXPECT_EQ(GameData::GetInt("totalPack"), 31);
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
}

}  // namespace
