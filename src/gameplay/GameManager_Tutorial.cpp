// The first level: fixed objects at fixed places, and the hand pointer that shows which
// object to tap and then how to swipe.
#include <string>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "presentation/GPoolManager.h"

namespace pl {

// Spawns three copies of each template. placement runs on across both loops, so copy c of template
// t takes entry 3 * t + c of definedPos and definedRot: the copies of template 1 stand at entries
// 3, 4 and 5.
void GameManager::SpawnTutorial() {
    PL_ASSERT(definedPos.size() >= 3 * TutorialObjects.size() && definedRot.size() >= 3 * TutorialObjects.size() &&
              "GameManager needs three definedPos and definedRot entries per TutorialObjects template.");
    size_t placement = 0;
    for (size_t t = 0; t < TutorialObjects.size(); ++t) {
        for (int copy = 0; copy < 3; ++copy, ++placement) {
            GameObject* go = GPoolManager::I().Spawn(TutorialObjects[t]);
            // The loop header still moves placement on, so a failed spawn leaves its own place
            // empty and the later objects keep theirs.
            if (!go) continue;
            DragableObject* obj = go->GetComponent<DragableObject>();
            // A pooled object may already carry the component; OnFirstSpawn runs here only when
            // the component has just been added.
            if (!obj) {
                obj = &go->AddComponent<DragableObject>();
                obj->OnFirstSpawn(false, false, false);
            }
            obj->InitStep1(int(t));
            obj->InitStep2(definedPos[placement], definedRot[placement]);
            // The layout is the lesson: every object must stay where it was put, in view and
            // apart from the others, until it is tapped. Without weight the ball's pull
            // leaves it alone, and turning the ball still carries it round; the next level's
            // InitStep1 gives the template its weight back.
            if (Rigidbody* body = obj->Rig()) body->SetUseGravity(false);
            dragableObjects.emplace_back(obj);
        }
    }
    isStartTutorial = true;
    StopAnimHand();

    TweenService& tweens = scene().Tweens();
    // Both delayed calls keep the serial of this level and do nothing if levelSerial_ has changed
    // by the time they run, so they cannot act on a later level.
    const int serial = levelSerial_;
    tweens.DelayedCall(DelayedCallDef{.seconds = 0.3f, .realTime = true, .target = gameObject().Id()}, [this, serial] {
        if (serial != levelSerial_) return;
        Screens().PlayTutorialState1();
    });
    tweens.DelayedCall(DelayedCallDef{.seconds = 1.0f, .realTime = true, .target = gameObject().Id()}, [this, serial] {
        if (serial != levelSerial_) return;
        // The step has to move on before the hand is asked for, because PlayAnimHand returns at
        // any step other than FirstTriple.
        AdvanceTutorial(TutorialStep::NotStarted);
        PlayAnimHand();
    });
}

// Moves one step on only if the tutorial still stands at `from`, so a second call for the same
// step returns false and skips nothing. The next step is the enumerator value plus one, which ties
// the order of TutorialStep to the order of the lesson; Done is the end and never advances.
bool GameManager::AdvanceTutorial(TutorialStep from) {
    if (tutorialIndex != from || from == TutorialStep::Done) return false;
    tutorialIndex = TutorialStep(int(from) + 1);
    return true;
}

void GameManager::StopAnimHand() {
    // The kill comes before the handle is cleared, since _sequence is what the hand methods use to
    // reach the running animation.
    if (_sequence) scene().Tweens().Kill(_sequence);
    _sequence = {};
    if (HandTransform) HandTransform->gameObject().SetActive(false);
}

// Points the hand at the first object of the hinted kind that is not in the tray yet. With one of
// the three copies already there, the search passes over it and takes the next in dragableObjects.
void GameManager::PlayAnimHand() {
    if (!isStartTutorial || tutorialIndex != TutorialStep::FirstTriple) return;
    const std::optional<int> kind = HintKind();
    DragableObject* next = nullptr;
    if (kind) {
        for (const Ref<DragableObject>& ref : dragableObjects) {
            DragableObject* obj = ref.Get();
            if (obj && obj->Index() == *kind && !InTray(*obj)) {
                next = obj;
                break;
            }
        }
    }
    scene().GetLog().Info(std::string("Play Anim Hand - Flag ") + (next ? "True" : "False"));
    // Nothing on the hand has been touched so far, so a missing target or reference leaves it as
    // it was.
    if (!next || !HandTransform || !StateGameRectTransform || !CameraMain) return;

    TweenService& tweens = scene().Tweens();
    // Two sequences left running would both drive the scale of the same hand.
    if (_sequence) tweens.Kill(_sequence);
    RectTransform& hand = *HandTransform;
    hand.gameObject().SetActive(true);
    // PlayAnimHandRotate fades the same image down to 0, so the hand could be invisible here
    // without this.
    if (Image* image = HandImage.Get()) image->SetAlpha(1);
    // The position is worked out once per call; the hand does not follow the object if it moves
    // afterwards.
    hand.anchoredPosition = WorldToCanvasPosition(*StateGameRectTransform, *CameraMain, next->transform().Position());
    hand.transform().SetLocalScale(1.0f);
    Sequence seq = tweens.CreateSequence(SequenceDef{.loops = -1, .target = hand.gameObject().Id()});
    // One pulse lasts 0.7 s: 0.4 s down to 0.9 and 0.3 s back to full size.
    seq.Append(tweens.Scale(TweenDef{.duration = 0.4f}, hand.transform(), 0.9f));
    seq.Append(tweens.Scale(TweenDef{.duration = 0.3f}, hand.transform(), 1.0f));
    _sequence = seq;
}

// Shows the swipe by sliding the hand from x -250 to 250 at a fixed height. With an image one pass
// takes 4.6 s: 0.3 fade in, 1.0 slide, 0.3 fade out and 3.0 pause. Without one the fades drop out
// and it takes 4.0 s.
void GameManager::PlayAnimHandRotate(float delay) {
    if (!HandTransform) return;
    TweenService& tweens = scene().Tweens();
    if (_sequence) tweens.Kill(_sequence);
    RectTransform& hand = *HandTransform;
    hand.gameObject().SetActive(true);
    hand.anchoredPosition = Vec2{-250, 158};
    // The tap pulse may have been killed halfway, with the hand still shrunk.
    hand.transform().SetLocalScale(1.0f);
    Image* image = HandImage.Get();
    // The hand is already active, so a zero alpha keeps it out of sight until the delay is over
    // and the first fade begins.
    if (image) image->SetAlpha(0);

    Sequence seq = tweens.CreateSequence(SequenceDef{.delay = delay, .loops = -1, .target = hand.gameObject().Id()});
    RectTransform* rt = &hand;
    if (image) {
        seq.Append(tweens.Fade(TweenDef{.duration = 0.3f, .target = image->gameObject().Id()},
                               [image] { return image->color; }, [image](const Color& c) { image->color = c; }, 1.0f));
    }
    seq.Append(tweens.To(TweenDef{.duration = 1.0f, .target = hand.gameObject().Id()},
                         [rt] { return rt->anchoredPosition.x; }, [rt](const float& x) { rt->anchoredPosition.x = x; },
                         250.0f));
    if (image) {
        seq.Append(tweens.Fade(TweenDef{.duration = 0.3f, .target = image->gameObject().Id()},
                               [image] { return image->color; }, [image](const Color& c) { image->color = c; }, 0.0f));
    }
    // The pause follows the fade-out, so a hand with an image waits unseen between two swipes.
    seq.AppendInterval(3.0f);
    _sequence = seq;
}

}  // namespace pl
