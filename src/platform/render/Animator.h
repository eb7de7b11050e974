#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

// Drives an object's animation by named integer parameters and triggers, and
// plays one clip whose timed events call into the game (an "animation event").
// The clip clock runs on scaled time, or on real time with unscaledTime.
class Animator : public Component {
  public:
    bool unscaledTime = false;

    void SetInteger(const std::string& name, int value) { integers_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name) { ++triggers_[name]; }
    // How often a trigger was fired since the animator was made.
    int TriggerCount(const std::string& name) const;

    // An event of the clip: called once with the animator's object when the
    // clock passes its time. It takes the object, so a copy of a template
    // calls into its own components.
    void AddEvent(float time, std::function<void(GameObject&)> call);
    double clipTime() const { return clipTime_; }

    void Update() override;

  private:
    struct Event {
        float time;
        std::function<void(GameObject&)> call;
        bool fired = false;
    };
    std::map<std::string, int> integers_;
    std::map<std::string, int> triggers_;
    std::vector<Event> events_;
    double clipTime_ = 0;
};
