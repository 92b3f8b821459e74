#pragma once
// The scene's tween service: values, transforms, texts, paths and punches animated over
// time, sequences of them, and delayed calls. Deterministic and headless: time comes only
// from the scene's clock, once a frame.
//
//   TweenService& tweens = scene.Tweens();
//   tweens.Scale(TweenDef{.duration = 0.3f, .ease = Ease::OutBack}, panel.transform(), 1.0f);
//   // Any property: a getter and a setter. The target makes the raw pointer safe.
//   Outline* o = &outline;
//   tweens.To(TweenDef{.duration = 0.2f, .delay = 0.15f, .target = o->gameObject().Id()},
//             [o] { return o->width; }, [o](const float& w) { o->width = w; }, 5.0f);
//   tweens.DelayedCall(0.3f, [this] { OnContinue01(); }, /*realTime=*/true);
//   Transform& hand = handObject.transform();
//   TweenId pulse = tweens.CreateSequence(SequenceDef{.loops = -1})
//                       .Append(tweens.Scale(TweenDef{.duration = 0.4f}, hand, 0.9f))
//                       .Append(tweens.Scale(TweenDef{.duration = 0.3f}, hand, 1.0f));
//
// Sections: timing rules; creating tweens; sequences; control by handle, target and id.
//
// Timing rules
// - The scene calls Update once a frame, after the routines. Game-time tweens advance by
//   the scaled delta, real-time tweens by the real delta. While the time scale is 0 a
//   game-time tween does not move at all: it neither starts nor ends, and a game-time
//   delayed call of 0 s waits for the clock to run again.
// - A tween created during a frame (in a component's Update, a routine, a tween callback)
//   gets its first advance in the next frame's tween pass; one created between frames (a
//   test before Tick) advances in the next Tick. It writes nothing before that advance.
// - Its from-value is read when it starts playing, that is at the first advance after its
//   delay: a value changed before then is where the tween starts from.
// - Durations are seconds, not frames: the state at a moment does not depend on the frame
//   rate. Time left over past a loop's end runs on into the next loop, and a tween reaches
//   its exact end value on the frame its time is up.
// - Callbacks (onUpdate, onComplete, sequence callbacks) may create, kill or complete any
//   tween, themselves included; a tween's storage is kept until no callback is running.
//
// Targets. A tween may name the scene object it writes (TweenDef::target; the transform
// tweens name their transform's object). While that object is alive the getter and setter
// may use raw pointers into it: the service checks it is alive before every call. Once it
// has been destroyed the tween is dropped silently, with no callback, before it would touch
// it; killing or completing it afterwards does nothing and is safe.
//
// Completing. Complete jumps to the end state at once and fires onComplete once. An endless
// tween or sequence completes at the end of the loop it is in (the end value for Restart;
// for Yoyo the end the current pass was heading for). A tween still in its delay reads its
// from-value first, then jumps to the end.
//
// Sequences group tweens on one timeline (see Sequence.h). Their tweens are driven by the
// sequence: pause, play and complete the sequence, not its parts. Kill works on a part too
// (it is skipped from then on), and killing by target or id also reaches into sequences, so
// that nothing writes to an object after its tweens were killed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/ObjectId.h"
#include "platform/Sequence.h"
#include "platform/TweenDef.h"
#include "platform/TweenDriver.h"
#include "platform/TweenId.h"

namespace pl {

class Scene;
class Transform;

class TweenService {
public:
    explicit TweenService(Scene& scene);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Called by the scene once a frame.
    void Update();

    // --- Creating tweens -------------------------------------------------------------
    // Values through a getter/setter pair (any engine or UI property is a one-liner).
    TweenId To(TweenDef def, Getter<float> get, Setter<float> set, float end);
    TweenId To(TweenDef def, Getter<Vec2> get, Setter<Vec2> set, Vec2 end);
    TweenId To(TweenDef def, Getter<Vec3> get, Setter<Vec3> set, Vec3 end);
    TweenId To(TweenDef def, Getter<Color> get, Setter<Color> set, Color end);
    // A plain number from `from` to `to` that lives only in the tween: `onValue` receives
    // every step (a fill and its percent label, a counting score). Relative: to = from + to.
    TweenId Value(TweenDef def, float from, float to, Setter<float> onValue);
    // Slerp the short way round; relative composes `end` after the from-rotation.
    TweenId To(TweenDef def, Getter<Quat> get, Setter<Quat> set, Quat end);
    TweenId ToEuler(TweenDef def, Getter<Quat> get, Setter<Quat> set, Vec3 endDegrees,
                    RotateMode mode = RotateMode::Shortest);
    // Only the alpha; the colour is re-read on every write.
    TweenId Fade(TweenDef def, Getter<Color> get, Setter<Color> set, float endAlpha);
    // Types `endText` over the current text (TweenTextDriver.h has the exact steps).
    TweenId Text(TweenDef def, Getter<std::string> get, Setter<std::string> set, std::string endText);
    // From the current position through `path.points`; `orient` receives the look-along
    // rotation when path.orientToPath is set.
    TweenId Path(TweenDef def, Getter<Vec3> get, Setter<Vec3> set, PathDef path, Setter<Quat> orient = {});
    TweenId Punch(TweenDef def, Getter<Vec3> get, Setter<Vec3> set, PunchDef punch);
    // Any other property: the driver reads and writes it, the service does the timing.
    TweenId Drive(TweenDef def, std::unique_ptr<TweenDriver> driver);

    // Transforms. The target is the transform's object.
    TweenId Move(TweenDef def, Transform& t, Vec3 end);
    TweenId MoveLocal(TweenDef def, Transform& t, Vec3 end);
    TweenId Rotate(TweenDef def, Transform& t, Quat end);
    TweenId RotateEuler(TweenDef def, Transform& t, Vec3 endDegrees, RotateMode mode = RotateMode::Shortest);
    TweenId RotateLocal(TweenDef def, Transform& t, Quat end);
    TweenId RotateLocalEuler(TweenDef def, Transform& t, Vec3 endDegrees, RotateMode mode = RotateMode::Shortest);
    TweenId Scale(TweenDef def, Transform& t, Vec3 end);
    TweenId Scale(TweenDef def, Transform& t, float end) { return Scale(std::move(def), t, Vec3{end, end, end}); }
    // World position (and world rotation when oriented) along a path.
    TweenId MovePath(TweenDef def, Transform& t, PathDef path);
    TweenId MovePathLocal(TweenDef def, Transform& t, PathDef path);
    // Punches of the local position, local scale, and local rotation in Euler degrees.
    TweenId PunchPosition(TweenDef def, Transform& t, PunchDef punch);
    TweenId PunchScale(TweenDef def, Transform& t, PunchDef punch);
    TweenId PunchRotation(TweenDef def, Transform& t, PunchDef punch);

    // Calls `callback` once `seconds` have passed (game time unless realTime). A call of 0 s
    // fires in the next frame's tween pass. Kill it to cancel it; Complete fires it at once.
    TweenId DelayedCall(float seconds, TweenCallback callback, bool realTime = false);
    TweenId DelayedCall(DelayedCallDef def, TweenCallback callback);

    // --- Sequences -------------------------------------------------------------------
    // Build it in the frame you create it; it starts with the next tween pass.
    Sequence CreateSequence(SequenceDef def = {});

    // --- Control -----------------------------------------------------------------------
    // Alive: not yet completed or killed, and its target (if any) not destroyed.
    bool IsActive(TweenId id) const;
    // Active and neither it nor its sequence paused.
    bool IsPlaying(TweenId id) const;
    // Whether any active tween (a sequence's parts included) writes to this object.
    bool IsTweening(ObjectId target) const;
    bool IsTweening(std::string_view id) const;
    // Active tweens and sequences, not counting the parts of sequences.
    int ActiveCount() const;

    // By handle: true if the tween was active. Pause, Play and Complete refuse (false, and a
    // warning in the log) for a tween that is part of a sequence.
    bool Kill(TweenId id);
    bool Complete(TweenId id);
    bool Pause(TweenId id);
    bool Play(TweenId id);
    // By target object or by string id: the number of tweens acted on. Tweens created by
    // the callbacks that these calls fire are not included.
    int Kill(ObjectId target);
    int Complete(ObjectId target);
    int Pause(ObjectId target);
    int Play(ObjectId target);
    int Kill(std::string_view id);
    int Complete(std::string_view id);
    int Pause(std::string_view id);
    int Play(std::string_view id);
    int KillAll();

private:
    friend class Sequence;

    enum class Kind : uint8_t { Value, Call, Sequence };
    enum class Phase : uint8_t { Free, Alive, Dead };
    // Where a part of a sequence stands in the sequence's current pass.
    enum class Stage : uint8_t { Before, During, After };
    enum class Placement : uint8_t { Append, Join, Insert };

    struct Item {
        double time = 0;
        TweenId child;            // a tween, or
        TweenCallback callback;   // a callback
        bool fired = false;
    };

    // Ordered hot to cold: the pass reads the first two cache lines of each running tween.
    struct Record {
        uint32_t generation = 1;
        uint32_t index = 0;
        Phase phase = Phase::Free;
        Kind kind = Kind::Value;
        Stage stage = Stage::Before;
        bool paused = false;
        bool realTime = false;
        bool started = false;     // the delay is over and the from-value has been read
        bool advanced = false;    // has had a tween pass (or is a part of a sequence that has)
        bool completing = false;  // inside Complete: its own callbacks cannot complete it again
        LoopType loopType = LoopType::Restart;
        Ease ease = kDefaultEase;
        int loops = 1;
        double duration = 0;  // one loop; for a sequence, one pass of its timeline
        double delay = 0;
        double elapsed = 0;
        // The loop the value was last drawn in, and where it began (seconds after the delay).
        int64_t loopIndex = 0;
        double loopStart = 0;
        int64_t createdFrame = 0;
        ObjectId target;
        TweenId parent;
        std::unique_ptr<TweenDriver> driver;
        std::shared_ptr<const AnimationCurve> curve;
        TweenCallback onUpdate;
        TweenCallback onComplete;
        std::string id;
        // Sequences only.
        std::vector<Item> items;
        double lastAdd = 0;  // where Join places the next part
        double position = 0;
        int64_t loop = 0;
    };

    // Records live in fixed pages so that their addresses never move: a callback may create
    // tweens (growing the store) while the service is inside another record.
    static constexpr uint32_t kPageBits = 8;
    static constexpr uint32_t kPageSize = 1u << kPageBits;
    struct Page {
        Record records[kPageSize];
    };

    Record& At(uint32_t index) const { return pages_[index >> kPageBits]->records[index & (kPageSize - 1)]; }
    Record* FindAlive(TweenId id) const;
    TweenId Create(Kind kind, TweenDef&& def);
    TweenId CreateValue(TweenDef&& def, std::unique_ptr<TweenDriver> driver);
    bool TargetAlive(const Record& r) const;
    static double FullLength(const Record& r);
    static int EffectiveLoops(const Record& r);
    float EaseOf(const Record& r, double p) const;

    void Advance(Record& r, double dt);
    void RenderValue(Record& r, double time);
    void ApplyAt(Record& r, int64_t loop, double t);
    void RenderSequence(Record& s, double time);
    void SequenceGoto(Record& s, double from, double to);
    void Rewind(Record& s);
    void GotoPart(Record& part, double local);
    void Finish(Record& r);
    void CompleteRecord(Record& r);
    void KillRecord(Record& r);
    void Sweep();

    template <class Match>
    int KillWhere(Match match);
    template <class Match, class Op>
    int ForEachTop(Match match, Op op);

    // Sequence building, used by Sequence.
    void SequenceAdd(TweenId seq, TweenId part, Placement placement, double time);
    void SequenceAddCallback(TweenId seq, TweenCallback callback, Placement placement, double time);
    void SequenceInterval(TweenId seq, double seconds, bool prepend);
    double SequenceDuration(TweenId seq) const;
    Record* SequenceForBuilding(TweenId seq);

    Scene& scene_;
    std::vector<std::unique_ptr<Page>> pages_;
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> pendingFree_;
    // Top-level tweens in creation order; dead entries are dropped at the end of each pass.
    std::vector<TweenId> running_;
    // Some entry of running_ has ended or joined a sequence since the last clean-up.
    bool runningStale_ = false;
    // Nesting of callbacks and passes; records are only freed when it is back to zero.
    int depth_ = 0;
};

}  // namespace pl
