/*
 * Appends ad order records to a list: the handler forwards to its one shared list, which
 * constructs the record in place at its end and moves the name along.
 */
#include "ads/AdOrder.h"

#include <utility>

AdOrderData::AdOrderData(std::int32_t adOrder, std::string adOrderName, std::int32_t adNumber)
    : AdOrder(adOrder), AdOrderName(std::move(adOrderName)), AdNumber(adNumber) {}

void AdOrderList::AddAdOrder(std::int32_t adOrder, std::string adOrderName, std::int32_t adNumber) {
    ad_list.emplace_back(adOrder, std::move(adOrderName), adNumber);
}

void AdOrderHandler::AddAdOrder(std::int32_t adOrder, std::string adOrderName,
                                std::int32_t adNumber) {
    instance.AddAdOrder(adOrder, std::move(adOrderName), adNumber);
}
