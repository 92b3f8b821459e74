#pragma once
// The part of a tween that knows its property: how to read the from-value and how to
// write the state at a given eased progress. The service owns one per value tween and
// does the timing (delay, loops, easing); drivers never see time.
namespace pl {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Reads the from-value. Called once, when the tween starts playing (after its delay),
    // and always before the first Apply.
    virtual void Capture() = 0;
    // Writes the state at eased progress e: 0 is the from-value, 1 the end. Back and
    // Elastic easings and custom curves hand in values outside [0, 1].
    virtual void Apply(float e) = 0;
};

}  // namespace pl
