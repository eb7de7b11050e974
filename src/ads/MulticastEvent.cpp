/*
 * Holds the subscriptions in a list that is not changed once published: Add, Remove and Clear give
 * Publish an edit that builds a replacement, and Raise and Count walk the list they loaded.
 * Replaced lists go through Retire, which frees them when it sees a reader count of zero.
 */
#include "ads/MulticastEvent.h"

#include <memory>
#include <utility>

class MulticastEvent::Reading {
  public:
    explicit Reading(const MulticastEvent& event) : readers_(event.readers_) { ++readers_; }
    ~Reading() { --readers_; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

  private:
    std::atomic<int>& readers_;
};

MulticastEvent::MulticastEvent() : entries_(new List) {}

// Takes neither count nor lock, so no other thread may still be using the event.
MulticastEvent::~MulticastEvent() {
    delete entries_.load();
    for (const List* list : retired_) delete list;
}

template <class Edit>
void MulticastEvent::Publish(Edit edit) {
    const List* old = nullptr;
    {
        // Counting as a reader keeps current alive while edit copies it, and keeps its address
        // from being reused, which could let the exchange succeed against a different list.
        Reading reading(*this);
        const List* current = entries_.load();
        for (;;) {
            std::unique_ptr<List> next = edit(*current);
            if (!next) return;
            // On failure current is reloaded, still under our reading count.
            if (entries_.compare_exchange_weak(current, next.get())) {
                next.release();
                old = current;
                break;
            }
        }
    }
    // Runs after the reading scope has closed; inside it the count could not be zero and nothing
    // would be freed.
    Retire(old);
}

void MulticastEvent::Retire(const List* old) {
    std::vector<const List*> batch;
    {
        std::lock_guard lock(retiredMutex_);
        retired_.push_back(old);
        batch.swap(retired_);
    }
    // Every list in the batch was unlinked before this check, so a reader
    // that counts itself in from now on can only load a newer one.
    if (readers_.load() == 0) {
        for (const List* list : batch) delete list;
        return;
    }
    // A reader may still hold one of these, so they wait for a later Retire or the destructor.
    std::lock_guard lock(retiredMutex_);
    retired_.insert(retired_.end(), batch.begin(), batch.end());
}

void MulticastEvent::Add(const void* target, int op, std::function<void()> call) {
    Publish([&](const List& current) {
        auto next = std::make_unique<List>(current);
        // Copies call instead of moving it, because a failed exchange runs this edit again.
        next->push_back(Entry{target, op, call});
        return next;
    });
}

void MulticastEvent::Remove(const void* target, int op) {
    Publish([&](const List& current) -> std::unique_ptr<List> {
        auto found = current.end();
        // Has no break, so the last match wins: removing A from A, B, A leaves A, B.
        for (auto it = current.begin(); it != current.end(); ++it)
            if (it->target == target && it->op == op) found = it;
        if (found == current.end()) return nullptr;
        auto next = std::make_unique<List>();
        next->reserve(current.size() - 1);
        for (auto it = current.begin(); it != current.end(); ++it)
            if (it != found) next->push_back(*it);
        return next;
    });
}

void MulticastEvent::Raise() const {
    Reading reading(*this);
    for (const Entry& entry : *entries_.load())
        if (entry.call) entry.call();
}

std::size_t MulticastEvent::Count() const {
    Reading reading(*this);
    return entries_.load()->size();
}

void MulticastEvent::Clear() {
    Publish([](const List& current) -> std::unique_ptr<List> {
        if (current.empty()) return nullptr;
        return std::make_unique<List>();
    });
}
