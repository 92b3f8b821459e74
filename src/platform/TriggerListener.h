#pragma once
// Mix-in for components that want to hear about trigger overlaps of their object:
//   class Magnet : public Component, public TriggerListener { ... };
// A pair counts when at least one of its colliders is a trigger. Enter comes in the first
// step the two overlap, exit in the first step they no longer do, including when one of
// them is disabled or becomes inactive; nothing is reported about an object that has been
// destroyed. Only active and enabled components are called, after the physics step of the
// frame, so a listener may move, disable or destroy objects freely.
namespace pl {

class GameObject;

class TriggerListener {
public:
    virtual void OnTriggerEnter(GameObject& other) { (void)other; }
    virtual void OnTriggerExit(GameObject& other) { (void)other; }

protected:
    ~TriggerListener() = default;
};

}  // namespace pl
