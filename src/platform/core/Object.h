#pragma once
#include <memory>

// Base of everything that lives in a scene. Reference counted; once destroyed,
// an object may still be readable through a strong reference, but every Ref to
// it reads as empty.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() = default;
    Object(const Object&) : std::enable_shared_from_this<Object>() {}  // a copy is never destroyed
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsDestroyed() const { return destroyed_; }

  protected:
    bool destroyed_ = false;
    friend class World;
};
