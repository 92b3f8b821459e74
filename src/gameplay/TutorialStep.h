#pragma once
// Where the first level's lesson is. It only moves forward, one step at a time, through
// GameManager::AdvanceTutorial; a level start or a restored level puts it back to the start.

namespace pl {

enum class TutorialStep {
    NotStarted,   // the hand has not appeared yet
    FirstTriple,  // the hand points at the objects of the first triple
    SwipeToTurn,  // the first triple is made: the hand shows the swipe
    Turned,       // a swipe has turned the ball
    Done,         // that swipe's finger has lifted: the last text is shown
};

}  // namespace pl
