// Lists: building and taking apart, searching, and the functions that
// apply a function over a list.
//
//   (list ...) (cons x l) (car l) (cdr l) (caar l) ... (cddddr l) (nth i l) (length l)
//   (reverse l) (last l) (append ...) (member x l) (assoc k l) (subst new old l)
//   (mapcar f l ...) (apply f l) (listp x) (atom x) (vl-consp x) (vl-list-length l)
//   (vl-list* x ...) (vl-position x l) (vl-remove x l) (vl-remove-if f l)
//   (vl-remove-if-not f l) (vl-member-if f l) (vl-member-if-not f l)
//   (vl-some f l ...) (vl-every f l ...) (vl-sort l f) (vl-sort-i l f)
#include <algorithm>

#include "builtins.h"
#include "eval.h"
#include "printer.h"

namespace lisp {
namespace {

Value consOf(const Value& v) {
  if (!v) return nullptr;
  if (!is(v, Type::List)) badArgument("consp", v);
  return v;
}

// car, cdr and their compositions up to four deep, applied right to left
// as the name reads: cadr is the car of the cdr.
template <char... Path>
Value cxr(Args& a) {
  const char path[] = {Path...};
  Value v = a[0];
  for (std::size_t i = sizeof path; i-- > 0;) v = path[i] == 'a' ? car(consOf(v)) : cdr(consOf(v));
  return v;
}

Value list(Args& a) { return makeList(a.begin(), a.size()); }
Value consFn(Args& a) { return cons(a[0], a[1]); }

Value nth(Args& a) {
  std::int32_t index = a.integer(0);
  Value rest = a.list(1);
  for (std::int32_t i = 0; i < index && rest; ++i) rest = cdr(consOf(rest));
  return index < 0 ? nullptr : car(consOf(rest));
}

Value length(Args& a) { return makeInt(static_cast<std::int32_t>(listLength(a.list(0)))); }

// The list is checked whole before it is walked, in place.
Value reverse(Args& a) {
  const Value& list = a[0];
  if (!isListOrNil(list)) badArgument("listp", list);
  listLength(list);
  Value result;
  for (const Value* rest = &list; *rest; rest = &as<Cons>(*rest).cdr) result = cons(as<Cons>(*rest).car, result);
  return result;
}

Value last(Args& a) {
  const Value& list = a[0];
  if (!isListOrNil(list)) badArgument("listp", list);
  if (listLength(list) == 0) return nullptr;
  const Value* rest = &list;
  while (as<Cons>(*rest).cdr) rest = &as<Cons>(*rest).cdr;
  return as<Cons>(*rest).car;
}

Value append(Args& a) {
  std::vector<Value> items;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (const Value& item : listItems(a.list(i))) items.push_back(item);
  return makeList(items);
}

Value member(Args& a) {
  for (Value rest = a.list(1); is(rest, Type::List); rest = as<Cons>(rest).cdr)
    if (equalValues(a[0], as<Cons>(rest).car)) return rest;
  return nullptr;
}

// Whether an element's key is equal to an integer: an integer is equal
// only to itself, without a call, and a real to its value.
bool keyIsInteger(const Value& itemKey, const Value& key) {
  if (itemKey.isInteger() || !itemKey) return itemKey == key;
  return is(itemKey, Type::Real) && as<Real>(itemKey).value == key.integer();
}

// Walked in place.
Value assoc(Args& a) {
  const Value& key = a[0];
  const Value& list = a[1];
  if (!isListOrNil(list)) badArgument("listp", list);
  const bool integerKey = key.isInteger();
  const Value* rest = &list;
  for (; is(*rest, Type::List); rest = &as<Cons>(*rest).cdr) {
    const Value& item = as<Cons>(*rest).car;
    if (!is(item, Type::List)) continue;
    const Value& itemKey = as<Cons>(item).car;
    if (integerKey ? keyIsInteger(itemKey, key) : equalValues(key, itemKey)) return item;
  }
  if (*rest) badArgument("listp", list);
  return nullptr;
}

// Every element of the list (not below it) equal to old is replaced.
Value subst(Args& a) {
  std::vector<Value> items = listItems(a.list(2));
  for (Value& item : items)
    if (equalValues(item, a[1])) item = a[0];
  return makeList(items);
}

// The elements of the argument lists taken together, as long as the shortest.
std::vector<std::vector<Value>> rowsOf(Args& a, std::size_t firstList) {
  std::vector<std::vector<Value>> lists;
  std::size_t shortest = static_cast<std::size_t>(-1);
  for (std::size_t i = firstList; i < a.size(); ++i) {
    lists.push_back(listItems(a.list(i)));
    shortest = std::min(shortest, lists.back().size());
  }
  std::vector<std::vector<Value>> rows(lists.empty() ? 0 : shortest);
  for (std::size_t k = 0; k < rows.size(); ++k)
    for (const auto& l : lists) rows[k].push_back(l[k]);
  return rows;
}

// Over one list (the usual case) the list is walked in place, with one
// argument vector for every call.
Value mapcar(Args& a) {
  Value function = functionDesignator(a[0]);
  ListBuilder results;
  if (a.size() == 2) {
    listLength(a.list(1));
    std::vector<Value> argument(1);
    for (const Value* rest = &a[1]; *rest; rest = &as<Cons>(*rest).cdr) {
      argument[0] = as<Cons>(*rest).car;
      results.add(applyFunction(function, argument));
    }
    return results.take();
  }
  for (std::vector<Value>& row : rowsOf(a, 1)) results.add(applyFunction(function, row));
  return results.take();
}

Value applyFn(Args& a) {
  Value function = functionDesignator(a[0]);
  std::vector<Value> args = listItems(a.list(1));
  return applyFunction(function, args);
}

Value listp(Args& a) { return boolean(isListOrNil(a[0])); }
Value atom(Args& a) { return boolean(!is(a[0], Type::List)); }
Value consp(Args& a) { return boolean(is(a[0], Type::List)); }

// The length of a proper list; nil for a dotted one.
Value listLength(Args& a) {
  std::int32_t count = 0;
  Value rest = a.list(0);
  for (; is(rest, Type::List); rest = as<Cons>(rest).cdr) ++count;
  return rest ? nullptr : makeInt(count);
}

// (vl-list* 1 2 '(3)) is (1 2 3); the last argument is the tail.
Value listStar(Args& a) {
  Value result = a[a.size() - 1];
  for (std::size_t i = a.size() - 1; i-- > 0;) result = cons(a[i], result);
  return result;
}

Value position(Args& a) {
  std::int32_t index = 0;
  for (Value rest = a.list(1); is(rest, Type::List); rest = as<Cons>(rest).cdr, ++index)
    if (equalValues(a[0], as<Cons>(rest).car)) return makeInt(index);
  return nullptr;
}

Value removeEqual(Args& a) {
  std::vector<Value> kept;
  for (const Value& item : listItems(a.list(1)))
    if (!equalValues(item, a[0])) kept.push_back(item);
  return makeList(kept);
}

bool holds(const Value& function, const Value& item) {
  std::vector<Value> args = {item};
  return applyFunction(function, args) != nullptr;
}

Value removeWhere(Args& a, bool removeWhenTrue) {
  Value function = functionDesignator(a[0]);
  std::vector<Value> kept;
  for (const Value& item : listItems(a.list(1)))
    if (holds(function, item) != removeWhenTrue) kept.push_back(item);
  return makeList(kept);
}
Value removeIf(Args& a) { return removeWhere(a, true); }
Value removeIfNot(Args& a) { return removeWhere(a, false); }

Value memberWhere(Args& a, bool wanted) {
  Value function = functionDesignator(a[0]);
  for (Value rest = a.list(1); is(rest, Type::List); rest = as<Cons>(rest).cdr)
    if (holds(function, as<Cons>(rest).car) == wanted) return rest;
  return nullptr;
}
Value memberIf(Args& a) { return memberWhere(a, true); }
Value memberIfNot(Args& a) { return memberWhere(a, false); }

Value some(Args& a) {
  Value function = functionDesignator(a[0]);
  for (std::vector<Value>& row : rowsOf(a, 1))
    if (Value result = applyFunction(function, row)) return result;
  return nullptr;
}

Value every(Args& a) {
  Value function = functionDesignator(a[0]);
  for (std::vector<Value>& row : rowsOf(a, 1))
    if (!applyFunction(function, row)) return nullptr;
  return t();
}

// A merge sort of positions by the script's own predicate, which may be
// inconsistent, or fail, without harm to the sort. Elements the predicate
// does not order come out last first, as the host's sort leaves them.
std::vector<std::size_t> sortedPositions(const std::vector<Value>& items, const Value& function) {
  std::vector<std::size_t> order(items.size()), merged(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (std::size_t width = 1; width < order.size(); width *= 2) {
    for (std::size_t low = 0; low < order.size(); low += 2 * width) {
      std::size_t mid = std::min(low + width, order.size()), high = std::min(low + 2 * width, order.size());
      std::size_t i = low, j = mid, k = low;
      while (i < mid && j < high) {
        std::vector<Value> args = {items[order[i]], items[order[j]]};
        merged[k++] = applyFunction(function, args) ? order[i++] : order[j++];
      }
      while (i < mid) merged[k++] = order[i++];
      while (j < high) merged[k++] = order[j++];
    }
    order.swap(merged);
  }
  return order;
}

// Duplicates that are the same atom (integers, symbols) are kept once.
Value sort(Args& a) {
  std::vector<Value> items = listItems(a.list(0));
  std::vector<Value> sorted;
  for (std::size_t i : sortedPositions(items, functionDesignator(a[1]))) {
    const Value& item = items[i];
    bool atomic = is(item, Type::Int) || is(item, Type::Sym);
    if (atomic && !sorted.empty() && eqValues(sorted.back(), item)) continue;
    sorted.push_back(item);
  }
  return makeList(sorted);
}

Value sortIndices(Args& a) {
  std::vector<Value> indices;
  for (std::size_t i : sortedPositions(listItems(a.list(0)), functionDesignator(a[1])))
    indices.push_back(makeInt(static_cast<std::int32_t>(i)));
  return makeList(indices);
}

const BuiltinReg kLists[] = {
    {"list", list, 0, -1},
    {"cons", consFn, 2, 2},
    {"car", cxr<'a'>, 1, 1},
    {"cdr", cxr<'d'>, 1, 1},
    {"caar", cxr<'a', 'a'>, 1, 1},
    {"cadr", cxr<'a', 'd'>, 1, 1},
    {"cdar", cxr<'d', 'a'>, 1, 1},
    {"cddr", cxr<'d', 'd'>, 1, 1},
    {"caaar", cxr<'a', 'a', 'a'>, 1, 1},
    {"caadr", cxr<'a', 'a', 'd'>, 1, 1},
    {"cadar", cxr<'a', 'd', 'a'>, 1, 1},
    {"caddr", cxr<'a', 'd', 'd'>, 1, 1},
    {"cdaar", cxr<'d', 'a', 'a'>, 1, 1},
    {"cdadr", cxr<'d', 'a', 'd'>, 1, 1},
    {"cddar", cxr<'d', 'd', 'a'>, 1, 1},
    {"cdddr", cxr<'d', 'd', 'd'>, 1, 1},
    {"caaaar", cxr<'a', 'a', 'a', 'a'>, 1, 1},
    {"caaadr", cxr<'a', 'a', 'a', 'd'>, 1, 1},
    {"caadar", cxr<'a', 'a', 'd', 'a'>, 1, 1},
    {"caaddr", cxr<'a', 'a', 'd', 'd'>, 1, 1},
    {"cadaar", cxr<'a', 'd', 'a', 'a'>, 1, 1},
    {"cadadr", cxr<'a', 'd', 'a', 'd'>, 1, 1},
    {"caddar", cxr<'a', 'd', 'd', 'a'>, 1, 1},
    {"cadddr", cxr<'a', 'd', 'd', 'd'>, 1, 1},
    {"cdaaar", cxr<'d', 'a', 'a', 'a'>, 1, 1},
    {"cdaadr", cxr<'d', 'a', 'a', 'd'>, 1, 1},
    {"cdadar", cxr<'d', 'a', 'd', 'a'>, 1, 1},
    {"cdaddr", cxr<'d', 'a', 'd', 'd'>, 1, 1},
    {"cddaar", cxr<'d', 'd', 'a', 'a'>, 1, 1},
    {"cddadr", cxr<'d', 'd', 'a', 'd'>, 1, 1},
    {"cdddar", cxr<'d', 'd', 'd', 'a'>, 1, 1},
    {"cddddr", cxr<'d', 'd', 'd', 'd'>, 1, 1},
    {"nth", nth, 2, 2},
    {"length", length, 1, 1},
    {"reverse", reverse, 1, 1},
    {"last", last, 1, 1},
    {"append", append, 0, -1},
    {"member", member, 2, 2},
    {"assoc", assoc, 2, 2},
    {"subst", subst, 3, 3},
    {"mapcar", mapcar, 2, -1},
    {"apply", applyFn, 2, 2},
    {"listp", listp, 1, 1},
    {"atom", atom, 1, 1},
    {"vl-consp", consp, 1, 1},
    {"vl-list-length", listLength, 1, 1},
    {"vl-list*", listStar, 1, -1},
    {"vl-position", position, 2, 2},
    {"vl-remove", removeEqual, 2, 2},
    {"vl-remove-if", removeIf, 2, 2},
    {"vl-remove-if-not", removeIfNot, 2, 2},
    {"vl-member-if", memberIf, 2, 2},
    {"vl-member-if-not", memberIfNot, 2, 2},
    {"vl-some", some, 2, -1},
    {"vl-every", every, 2, -1},
    {"vl-sort", sort, 2, 2},
    {"vl-sort-i", sortIndices, 2, 2},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerListBuiltins() { registerBuiltins(kLists); }

}  // namespace lisp
