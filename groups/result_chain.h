// A result chain under construction. It owns what it has linked until the
// chain is handed to the host as the LISP result, and releases it then or
// when it goes out of scope.
#pragma once

#include <utility>

#include "../host/ads.h"

class ResultChain {
 public:
  ResultChain() = default;
  ResultChain(ResultChain&& other) noexcept
      : m_head(std::exchange(other.m_head, nullptr)), m_tail(std::exchange(other.m_tail, nullptr)) {}
  ResultChain(const ResultChain&) = delete;
  ResultChain& operator=(const ResultChain&) = delete;
  ~ResultChain() {
    if (m_head != nullptr) acutRelRb(m_head);
  }

  // Links what one acutBuildList call built behind the chain. False when
  // the host built nothing; the chain is then left as it was.
  bool append(resbuf* piece) {
    if (piece == nullptr) return false;
    (m_tail != nullptr ? m_tail->rbnext : m_head) = piece;
    for (m_tail = piece; m_tail->rbnext != nullptr;) m_tail = m_tail->rbnext;
    return true;
  }

  bool empty() const { return m_head == nullptr; }

  // Sets the chain as the LISP result and releases it at once.
  void answer() {
    acedRetList(m_head);
    acutRelRb(std::exchange(m_head, nullptr));
    m_tail = nullptr;
  }

 private:
  resbuf* m_head = nullptr;
  resbuf* m_tail = nullptr;
};
