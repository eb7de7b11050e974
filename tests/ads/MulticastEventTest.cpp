#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ads/MulticastEvent.h"

namespace {
int a = 0, b = 0;  // subscription targets: only their addresses matter

TEST(MulticastEventTest, EntriesAreCountedPerSubscription) {
    struct Case {
        const char* what;
        void (*steps)(MulticastEvent&, std::vector<std::string>&);
        std::vector<std::string> calls;  // of one Raise afterwards, in order
    };
    const Case cases[] = {
        {"empty", [](MulticastEvent&, std::vector<std::string>&) {}, {}},
        {"same target and op twice is two entries",
         [](MulticastEvent& e, std::vector<std::string>& log) {
             e.Add(&a, 1, [&log] { log.push_back("a1"); });
             e.Add(&a, 1, [&log] { log.push_back("a1"); });
         },
         {"a1", "a1"}},
        {"remove takes one entry off",
         [](MulticastEvent& e, std::vector<std::string>& log) {
             e.Add(&a, 1, [&log] { log.push_back("a1"); });
             e.Add(&a, 1, [&log] { log.push_back("a1"); });
             e.Remove(&a, 1);
         },
         {"a1"}},
        {"removing one not there changes nothing",
         [](MulticastEvent& e, std::vector<std::string>& log) {
             e.Add(&a, 1, [&log] { log.push_back("a1"); });
             e.Remove(&a, 2);  // same target, other operation
             e.Remove(&b, 1);  // other target, same operation
         },
         {"a1"}},
        {"remove on an empty event",
         [](MulticastEvent& e, std::vector<std::string>&) { e.Remove(&a, 1); },
         {}},
        {"others keep their order",
         [](MulticastEvent& e, std::vector<std::string>& log) {
             e.Add(&a, 1, [&log] { log.push_back("a1"); });
             e.Add(&b, 1, [&log] { log.push_back("b1"); });
             e.Add(&a, 2, [&log] { log.push_back("a2"); });
             e.Remove(&b, 1);
         },
         {"a1", "a2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MulticastEvent event;
        std::vector<std::string> log;
        c.steps(event, log);
        EXPECT_EQ(event.Count(), c.calls.size());
        event.Raise();
        EXPECT_EQ(log, c.calls);
    }
}

TEST(MulticastEventTest, ARaiseRunsTheListAsItStarted) {
    // A subscriber that unsubscribes itself and subscribes another, as a
    // load operation does when its request goes out during the raise.
    MulticastEvent event;
    int first = 0, added = 0;
    event.Add(&a, 1, [&] {
        ++first;
        event.Remove(&a, 1);
        event.Add(&b, 1, [&] { ++added; });
    });
    event.Add(&a, 2, [&] { ++first; });

    event.Raise();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(event.Count(), 2u);

    event.Raise();
    EXPECT_EQ(first, 3);
    EXPECT_EQ(added, 1);
}

TEST(MulticastEventTest, AddRemoveAndRaiseFromManyThreads) {
    // Each worker adds and removes its own entries while others raise; no
    // entry may be lost or doubled, and every call made runs a live callback.
    MulticastEvent event;
    std::atomic<long> calls{0};
    std::atomic<bool> stop{false};
    constexpr int kWorkers = 4, kRounds = 2000;
    int targets[kWorkers] = {};
    event.Add(&a, 0, [&] { calls.fetch_add(1, std::memory_order_relaxed); });  // stays

    std::vector<std::thread> raisers;
    for (int r = 0; r < 2; ++r)
        raisers.emplace_back([&] {
            while (!stop.load()) event.Raise();
        });
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kRounds; ++i) {
                event.Add(&targets[w], i % 3, [&] { calls.fetch_add(1); });
                if (i % 2 == 1) {
                    event.Remove(&targets[w], (i - 1) % 3);
                    event.Remove(&targets[w], i % 3);
                }
            }
        });
    for (auto& t : workers) t.join();
    stop = true;
    for (auto& t : raisers) t.join();

    // Every odd round took off the two entries of its pair.
    EXPECT_EQ(event.Count(), 1u);
    const long before = calls.load();
    event.Raise();
    EXPECT_EQ(calls.load(), before + 1);
}
}  // namespace
