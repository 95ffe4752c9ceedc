// Chain nodes. Every node the host makes lives in a cell of a slab held
// here, beside what the host knows of it: whether it is handed out, whose
// it is (the module's, from acutBuildList, or the host's own, an argument
// chain) and which LISP call built it. An address given back is checked
// against the slabs before anything is read at it, so that a node the host
// never built is caught before it is touched. Released nodes wait for the
// next one asked for: the store holds at most as many as were ever in use
// at once.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "../host/ads.h"
#include "host_side.h"

namespace zqsim {

enum class NodeOwner : unsigned char { None, Module, Host };  // None: not handed out

struct NodeEntry {
  NodeOwner owner = NodeOwner::None;
  unsigned long long call = 0;  // the serial of the LISP call that built it; 0 outside one
};

class NodeStore {
 public:
  NodeStore() = default;
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;
  ~NodeStore();

  // A zeroed node, not handed out; null when no memory is left.
  resbuf* make();
  // A node make() gave, back to the store.
  void unmake(resbuf* node);

  // What the host knows of a node make() gave: set its owner to hand it
  // out, NodeOwner::None to take it back.
  static NodeEntry& entryOf(resbuf* node) { return reinterpret_cast<Cell*>(node)->entry; }
  // The entry of a node while it is handed out; null for any other address.
  NodeEntry* find(const resbuf* node) const;

 private:
  struct Cell {
    resbuf node;  // first: a node's address is its cell's
    NodeEntry entry;
  };
  Cell* cellOf(const resbuf* node) const;

  std::vector<std::pair<Cell*, std::size_t>> m_slabs;  // by address: first cell, cells
  mutable std::size_t m_lastSlab = 0;                  // where the last search ended: a chain's nodes share slabs
  resbuf* m_free = nullptr;                            // linked through rbnext
  std::size_t m_cells = 0;
};

}  // namespace zqsim
