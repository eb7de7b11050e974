#pragma once
#include <glm/glm.hpp>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

class Button;
class DamageManager;
class GameObject;

// A QA player for a headless level. It looks at the scene to decide (where the
// animals are, which panels show, the HUD, which animals still live), and acts
// only through the input a player's mouse and keys give: look axes, walking
// axes, Fire1, Fire2, R and clicks on shown buttons. Frame runs once a frame in
// the frame's input hook, before the game reads its input.
class Bot {
  public:
    // label names the level in the report ("dino jungle 3", "free 0").
    Bot(std::string label, bool freeHunting);

    void Frame();
    // The run stopped at its time limit (free hunting's end; a level still
    // unfinished has failed).
    void TimeUp();

    bool Over() const { return over_; }
    bool Won() const;
    // One line: "bot: dino jungle 3 complete in 41.2 s", "bot: dino jungle 3
    // failed in 60.0 s: out of time", "bot: free 0 hunted 12 animals in 600.0 s,
    // 5 on the map (fewest 5)".
    std::string Report() const;

    // Look input that turns a view from yaw/pitch towards the wanted ones in one
    // step of at most maxStep degrees, for a motor turning Sensitivity degrees
    // per unit ("Mouse X" right, "Mouse Y" up; pitch is positive looking down).
    static glm::vec2 LookInput(glm::vec2 current, glm::vec2 wanted, float sensitivity,
                               float maxStep);

  private:
    struct Target {
        GameObject* animal = nullptr;
        glm::vec3 point{0.0f};
        float radius = 0.0f;  // of the part aimed at
    };
    bool Dismiss();  // clicks a shown panel's button; true when it did
    void CheckOutcome();
    void Hunt();
    bool PickTarget(const glm::vec3& eye, Target& out);
    void Walk(float along, const glm::vec3& position);
    void Release();
    Button* Shown(const char* name);
    void Finish(bool won, std::string why);

    std::string label_;
    bool free_;
    long frames_ = 0;
    long loads_ = -1;
    std::map<std::string, Ref<Button>> buttons_;
    bool over_ = false, won_ = false, timeUp_ = false;
    std::string why_;
    double endTime_ = 0;

    glm::vec2 pending_{0.0f};         // degrees of look fed this frame
    glm::vec2 pendingApplied_{0.0f};  // ... and last frame: the motor turns by it this frame
    Ref<GameObject> target_;
    Ref<GameObject> leadOf_;  // the animal whose part was at leadFrom_ last frame
    glm::vec3 leadFrom_{0.0f};
    int leadPart_ = 0;
    long leadFrame_ = -1;
    int part_ = 0;              // 0 head, 1 heart, 2 body: the next part when one is hidden
    long blockedFrames_ = 0;    // aligned on the target but something stands between
    glm::vec3 walkFrom_{0.0f};  // where the current stretch of walking began
    long walkCheck_ = 0;        // frame of walkFrom_
    long sidestepUntil_ = -1;   // around an obstacle until this frame
    float sidestep_ = 1.0f;     // its direction
    long sidestepFrames_ = 0;   // how long the next one lasts
    int zoomPresses_ = 0;       // Fire2 presses since the last shot
    std::vector<Ref<DamageManager>> living_;  // free hunting's animals alive last frame
    int kills_ = 0;
    int fewest_ = -1;  // the fewest animals on the map in free hunting
    int onMap_ = 0;
};

// Plays the level entered last until it ends, or for limitSeconds of headless
// frames; prints the report line to out. Returns 0 for a win, 1 otherwise.
int RunBot(const std::string& label, bool freeHunting, double limitSeconds, std::ostream& out);
