/*
 * Fills a fixed set of rows from a board and opens the pop-up through the screen manager. Show is
 * the way in: it refuses while the manager is busy or this pop-up is already open, and otherwise
 * fills the rows first, so texts and card height are final before the pop-up enters. shown_ holds
 * the board index behind each row, and both the row loop and the card height are worked out from
 * it.
 */
#include "screens/StateLeaderboard.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"
#include "screens/StateManager.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {
const Color kRowColor{1, 1, 1, 0.55f};
const Color kMineColor = UiPalette::Gold();
}  // namespace

bool StateLeaderboard::Show(const LeaderboardBoard& board) {
    StateManager& manager = StateManager::I();
    if (manager.IsBusy()) return false;
    for (GameState* open : manager.ShowingPopups()) {
        if (open == this) return false;
    }
    Fill(board);
    manager.LoadPopup("Leaderboard");
    return true;
}

void StateLeaderboard::Fill(const LeaderboardBoard& board) {
    const int count = int(board.rows.size());
    int mine = -1;
    for (int i = 0; i < count; ++i) {
        if (board.rows[size_t(i)].playerId == board.localPlayerId) mine = i;
    }
    // With 8 rows, 12 entries and the local player at index 10, shown_ ends as 0 to 6 and then 10,
    // and that last row reads rank 11.
    shown_.assign(Rows.size(), -1);
    for (int i = 0; i < int(Rows.size()) && i < count; ++i) shown_[size_t(i)] = i;
    // Below the rows that fit, the local player takes the last one.
    if (mine >= int(Rows.size()) && !Rows.empty()) shown_.back() = mine;

    for (size_t r = 0; r < Rows.size(); ++r) {
        const Row& row = Rows[r];
        const int entry = shown_[r];
        if (GameObject* go = row.root.Get()) go->SetActive(entry >= 0);
        if (entry < 0) continue;
        const LeaderboardRow& data = board.rows[size_t(entry)];
        const bool isMine = entry == mine;
        if (Image* back = row.back.Get()) back->color = isMine ? kMineColor : kRowColor;
        if (UiText* rank = row.rank.Get()) rank->text = std::to_string(entry + 1);
        if (UiText* name = row.name.Get()) name->text = data.name.empty() ? "Player" : data.name;
        if (UiText* score = row.score.Get()) score->text = "LEVEL " + std::to_string(data.score);
        if (UiText* you = row.you.Get()) you->gameObject().SetActive(isMine);
    }
    if (UiText* empty = EmptyText.Get()) empty->gameObject().SetActive(count == 0);
    // The card fits the rows shown (the empty board's message takes two).
    const int used = int(std::count_if(shown_.begin(), shown_.end(), [](int e) { return e >= 0; }));
    if (RectTransform* card = Card.Get()) {
        // Eight used rows give 195 + 104 * 8 + 150 = 1177 units; an empty board gives 195 + 208 +
        // 150 = 553.
        card->sizeDelta.y = kCardTop + kRowStep * float(std::max(used, count == 0 ? 2 : 1)) + kCardBottom;
    }
}

void StateLeaderboard::OnEnter(bool isAnim) {
    // OnExit fades the group out, so a reopened pop-up has to be put back to full alpha.
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StateLeaderboard::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateLeaderboard::OnCloseClicked() { StateManager::I().ExitPopUp(); }

}  // namespace pl
