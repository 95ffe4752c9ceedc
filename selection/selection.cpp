#include "selection.h"

#include "../host/answer.h"

namespace {

const ACHAR kPromptedMode[] = L":$";
const ACHAR kDefaultPrompt[] = L"\n図形を選択: ";
const ACHAR kRemovalPrompt[] = L"\n除外する図形を選択: ";

// A run of the argument chain handed to the selection as its filter:
// from `first` to `last`. A null `last` means the run goes to the chain's end.
struct FilterRun {
  resbuf* first = nullptr;
  resbuf* last = nullptr;
};

// Ends the chain after the run's last element for the length of one
// selection call, and mends the link when the call is over: the argument
// chain is the host's and must come back as it was delivered.
class FilterCut {
 public:
  explicit FilterCut(resbuf* last) : m_last(last), m_rest(last != nullptr ? last->rbnext : nullptr) {
    if (m_last != nullptr) m_last->rbnext = nullptr;
  }
  ~FilterCut() {
    if (m_last != nullptr) m_last->rbnext = m_rest;
  }
  FilterCut(const FilterCut&) = delete;
  FilterCut& operator=(const FilterCut&) = delete;

 private:
  resbuf* m_last;
  resbuf* m_rest;
};

int promptedSelection(const ACHAR* prompt, FilterRun filter, ads_name set) {
  const ACHAR* prompts[2] = {prompt, kRemovalPrompt};
  ads_name_clear(set);
  FilterCut cut(filter.last);
  return acedSSGet(kPromptedMode, prompts, nullptr, filter.first, set);
}

// The run of a list given to zq_pssget: it begins after the list's RTLB and
// ends before the first RTLE met after its first element, or at the chain's end.
// A nested list's RTLE ends it too, so that the rest of the outer list takes
// no part: that is on purpose, the filter scripts have always had, and
// zq_pssgetf is the one that hands on a whole list.
FilterRun leadingRunOf(resbuf* listBegin) {
  resbuf* first = listBegin->rbnext;
  if (first == nullptr) return {};
  resbuf* last = first;
  while (last->rbnext != nullptr && last->rbnext->restype != RTLE) last = last->rbnext;
  return {first, last};
}

// The element before the chain's last one; `from` is not the last itself.
resbuf* beforeLast(resbuf* from) {
  while (from->rbnext->rbnext != nullptr) from = from->rbnext;
  return from;
}

// Hands the set made by the selection to LISP. A set LISP cannot take
// would be out of everyone's reach: it is released, and the answer is nil.
int answerSet(const ads_name set) {
  if (acedRetName(set, RTPICKS) == RTNORM) return RSRSLT;
  acedSSFree(set);
  return answerNil();
}

}  // namespace

int zq_pssget() {
  resbuf* current = acedGetArgs();
  const ACHAR* prompt = kDefaultPrompt;
  if (current != nullptr && current->restype == RTSTR) {
    prompt = current->resval.rstring;
    current = current->rbnext;
  }
  FilterRun filter;
  if (current != nullptr && current->restype == RTLB) filter = leadingRunOf(current);
  else if (current != nullptr) filter = {current, nullptr};  // any other value: it and all after it, as they stand

  ads_name set;
  if (promptedSelection(prompt, filter, set) != RTNORM) return answerNil();
  return answerSet(set);  // even a set of no entity: only zq_pssgetf asks for the length
}

int zq_pssgetf() {
  resbuf* args = acedGetArgs();
  if (args == nullptr || args->restype != RTSTR) return answerNil();
  resbuf* list = args->rbnext;
  if (list == nullptr || list->restype != RTLB) return answerNil();
  FilterRun filter;
  if (resbuf* first = list->rbnext) {
    if (first->rbnext == nullptr) return answerNil();
    filter = {first, beforeLast(first)};  // all but the chain's last element, whatever comes after the list
  }

  ads_name set;
  Adesk::Int32 length = 0;
  if (promptedSelection(args->resval.rstring, filter, set) == RTNORM && acedSSLength(set, &length) == RTNORM &&
      length != 0)
    return answerSet(set);
  if (!ads_name_nil(set)) acedSSFree(set);  // a failed or empty selection is not handed on
  return answerNil();
}

int zq_ssfree() {
  const resbuf* args = acedGetArgs();
  if (args == nullptr || args->restype != RTPICKS) return answerNil();
  ads_name set;
  ads_name_set(args->resval.rlname, set);
  if (acedSSFree(set) != RTNORM) return answerNil();
  acedRetT();
  return RSRSLT;
}
