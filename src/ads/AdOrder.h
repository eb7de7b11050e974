/*
 * Keeps ad order records in one static list, in the order they were added and with duplicates
 * kept.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/StaticState.h"

// Cross-promotion order records. Nothing in the ad manager reads them.
struct AdOrderData {
    AdOrderData(std::int32_t adOrder, std::string adOrderName, std::int32_t adNumber);

    std::int32_t AdOrder;
    std::string AdOrderName;
    std::int32_t AdNumber;
};

struct AdOrderList {
    std::vector<AdOrderData> ad_list;

    void AddAdOrder(std::int32_t adOrder, std::string adOrderName, std::int32_t adNumber);
};

class AdOrderHandler {
  public:
    static inline AdOrderList instance;

    static void AddAdOrder(std::int32_t adOrder, std::string adOrderName, std::int32_t adNumber);

  private:
    // Gives StaticReset a function that replaces the shared list with an empty one, so records
    // don't carry over past a reset.
    static inline StaticReset reset_{[] { instance = AdOrderList{}; }};
};
