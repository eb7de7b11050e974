#pragma once
#include <cstdint>
#include <map>
#include <string>

// The small value types of the ads SDK stand-in.

// What the network sells: the kind of ad object a unit id is used with.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner };
const char* AdFormatName(AdFormat format);  // "interstitial", "rewarded", ...

// A request's targeting. The game only ever sends empty ones.
struct AdRequest {
    class Builder {
      public:
        AdRequest Build() const { return {}; }
    };
};

// Why a load or a show failed; the text is the network's own.
class AdError {
  public:
    AdError() = default;
    explicit AdError(std::string message) : message_(std::move(message)) {}
    const std::string& GetMessage() const { return message_; }

  private:
    std::string message_;
};

struct Reward {
    std::string Type = "coins";
    double Amount = 1;
};

// What one impression or click earned, in micros of the currency.
struct AdValue {
    int64_t Value = 0;
    std::string CurrencyCode = "USD";
};

enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct AdSize {
    enum class Kind { Banner, MediumRectangle, SmartBanner, AnchoredAdaptive };
    Kind kind = Kind::Banner;
    int width = 320, height = 50;  // density-independent pixels

    static AdSize Banner() { return {Kind::Banner, 320, 50}; }
    static AdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
    static AdSize SmartBanner() { return {Kind::SmartBanner, -1, 50}; }
    // Full screen width when width is -1.
    static AdSize AnchoredAdaptive(int width) { return {Kind::AnchoredAdaptive, width, 50}; }
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState InitializationState = AdapterState::Ready;
    std::string Description;
};

// Adapter class name to its status, in name order.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters; }
};
