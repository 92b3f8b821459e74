// Sections: store and creation; the frame pass; value tweens; sequences; ending tweens;
// control by handle, target and id; sequence building.
#include "platform/TweenService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/TweenEulerDriver.h"
#include "platform/TweenFadeDriver.h"
#include "platform/TweenPathDriver.h"
#include "platform/TweenPunchDriver.h"
#include "platform/TweenTextDriver.h"
#include "platform/TweenValueDriver.h"

namespace pl {

namespace {

// Times are summed from float frame deltas; 0.7f is a hair under 0.7 while seven 0.1f
// frames are a hair over. A tolerance of 10 microseconds (far below any frame) makes a
// boundary that is due on a frame land on that frame.
constexpr double kEps = 1e-5;
// Full length of an endless tween. Elapsed time never reaches infinity, so the done test in
// Advance stays false without a special case.
constexpr double kEndless = std::numeric_limits<double>::infinity();
// A frame that crosses more loop boundaries than this skips the passes in between (their
// callbacks included) instead of replaying each one.
constexpr int64_t kMaxReplayedPasses = 64;

// Loop types other than Restart alternate: even loops run forward, odd ones backward.
bool PassForward(LoopType type, int64_t loop) { return type == LoopType::Restart || loop % 2 == 0; }

// Loop index and time within that loop for `u` seconds after the delay. Past the last loop
// of a finite tween it stays at the end of the last loop.
void LoopPosition(double u, double length, int loops, int64_t& loop, double& t) {
    // Dividing by a zero length must be avoided. The tween counts as being in its last loop (index
    // 2 of 3), or in loop 0 when endless; ApplyAt and RenderSequence treat a zero length as
    // progress 1.
    if (length <= 0) {
        loop = loops > 0 ? loops - 1 : 0;
        t = 0;
        return;
    }
    // For u = 2.5 and a length of 1 this gives loop 2 and t = 0.5.
    loop = int64_t(std::floor(u / length));
    t = u - double(loop) * length;
    // On a boundary up to rounding, the next loop has begun: the frame that lands there
    // shows the same thing whichever way the sum of its deltas rounded.
    if (t > length - kEps) {
        ++loop;
        t = 0;
    }
    // The division can round up to a whole number that u has not quite reached, which leaves a
    // tiny negative remainder.
    if (t < 0) t = 0;
    // With 3 loops of 1 s, u = 3 comes out as loop 3 at t = 0. It is turned into loop 2 at t = 1,
    // so the last frame shows the end of the last pass and not the start of a fourth.
    if (loops > 0 && loop >= loops) {
        loop = loops - 1;
        t = length;
    }
}

}  // namespace

// --- Store and creation ----------------------------------------------------------------

TweenService::TweenService(Scene& scene) : scene_(scene) {}

// Raising depth_ for good keeps Sweep from running, so no slot is freed or reused while the
// records are being emptied. The first loop ends every tween before the second destroys anything,
// because a destructor that calls back in may ask about a tween further down the store.
TweenService::~TweenService() {
    // Callbacks and drivers may own objects whose destructors call back in here; they find
    // the store intact and every tween already ended.
    ++depth_;
    for (uint32_t i = 0; i < slotCount_; ++i) At(i).phase = Phase::Dead;
    for (uint32_t i = 0; i < slotCount_; ++i) {  // also reaches tweens made meanwhile
        Record& r = At(i);
        r.phase = Phase::Dead;
        r.onUpdate = nullptr;
        r.onComplete = nullptr;
        r.driver.reset();
        r.items.clear();
    }
}

// Turns a handle into its record, or null when the tween has ended. Sweep raises the generation of
// a slot it frees, so an old handle to a reused slot does not match the new tween in it. The other
// methods go through here before they touch a record they hold by id.
TweenService::Record* TweenService::FindAlive(TweenId id) const {
    if (id.IsNull() || id.index >= slotCount_) return nullptr;
    Record& r = At(id.index);
    return r.generation == id.generation && r.phase == Phase::Alive ? &r : nullptr;
}

// A tween without a target has nothing to outlive and counts as alive.
bool TweenService::TargetAlive(const Record& r) const { return r.target.IsNull() || scene_.IsAlive(r.target); }

int TweenService::EffectiveLoops(const Record& r) {
    // A sequence with nothing on its timeline cannot loop: it plays once.
    if (r.kind == Kind::Sequence && r.duration <= 0) return 1;
    return r.loops;
}

// The delay is waited once, in front of the first loop, and is not repeated. A delay of 0.5 s with
// 3 loops of 2 s gives 6.5 s.
double TweenService::FullLength(const Record& r) {
    const int loops = EffectiveLoops(r);
    if (loops < 0) return kEndless;
    return r.delay + r.duration * double(loops);
}

// A custom curve takes precedence over the named ease. Only value tweens come through here;
// RenderSequence evaluates a sequence's ease itself.
float TweenService::EaseOf(const Record& r, double p) const {
    return r.curve ? r.curve->Evaluate(float(p)) : Easing::Evaluate(r.ease, float(p));
}

// Takes a slot and sets its record up for a new tween. Slots are reused, so a field added to
// Record must also be reset here or in Sweep, or it carries over from the tween that had the slot
// before. Driver and items are not touched here because Sweep has already emptied them.
TweenId TweenService::Create(Kind kind, TweenDef&& def) {
    PL_ASSERT(def.duration >= 0 && std::isfinite(def.duration) && "A tween duration must be a finite number of seconds >= 0");
    PL_ASSERT(def.delay >= 0 && std::isfinite(def.delay) && "A tween delay must be a finite number of seconds >= 0");
    PL_ASSERT(def.loops >= -1 && "Loops are a count >= 1, or -1 for endless");
    PL_ASSERT(!(def.loops < 0 && def.duration <= 0 && kind != Kind::Sequence) &&
              "An endless tween needs a duration > 0");
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // Records sit in separately allocated pages, so a Record reference stays valid when a
        // callback creates tweens and the store grows.
        if ((slotCount_ >> kPageBits) >= pages_.size()) pages_.push_back(std::make_unique<Page>());
        index = slotCount_++;
    }
    Record& r = At(index);
    r.index = index;
    r.phase = Phase::Alive;
    r.kind = kind;
    r.stage = Stage::Before;
    r.paused = false;
    r.realTime = def.realTime;
    r.started = false;
    r.advanced = false;
    r.completing = false;
    r.loopType = def.loopType;
    r.ease = def.ease;
    // Zero loops, which the assert lets through, means one.
    r.loops = def.loops == 0 ? 1 : def.loops;
    r.duration = def.duration;
    r.delay = def.delay;
    r.elapsed = 0;
    r.loopIndex = 0;
    r.loopStart = 0;
    // Update leaves a tween alone in the frame it was made. That gives the caller the rest of the
    // frame to put it into a sequence before it has moved.
    r.createdFrame = scene_.Time().frameCount();
    r.target = def.target;
    r.parent = {};
    r.id = std::move(def.id);
    r.curve = std::move(def.curve);
    r.onUpdate = std::move(def.onUpdate);
    r.onComplete = std::move(def.onComplete);
    r.lastAdd = 0;
    r.position = 0;
    r.loop = 0;
    const TweenId id{index, r.generation};
    // New ids go to the back, so Update advances tweens in order of creation, and passes that
    // fixed their count beforehand do not reach them. Parts of a sequence start out in this list
    // too and are dropped from it by Update.
    running_.push_back(id);
    return id;
}

// The driver can be attached after Create because nothing renders a tween between the two
// statements. A Value record without a driver would fail in RenderValue, which calls it without a
// check.
TweenId TweenService::CreateValue(TweenDef&& def, std::unique_ptr<TweenDriver> driver) {
    const TweenId id = Create(Kind::Value, std::move(def));
    At(id.index).driver = std::move(driver);
    return id;
}

TweenId TweenService::Drive(TweenDef def, std::unique_ptr<TweenDriver> driver) {
    PL_ASSERT(driver != nullptr && "Drive needs a driver that reads and writes the property");
    return CreateValue(std::move(def), std::move(driver));
}

#define PL_TWEEN_ACCESSORS(get, set) \
    PL_ASSERT((get) && (set) && "A tween needs both a getter and a setter for its property")

// This and the other property tweens only wrap the accessors in a driver. The driver's Capture is
// called by RenderValue when the delay has passed, or by CompleteRecord if the tween is completed
// earlier, so the start is taken at that moment and not at creation.
TweenId TweenService::To(TweenDef def, Getter<float> get, Setter<float> set, float end) {
    PL_TWEEN_ACCESSORS(get, set);
    const bool rel = def.relative;
    return CreateValue(std::move(def), std::make_unique<TweenValueDriver<float>>(std::move(get), std::move(set), end, rel));
}

TweenId TweenService::To(TweenDef def, Getter<Vec2> get, Setter<Vec2> set, Vec2 end) {
    PL_TWEEN_ACCESSORS(get, set);
    const bool rel = def.relative;
    return CreateValue(std::move(def), std::make_unique<TweenValueDriver<Vec2>>(std::move(get), std::move(set), end, rel));
}

TweenId TweenService::To(TweenDef def, Getter<Vec3> get, Setter<Vec3> set, Vec3 end) {
    PL_TWEEN_ACCESSORS(get, set);
    const bool rel = def.relative;
    return CreateValue(std::move(def), std::make_unique<TweenValueDriver<Vec3>>(std::move(get), std::move(set), end, rel));
}

TweenId TweenService::To(TweenDef def, Getter<Color> get, Setter<Color> set, Color end) {
    PL_TWEEN_ACCESSORS(get, set);
    const bool rel = def.relative;
    return CreateValue(std::move(def), std::make_unique<TweenValueDriver<Color>>(std::move(get), std::move(set), end, rel));
}

// There is no property to read, so the getter simply returns the fixed `from`; the rest is an
// ordinary float tween with the callback as its setter.
TweenId TweenService::Value(TweenDef def, float from, float to, Setter<float> onValue) {
    PL_ASSERT(onValue && "A value tween needs a callback to hand its steps to");
    const bool rel = def.relative;
    return CreateValue(std::move(def), std::make_unique<TweenValueDriver<float>>([from] { return from; },
                                                                                 std::move(onValue), to, rel));
}

TweenId TweenService::To(TweenDef def, Getter<Quat> get, Setter<Quat> set, Quat end) {
    PL_TWEEN_ACCESSORS(get, set);
    const bool rel = def.relative;
    return CreateValue(std::move(def), std::make_unique<TweenValueDriver<Quat>>(std::move(get), std::move(set), end, rel));
}

TweenId TweenService::ToEuler(TweenDef def, Getter<Quat> get, Setter<Quat> set, Vec3 endDegrees, RotateMode mode) {
    PL_TWEEN_ACCESSORS(get, set);
    const bool rel = def.relative;
    return CreateValue(std::move(def),
                       std::make_unique<TweenEulerDriver>(std::move(get), std::move(set), endDegrees, mode, rel));
}

TweenId TweenService::Fade(TweenDef def, Getter<Color> get, Setter<Color> set, float endAlpha) {
    PL_TWEEN_ACCESSORS(get, set);
    const bool rel = def.relative;
    return CreateValue(std::move(def), std::make_unique<TweenFadeDriver>(std::move(get), std::move(set), endAlpha, rel));
}

// The driver is not told about def.relative, so that flag has no effect on a text tween.
TweenId TweenService::Text(TweenDef def, Getter<std::string> get, Setter<std::string> set, std::string endText) {
    PL_TWEEN_ACCESSORS(get, set);
    return CreateValue(std::move(def),
                       std::make_unique<TweenTextDriver>(std::move(get), std::move(set), std::move(endText)));
}

TweenId TweenService::Path(TweenDef def, Getter<Vec3> get, Setter<Vec3> set, PathDef path, Setter<Quat> orient) {
    PL_TWEEN_ACCESSORS(get, set);
    PL_ASSERT(!(path.orientToPath && !orient) && "orientToPath needs a rotation setter to turn the target");
    const bool rel = def.relative;
    return CreateValue(std::move(def), std::make_unique<TweenPathDriver>(std::move(get), std::move(set),
                                                                         std::move(path), rel, std::move(orient)));
}

// A punch returns to where it began, so it takes no end value, and def.relative is not passed on.
TweenId TweenService::Punch(TweenDef def, Getter<Vec3> get, Setter<Vec3> set, PunchDef punch) {
    PL_TWEEN_ACCESSORS(get, set);
    return CreateValue(std::move(def), std::make_unique<TweenPunchDriver>(std::move(get), std::move(set), punch));
}

#undef PL_TWEEN_ACCESSORS

namespace {
// The transform tweens always name the transform's object: their setters hold a pointer
// into it, and only the target check keeps that pointer from outliving the object.
void TargetTransform(TweenDef& def, Transform& t) {
    // Overwriting an empty target here is what ties the tween to the object. TargetAlive then ends
    // it once the scene no longer reports that object alive, before a setter is called through the
    // raw Transform pointer.
    const ObjectId owner = t.gameObject().Id();
    PL_ASSERT((def.target.IsNull() || def.target == owner) &&
              "A transform tween targets the transform's own object; leave TweenDef::target empty");
    def.target = owner;
}
}  // namespace

TweenId TweenService::Move(TweenDef def, Transform& t, Vec3 end) {
    TargetTransform(def, t);
    // The lambdas capture the pointer by value. Capturing the parameter `t` or the local `p` by
    // reference would leave them dangling, since they run long after this call has returned.
    Transform* p = &t;
    return To(std::move(def), [p] { return p->Position(); }, [p](const Vec3& v) { p->SetPosition(v); }, end);
}

TweenId TweenService::MoveLocal(TweenDef def, Transform& t, Vec3 end) {
    TargetTransform(def, t);
    Transform* p = &t;
    return To(std::move(def), [p] { return p->LocalPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, end);
}

TweenId TweenService::Rotate(TweenDef def, Transform& t, Quat end) {
    TargetTransform(def, t);
    Transform* p = &t;
    return To(std::move(def), [p] { return p->Rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, end);
}

TweenId TweenService::RotateEuler(TweenDef def, Transform& t, Vec3 endDegrees, RotateMode mode) {
    TargetTransform(def, t);
    Transform* p = &t;
    return ToEuler(std::move(def), [p] { return p->Rotation(); }, [p](const Quat& q) { p->SetRotation(q); },
                   endDegrees, mode);
}

TweenId TweenService::RotateLocal(TweenDef def, Transform& t, Quat end) {
    TargetTransform(def, t);
    Transform* p = &t;
    return To(std::move(def), [p] { return p->LocalRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); },
              end);
}

TweenId TweenService::RotateLocalEuler(TweenDef def, Transform& t, Vec3 endDegrees, RotateMode mode) {
    TargetTransform(def, t);
    Transform* p = &t;
    return ToEuler(std::move(def), [p] { return p->LocalRotation(); },
                   [p](const Quat& q) { p->SetLocalRotation(q); }, endDegrees, mode);
}

TweenId TweenService::Scale(TweenDef def, Transform& t, Vec3 end) {
    TargetTransform(def, t);
    Transform* p = &t;
    return To(std::move(def), [p] { return p->LocalScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, end);
}

// A rotation setter is passed in any case, which satisfies the check in Path; whether the object
// turns is decided by path.orientToPath.
TweenId TweenService::MovePath(TweenDef def, Transform& t, PathDef path) {
    TargetTransform(def, t);
    Transform* p = &t;
    return Path(std::move(def), [p] { return p->Position(); }, [p](const Vec3& v) { p->SetPosition(v); },
                std::move(path), [p](const Quat& q) { p->SetRotation(q); });
}

// Position and rotation are both local here. Mixing a local position with a world rotation would
// turn the object in the wrong space whenever its parent is rotated.
TweenId TweenService::MovePathLocal(TweenDef def, Transform& t, PathDef path) {
    TargetTransform(def, t);
    Transform* p = &t;
    return Path(std::move(def), [p] { return p->LocalPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); },
                std::move(path), [p](const Quat& q) { p->SetLocalRotation(q); });
}

TweenId TweenService::PunchPosition(TweenDef def, Transform& t, PunchDef punch) {
    TargetTransform(def, t);
    Transform* p = &t;
    return Punch(std::move(def), [p] { return p->LocalPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); },
                 punch);
}

TweenId TweenService::PunchScale(TweenDef def, Transform& t, PunchDef punch) {
    TargetTransform(def, t);
    Transform* p = &t;
    return Punch(std::move(def), [p] { return p->LocalScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, punch);
}

// The punch is added to the local Euler angles as a plain vector, so its components are angles
// about the axes and not a rotation to be composed.
TweenId TweenService::PunchRotation(TweenDef def, Transform& t, PunchDef punch) {
    TargetTransform(def, t);
    Transform* p = &t;
    return Punch(std::move(def), [p] { return p->LocalEulerAngles(); },
                 [p](const Vec3& v) { p->SetLocalEulerAngles(v); }, punch);
}

TweenId TweenService::DelayedCall(float seconds, TweenCallback callback, bool realTime) {
    return DelayedCall(DelayedCallDef{.seconds = seconds, .realTime = realTime}, std::move(callback));
}

// A delayed call is a record without a driver: the wait is its duration and the callback its
// onComplete. Advance only counts the time and Finish makes the call. If the target dies first,
// the record is killed and the callback does not run. Inside a sequence, SequenceGoto calls it
// instead.
TweenId TweenService::DelayedCall(DelayedCallDef def, TweenCallback callback) {
    PL_ASSERT(def.seconds >= 0 && std::isfinite(def.seconds) && "A delayed call waits a finite number of seconds >= 0");
    return Create(Kind::Call, TweenDef{.duration = def.seconds,
                                       .realTime = def.realTime,
                                       .target = def.target,
                                       .id = std::move(def.id),
                                       .onComplete = std::move(callback)});
}

Sequence TweenService::CreateSequence(SequenceDef def) {
    PL_ASSERT(def.delay >= 0 && std::isfinite(def.delay) && "A sequence delay must be a finite number of seconds >= 0");
    // The duration starts at 0 and grows as the building methods add parts. Create therefore
    // exempts sequences from the rule that an endless tween needs a duration, and EffectiveLoops
    // covers one that stays empty.
    const TweenId id = Create(Kind::Sequence, TweenDef{.duration = 0,
                                                       .delay = def.delay,
                                                       .ease = def.ease,
                                                       .realTime = def.realTime,
                                                       .loops = def.loops,
                                                       .loopType = def.loopType,
                                                       .target = def.target,
                                                       .id = std::move(def.id),
                                                       .onUpdate = std::move(def.onUpdate),
                                                       .onComplete = std::move(def.onComplete)});
    return Sequence(*this, id);
}

// --- The frame pass ----------------------------------------------------------------------

void TweenService::Update() {
    const EngineClock& clock = scene_.Time();
    const int64_t frame = clock.frameCount();
    const double gameDt = clock.deltaTime();
    const double realDt = clock.unscaledDeltaTime();
    ++depth_;
    // Tweens created by callbacks during this pass are appended behind `n` and wait for
    // the next frame anyway.
    const size_t n = running_.size();
    // Callbacks can append to running_ and make it reallocate, so the loop goes by index and looks
    // each id up afresh; an iterator could be left dangling.
    for (size_t i = 0; i < n; ++i) {
        Record* r = FindAlive(running_[i]);
        // Parts are moved by their sequence. Advancing them here as well would run them twice.
        if (!r || !r->parent.IsNull() || r->createdFrame >= frame) continue;
        if (!TargetAlive(*r)) {
            KillRecord(*r);
            continue;
        }
        // A clock that stands still (time scale 0 for game time) moves nothing: a game-time
        // tween neither starts nor ends while the game is stopped, not even one of 0 s.
        const double dt = r->realTime ? realDt : gameDt;
        if (r->paused || dt <= 0) continue;
        Advance(*r, dt);
    }
    // List cleanup waits until the pass is over, because erasing entries during it would shift the
    // indices still to be visited. Until then, dead ids stay in running_ and are passed over by
    // FindAlive.
    --depth_;
    if (runningStale_) {
        runningStale_ = false;
        // Parts that have joined a sequence leave the list as well. From here on they are reached
        // only through the items of that sequence.
        std::erase_if(running_, [this](TweenId id) {
            const Record* r = FindAlive(id);
            return !r || !r->parent.IsNull();
        });
    }
    Sweep();
}

// Moves one top-level tween on by dt and ends it when its time is up. Setting `advanced` also
// closes the building phase: a sequence takes no more parts after this, and the tween can no
// longer be put into one.
void TweenService::Advance(Record& r, double dt) {
    r.advanced = true;
    r.elapsed += dt;
    const double full = FullLength(r);
    const bool done = r.elapsed >= full - kEps;
    // Without this snap to the exact length, the last render could fall just short of the end or
    // run past it.
    if (done) r.elapsed = full;
    if (r.kind == Kind::Value) {
        RenderValue(r, r.elapsed);
    } else if (r.kind == Kind::Sequence) {
        RenderSequence(r, r.elapsed);
    }
    // A setter or onUpdate may have killed the tween during the render, and a killed tween must
    // not report completion.
    if (done && r.phase == Phase::Alive) Finish(r);
}

// --- Value tweens ------------------------------------------------------------------------

void TweenService::RenderValue(Record& r, double time) {
    // The start value is captured once and `started` is not cleared afterwards. Further loops, and
    // repeats within a looping sequence, replay from that same value instead of from wherever the
    // last pass ended.
    if (!r.started) {
        if (time < r.delay - kEps) return;
        r.started = true;
        r.driver->Capture();
        // The getter is the caller's code and may have killed this tween.
        if (r.phase != Phase::Alive) return;
    }
    const double u = std::max(0.0, time - r.delay);
    int64_t loop;
    double t;
    // With loopStart = 1 and a duration of 0.5, u = 1.2 is still inside and t is 0.2. The last
    // moments before the boundary are left to LoopPosition, which moves them into the next loop. A
    // sequence running backward can bring u below loopStart, which also ends up there.
    if (u >= r.loopStart && u < r.loopStart + r.duration - kEps) {
        // Still in the loop of the last frame: skip the division.
        loop = r.loopIndex;
        t = u - r.loopStart;
    } else {
        LoopPosition(u, r.duration, EffectiveLoops(r), loop, t);
        r.loopIndex = loop;
        r.loopStart = double(loop) * r.duration;
    }
    ApplyAt(r, loop, t);
}

void TweenService::ApplyAt(Record& r, int64_t loop, double t) {
    // A tween of zero length has no fraction to compute and goes straight to its end.
    double p = r.duration > 0 ? t / r.duration : 1;
    if (t >= r.duration - kEps) p = 1;
    // Mirroring comes before easing, so a backward pass retraces the curve of the forward pass.
    // For a 2 s duration, t = 0.5 in loop 1 gives p = 0.25, then 0.75, and the ease is evaluated
    // at 0.75.
    if (!PassForward(r.loopType, loop)) p = 1 - p;
    r.driver->Apply(EaseOf(r, p));
    if (r.phase == Phase::Alive && r.onUpdate) r.onUpdate();
}

// --- Sequences ---------------------------------------------------------------------------

void TweenService::GotoPart(Record& part, double local) {
    // Delayed calls have nothing to show, and SequenceAdd refuses sequences as parts, so only
    // value tweens need rendering. `local` counts from the part's place on the timeline and
    // includes its own delay.
    if (part.kind == Kind::Value) RenderValue(part, local);
}

void TweenService::RenderSequence(Record& s, double time) {
    if (!s.started) {
        if (time < s.delay - kEps) return;
        s.started = true;
        // `loop` is the pass being played and `position` the place reached on the timeline.
        // Together they tell the next frame which stretch it still has to cover.
        s.loop = 0;
        s.position = 0;
    }
    const double length = s.duration;
    int64_t loop;
    double t;
    LoopPosition(std::max(0.0, time - s.delay), length, EffectiveLoops(s), loop, t);
    if (loop - s.loop > kMaxReplayedPasses) {
        // Keep the parity so that a Yoyo stays on the right side.
        s.loop += ((loop - s.loop - 1) / 2) * 2;
    }
    // Each pass the frame has crossed is played to its end first, so parts reach their final
    // values and callbacks fire even when a long frame jumps over them.
    while (s.loop < loop) {
        const bool forward = PassForward(s.loopType, s.loop);
        SequenceGoto(s, s.position, forward ? length : 0);
        if (s.phase != Phase::Alive) return;
        s.position = forward ? length : 0;
        // A restarting sequence puts its parts back and begins at 0 again. Otherwise the position
        // stays where the pass ended, and the next pass travels back from there.
        if (s.loopType == LoopType::Restart) {
            Rewind(s);
            if (s.phase != Phase::Alive) return;
            s.position = 0;
        }
        ++s.loop;
    }
    double p = length > 0 ? t / length : 1;
    if (!PassForward(s.loopType, loop)) p = 1 - p;
    // Some eases overshoot, but there is nothing on the timeline before 0 or after its end, so the
    // eased value is held within the range. An ease that dips makes the position step back, which
    // SequenceGoto handles as backward travel.
    if (s.ease != Ease::Linear) p = std::clamp(double(Easing::Evaluate(s.ease, float(p))), 0.0, 1.0);
    const double position = p * length;
    SequenceGoto(s, s.position, position);
    if (s.phase != Phase::Alive) return;
    s.position = position;
    if (s.onUpdate) s.onUpdate();
}

// Moves the timeline from one position to another. Going forward, items are visited in time order,
// and going backward in reverse, so where parts overlap on one property the one later in travel
// writes last. After each call that can run user code, the sequence is checked, because it may
// have been killed. Its items remain readable until Sweep, which waits for depth_ to return to 0.
void TweenService::SequenceGoto(Record& s, double from, double to) {
    if (to >= from) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            Item& it = s.items[i];
            if (it.callback) {
                if (!it.fired && to >= it.time - kEps) {
                    // The flag is set before the call, so a callback that completes its own
                    // sequence does not fire itself a second time.
                    it.fired = true;
                    it.callback();
                    if (s.phase != Phase::Alive) return;
                }
                continue;
            }
            Record* c = FindAlive(it.child);
            // A part that has ended stays alive for later loops but is not rendered again, so it
            // does not overwrite what follows it on the same property.
            if (!c || c->stage == Stage::After) continue;
            const double local = to - it.time;
            if (local < c->delay - kEps) continue;
            if (!TargetAlive(*c)) {
                // Only this part is dropped. The sequence plays on, and its duration keeps the
                // gap.
                KillRecord(*c);
                continue;
            }
            const double full = FullLength(*c);
            // A part at 1.0 s that lasts 0.5 s has local = 0.6 when the timeline jumps to 1.6. It
            // is rendered at 0.5, so its end value is set although no frame landed on it.
            const bool end = local >= full - kEps;
            c->advanced = true;
            GotoPart(*c, end ? full : local);
            if (s.phase != Phase::Alive) return;
            if (c->phase != Phase::Alive) continue;
            c->stage = end ? Stage::After : Stage::During;
            // Runs each time the part ends in forward travel, so once per forward pass in a
            // looping sequence. The backward branch below does not call it.
            if (end && c->onComplete) {
                c->onComplete();
                if (s.phase != Phase::Alive) return;
            }
        }
        return;
    }
    for (size_t i = s.items.size(); i-- > 0;) {
        Item& it = s.items[i];
        if (it.callback) {
            // Travelling back over a callback does not call it but arms it again. In a Yoyo it
            // therefore fires on pass 0, is armed on pass 1 and fires again on pass 2.
            if (it.fired && to <= it.time + kEps) it.fired = false;
            continue;
        }
        Record* c = FindAlive(it.child);
        if (!c || c->stage == Stage::Before) continue;
        const double local = to - it.time;
        const double full = FullLength(*c);
        // The timeline has moved back but is still beyond the end of this part, so there is
        // nothing to undo yet.
        if (local >= full && c->stage == Stage::After) continue;
        if (!TargetAlive(*c)) {
            KillRecord(*c);
            continue;
        }
        // Once the timeline is at or before the moment the part's delay ends, the part is rendered
        // at exactly that moment and marked as not begun. Later backward steps then leave it
        // alone, and a forward one can play it again.
        const bool atStart = local <= c->delay + kEps;
        GotoPart(*c, atStart ? c->delay : local);
        if (s.phase != Phase::Alive) return;
        if (c->phase != Phase::Alive) continue;
        c->stage = atStart ? Stage::Before : Stage::During;
    }
}

// Prepares a Restart sequence for its next pass. Going from last to first matters when several
// parts drive one property: with moves A to B and then B to C, the first part writes last and
// leaves the property at A. No part's onComplete is called, but parts are rendered, so their
// onUpdate does run.
void TweenService::Rewind(Record& s) {
    for (size_t i = s.items.size(); i-- > 0;) {
        Item& it = s.items[i];
        if (it.callback) {
            it.fired = false;
            continue;
        }
        Record* c = FindAlive(it.child);
        if (!c || c->stage == Stage::Before) continue;
        if (!TargetAlive(*c)) {
            KillRecord(*c);
            continue;
        }
        GotoPart(*c, c->delay);
        if (s.phase != Phase::Alive) return;
        if (c->phase == Phase::Alive) c->stage = Stage::Before;
    }
}

// --- Ending tweens -----------------------------------------------------------------------

void TweenService::Finish(Record& r) {
    // The target may have died in the last render. In that case the tween ends without its
    // onComplete.
    if (!TargetAlive(r)) {
        KillRecord(r);
        return;
    }
    // Dead before the callback runs: completing or killing itself from there is a no-op,
    // and IsActive already answers false.
    KillRecord(r);
    // The callback still exists although the record is dead: both callers hold depth_ above zero,
    // so Sweep cannot have cleared it yet.
    if (r.onComplete) r.onComplete();
}

void TweenService::CompleteRecord(Record& r) {
    // Setters and callbacks run from in here may ask to complete the same tween again; the flag
    // ends that recursion.
    if (r.completing) return;
    r.completing = true;
    ++depth_;
    if (!TargetAlive(r)) {
        KillRecord(r);
    } else if (r.kind == Kind::Value) {
        // A tween completed during its delay has no start value yet, and its driver needs one
        // before Apply.
        if (!r.started) {
            r.started = true;
            r.driver->Capture();
        }
        if (r.phase == Phase::Alive) {
            const int loops = EffectiveLoops(r);
            // A finite tween jumps to the end of its last loop. For a Yoyo of 2 loops that is a
            // backward pass, so it ends on the start value. An endless tween has no last loop and
            // finishes the one it is in.
            int64_t loop = loops - 1;
            if (loops < 0) {
                double t;
                LoopPosition(std::max(0.0, r.elapsed - r.delay), r.duration, loops, loop, t);
            }
            ApplyAt(r, loop, r.duration);
        }
    } else if (r.kind == Kind::Sequence) {
        // An endless sequence plays out its current pass, to the far end or back to 0 depending on
        // the direction. A finite one is rendered at its full length, which runs through the
        // remaining passes and their callbacks within the replay limit.
        if (EffectiveLoops(r) < 0) {
            if (!r.started) {
                r.started = true;
                r.loop = 0;
                r.position = 0;
            }
            SequenceGoto(r, r.position, PassForward(r.loopType, r.loop) ? r.duration : 0);
        } else {
            RenderSequence(r, FullLength(r));
        }
    }
    if (r.phase == Phase::Alive) Finish(r);
    --depth_;
    Sweep();
}

// Ends a tween without calling onComplete. The record is only marked and queued, since the kill
// may come from one of its own callbacks, and destroying that while it runs would pull its
// captures away. The caller has to see to it that Sweep follows.
void TweenService::KillRecord(Record& r) {
    // Also keeps a slot from being queued twice, which would later hand it to two tweens.
    if (r.phase != Phase::Alive) return;
    r.phase = Phase::Dead;
    pendingFree_.push_back(r.index);
    runningStale_ = true;
    // Parts are moved by their sequence alone and would be stranded without it.
    if (r.kind == Kind::Sequence) {
        for (const Item& it : r.items) {
            if (Record* c = FindAlive(it.child)) KillRecord(*c);
        }
    }
}

void TweenService::Sweep() {
    // Somewhere up the call stack a pass may still hold references to records. Only the outermost
    // call frees them.
    if (depth_ > 0) return;
    // Destroying a record's callbacks may run destructors that kill more tweens; they land
    // in pendingFree_ and are freed by this same loop.
    ++depth_;
    while (!pendingFree_.empty()) {
        // The index is taken off the list before anything is destroyed, because those destructors
        // may push further entries onto it.
        const uint32_t index = pendingFree_.back();
        pendingFree_.pop_back();
        Record& r = At(index);
        r.onUpdate = nullptr;
        r.onComplete = nullptr;
        r.driver.reset();
        r.curve.reset();
        r.items.clear();
        r.id.clear();
        r.phase = Phase::Free;
        // From here on, old handles to this slot no longer match. A counter that wraps to 0 goes
        // on from 1.
        if (++r.generation == 0) r.generation = 1;
        // The slot is offered for reuse only after its contents are gone, so a tween created by
        // one of the destructors above cannot land in a half-cleared record.
        freeSlots_.push_back(index);
    }
    --depth_;
}

// --- Control by handle, target and id ----------------------------------------------------

bool TweenService::IsActive(TweenId id) const {
    const Record* r = FindAlive(id);
    return r && TargetAlive(*r);
}

// A part has no pause state of its own and follows its sequence. A tween still waiting out its
// delay counts as playing.
bool TweenService::IsPlaying(TweenId id) const {
    const Record* r = FindAlive(id);
    if (!r || !TargetAlive(*r) || r->paused) return false;
    if (r->parent.IsNull()) return true;
    const Record* s = FindAlive(r->parent);
    return s && !s->paused;
}

// Parts are looked up through the items of their sequence, since running_ drops them after the
// next Update. Entries that have a parent are skipped here because the sequence covers them.
bool TweenService::IsTweening(ObjectId target) const {
    if (target.IsNull() || !scene_.IsAlive(target)) return false;
    for (const TweenId& id : running_) {
        const Record* r = FindAlive(id);
        if (!r || !r->parent.IsNull()) continue;
        if (r->target == target) return true;
        for (const Item& it : r->items) {
            const Record* c = FindAlive(it.child);
            if (c && c->target == target) return true;
        }
    }
    return false;
}

// Unlike the search by target, this one looks at top-level tweens only; the id of a part is not
// found.
bool TweenService::IsTweening(std::string_view id) const {
    for (const TweenId& t : running_) {
        const Record* r = FindAlive(t);
        if (r && r->parent.IsNull() && r->id == id && TargetAlive(*r)) return true;
    }
    return false;
}

// A sequence counts as one, however many parts it has.
int TweenService::ActiveCount() const {
    int count = 0;
    for (const TweenId& t : running_) {
        const Record* r = FindAlive(t);
        if (r && r->parent.IsNull() && TargetAlive(*r)) ++count;
    }
    return count;
}

// A part may be killed on its own, and its sequence plays on without it. When the target is
// already gone, the record is still cleaned up, but the answer is false because the tween was no
// longer active.
bool TweenService::Kill(TweenId id) {
    Record* r = FindAlive(id);
    if (!r) return false;
    const bool wasActive = TargetAlive(*r);
    KillRecord(*r);
    Sweep();
    return wasActive;
}

// Returns true only if this call did the completing. It is false for an ended tween, a dead
// target, a part of a sequence, and a tween that is already being completed further up the stack.
bool TweenService::Complete(TweenId id) {
    Record* r = FindAlive(id);
    if (!r) return false;
    if (!TargetAlive(*r)) {
        KillRecord(*r);
        Sweep();
        return false;
    }
    if (!r->parent.IsNull()) {
        scene_.GetLog().Warning("Tween not completed: it is part of a sequence; complete the sequence");
        return false;
    }
    if (r->completing) return false;
    CompleteRecord(*r);
    return true;
}

bool TweenService::Pause(TweenId id) {
    Record* r = FindAlive(id);
    if (!r) return false;
    if (!TargetAlive(*r)) {
        KillRecord(*r);
        Sweep();
        return false;
    }
    // Pausing one part would have no meaning, as its time comes from the position of the sequence.
    if (!r->parent.IsNull()) {
        scene_.GetLog().Warning("Tween not paused: it is part of a sequence; pause the sequence");
        return false;
    }
    r->paused = true;
    return true;
}

bool TweenService::Play(TweenId id) {
    Record* r = FindAlive(id);
    if (!r) return false;
    if (!TargetAlive(*r)) {
        KillRecord(*r);
        Sweep();
        return false;
    }
    if (!r->parent.IsNull()) {
        scene_.GetLog().Warning("Tween not played: it is part of a sequence; play the sequence");
        return false;
    }
    r->paused = false;
    return true;
}

// Applies `op` to the matching top-level tweens and returns how many there were. Holding depth_ up
// keeps the slots in place while `op` runs callbacks that may kill tweens. A match whose target
// has died is killed and not counted. Parts are not searched, so a sequence is found only by its
// own target or id.
template <class Match, class Op>
int TweenService::ForEachTop(Match match, Op op) {
    // Only what existed when the call began: callbacks fired by `op` may make new tweens
    // that match too, and those are appended behind `n`.
    const size_t n = running_.size();
    int count = 0;
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        Record* r = FindAlive(running_[i]);
        if (!r || !r->parent.IsNull() || r->completing || !match(*r)) continue;
        if (!TargetAlive(*r)) {
            KillRecord(*r);
            continue;
        }
        op(*r);
        ++count;
    }
    --depth_;
    Sweep();
    return count;
}

// Unlike ForEachTop, this looks inside sequences as well. A matching sequence counts as one and
// takes its parts with it; otherwise matching parts are killed and counted singly. KillRecord runs
// no callbacks, so the list cannot change during the loop and depth_ need not be raised.
template <class Match>
int TweenService::KillWhere(Match match) {
    const size_t n = running_.size();
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        Record* r = FindAlive(running_[i]);
        if (!r || !r->parent.IsNull()) continue;
        if (match(*r)) {
            KillRecord(*r);
            ++count;
            continue;
        }
        for (const Item& it : r->items) {
            Record* c = FindAlive(it.child);
            if (c && match(*c)) {
                KillRecord(*c);
                ++count;
            }
        }
    }
    Sweep();
    return count;
}

int TweenService::Kill(ObjectId target) {
    // Without this, a null target would match every tween that was made without one.
    if (target.IsNull()) return 0;
    return KillWhere([target](const Record& r) { return r.target == target; });
}

int TweenService::Complete(ObjectId target) {
    if (target.IsNull()) return 0;
    return ForEachTop([target](const Record& r) { return r.target == target; },
                      [this](Record& r) { CompleteRecord(r); });
}

int TweenService::Pause(ObjectId target) {
    if (target.IsNull()) return 0;
    return ForEachTop([target](const Record& r) { return r.target == target; }, [](Record& r) { r.paused = true; });
}

int TweenService::Play(ObjectId target) {
    if (target.IsNull()) return 0;
    return ForEachTop([target](const Record& r) { return r.target == target; }, [](Record& r) { r.paused = false; });
}

int TweenService::Kill(std::string_view id) {
    // An empty id would likewise match every tween that has none.
    if (id.empty()) return 0;
    return KillWhere([id](const Record& r) { return r.id == id; });
}

int TweenService::Complete(std::string_view id) {
    if (id.empty()) return 0;
    return ForEachTop([id](const Record& r) { return r.id == id; }, [this](Record& r) { CompleteRecord(r); });
}

int TweenService::Pause(std::string_view id) {
    if (id.empty()) return 0;
    return ForEachTop([id](const Record& r) { return r.id == id; }, [](Record& r) { r.paused = true; });
}

int TweenService::Play(std::string_view id) {
    if (id.empty()) return 0;
    return ForEachTop([id](const Record& r) { return r.id == id; }, [](Record& r) { r.paused = false; });
}

// Parts go with their sequence and do not add to the count.
int TweenService::KillAll() {
    return KillWhere([](const Record&) { return true; });
}

// --- Sequence building -------------------------------------------------------------------

TweenService::Record* TweenService::SequenceForBuilding(TweenId seq) {
    Record* s = FindAlive(seq);
    if (!s) return nullptr;
    PL_ASSERT(s->kind == Kind::Sequence && "Not a sequence handle; make one with CreateSequence");
    PL_ASSERT(!s->advanced && "This sequence is already playing; build a sequence in the frame you create it");
    return s;
}

void TweenService::SequenceAdd(TweenId seq, TweenId part, Placement placement, double time) {
    // Both handles are resolved first, because the part has to be dealt with even when the
    // sequence has ended.
    Record* s = SequenceForBuilding(seq);
    Record* c = FindAlive(part);
    if (!s) {
        // What was meant to play inside an ended sequence must not run loose.
        if (c) KillRecord(*c);
        Sweep();
        return;
    }
    if (!c) return;
    PL_ASSERT(c != s && "A sequence cannot contain itself");
    PL_ASSERT(c->kind != Kind::Sequence && "Sequences do not nest; put the tweens into one sequence");
    PL_ASSERT(c->parent.IsNull() && "This tween is already part of a sequence");
    PL_ASSERT(!c->advanced && "This tween is already playing; add tweens to a sequence in the frame you create them");
    PL_ASSERT(c->loops >= 1 && "An endless tween has no end; give parts of a sequence a loop count");
    PL_ASSERT(time >= 0 && std::isfinite(time) && "Insert at a finite time >= 0");
    // Append goes to the end of the timeline and Join to the start of what was added last.
    // Appending 1 s and then 0.5 s places them at 0 and 1 and makes the duration 1.5; joining 2 s
    // then starts at 1 as well and stretches it to 3.
    const double at = placement == Placement::Append ? s->duration : placement == Placement::Join ? s->lastAdd : time;
    // From now on Update skips this tween, and pausing or completing it through its own handle is
    // refused. A pause set earlier is lifted below, since Play could no longer do so.
    c->parent = seq;
    c->paused = false;
    runningStale_ = true;
    c->stage = Stage::Before;
    // Searching for the first item that is strictly later keeps items with equal times in the
    // order they were added, and SequenceGoto relies on the list being sorted by time.
    const auto pos = std::upper_bound(s->items.begin(), s->items.end(), at,
                                      [](double t, const Item& it) { return t < it.time; });
    s->items.insert(pos, Item{.time = at, .child = part});
    s->lastAdd = at;
    // The part's own delay and loops count towards the timeline. An insert that ends before the
    // current end does not shorten it.
    s->duration = std::max(s->duration, at + FullLength(*c));
}

void TweenService::SequenceAddCallback(TweenId seq, TweenCallback callback, Placement placement, double time) {
    Record* s = SequenceForBuilding(seq);
    if (!s || !callback) return;
    PL_ASSERT(time >= 0 && std::isfinite(time) && "Insert at a finite time >= 0");
    const double at = placement == Placement::Append ? s->duration : time;
    const auto pos = std::upper_bound(s->items.begin(), s->items.end(), at,
                                      [](double t, const Item& it) { return t < it.time; });
    s->items.insert(pos, Item{.time = at, .callback = std::move(callback)});
    // A tween joined after this starts together with the callback.
    s->lastAdd = at;
    // A callback takes no time itself, but one placed beyond the end stretches the timeline so
    // that the position can reach it.
    s->duration = std::max(s->duration, at);
}

void TweenService::SequenceInterval(TweenId seq, double seconds, bool prepend) {
    Record* s = SequenceForBuilding(seq);
    if (!s) return;
    PL_ASSERT(seconds >= 0 && std::isfinite(seconds) && "An interval is a finite number of seconds >= 0");
    // Prepending shifts every item by the same amount, so their order holds: items at 0 and 1 with
    // a duration of 2 become 0.5, 1.5 and 2.5 after 0.5 s. lastAdd moves along, or a later Join
    // would miss its partner. At the end, the interval only adds length, and the next Append
    // starts behind the gap.
    if (prepend) {
        for (Item& it : s->items) it.time += seconds;
        s->lastAdd += seconds;
    }
    s->duration += seconds;
}

// Length of a single pass, without the sequence's delay or loops; 0 for an ended tween or one that
// is not a sequence.
double TweenService::SequenceDuration(TweenId seq) const {
    const Record* s = FindAlive(seq);
    return s && s->kind == Kind::Sequence ? s->duration : 0;
}

}  // namespace pl
