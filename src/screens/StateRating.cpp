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
    // The rating offer stands in for Clear's way to the next level.
    StateBoosterSelection::PlayFromPopup();
}

}  // namespace pl
