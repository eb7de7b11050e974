#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// A parameterless event with any number of subscriptions. Each Add is one
// entry (the same target and operation twice is two entries); Remove takes
// off one entry, the latest matching, and does nothing when none matches.
// Add and Remove swap the whole list with a compare-and-exchange, so they are
// safe from any thread; Raise runs the list as it was when it started, so a
// callback may add or remove entries without disturbing the current raise.
class MulticastEvent {
  public:
    void Add(const void* target, int op, std::function<void()> call);
    void Remove(const void* target, int op);
    void Raise() const;
    std::size_t Count() const;
    void Clear();  // process-start state, for the class-wide events' reset

  private:
    struct Entry {
        const void* target;
        int op;
        std::function<void()> call;
    };
    using List = std::vector<Entry>;

    std::atomic<std::shared_ptr<const List>> entries_{std::make_shared<const List>()};
};
