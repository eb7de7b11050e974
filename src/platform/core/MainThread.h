#pragma once
#include <functional>

// Work handed to the main thread from other threads; the frame loop runs it first
// thing in the next frame, in the order it was posted. What is posted while the
// queue runs waits for the frame after.
class MainThread {
  public:
    static void Post(std::function<void()> action);  // any thread
    static void Drain();                             // main thread, once a frame
    static size_t Pending();
};
