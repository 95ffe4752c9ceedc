// Readable names for the rows of a parameterised table, so that a failing
// case names itself.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Text as a test name: letters and digits kept, every other run of
// characters one '_'; "row N" when nothing is left.
inline std::string testNameOf(const std::string& text, std::size_t index) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "row" + std::to_string(index) : name;
}

// The name of a row from its `what`.
struct NameFromWhat {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return testNameOf(info.param.what, info.index);
  }
};
