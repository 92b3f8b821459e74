#pragma once
// How full the ball looks: the extent of the pile of objects on screen as a share of the
// glass's diameter on screen, across (x) and up (y). A pile that reaches 0.8 of the ball's
// width looks full; one of 0.5 looks like a few things at the bottom of a jar.
#include "platform/MathTypes.h"

namespace pl {

class Camera;
class GameManager;

struct BallFillShare {
    float x = 0;
    float y = 0;
    int objects = 0;  // the objects in the ball that were measured
};

class BallFill {
public:
    // Counts the active objects of the level that are not in the tray, each as a disc of
    // half its largest scaled size (the objects are modelled about one unit across).
    static BallFillShare Measure(const GameManager& level, const Camera& camera);
};

}  // namespace pl
