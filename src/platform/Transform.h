#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;

// Placement of an object relative to its parent. Y is up and +Z is forward;
// Euler angles are degrees, applied Z, then X, then Y.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;  // in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    // Changes whenever the world placement may have changed: equal stamps mean
    // equal world values.
    uint64_t WorldStamp() const;

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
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
    // World values are asked for far more often than placements change (every
    // collider, every frame): they are kept, and made again when this object's
    // local values, its parent or its parent's world values are not the same.
    struct WorldCache {
        bool valid = false;
        const Transform* parent = nullptr;
        uint64_t parentStamp = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        uint64_t stamp = 0;  // unique to each making, so a child sees a change
        glm::mat4 matrix{1.0f};
        glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lossyScale{1.0f};
    };
    const WorldCache& Cached() const;
    GameObject* owner_;
    mutable WorldCache cache_;
    static inline uint64_t nextStamp_ = 0;
};
