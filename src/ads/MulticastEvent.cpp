#include "ads/MulticastEvent.h"

#include <utility>

void MulticastEvent::Add(const void* target, int op, std::function<void()> call) {
    Entry entry{target, op, std::move(call)};
    auto current = entries_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        next->push_back(entry);
        if (entries_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return;
    }
}

void MulticastEvent::Remove(const void* target, int op) {
    auto current = entries_.load();
    for (;;) {
        auto found = current->end();
        for (auto it = current->begin(); it != current->end(); ++it)
            if (it->target == target && it->op == op) found = it;
        if (found == current->end()) return;
        auto next = std::make_shared<List>();
        next->reserve(current->size() - 1);
        for (auto it = current->begin(); it != current->end(); ++it)
            if (it != found) next->push_back(*it);
        if (entries_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return;
    }
}

void MulticastEvent::Raise() const {
    const auto snapshot = entries_.load();
    for (const Entry& entry : *snapshot)
        if (entry.call) entry.call();
}

std::size_t MulticastEvent::Count() const {
    return entries_.load()->size();
}

void MulticastEvent::Clear() {
    entries_.store(std::make_shared<const List>());
}
