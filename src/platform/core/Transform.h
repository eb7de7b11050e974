#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>

class GameObject;
class Transform;

namespace transform_detail {

template <class T>
class Local;

// One coordinate of a local value (localPosition.x): reads as a float, and a
// write tells the transform.
template <class T, int I>
class Coordinate {
  public:
    explicit Coordinate(Local<T>* value) : value_(value) {}
    Coordinate(const Coordinate&) = delete;
    Coordinate& operator=(const Coordinate& other) { return *this = static_cast<float>(other); }

    operator float() const { return value_->Get()[I]; }
    Coordinate& operator=(float v) {
        value_->SetCoordinate(I, v);
        return *this;
    }
    Coordinate& operator+=(float v) { return *this = static_cast<float>(*this) + v; }
    Coordinate& operator-=(float v) { return *this = static_cast<float>(*this) - v; }
    Coordinate& operator*=(float v) { return *this = static_cast<float>(*this) * v; }
    Coordinate& operator/=(float v) { return *this = static_cast<float>(*this) / v; }

  private:
    Local<T>* value_;
};

// A vector has no w.
struct NoCoordinate {
    explicit NoCoordinate(const void*) {}
};

// A local value of a transform (position, rotation, scale). It reads as its glm
// type wherever one is taken, and every write, whole (=, +=, ...) or to one
// coordinate (.x = ...), tells its transform, which then makes its world values
// and those of everything below it again when they are next read. Indexing is
// read-only: write a coordinate by name. A write through a plain glm reference
// to it goes unseen: take a copy, change it, assign it back.
template <class T>
class Local : public T {
  public:
    Local(Transform* owner, const T& value) : T(value), owner_(owner) {}
    // A copy is a plain value that belongs to no transform.
    Local(const Local& other) : T(other) {}
    Local& operator=(const Local& other) { return *this = other.Get(); }
    Local& operator=(const T& value) {
        if (Get() == value) return *this;  // many write the same value every frame
        Base() = value;
        Changed();
        return *this;
    }
    template <class U>
    Local& operator+=(const U& v) {
        Base() += v;
        Changed();
        return *this;
    }
    template <class U>
    Local& operator-=(const U& v) {
        Base() -= v;
        Changed();
        return *this;
    }
    template <class U>
    Local& operator*=(const U& v) {
        Base() *= v;
        Changed();
        return *this;
    }
    template <class U>
    Local& operator/=(const U& v) {
        Base() /= v;
        Changed();
        return *this;
    }
    const float& operator[](typename T::length_type i) const { return Get()[i]; }

    const T& Get() const { return *this; }

    Coordinate<T, 0> x{this};
    Coordinate<T, 1> y{this};
    Coordinate<T, 2> z{this};
    [[no_unique_address]] std::conditional_t<T::length() == 4, Coordinate<T, 3>, NoCoordinate> w{
        this};

  private:
    template <class, int>
    friend class Coordinate;
    T& Base() { return *this; }
    void SetCoordinate(int i, float v) {
        if (Get()[i] == v) return;
        Base()[i] = v;
        Changed();
    }
    void Changed();

    Transform* owner_ = nullptr;
};

}  // namespace transform_detail

// Placement of an object relative to its parent. Y is up and +Z is forward;
// Euler angles are degrees, applied Z, then X, then Y.
class Transform {
    // World values are asked for far more often than placements change (every
    // collider, every frame): they are kept, and made again only after a change.
    // A change marks this transform and everything below it; a transform that
    // is marked already has everything below it marked, so the marking stops
    // there, and an unchanged placement costs one test. First in the class, so
    // that what an unchanged read touches shares a cache line or two.
    struct WorldCache {
        uint64_t stamp = 0;  // unique to each making
        glm::vec3 lossyScale{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 matrix{1.0f};
        bool inverseMade = false;
        glm::mat4 inverse{1.0f};
    };
    GameObject* owner_;
    mutable bool changed_ = true;
    mutable WorldCache cache_;

  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    transform_detail::Local<glm::vec3> localPosition{this, glm::vec3(0.0f)};
    transform_detail::Local<glm::quat> localRotation{this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    transform_detail::Local<glm::vec3> localScale{this, glm::vec3(1.0f)};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    glm::vec3 Position() const { return Cached().position; }
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const { return Cached().rotation; }
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;  // in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const { return Cached().lossyScale; }
    // Changes whenever the world placement may have changed: equal stamps mean
    // equal world values.
    uint64_t WorldStamp() const { return Cached().stamp; }

    glm::mat4 LocalToWorld() const { return Cached().matrix; }
    glm::mat4 WorldToLocal() const;
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Where the object faces, in degrees: its heading about the vertical axis
    // (0 along +Z, 90 along +X), in (-180, 180], and its forward direction's
    // angle above the horizontal, in [-90, 90]. Facing straight up or down the
    // heading comes from the up direction, so a tilted object that spins (a
    // coin on its edge) keeps a steady heading where Euler angles flip.
    float Heading() const;
    float Elevation() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void Translate(const glm::vec3& world);
    void Rotate(const glm::vec3& eulerDegrees);  // about the object's own axes
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void LookAt(const Transform& target) { LookAt(target.Position()); }
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

  private:
    friend class GameObject;
    friend class World;
    template <class>
    friend class transform_detail::Local;

    const WorldCache& Cached() const { return changed_ ? Remake() : cache_; }
    const WorldCache& Remake() const;
    // The local values or the parent changed.
    void Changed() {
        if (!changed_) MarkChanged();
    }
    void MarkChanged();

    static inline uint64_t nextStamp_ = 0;
};

template <class T>
void transform_detail::Local<T>::Changed() {
    if (owner_) owner_->Changed();
}

// glm's scalar functions (genType f(genType)) would take a local value for a
// scalar and stop at their static checks; these hand it on as its glm type.
namespace glm {
template <class T>
auto length(const transform_detail::Local<T>& v) {
    return length(v.Get());
}
template <class T>
auto normalize(const transform_detail::Local<T>& v) {
    return normalize(v.Get());
}
template <class T>
T abs(const transform_detail::Local<T>& v) {
    return abs(v.Get());
}
template <class T>
auto dot(const transform_detail::Local<T>& a, const transform_detail::Local<T>& b) {
    return dot(a.Get(), b.Get());
}
template <class T>
auto distance(const transform_detail::Local<T>& a, const transform_detail::Local<T>& b) {
    return distance(a.Get(), b.Get());
}
template <class T>
T min(const transform_detail::Local<T>& a, const transform_detail::Local<T>& b) {
    return min(a.Get(), b.Get());
}
template <class T>
T max(const transform_detail::Local<T>& a, const transform_detail::Local<T>& b) {
    return max(a.Get(), b.Get());
}
}  // namespace glm
