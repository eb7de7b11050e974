#pragma once

// Engine state a copied component must not share: a copy starts with a
// value-initialised T, and assigning one leaves the target's own value alone.
template <class T>
struct Fresh {
    T value{};
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
};
