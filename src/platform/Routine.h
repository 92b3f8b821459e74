#pragma once
// Step routines: multi-frame work written as a C++20 coroutine.
//
//   Routine GameManager::SpawnRoutine(int kinds) {
//       for (int i = 0; i < kinds; ++i) { Release(i); co_await WaitFrame{}; }
//       co_await WaitSeconds{0.3f};        // game time: stops while the time scale is 0
//       co_await WaitRealSeconds{0.3f};    // real time
//   }
//   StartRoutine(SpawnRoutine(12));        // first step runs inside this call
//
// A routine belongs to a scene object and is stopped when that object is destroyed or
// deactivated, or by StopAll for its owner.
//
// Trap: never make a capturing lambda a coroutine. The lambda object dies at the end of
// the statement that starts it while the routine still refers to its captures. Write a
// member function (this stays valid: the routine dies with its owner) or a free function
// taking its inputs by value.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace pl {

struct WaitFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};

class RoutineRunner;

class Routine {
public:
    enum class Wait { None, Frame, GameTime, RealTime };

    struct promise_type {
        Wait wait = Wait::None;
        double waitStart = 0;
        float waitLength = 0;
        int64_t waitFrame = 0;
        RoutineRunner* runner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

private:
    Handle handle_{};
};

// Identifies a started routine; id 0 is none.
struct RoutineId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const RoutineId&, const RoutineId&) = default;
};

}  // namespace pl
