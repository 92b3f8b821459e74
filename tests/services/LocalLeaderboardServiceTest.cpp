/*
 * Checks the leaderboard that lives on this machine: what it keeps in its file, how it orders and
 * limits its rows, and which names it takes. Each Open builds a new service over the same path and
 * activates it, so opening twice stands for a restart and what the second one shows has come from
 * the file. Other cases write the file by hand first, to bring in other players or damage, or give
 * no file at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/TextFile.h"
#include "platform/ScratchDir.h"
#include "services/LocalLeaderboardService.h"

using namespace pl;

namespace {

const std::string kBoard = "pebble_loft_levels";

struct LocalBoardTest : testing::Test {
    test::ScratchDir dir;
    Log log;
    // Built from dir, so it must stay declared after it.
    std::string file = dir.File(LocalLeaderboardService::kFileName);

    // The name stands for the system's user name. It counts only while the file holds none, as the
    // restart test shows.
    std::unique_ptr<LocalLeaderboardService> Open(const std::string& name = "ada") {
        auto s = std::make_unique<LocalLeaderboardService>(
            LocalLeaderboardServiceDef{.log = &log, .file = file, .playerName = name, .leaderboardId = kBoard});
        s->Activate();
        return s;
    }
};

}  // namespace

TEST_F(LocalBoardTest, ScoresAndTheNameSurviveARestartAndTheBestIsKept) {
    std::string id;
    {
        // The inner scope ends the first service before the second opens, so the values can only
        // come from the file.
        auto board = Open();
        id = board->LocalPlayerId();
        bool delivered = false;
        board->ReportScore(kBoard, 4, [&](bool ok) { delivered = ok; });
        EXPECT_TRUE(delivered);
        board->ReportScore(kBoard, 9, nullptr);
        board->ReportScore(kBoard, 6, nullptr);  // replayed lower: the best stays
        ASSERT_TRUE(board->SetLocalPlayerName("  Ada   Lovelace  "));
    }
    auto board = Open("someone else");
    EXPECT_EQ(board->LocalPlayerId(), id) << "the same player after a restart";
    EXPECT_EQ(board->LocalPlayerName(), "Ada Lovelace") << "the stored name wins over the system's";
    EXPECT_EQ(board->Board(kBoard).rows, (std::vector<LeaderboardRow>{{id, "Ada Lovelace", 9}}));
}

TEST_F(LocalBoardTest, RowsComeBestFirstAndTheLocalPlayersRowIsNeverDropped) {
    // Other players of a board shared on this machine, as a file may hold them.
    std::string rows;
    // Scores rise with the index, from 10 for p0 to 129 for p119, so the best rows stand last in
    // the file. If all were read p119 would lead; p99 leads with 109 because reading stops after
    // 100 rows. The local player's 2 is below them all and still takes the last place within the
    // cap.
    for (int i = 0; i < 120; ++i) {
        rows += std::string(i ? "," : "") + "{\"id\":\"other-" + std::to_string(1000 + i) + "\",\"name\":\"p" +
                std::to_string(i) + "\",\"score\":" + std::to_string(10 + i) + "}";
    }
    ASSERT_TRUE(TextFile::WriteAtomic(file, "{\"boards\":{\"" + kBoard + "\":[" + rows + "]}}"));
    auto board = Open();
    board->ReportScore(kBoard, 2, nullptr);
    const auto shown = board->Board(kBoard).rows;
    ASSERT_EQ(shown.size(), LocalLeaderboardService::kMaxRows) << "capped";
    EXPECT_EQ(shown.front().name, "p99") << "the file's first 100 rows, best first";
    EXPECT_EQ(shown.back().playerId, board->LocalPlayerId()) << "the lowest, but kept";
    for (size_t i = 1; i < shown.size(); ++i) ASSERT_GE(shown[i - 1].score, shown[i].score);
}

TEST_F(LocalBoardTest, NamesAreCleanedAndAnEmptyOneIsRefused) {
    // Cleaning trims the ends, joins runs of spaces into one, drops characters such as ; < and >
    // but keeps hyphens, and cuts at 16 characters, the length of a-very-long-name.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ada", "ada"},
        {"  two   words ", "two words"},
        {"semi;colon<tag>", "semicolontag"},
        {"a-very-long-name-indeed", "a-very-long-name"},
        {"\n\t", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalLeaderboardService::CleanName(c.in), c.out) << c.in;
    auto board = Open();
    // Nothing is left of this name after cleaning, so it is refused and the earlier one stays.
    EXPECT_FALSE(board->SetLocalPlayerName("  ;; "));
    EXPECT_EQ(board->LocalPlayerName(), "ada");
    EXPECT_EQ(Open("")->LocalPlayerName(), "ada") << "kept";
    // With the file gone there is neither a stored name nor a system name, which leaves the
    // built-in Player.
    std::filesystem::remove(file);
    EXPECT_EQ(Open("")->LocalPlayerName(), "Player") << "no system name either";
}

TEST_F(LocalBoardTest, ADamagedFileIsSetAsideAndTheBoardStartsAfresh) {
    ASSERT_TRUE(TextFile::WriteAtomic(file, "{\"boards\": [truncated"));
    LogCapture capture(log);
    auto board = Open();
    EXPECT_TRUE(capture.Contains("set aside"));
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
    EXPECT_TRUE(board->Board(kBoard).rows.empty());
    board->ReportScore(kBoard, 5, nullptr);
    // Opening once more shows that the score went into a new, readable file in place of the
    // damaged one.
    EXPECT_EQ(Open()->Board(kBoard).rows.size(), 1u);
}

TEST_F(LocalBoardTest, WithoutAFileTheBoardLastsTheRun) {
    // No file is given, so scores stay in memory. Signing in and reporting work as usual, and
    // nothing appears at the fixture's path.
    LocalLeaderboardService board(LocalLeaderboardServiceDef{.log = &log, .leaderboardId = kBoard});
    board.Activate();
    bool signedIn = false;
    board.Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    board.ReportScore(kBoard, 3, nullptr);
    EXPECT_EQ(board.Board(kBoard).rows.size(), 1u);
    EXPECT_FALSE(board.ShowLeaderboards()) << "no screen to show it on";
    EXPECT_FALSE(std::filesystem::exists(file));
}
