/*
 * Runs coroutines in steps spread over frames. Start takes over the coroutine handle and runs it
 * to its first co_await, where await_transform notes in the promise what to wait for, from which
 * time and in which frame. Update later asks Due about that note and resumes the routines that are
 * ready. Stopping only marks an entry; Sweep destroys the marked and finished frames, and only
 * when no routine is on the call stack.
 */
#include "platform/RoutineRunner.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/Scene.h"

namespace pl {

void Routine::promise_type::unhandled_exception() {
    // Normal play never throws; an escaping exception is a programming error.
    std::fprintf(stderr, "exception escaped a step routine\n");
    std::terminate();
}

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    wait = Wait::Frame;
    waitFrame = runner->GetScene().Time().frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameTime;
    waitStart = runner->GetScene().Time().TimeExact();
    waitLength = w.seconds;
    waitFrame = runner->GetScene().Time().frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = Wait::RealTime;
    waitStart = runner->GetScene().Time().UnscaledTimeExact();
    waitLength = w.seconds;
    waitFrame = runner->GetScene().Time().frameCount();
    return {};
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineId RoutineRunner::Start(GameObject& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.ActiveInHierarchy() || owner.IsDestroyed()) {
        scene_.GetLog().Warning("Routine not started: its owner '" + owner.Name() + "' is inactive");
        return {};
    }
    Entry e;
    e.id = RoutineId{nextId_++};
    e.owner = owner.Id();
    e.handle = routine.Release();
    // The awaits read the clock through runner, so it must be set before the first resume.
    // initial_suspend holds the body back until then.
    e.handle.promise().runner = this;
    entries_.push_back(e);
    const RoutineId id = e.id;
    Resume(entries_.size() - 1);
    Sweep();
    // Within a nested Start the Sweep above does nothing, so a finished entry may still be listed;
    // IsRunning also checks done() and gives none for it.
    return IsRunning(id) ? id : RoutineId{};
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : entries_) {
        // Only marked here, because a routine may stop itself, and a coroutine must not be
        // destroyed while it is executing.
        if (e.id == id) e.stopped = true;
    }
    Sweep();
}

void RoutineRunner::StopAll(const GameObject& owner) {
    for (auto& e : entries_) {
        if (e.owner == owner.Id()) e.stopped = true;
    }
    Sweep();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.id == id && !e.stopped && e.handle && !e.handle.done();
    });
}

int RoutineRunner::Count() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const Entry& e) { return !e.stopped && e.handle && !e.handle.done(); }));
}

bool RoutineRunner::Due(const Entry& e) const {
    const auto& p = e.handle.promise();
    const EngineClock& clock = scene_.Time();
    // Each wait lasts at least until the next frame, so WaitSeconds{0} acts like WaitFrame.
    if (clock.frameCount() <= p.waitFrame) return false;
    switch (p.wait) {
        case Routine::Wait::None:
        case Routine::Wait::Frame: return true;
        // The small allowance absorbs rounding in the summed clock: for a 0.5 s wait, 0.4999999995
        // s elapsed is due now and not a frame later.
        case Routine::Wait::GameTime: return clock.TimeExact() - p.waitStart >= double(p.waitLength) - 1e-9;
        case Routine::Wait::RealTime: return clock.UnscaledTimeExact() - p.waitStart >= double(p.waitLength) - 1e-9;
    }
    return true;
}

void RoutineRunner::Resume(size_t index) {
    ++running_;
    // Copy the handle: resuming may start routines and grow entries_.
    Routine::Handle h = entries_[index].handle;
    h.promise().wait = Routine::Wait::None;
    h.resume();
    --running_;
}

void RoutineRunner::Update() {
    // Routines started during this pass are not resumed in it (snapshot of the count).
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.handle || e.handle.done()) continue;
        GameObject* owner = scene_.Get(e.owner);
        if (!owner || !owner->ActiveInHierarchy()) {
            // An inactive owner ends the routine for good; reactivating the object does not resume
            // it.
            e.stopped = true;
            continue;
        }
        if (Due(e)) Resume(i);
    }
    Sweep();
}

void RoutineRunner::Sweep() {
    if (running_ > 0) return;
    for (auto& e : entries_) {
        if (e.handle && (e.stopped || e.handle.done())) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace pl
