#pragma once
// Calls a callback when there is one. Screens hand each other optional callbacks ("when the
// count-down ends, close"); an empty one means the caller wanted nothing to happen.
#include <functional>
#include <utility>

namespace pl {

class ActionExtension {
public:
    static void Execute(const std::function<void()>& callback) {
        if (callback) callback();
    }
    template <class T, class A>
    static void Execute(const std::function<void(T)>& callback, A&& argument) {
        if (callback) callback(std::forward<A>(argument));
    }
};

}  // namespace pl
