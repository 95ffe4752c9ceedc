// acutPrintf: the host's convention, where %s takes a wide string.
#include <gtest/gtest.h>

#include "sim/sim.h"

using namespace zqsim;

namespace {

TEST(Printf, FormatsLikeTheHost) {
  reset();
  setRecording(true);
  struct Case {
    std::wstring expected;
    int written;
  } cases[] = {
      {L"[   42|42   |00042|-7|2a|FF|4294967295]",
       acutPrintf(L"[%5d|%-5d|%05d|%i|%x|%X|%u]", 42, 42, 42, -7, 42, 255, 4294967295u)},
      {L"[123456789012|-5|x|  ab|a]", acutPrintf(L"[%lld|%ld|%c|%4s|%.1s]", 123456789012LL, -5L, L'x', L"ab", L"ab")},
      {L"[1.500000|1.50|0.25|100%|narrow]", acutPrintf(L"[%f|%.2f|%g|100%%|%hs]", 1.5, 1.5, 0.25, "narrow")},
      {L"\n(zq_getGroupEnts):  指定されたグループ名[50%off]は、存在していません.",
       acutPrintf(L"\n%s:  指定されたグループ名[%s]は、存在していません.", L"(zq_getGroupEnts)", L"50%off")},
      {L"[(null)]", acutPrintf(L"[%s]", static_cast<const ACHAR*>(nullptr))},
  };
  std::wstring all;
  for (const Case& c : cases) {
    all += c.expected;
    EXPECT_EQ(c.written, static_cast<int>(c.expected.size())) << c.expected;
  }
  EXPECT_EQ(transcript(), all);
}

TEST(Printf, EachPieceReachesTheSink) {
  reset();
  setRecording(true);
  std::vector<std::wstring> pieces;
  setCommandLineSink([&](const std::wstring& piece) { pieces.push_back(piece); });
  acutPrintf(L"\nCannot get group dictionary.");
  acutPrintf(L"%d", 7);
  setCommandLineSink(nullptr);
  EXPECT_EQ(pieces, (std::vector<std::wstring>{L"\nCannot get group dictionary.", L"7"}));
  clearTranscript();
  EXPECT_EQ(transcript(), L"");
}

}  // namespace
