#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/StaticState.h"

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// The running program as a whole: quitting, links, platform and network.
class Application {
  public:
    static inline int targetFrameRate = -1;  // -1: as fast as vsync allows
    static inline bool runInBackground = false;
    // Only the windowed game starts a browser; headless runs just record links.
    static inline bool launchBrowser = false;
    // No window: scenes may add controls that only scripts use.
    static inline bool headless = false;
    static inline std::string platformName = "Linux";

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }

    // Accepts only http and https links with a host and without spaces or control
    // characters; refuses the rest with one warning. An accepted link is recorded
    // and, with launchBrowser, handed to xdg-open (no shell, not waited for).
    // False when refused or when the browser could not be started.
    static bool OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls() { return openedUrls_; }
    static bool IsOpenableUrl(std::string_view url);

    static const std::string& platform() { return platformName; }

    // A real check (a network interface other than loopback is up with an
    // address) unless the --offline option said otherwise.
    static NetworkReachability internetReachability();
    static void SetOffline(bool offline) { offline_ = offline; }
    // Reported instead of the real check (unless offline), so that a test does not
    // depend on the machine's network. Null: the real check.
    static inline std::optional<NetworkReachability> reachabilityOverride;

  private:
    static void ResetState();

    static inline bool quitRequested_ = false;
    static inline bool offline_ = false;
    static inline std::vector<std::string> openedUrls_;
    static inline StaticReset reset_{[] { ResetState(); }};
};
