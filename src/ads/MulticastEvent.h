#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// A parameterless event with any number of subscriptions. Each Add is one
// entry (the same target and operation twice is two entries); Remove takes
// off one entry, the latest matching, and does nothing when none matches.
// Add and Remove publish a new list with a compare-and-exchange, so they are
// safe from any thread; Raise runs the list as it was when it started, so a
// callback may add or remove entries without disturbing the current raise.
class MulticastEvent {
  public:
    MulticastEvent();
    ~MulticastEvent();
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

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
    class Reading;

    // Replaces the list by edit(current) unless edit returns null.
    template <class Edit>
    void Publish(Edit edit);
    void Retire(const List* old);

    std::atomic<const List*> entries_;
    // Lists are freed only while nobody reads: a reader counts itself in
    // before it loads the pointer and out when it is done with the list.
    mutable std::atomic<int> readers_{0};
    std::mutex retiredMutex_;
    std::vector<const List*> retired_;
};
