#include "platform/window/SoundDevice.h"

// Placeholder until the device lands.
struct SoundDevice::Impl {};
SoundDevice::SoundDevice() : impl_(std::make_unique<Impl>()) {}
SoundDevice::~SoundDevice() = default;
bool SoundDevice::Open(std::string&, std::string&) {
    return true;
}
void SoundDevice::Update() {}
void SoundDevice::Close() {}
