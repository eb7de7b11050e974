/*
 * Plays script commands against the running world and prints what they ask to see. RunScriptText
 * parses the whole text, then Run hands each command to Execute, which moves time forward, feeds
 * input, or looks an object up through Resolve and prints a line about it. Taps, slides and
 * recorded device events reach the game through the world's onInput hook, which is set for a
 * single frame and then cleared. Problems travel back as optional strings, and Run adds the script
 * line to the first one and stops there.
 */
#include "runner/Runner.h"

#include "runner/Options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "ads/AdmobAdsManager.h"
#include "gameplay/AutoFire.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberText.h"
#include "platform/core/PrintableText.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/kits/FPSMotor.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "platform/window/GlShapes.h"

namespace {

// A world coordinate to two decimals, as short as it reads back ("1.5", "-12", "0").
std::string Coordinate(float value) {
    // Rounds by way of hundredths: 1.499 becomes 149.9, then 150, then 1.5.
    float rounded = std::round(value * 100.0f) / 100.0f;
    // A small negative such as -0.001 rounds to minus zero, which compares equal to 0 and is
    // replaced by plain zero.
    if (rounded == 0.0f) rounded = 0.0f;  // no "-0"
    return ShortestText(rounded);
}

// The turn about the vertical axis in whole degrees, 0 to 359.
std::string Yaw(const Transform& transform) {
    const float degrees = transform.Heading();
    // lround has no meaningful result for NaN or infinity, so those are printed as they are.
    if (!std::isfinite(degrees)) return ShortestText(degrees);
    // The remainder keeps the sign in C++, hence the added turn: -30 gives 330. The outer
    // remainder brings 360 back to 0, so 359.7 prints as 0.
    return std::to_string((std::lround(degrees) % 360 + 360) % 360);
}

// How far the object looks up (down is negative), in whole degrees.
std::string Pitch(const Transform& transform) {
    const float degrees = transform.Elevation();
    // The same guard as in Yaw, but the sign is kept here because it tells up from down.
    if (!std::isfinite(degrees)) return ShortestText(degrees);
    return std::to_string(std::lround(degrees));
}

// Order is left, top, width, height; Inspect and InspectAd share it so that both print rectangles
// alike.
std::string RectText(const Widget::Rect& r) {
    return ShortestText(r.x) + "," + ShortestText(r.y) + "," + ShortestText(r.w) + "," +
           ShortestText(r.h);
}

// The layout rectangle the interface drawer paints for the object: that of
// each enabled widget on it while it is active, taken together. None when
// nothing of it is drawn.
std::optional<Widget::Rect> DrawnRect(const GameObject& object) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) return std::nullopt;
    std::optional<Widget::Rect> drawn;
    for (const auto& c : object.components()) {
        const auto* w = dynamic_cast<const Widget*>(c.get());
        if (!w || !w->enabled() || w->IsDestroyed()) continue;
        // The first widget's rectangle starts the union. Starting from an empty one at 0,0 would
        // stretch the result to the layout's corner.
        if (!drawn) {
            drawn = w->rect;
            continue;
        }
        // Edges are compared, not sizes: 10,10,20,20 joined with 20,5,30,10 has its right edge at
        // 50 and its bottom at 30, giving 10,5,40,25.
        const float left = std::min(drawn->x, w->rect.x), top = std::min(drawn->y, w->rect.y);
        const float right = std::max(drawn->x + drawn->w, w->rect.x + w->rect.w);
        const float bottom = std::max(drawn->y + drawn->h, w->rect.y + w->rect.h);
        drawn = Widget::Rect{left, top, right - left, bottom - top};
    }
    return drawn;
}

// #RRGGBB, with AA after it when not opaque.
std::string ColorText(const glm::vec4& color) {
    auto byte = [](float c) {
        // NaN is caught first because clamp would let it through to lround. Values outside 0 to 1
        // are clamped, so each byte fits two hex digits; 0.5 gives 128, printed as 80.
        return std::isnan(c) ? 0 : static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
    };
    char text[16];
    const int alpha = byte(color.w);
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.x), byte(color.y), byte(color.z));
    std::string out = text;
    // The test is on the rounded byte, so an alpha of 0.999 counts as opaque and adds nothing.
    if (alpha < 255) {
        std::snprintf(text, sizeof text, "%02X", alpha);
        out += text;
    }
    return out;
}

}  // namespace

std::string RunScriptText(const std::string& script, std::ostream& out) {
    std::istringstream in(script);
    std::vector<ScriptCommand> commands;
    // A parse error anywhere returns before the runner exists, so a faulty script runs none of its
    // commands.
    if (auto error = ParseScript(in, commands)) return error->Text();
    HeadlessRunner runner(out);
    auto error = runner.Run(commands);
    return error ? error->Text() : "";
}

HeadlessRunner::HeadlessRunner(std::ostream& out) : out_(out) {
    // The device input gets a pointer to ads_. Keep ads_ declared before device_ in the class:
    // members are destroyed in reverse order, so ads_ then outlives device_.
    device_.SetCover(&ads_);
}

HeadlessRunner::~HeadlessRunner() {
    // The step command installs a hook that captures this runner, so none may stay in the world
    // once the runner is gone.
    World::Get().onInput = nullptr;
}

void HeadlessRunner::RunFrames(long frames) {
    World& world = World::Get();
    // A quit request is looked at before each frame, so the frame that raises it is the last. Zero
    // or a negative count runs nothing.
    for (long i = 0; i < frames && !Application::quitRequested(); ++i) world.Step();
}

void HeadlessRunner::RunFor(double seconds) {
    // Rounds to the nearest whole frame. With a step of 0.02, one second is 50 frames and 0.005
    // seconds is none.
    RunFrames(std::lround(seconds / World::Get().fixedStep));
}

std::optional<ScriptError> HeadlessRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const auto& command : commands) {
        // Quitting is a normal end: the remaining commands are skipped and no error is returned.
        if (Application::quitRequested()) break;
        if (auto problem = Execute(command)) return ScriptError{command.line, *problem};
    }
    return std::nullopt;
}

std::optional<std::string> HeadlessRunner::Execute(const ScriptCommand& c) {
    const std::string& verb = c.verb;
    if (verb == "wait") {
        RunFor(c.number);
    } else if (verb == "frames") {
        RunFrames(static_cast<long>(c.number));
    } else if (verb == "click") {
        return Click(c.args[0]);
    } else if (verb == "slide") {
        return Slide(c.args[0], c.number);
    } else if (verb == "press") {
        // One frame exactly; the seconds argument is not used when a frame count is given.
        HoldInput(c.args[0], 1.0f, false, 0, 1);
    } else if (verb == "hold") {
        // A frame count of -1 tells HoldInput to work it out from the seconds.
        HoldInput(c.args[0], 1.0f, false, c.seconds, -1);
    } else if (verb == "axis") {
        HoldInput(c.args[0], static_cast<float>(c.number), true, c.seconds, -1);
    } else if (verb == "aim") {
        return Aim(c.args[0]);
    } else if (verb == "ad") {
        if (auto problem = Ad(c.args[0])) return problem;
    } else if (verb == "inspect" && c.args.size() == 2) {
        // This two-word form has to be tested before the plain inspect below, which would
        // otherwise take its first word as an object name. The ad kind is the second word.
        if (auto problem = InspectAd(c.args[1])) return problem;
    } else if (verb == "inspect") {
        std::string error;
        GameObject* object = Resolve(c.args[0], false, error);
        if (!object) return error;
        out_ << Inspect(*object) << '\n';
    } else if (verb == "locate") {
        // Where a widget sits in the 1280x720 layout, for tools that drive the window.
        std::string error;
        // Hidden objects count as well, so a name shared by a shown and a hidden object is
        // ambiguous here, though click would accept it.
        GameObject* object = Resolve(c.args[0], false, error);
        if (!object) return error;
        auto* widget = object->GetComponent<Widget>();
        if (!widget) return EscapedPiece(c.args[0]) + " is not on the screen";
        out_ << "@ " << EscapedText(object->Path())
             << " at=" << ShortestText(widget->rect.x + widget->rect.w / 2) << ","
             << ShortestText(widget->rect.y + widget->rect.h / 2) << '\n';
    } else if (verb == "tree") {
        for (auto& line : Tree()) out_ << line << '\n';
    } else if (verb == "step") {
        // A recorded frame: the devices' events since the last one, then the frame.
        World& world = World::Get();
        // Device lines queued by earlier commands are applied inside this frame. The hook is
        // removed again afterwards, so frames run by wait or frames do not apply them.
        world.onInput = [this] { device_.Apply(); };
        // The recorded frame's own length is passed on, unlike RunFrames, which steps without one.
        world.Step(c.number);
        world.onInput = nullptr;
    } else if (verb == "seed") {
        Random::InitState(static_cast<int>(c.number));
    } else if (verb == "windowed") {
        Application::headless = false;  // scenes built from now on are the window's
    } else if (verb == "play") {
        std::string problem;
        auto request = ParsePlay(c.args, problem);
        if (!request) return problem;
        // Has to come before EnterLevel, which changes the selection and loads the scene at once.
        // A refused level leaves the running game as it was.
        if (auto missing = MissingLevel(*request, c.args)) return *missing;
        EnterLevel(*request);
    } else {
        // Only queued: the event waits for the next step command.
        device_.Queue(c.device);  // the parser let only device lines through to here
    }
    // A tool reading the output gets this command's lines before the next command starts.
    out_.flush();
    return std::nullopt;
}

void HeadlessRunner::HoldInput(const std::string& name, float value, bool isAxis, double seconds,
                               long frames) {
    // A name with a key code is held as a key, and one without as a named button. An axis skips
    // the lookup, so its name is never taken for a key.
    auto key = isAxis ? std::nullopt : KeyCodeFromName(name);
    auto set = [&](bool down) {
        if (isAxis)
            Input::SetAxis(name, down ? value : 0.0f);
        else if (key)
            Input::SetKey(*key, down);
        else
            Input::SetButton(name, down);
    };
    set(true);
    // At least one frame, or a very short hold would be pressed and released with no frame between
    // to notice it.
    if (frames < 0) frames = std::max(1L, std::lround(seconds / World::Get().fixedStep));
    // Returns early when the game quits, and the input is still released after it.
    RunFrames(frames);
    set(false);
}

// A tap is handled inside a frame, before the components' Update, like the
// window's input; a scene it loads is there when the command returns.
void HeadlessRunner::InOneFrame(std::function<void()> input) {
    World::Get().onInput = std::move(input);
    // If a quit was already requested no frame runs, and the input is dropped with the hook.
    RunFrames(1);
    World::Get().onInput = nullptr;
}

template <class W>
W* HeadlessRunner::Control(const std::string& target, const char* kind, std::string& error) const {
    // A bare name matches active objects only, but a full path also finds a hidden one. That is
    // why activity is checked again below, to give a clear reason.
    GameObject* object = Resolve(target, true, error);
    if (!object) return nullptr;
    auto* widget = object->GetComponent<W>();
    const std::string shown = EscapedPiece(target);
    if (!widget)
        error = shown + " has no " + kind;
    else if (!object->activeInHierarchy())
        error = shown + " is hidden";
    else if (!widget->enabled())
        error = shown + " has its " + kind + " switched off";
    else if (!widget->interactable)
        error = shown + " is not interactable";
    else
        return widget;
    // Reached only with error filled in by one of the branches above, so callers can return it as
    // it is.
    return nullptr;
}

// Turns the player's view so that the aim point looks at the middle of the
// object (of its colliders, when it has some), as a player would by dragging.
std::optional<std::string> HeadlessRunner::Aim(const std::string& target) {
    std::string error;
    GameObject* object = Resolve(target, false, error);
    if (!object) return error;
    if (!object->activeInHierarchy()) return EscapedPiece(target) + " is hidden";
    auto* motor = GameObject::FindObjectOfType<FPSMotor>();
    if (!motor) return std::string("there is no player to aim");
    // The object's own position is the fallback when neither it nor its children have a collider.
    glm::vec3 point = object->transform.Position();
    if (auto colliders = object->GetComponentsInChildren<Collider>(); !colliders.empty()) {
        // Starts from the first collider's box rather than zeros, which would pull the middle
        // towards the world's origin.
        glm::vec3 lo = colliders[0]->Bounds().Min(), hi = colliders[0]->Bounds().Max();
        for (auto* c : colliders) {
            lo = glm::min(lo, c->Bounds().Min());
            hi = glm::max(hi, c->Bounds().Max());
        }
        // The middle of the joined box, not the average of the parts: heights 0 to 1 and 1 to 3
        // give 1.5.
        point = (lo + hi) * 0.5f;
    }
    AutoFire* aim = Present(AutoFire::instance);
    // Shots leave from the shoot point, so the view is aimed from there when there is one;
    // otherwise the player's own position has to do. No frame is run here.
    if (aim && aim->Shootpoint)
        motor->AimFrom(aim->Shootpoint->transform.Position(), point);
    else
        motor->AimFrom(motor->transform().Position(), point);
    return std::nullopt;
}

std::optional<std::string> HeadlessRunner::Click(const std::string& target) {
    std::string error;
    Ref<Button> button = Control<Button>(target, "button", error);
    if (!button) return error;
    // The button is tested again inside the frame, since the callback runs later than the lookup
    // above.
    InOneFrame([button] {
        if (button) button->Click();
    });
    return std::nullopt;
}

std::optional<std::string> HeadlessRunner::Slide(const std::string& target, double value) {
    std::string error;
    Ref<Slider> slider = Control<Slider>(target, "slider", error);
    if (!slider) return error;
    // Works like Click: the value is set within the frame, after a second test that the slider is
    // still there.
    InOneFrame([slider, value] {
        if (slider) slider->SetValue(static_cast<float>(value));
    });
    return std::nullopt;
}

GameObject* HeadlessRunner::Resolve(const std::string& target, bool activeOnly,
                                    std::string& error) const {
    // One slash makes the target a path. A root object's path has no slash, so it is looked up as
    // a name.
    bool byPath = target.find('/') != std::string::npos;
    std::vector<GameObject*> hits;
    for (GameObject* root : World::Get().Roots())
        root->Walk([&](GameObject& o) {
            // The activity test belongs to the name branch alone; an exact path matches whether or
            // not the object is active.
            if (byPath ? o.Path() == target
                       : o.name == target && (!activeOnly || o.activeInHierarchy()))
                hits.push_back(&o);
        });
    // A path may also be the tail of one object's path ("Raptor_1/Head").
    if (byPath && hits.empty()) {
        // The leading slash makes the tail start at a whole name: "Raptor_1/Head" matches
        // "Herd/Raptor_1/Head" but not "Herd/BigRaptor_1/Head". Unlike an exact path, a tail
        // respects activeOnly.
        const std::string tail = "/" + target;
        for (GameObject* root : World::Get().Roots())
            root->Walk([&](GameObject& o) {
                const std::string path = o.Path();
                if (path.size() > tail.size() &&
                    path.compare(path.size() - tail.size(), tail.size(), tail) == 0 &&
                    (!activeOnly || o.activeInHierarchy()))
                    hits.push_back(&o);
            });
    }
    // Several matches are an error rather than a pick of the first, so a script cannot act on an
    // object it did not mean.
    if (hits.size() == 1) return hits.front();
    const std::string shown = EscapedPiece(target);
    if (hits.empty())
        error = byPath ? "no object at " + shown
                       : std::string(activeOnly ? "no active object named " : "no object named ") +
                             shown;
    else
        error = std::to_string(hits.size()) + (activeOnly ? " active objects" : " objects") +
                " are named " + shown + "; give its path";
    return nullptr;
}

// New fields go at the end, so that scripts reading the older ones keep working.
std::string HeadlessRunner::Inspect(const GameObject& object) const {
    std::string line =
        "@ " + EscapedText(object.Path()) + " active=" + (object.activeInHierarchy() ? "1" : "0");
    auto* text = object.GetComponent<Text>();
    auto* image = object.GetComponent<Image>();
    if (text) line += " text='" + EscapedText(text->text, '\'') + "'";
    if (auto* button = object.GetComponent<Button>())
        line += std::string(" interactable=") + (button->interactable ? "1" : "0");
    if (auto* slider = object.GetComponent<Slider>())
        line += " value=" + ShortestText(slider->value());
    // Printed for filled images only, so scripts cannot count on the field being there; the same
    // goes for the other component fields.
    if (image && image->filled) line += " fill=" + ShortestText(image->fillAmount);
    const glm::vec3 p = object.transform.Position();
    line += " pos=" + Coordinate(p.x) + "," + Coordinate(p.y) + "," + Coordinate(p.z) +
            " yaw=" + Yaw(object.transform);
    // An object has at most one color field, and its text wins over its image.
    if (text)
        line += " color=" + ColorText(text->color);
    else if (image)
        line += " color=" + ColorText(image->color);
    line += " pitch=" + Pitch(object.transform);
    // Left out altogether when nothing of the object is drawn, rather than printed as an empty
    // rectangle.
    if (auto rect = DrawnRect(object)) line += " rect=" + RectText(*rect);
    if (auto* mesh = object.GetComponent<Mesh>())
        line += " tris=" + std::to_string(GlShapes::Triangles(*mesh));
    return line;
}

std::vector<std::string> HeadlessRunner::Tree() const {
    std::vector<std::string> lines;
    for (GameObject* root : World::Get().Roots())
        root->Walk([&](GameObject& o) {
            std::string components;
            for (auto& c : o.components()) {
                // A destroyed component can still be in the list, so it is skipped. The comma test
                // below looks at the text so far, not the position, and a skipped one leaves no
                // stray comma.
                if (c->IsDestroyed()) continue;
                if (!components.empty()) components += ",";
                components += c->TypeName();
            }
            lines.push_back("@ " + EscapedText(o.Path()) + " active=" +
                            (o.activeInHierarchy() ? "1" : "0") + " tag=" + EscapedText(o.tag) +
                            " layer=" + std::to_string(o.layer) + " components=" + components);
        });
    return lines;
}

// The user of the full-screen ad on show: closes it, watches it to the end (the
// ad stays on show until closed) or taps it. Its events come in the next frames.
std::optional<std::string> HeadlessRunner::Ad(const std::string& action) {
    auto ad = AdFullScreen::OnShow();
    if (!ad) return "ad " + action + ": no full-screen ad is on show";
    if (action == "close") {
        // The calls on this path act on whichever ad is on show, which the test above has made
        // sure exists.
        AdFullScreen::CloseOnShow();
    } else if (action == "click") {
        // Any action other than close and click is taken as reward by the branch below.
        AdFullScreen::ClickOnShow();
    } else if (!AdFullScreen::RewardOnShow()) {
        // The reward call has just refused. An interstitial has none to give; for another format
        // the reason is that it was already paid.
        return std::string("ad reward: the ") + (ad->format() == AdFormat::Interstitial
                                                     ? "interstitial on show pays no reward"
                                                     : "ad on show has paid its reward already");
    }
    return std::nullopt;
}

// "@ ad KIND tier=H loaded=0|1 visible=0|1", and for a visible view its tier,
// position, centre and rectangle on the layout, as the window draws it:
// "view=M pos=Bottom at=640,680 rect=384,640,512,80".
std::optional<std::string> HeadlessRunner::InspectAd(const std::string& kind) {
    auto* ads = GameObject::FindObjectOfType<AdmobAdsManager>(true);
    if (!ads) return "inspect ad " + kind + ": the game has no ad manager";
    using M = AdmobAdsManager;
    // Gathers what differs between the banner kinds, so that one piece of code prints them all.
    // The views are pointers to the manager's own fields, in the order high, medium, low, which
    // must match kTier.
    struct Kind {
        bool high, medium, loaded;
        const std::shared_ptr<AdBannerView>* views[3];
    };
    // A kind that is none of the three named here is reported with the medium banner's state,
    // under the name that was given.
    const Kind k =
        kind == "smallBanner" ? Kind{M::SmallBanner_High_Ecpm,
                                     M::SmallBanner_Medium_Ecpm,
                                     ads->IsSmallBannerReady(),
                                     {&ads->SmallBanner_High_ECPM, &ads->SmallBanner_Medium_ECPM,
                                      &ads->SmallBanner_Low_ECPM}}
        : kind == "smallAdaptiveBanner"
            ? Kind{M::smallAdaptiveBanner_High_Ecpm,
                   M::SmallAdaptiveBanner_Medium_Ecpm,
                   ads->IsSmallAdaptiveBannerReady(),
                   {&ads->SmallAdaptiveBannerhighEcpm, &ads->SmallAdaptiveBannerMediumEcpm,
                    &ads->SmallAdaptiveBannerLowEcpm}}
        : kind == "smallSmartBanner"
            ? Kind{M::SmallSmartBanner_High_Ecpm,
                   M::SmallSmartBanner_Medium_Ecpm,
                   ads->IsSmallSmartBannerReady(),
                   {&ads->SmallSmartBannerHighEcpm, &ads->SmallSmartBannermediumEcpm,
                    &ads->SmallSmartBannerLowEcpm}}
            : Kind{M::MediumBanner_High_Ecpm,
                   M::MediumBanner_Medium_Ecpm,
                   ads->IsMediumBannerReady(),
                   {&ads->MediumBannerHighEcpm, &ads->MediumBannerMediumEcpm,
                    &ads->MediumBannerLowEcpm}};
    static const char* const kTier[3] = {"H", "M", "L"};
    // The high flag wins over the medium one, and with neither set the tier is L. This comes from
    // the manager's flags, while view= below comes from the view really showing, so the two can
    // differ.
    std::string line = "@ ad " + kind + " tier=" +
                       kTier[k.high     ? 0
                             : k.medium ? 1
                                        : 2] +
                       " loaded=" + (k.loaded ? "1" : "0");
    // Goes from high to low and returns at the first view on show, so one line is printed even if
    // several are showing. A tier without a view is skipped.
    for (int t = 0; t < 3; ++t) {
        const auto& view = *k.views[t];
        if (!view || !view->IsShowingAd()) continue;
        // The rectangle is worked out from the view's size and position. For 384,640,512,80 the
        // centre is 384 + 256 and 640 + 40, so at=640,680.
        const AdScreen::Rect r = AdScreen::BannerRect(view->GetSize(), view->GetPosition());
        line += std::string(" visible=1 view=") + kTier[t] +
                " pos=" + AdScreen::PositionName(view->GetPosition()) +
                " at=" + ShortestText(r.x + r.w / 2) + "," + ShortestText(r.y + r.h / 2) +
                " rect=" + RectText(r);
        out_ << line << '\n';
        return std::nullopt;
    }
    // No view is showing, which is an answer and not a problem, so the script goes on.
    out_ << line << " visible=0\n";
    return std::nullopt;
}
