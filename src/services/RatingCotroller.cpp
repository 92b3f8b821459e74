#include "services/RatingCotroller.h"

#include "profile/GameData.h"
#include "profile/TimeFromEventHelper.h"
#include "services/AppEnvironment.h"

namespace pl {

void RatingCotroller::Rate() {
    const bool ratedBefore = isRated();
    RedirectRate();
    // Written whether or not a store app took the link: the player asked to rate, and
    // asking again every day because the store was missing would only nag.
    if (!ratedBefore) GameData::SetFlag("rate", true);
}

bool RatingCotroller::isRated() { return GameData::GetFlag("rate"); }

void RatingCotroller::RedirectRate() {
    AppEnvironment& env = AppEnvironment::I();
    env.OpenUrl(env.StoreUrl());
}

bool RatingCotroller::IsRatingOfferDue(int levelJustWon, int clearCount) {
    if (levelJustWon != 1 && clearCount != 2) return false;
    if (isRated()) return false;
    return TimeFromEventHelper::MeetConditionToExecuteNextEvent(RATING_KEY);
}

void RatingCotroller::OnRatingOffered() { TimeFromEventHelper::OnEventExecute(RATING_KEY); }

}  // namespace pl
