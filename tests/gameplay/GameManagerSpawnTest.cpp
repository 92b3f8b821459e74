#include <gtest/gtest.h>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"

using namespace pl;
using namespace pl::test;

TEST(GameManagerSpawnSmoke, LevelOneFillsTheBall) {
    LevelFixture f;
    f.StartLevel(1);
    EXPECT_EQ(f.gm->dragableObjects.size(), 36u);
    EXPECT_EQ(f.gm->pairCount, 24);
}
