// How the host reads a result chain as a LISP value, by its two rules: one
// whole list becomes that list; several values become the list of them. A
// group-coded node reads as (code . value), as entget shows it; (a b . c)
// reads as (a . (b . c)). One reading for every kind of value a reader
// makes: the host's own (values.cpp) and the console's, which reads the
// chain straight into its own values.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "../host/ads.h"
#include "../host/hostapi.h"
#include "host_side.h"

namespace zqsim {

// A node's value kind follows its type code.
enum class ValueKind { None, String, Name, Short, Long, Real, Point, Unknown };
ZQ_HOST_API ValueKind valueKindOf(int type);

// Make, the values' maker, answers nil(), t(), integer(long long),
// real(double), text(const ACHAR*), name(const Adesk::Int64*, bool
// pickset), list(std::vector<Item>&&) (nil when empty) and dotted(car, cdr);
// nest() answers what is held while a nested list is read, the chain being
// a level itself (a maker that bounds the depth counts it there).
template <class Make>
class ChainReading {
 public:
  using Item = decltype(std::declval<Make&>().nil());

  explicit ChainReading(Make& make) : m_make(make) {}

  Item read(const resbuf* chain) {
    [[maybe_unused]] const auto level = m_make.nest();
    std::vector<Item> values;
    const resbuf* node = chain;
    while (node != nullptr) {
      bool improper;
      std::vector<Item> level = readLevel(node, improper);
      if (values.empty()) values = std::move(level);
      else
        for (Item& item : level) values.push_back(std::move(item));
      if (node != nullptr) node = node->rbnext;  // a stray RTLE
    }
    const bool oneWholeList = chain != nullptr && chain->restype == RTLB && values.size() == 1;
    if (oneWholeList) return std::move(values[0]);
    return m_make.list(std::move(values));
  }

 private:
  Item atomOf(const resbuf* node) {
    switch (valueKindOf(node->restype)) {
      case ValueKind::String: return m_make.text(node->resval.rstring ? node->resval.rstring : L"");
      case ValueKind::Name: return m_make.name(node->resval.rlname, node->restype == RTPICKS);
      case ValueKind::Short: return m_make.integer(node->resval.rint);
      case ValueKind::Long: return m_make.integer(node->resval.rlong);
      case ValueKind::Real: return m_make.real(node->resval.rreal);
      case ValueKind::Point: {
        const int size = node->restype == RTPOINT ? 2 : 3;
        std::vector<Item> items;
        items.reserve(size);
        for (int i = 0; i < size; ++i) items.push_back(m_make.real(node->resval.rpoint[i]));
        return m_make.list(std::move(items));
      }
      default: break;
    }
    if (node->restype == RTT) return m_make.t();
    return m_make.nil();
  }

  // How many values the level starting at `node` holds, nested lists each
  // counting as one, up to the RTLE that closes it.
  static std::size_t valuesAt(const resbuf* node) {
    std::size_t count = 0;
    int depth = 0;
    for (; node != nullptr && !(depth == 0 && node->restype == RTLE); node = node->rbnext) {
      if (depth == 0 && node->restype != RTDOTE) ++count;
      if (node->restype == RTLB) ++depth;
      else if (node->restype == RTLE) --depth;
    }
    return count;
  }

  // The values of a chain up to an RTLE closing the current level (or the
  // end).
  std::vector<Item> readLevel(const resbuf*& node, bool& improper) {
    std::vector<Item> items;
    items.reserve(valuesAt(node));
    improper = false;
    int dotAt = -1;
    while (node != nullptr && node->restype != RTLE) {
      const resbuf* current = node;
      node = node->rbnext;
      if (current->restype == RTDOTE) {
        dotAt = static_cast<int>(items.size());
      } else if (current->restype == RTLB) {
        items.push_back(readList(node));
      } else if (current->restype >= 0 && current->restype < 5000) {
        items.push_back(m_make.dotted(m_make.integer(current->restype), atomOf(current)));
      } else {
        items.push_back(atomOf(current));
      }
    }
    if (dotAt > 0 && dotAt == static_cast<int>(items.size()) - 1) {
      Item folded = std::move(items.back());
      for (int i = dotAt - 1; i >= 0; --i) folded = m_make.dotted(std::move(items[i]), std::move(folded));
      items.clear();
      items.push_back(std::move(folded));
      improper = true;
    }
    return items;
  }

  // A list whose RTLB has been read; consumes its RTLE.
  Item readList(const resbuf*& node) {
    [[maybe_unused]] const auto level = m_make.nest();
    bool improper;
    std::vector<Item> items = readLevel(node, improper);
    if (node != nullptr) node = node->rbnext;
    return improper ? std::move(items[0]) : m_make.list(std::move(items));
  }

  Make& m_make;
};

}  // namespace zqsim
