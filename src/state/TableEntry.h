#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Debug.h"

// Entry n of a table of scene data, counted from 1 as level numbers are, or
// null after one warning naming the table: "<what> index <n - 1> is out of
// range (<size> entries)".
template <class Table>
auto Entry(Table& table, int n, std::string_view what) -> decltype(&table[0]) {
    if (n >= 1 && static_cast<size_t>(n) <= table.size()) return &table[static_cast<size_t>(n) - 1];
    Debug::Warn(std::string(what) + " index " + std::to_string(static_cast<long long>(n) - 1) +
                " is out of range (" + std::to_string(table.size()) + " entries)");
    return nullptr;
}
