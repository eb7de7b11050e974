#pragma once
#include <cstddef>
#include <functional>
#include <memory>

class AdObject;

// The SDK's hand-off to the main thread: an action queued from an ad event runs
// at the start of the next frame, in the order queued. An action queued while an
// ad object's event is raised belongs to that object, which it keeps alive until
// it runs (an object let go still hears what it was owed), and is dropped on the
// main thread when the object has been destroyed by then. The actions of one
// raise go together: once the first has run, the others run too, whatever it did
// to the object (a handler attached twice runs twice even when its first run
// destroys the object).
class MobileAdsEventExecutor {
  public:
    static void ExecuteInUpdate(std::function<void()> action);  // any thread
    static std::size_t DroppedCount();                          // since process start

    // The SDK's side: ad events raised inside this scope are source's, and the
    // actions they queue are one delivery.
    class SourceScope {
      public:
        explicit SourceScope(std::weak_ptr<const AdObject> source);
        ~SourceScope();
        SourceScope(const SourceScope&) = delete;
        SourceScope& operator=(const SourceScope&) = delete;

        struct Delivery;

      private:
        std::weak_ptr<const AdObject> previous_;
        std::shared_ptr<Delivery> previousDelivery_;
        bool hadPrevious_;
    };
};
