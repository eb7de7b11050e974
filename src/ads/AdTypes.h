#pragma once

// Load state of one ad format. Loading blocks a second request of the format;
// NoInventory means its last request failed.
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// Whether the memory gate lets the interstitial, video and banner formats load.
enum class AdType { NOAds = 0, Ads = 1 };

// The price tier a format requests and shows next.
enum class EcpmTier { High, Medium, Low };
