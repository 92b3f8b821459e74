#pragma once
// The "Leaderboard" pop-up: the local games service's board screen, in the game's look.
// It lists the best levels reached, best first, and marks the local player's row; when
// the local player is below the rows that fit, the last row shows them with their rank.
// Opened by the service (Show), closed by its close button or the back key.
#include <vector>

#include "platform/Ref.h"
#include "screens/GameState.h"
#include "services/LocalLeaderboardService.h"

namespace pl {

class GameObject;
class Image;
class RectTransform;
class Scene;
class UiText;

class StateLeaderboard : public GameState {
public:
    static constexpr int kRows = 8;
    // Canvas units: the first row's centre below the card's top, the row pitch, and the
    // card's height above and below the rows.
    static constexpr float kRowsTop = 245, kRowStep = 104, kCardTop = 195, kCardBottom = 150;

    struct Row {
        Ref<GameObject> root;
        Ref<Image> back;
        Ref<UiText> rank, name, score, you;
    };
    std::vector<Row> Rows;
    Ref<RectTransform> Card;
    // Shown when nobody has a score yet.
    Ref<UiText> EmptyText;

    static StateLeaderboard& BuildLayout(Scene& scene, int sortingOrder);

    // Fills the rows from the board and opens the pop-up; false when it cannot open now
    // (already open, or the screen manager is busy).
    bool Show(const LeaderboardBoard& board);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override { OnCloseClicked(); }
    void OnCloseClicked();

    // Which board entry each visible row shows (its index in the board), -1 for unused.
    const std::vector<int>& ShownEntries() const { return shown_; }

private:
    void Fill(const LeaderboardBoard& board);
    std::vector<int> shown_;
};

}  // namespace pl
