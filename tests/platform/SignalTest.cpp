#include "platform/core/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "support/WorldFixture.h"

namespace {

using Strings = std::vector<std::string>;

TEST(SignalTest, SlotsRunInOrderWhileTheirConnectionLasts) {
    Signal<void(int)> signal;
    Strings heard;
    auto a = signal.Connect([&](int n) { heard.push_back("a" + std::to_string(n)); });
    std::optional<ScopedConnection> b =
        signal.Connect([&](int n) { heard.push_back("b" + std::to_string(n)); });
    auto c = signal.Connect([&](int n) { heard.push_back("c" + std::to_string(n)); });
    signal.Emit(1);
    EXPECT_EQ(heard, (Strings{"a1", "b1", "c1"}));

    b.reset();  // the connection goes: its slot with it
    c.Disconnect();
    EXPECT_FALSE(c.Connected());
    ScopedConnection moved = std::move(a);
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(moved.Connected());
    // A copy (of a component holding one) holds nothing: the original keeps the slot.
    ScopedConnection copy = moved;
    EXPECT_FALSE(copy.Connected());
    heard.clear();
    signal.Emit(2);
    EXPECT_EQ(heard, (Strings{"a2"}));
    EXPECT_EQ(signal.Count(), 1u);

    // A copied signal starts empty and leaves the original's slots alone.
    Signal<void(int)> copied = signal;
    EXPECT_EQ(copied.Count(), 0u);
    heard.clear();
    copied.Emit(3);
    signal.Emit(4);
    EXPECT_EQ(heard, (Strings{"a4"}));
}

TEST(SignalTest, ASlotDisconnectingItselfOrALaterOneDuringAnEmit) {
    Signal<void()> signal;
    Strings heard;
    ScopedConnection self, later;
    const std::string tail = "self still running";
    self = signal.Connect([&, tail] {
        heard.push_back("self");
        self.Disconnect();   // while it runs: its captures stay valid to the end
        later.Disconnect();  // not yet reached: skipped in this emit already
        heard.push_back(tail);
    });
    auto middle = signal.Connect([&] { heard.push_back("middle"); });
    later = signal.Connect([&] { heard.push_back("later"); });
    signal.Emit();
    EXPECT_EQ(heard, (Strings{"self", "self still running", "middle"}));
    heard.clear();
    signal.Emit();
    EXPECT_EQ(heard, (Strings{"middle"}));
    EXPECT_EQ(signal.Count(), 1u);
}

TEST(SignalTest, ASlotConnectedDuringAnEmitRunsFromTheNextOne) {
    Signal<void()> signal;
    Strings heard;
    std::vector<ScopedConnection> added;
    auto adder = signal.Connect([&] {
        heard.push_back("adder");
        added.push_back(signal.Connect([&] { heard.push_back("added"); }));
    });
    signal.Emit();
    EXPECT_EQ(heard, (Strings{"adder"}));
    heard.clear();
    signal.Emit();
    EXPECT_EQ(heard, (Strings{"adder", "added"}));
}

TEST(SignalTest, TheSignalGoingDuringItsOwnEmitEndsTheEmitAndOutlivingConnectionsAreHarmless) {
    auto signal = std::make_unique<Signal<void()>>();
    Strings heard;
    auto ender = signal->Connect([&] {
        heard.push_back("ender");
        signal.reset();  // the slot's owner destroys the signal
    });
    auto after = signal->Connect([&] { heard.push_back("after"); });
    signal->Emit();
    EXPECT_EQ(heard, (Strings{"ender"}));
    EXPECT_FALSE(ender.Connected());
    EXPECT_FALSE(after.Connected());
    after.Disconnect();  // and again at the end of the test: nothing to reach
}

TEST(SignalTest, AnEmptySlotIsNeverCalled) {
    Signal<void()> signal;
    auto empty = signal.Connect(nullptr);
    signal.Emit();  // no bad_function_call
}

class Listener : public Component {
  public:
    Strings* heard = nullptr;
    void Hear(const std::string& what) { heard->push_back(gameObject()->name + " " + what); }
};

class SignalOwnerTest : public WorldFixture {};

TEST_F(SignalOwnerTest, ASlotTiedToAnOwnerRunsWhileTheOwnerIsPresent) {
    Signal<void(const std::string&)> signal;
    Strings heard;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    a->heard = b->heard = &heard;
    signal.Connect(*a, &Listener::Hear);
    signal.Connect(*b, [&](const std::string& what) { heard.push_back("b's own " + what); });
    signal.Emit("one");
    EXPECT_EQ(heard, (Strings{"a one", "b's own one"}));

    GameObject::Destroy(a->gameObject());
    Step();
    heard.clear();
    signal.Emit("two");
    EXPECT_EQ(heard, (Strings{"b's own two"}));
    EXPECT_EQ(signal.Count(), 1u);

    // A slot that destroys a later slot's owner during an emit: that slot still
    // runs this frame (the object stays until the frame ends), not after.
    Signal<void()> other;
    auto destroyer = other.Connect([&] { GameObject::Destroy(b->gameObject()); });
    other.Connect(*b, [&] { heard.push_back("b hears"); });
    heard.clear();
    other.Emit();
    EXPECT_EQ(heard, (Strings{"b hears"}));
    destroyer.Disconnect();
    Step();
    heard.clear();
    other.Emit();
    signal.Emit("three");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(signal.Count() + other.Count(), 0u);
}

}  // namespace
