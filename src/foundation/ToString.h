#pragma once

#include <cstdint>
#include <string>

// Decimal text of an integer: digits with a leading "-" when negative, no
// grouping and no fill, whatever the user's locale.
std::string ToString(const int& value);
std::string ToString(const std::int64_t& value);
