/*
 * Encodes the places a move touched as separate bits, which the operators combine and test without
 * casts in the caller. Below | Sides is 4 | 1 = 5, and 5 & Below is 4, so any() is true.
 */
#pragma once
// Where a character controller's move touched something.
namespace wattle {

enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

}  // namespace wattle
