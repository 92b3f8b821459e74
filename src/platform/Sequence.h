#pragma once
// Builder of a tween sequence: tweens, intervals and callbacks placed on one timeline that
// plays as a single tween (one delay, loops, pause, kill and complete for all of it).
//
//   Sequence s = tweens.CreateSequence(SequenceDef{.loops = -1});
//   s.Append(fadeIn).Append(slide).Append(fadeOut).AppendInterval(3);
//   _sequence = s;                       // keep the handle, not the builder
//
// Placement:
//   Append(t)            at the current end of the timeline
//   Join(t)              at the start of the tween or callback placed last (0 if none)
//   Insert(time, t)      at `time`, the end growing to fit
//   AppendInterval(s)    s seconds of nothing at the end
//   PrependInterval(s)   s seconds of nothing at the start: everything placed moves later
//   AppendCallback(f)    f at the current end;  InsertCallback(time, f) at `time`
// A part takes its own delay, duration and loops along: it occupies delay + duration *
// loops on the timeline. Its own realTime flag is ignored (the sequence's clock drives it).
// A delayed call can be a part too: its callback fires when the timeline reaches its end.
//
// Build the whole sequence in the frame it is created; adding to one that has started
// playing, adding a tween that has already had a tween pass, adding one tween to two
// sequences, nesting sequences and adding endless tweens are programming errors. If the
// sequence has already been killed, a tween given to it is killed too.
//
// Playing: parts are written in timeline order, so a later part wins where two overlap.
// Parts read their from-values when the timeline first reaches them; later loops replay
// the same values. A Restart loop rewinds every part to its start (latest first) before
// the next pass; a Yoyo loop plays the timeline backwards. Callbacks fire when the
// timeline passes them going forwards, once per pass; a backward pass re-arms them.
#include "platform/TweenDef.h"
#include "platform/TweenId.h"

namespace pl {

class TweenService;

class Sequence {
public:
    Sequence(TweenService& service, TweenId id) : service_(&service), id_(id) {}

    Sequence& Append(TweenId tween);
    Sequence& Join(TweenId tween);
    Sequence& Insert(float time, TweenId tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float time, TweenCallback callback);

    // Length of one pass of the timeline so far, in seconds (0 once the sequence has ended).
    float Duration() const;
    TweenId Id() const { return id_; }
    operator TweenId() const { return id_; }  // NOLINT(google-explicit-constructor): stored as a handle

private:
    TweenService* service_;
    TweenId id_;
};

}  // namespace pl
