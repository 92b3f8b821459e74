#pragma once
// Handle to a scene object: a slot index plus the slot's generation when the handle was
// taken. Generation 0 is the null handle. A handle to a destroyed object stays detectably
// invalid (the slot's generation moves on), never dangling.
#include <cstdint>
#include <functional>

namespace pl {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return !IsNull(); }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

}  // namespace pl

template <>
struct std::hash<pl::ObjectId> {
    size_t operator()(const pl::ObjectId& id) const noexcept {
        return (size_t(id.generation) << 32) ^ size_t(id.index);
    }
};
