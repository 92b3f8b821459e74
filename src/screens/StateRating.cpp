#include "screens/StateRating.h"

#include "services/RatingCotroller.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"

namespace pl {

void StateRating::OnRateClicked() {
    RatingCotroller::Rate();
    OnCloseClicked();
}

void StateRating::OnCloseClicked() {
    // From the fourth level on booster selection belongs between here and the level; until
    // its pre-level boosters exist, its play (which closes every pop-up) starts the next
    // level at every level.
    if (StateBoosterSelection* selection = StateManager::I().StateBoosterSelection.Get()) selection->OnPlayClicked();
}

}  // namespace pl
