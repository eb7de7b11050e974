#pragma once
#include <stdexcept>

// A content file that cannot be used; what() is one line naming the file, the
// entry and what is wrong.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
