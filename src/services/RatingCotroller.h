#pragma once
// Sends the player to the app's store page and remembers that they went ("rate" in the
// profile), and decides when the rating pop-up is offered after a cleared level: at most
// once a universal-time calendar day ("RateShow"), never again once the player has rated.
// Class-level operations: everything they remember lives in the profile.
namespace pl {

class RatingCotroller {
public:
    static constexpr const char* RATING_KEY = "RateShow";

    static void Rate();
    static bool isRated();
    static void RedirectRate();

    // The offer is due on the clear pop-up when the level just won has index 1 or the
    // pop-up opens for the second time this run, the player has not rated, and the offer
    // was not yet made on today's calendar day.
    static bool IsRatingOfferDue(int levelJustWon, int clearCount);
    // Stamps the offer with the current time; the clear pop-up calls it as it opens "Rating".
    static void OnRatingOffered();
};

}  // namespace pl
