#pragma once
// The "Rating" pop-up, offered on the way to the next level after a cleared level. Closing
// it goes on to the next level just as the clear pop-up's Next would. The store page link
// arrives with the rating controller; until then the card only asks and goes on.
#include "screens/GameState.h"

namespace pl {

class Scene;

class StateRating : public GameState {
public:
    static StateRating& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnCloseClicked();
};

}  // namespace pl
