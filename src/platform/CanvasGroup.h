#pragma once
// Group settings over a UI subtree. alpha multiplies down the hierarchy (a group at 0.5 inside
// one at 0.5 draws at 0.25); interactable false makes every Button below it non-interactable;
// blocksRaycasts false lets touches pass through every graphic below it. A disabled group
// has no effect. Alpha does not affect touches: a fully transparent panel still catches them
// unless blocksRaycasts is off.
#include "platform/Component.h"

namespace pl {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of the enabled groups at and above `object`.
    static float AlphaAt(const GameObject& object);
    // False when any enabled group at or above `object` is not interactable.
    static bool InteractableAt(const GameObject& object);
    // False when any enabled group at or above `object` lets touches through.
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace pl
