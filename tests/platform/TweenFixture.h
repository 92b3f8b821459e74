#pragma once
// Shared set-up of the tween tests: a scene stepped by hand in frames of 0.1 s, and a float
// property that counts its writes (so a test can tell "not touched" from "written back").
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/TweenService.h"

namespace pl::test {

struct Prop {
    float value = 0;
    int writes = 0;
    Getter<float> Get() {
        return [this] { return value; };
    }
    Setter<float> Set() {
        return [this](const float& v) {
            value = v;
            ++writes;
        };
    }
};

class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.1f;

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
    // A linear float tween from the property's value to `end`.
    TweenId Linear(Prop& p, float end, TweenDef def = {}) {
        def.ease = Ease::Linear;
        return tweens.To(std::move(def), p.Get(), p.Set(), end);
    }

    Scene scene;
    TweenService& tweens = scene.Tweens();
};

}  // namespace pl::test
