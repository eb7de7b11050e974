#include "gameplay/statment_typing.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace {

constexpr double kRevealSeconds = 3;
// The fraction is a sum of float frame steps and can land a hair under an exact
// share (0.4999993 at 144 fps); without this slack half the text shows a frame late.
constexpr double kSlack = 1e-4;

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters, not bytes: a cut inside a UTF-8 sequence would draw garbage.
size_t CharCount(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

std::string FirstChars(const std::string& s, size_t count) {
    size_t end = 0;
    for (size_t seen = 0; end < s.size(); ++end) {
        if (!IsContinuation(s[end]) && seen++ == count) break;
    }
    return s.substr(0, end);
}

}  // namespace

void statment_typing::OnEnable() {
    instance = std::static_pointer_cast<statment_typing>(shared_from_this());
    if (ok_btn) ok_btn->SetActive(false);
    StartCoroutine(StopTypingThenOffer());
}

Sequence statment_typing::StopTypingThenOffer() {
    co_await WaitForSecondsRealtime(3.7);
    if (auto* typing = gameObject()->GetComponent<AudioSource>()) typing->SetEnabled(false);
    co_await WaitForSecondsRealtime(0.5);
    if (ok_btn) ok_btn->SetActive(true);
}

void statment_typing::Update() {
    if (UIText) {
        size_t length = CharCount(TextToType);
        double all = static_cast<double>(length);
        double shown = std::floor(textPercentage * all * (1 + kSlack));
        shown = shown > 0 ? std::min(shown, all) : 0;  // also for a scene value out of 0..1
        UIText->text = FirstChars(TextToType, static_cast<size_t>(shown));
    } else if (!warnedNoText_) {
        warnedNoText_ = true;
        Debug::Warn("statment_typing: UIText is not set on " + gameObject()->name);
    }
    textPercentage = static_cast<float>(
        std::min(1.0, textPercentage + Time::unscaledDeltaTime() / kRevealSeconds));
}

void statment_typing::References(RefVisitor& v) {
    v(UIText);
    v(ok_btn);
}
