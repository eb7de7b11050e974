#pragma once
#include <cstddef>
#include <functional>
#include <memory>

class AdObject;

// The SDK's hand-off to the main thread: an action queued from an ad event runs
// at the start of the next frame, in the order queued. An action queued while an
// ad object's event is raised belongs to that object, and is dropped on the main
// thread when the object has been destroyed (or let go) by then.
class MobileAdsEventExecutor {
  public:
    static void ExecuteInUpdate(std::function<void()> action);  // any thread
    static std::size_t DroppedCount();                          // since process start

    // The SDK's side: ad events raised inside this scope are source's.
    class SourceScope {
      public:
        explicit SourceScope(std::weak_ptr<const AdObject> source);
        ~SourceScope();
        SourceScope(const SourceScope&) = delete;
        SourceScope& operator=(const SourceScope&) = delete;

      private:
        std::weak_ptr<const AdObject> previous_;
        bool hadPrevious_;
    };
};
