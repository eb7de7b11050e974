#pragma once
#include <glm/vec2.hpp>

class Button;
class Widget;

// The pointer over the interface, in layout units (1280x720, top-left origin).
// A press lands on the top-most shown widget that takes the pointer (a button,
// a slider, a scroll view, or an image or text that covers what is under it
// as a panel's background does); a release over the same button clicks it; a
// drag moves a slider's value, a scroll bar's handle or a scroll view's
// position. Runs game code, so
// it is called inside a frame (the input hook). Main thread only.
//
// Order is the hierarchy's: parents before children, earlier siblings first,
// later ones on top. What lies under a scroll view is cut to the view's
// rectangle, as the window draws it.
class UiPointer {
  public:
    // The widget a press at p would land on, or null when it would reach the game.
    static Widget* TopmostAt(glm::vec2 p);
    // Whether a widget took the press (then it is not a shot).
    static bool Press(glm::vec2 p);
    static void Move(glm::vec2 p);
    static void Release(glm::vec2 p);
    // A press is held on a widget.
    static bool Captured();
    // Forgets the held press (a scene load removed what it was on).
    static void Cancel();

    // For the drawer: where the pointer was last seen, the button under it,
    // and the widget a press is held on (null when none or gone).
    static glm::vec2 Position();
    static Button* Hovered();
    static Widget* Held();

    // Layout units a press inside a scroll view travels before it scrolls
    // instead of clicking.
    static constexpr float kDragSlop = 8.0f;
};
