// A fresh profile through its first two wins: the first counts toward "Pack01", the second
// unlocks it, shows it turning on its stands and comes back to "Clear" without the pack area.
#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"
#include "endlevel/EndLevelFixture.h"
#include "gameplay/NewPackController.h"

using namespace pl;
using namespace pl::test;

namespace {

// On the whole play scene: each level won is started first, as the game starts it, so the
// level controller names it (the pack unlock records it as the level that unlocked it).
class NewPackFlowTest : public EndLevelFixture {
protected:
    NewPackFlowTest() : EndLevelFixture(true) {}
    Rect RectOf(const std::string& path) {
        GameObject* go = scene.FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    }
    struct ClearPanel {
        Rect panel, praise, next, home;
        float praiseToNext = 0;  // from the praise's lower edge down to Next's upper edge
    };
    ClearPanel MeasureClear() {
        ClearPanel c{RectOf("Clear/Panel"), RectOf("Clear/Praise"), RectOf("Clear/ButtonNext"), RectOf("Clear/ButtonHome")};
        c.praiseToNext = c.praise.y - (c.next.y + c.next.height);
        return c;
    }
};

TEST_F(NewPackFlowTest, FreshProfileThroughTheFirstUnlock) {
    // The pack's objects are built as the game builds them, bodies included, so a showpiece
    // that kept its body would fall off its stand.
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
    EXPECT_EQ(GameManager::I().TempPrefabs().size(), 8u) << "the new pack's objects join the next levels";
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

    // The stands turn together at 50 degrees per second, each object staying on its own.
    const float before = newPack->angle.y;
    Tick(1.0f);
    EXPECT_NEAR(newPack->angle.y - before, 50, 1.0f);
    for (size_t j = 0; j < 8; ++j) {
        const Vec3 offset = newPack->ShowingObjects[j]->transform().Position() -
                            newPack->NewObjectsParent[j]->transform().Position();
        EXPECT_LT(glm::length(offset), 1e-3f) << "object " << j << " left its stand";
    }
    // The preview is drawn over the pop-up, into the window left for it in the panel.
    const Camera* preview = newPack->CameraPreview->GetComponent<Camera>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->overUi);
    const GameObject* window = newPack->gameObject().FindChild("PreviewFrame");
    ASSERT_NE(window, nullptr);
    const Rect frame = window->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 screen = scene.ScreenSize();
    EXPECT_NEAR(preview->rect.x * screen.x, frame.x, 0.5f);
    EXPECT_NEAR(preview->rect.y * screen.y, frame.y, 0.5f);
    EXPECT_NEAR(preview->rect.width * screen.x, frame.width, 0.5f);
    EXPECT_NEAR(preview->rect.height * screen.y, frame.height, 0.5f);

    // OK: back to "Clear" without the pack area; the objects go back to the pool.
    Click(*newPack->ButtonOK);
    EXPECT_EQ(Top(), "Clear");
    EXPECT_FALSE(clear->NewPackPart->ActiveSelf());
    EXPECT_EQ(clear->ProgressText->text, "%0");
    EXPECT_TRUE(newPack->ShowingObjects.empty());
    EXPECT_FALSE(newPack->CameraPreview->ActiveSelf());
    Tick(0.6f);
    const ClearPanel without = MeasureClear();

    // The "Clear" after that one shows the pack area again.
    manager->ExitPopUp();
    Tick(0.5f);
    WinLevel(2);
    multiple->DecideWhereToGo();
    EXPECT_EQ(Top(), "Clear");
    EXPECT_TRUE(clear->NewPackPart->ActiveSelf());
    Tick(1.4f);
    const ClearPanel with = MeasureClear();

    // Left out, the pack area leaves no hole: the panel is shorter by it, and the praise and
    // the Next button close up to the spacing they keep round the area when it shows.
    const Rect part = RectOf("Clear/NewPackPart");
    EXPECT_GT(with.praiseToNext, part.height) << "the area lies between them";
    EXPECT_NEAR(without.praiseToNext, with.praiseToNext - part.height, 1.0f);
    EXPECT_NEAR(without.panel.height, with.panel.height - part.height, 1.0f);
    // Everything stays on the panel; the round Home button hangs over its lower edge.
    for (const ClearPanel* c : {&with, &without}) {
        for (const Rect& r : {c->praise, c->next}) {
            EXPECT_GE(r.y, c->panel.y);
            EXPECT_LE(r.y + r.height, c->panel.y + c->panel.height);
        }
        EXPECT_GT(c->home.Center().y, c->panel.y);
        EXPECT_LT(c->home.y, c->panel.y);
    }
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
