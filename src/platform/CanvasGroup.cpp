/*
 * Combines the settings of the enabled groups from an object up to its root, walking the parents
 * afresh on each query.
 */
#include "platform/CanvasGroup.h"

#include "platform/GameObject.h"

namespace pl {

namespace {
template <class Fn>
void ForEachGroupUp(const GameObject& object, Fn fn) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->Enabled()) fn(*g);
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    // One is neutral for the product, as true is for the two checks below, so an object under no
    // group is left unaffected.
    float a = 1;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace pl
