#pragma once
// The peer of the suite's file conversions in the benchmarks: the same bytes copied through
// the same platform, with nothing read or formatted, so a ratio shows what the conversion
// itself costs.
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qnt {

// Reads `from` and writes its bytes to `to` in 64 KB blocks, then makes them reach the disk.
inline void PlainCopy(Platform& p, std::string_view from, std::string_view to) {
  int in = -1, out = -1;
  p.Open(from, OpenMode::kRead, in);
  p.Open(to, OpenMode::kCreate, out);
  std::vector<char> buf(64 * 1024);
  for (;;) {
    size_t got = 0, put = 0;
    p.Read(in, buf.data(), buf.size(), got);
    if (got == 0) break;
    p.Write(out, buf.data(), got, put);
  }
  p.Flush(out);
  p.Close(in);
  p.Close(out);
}

}  // namespace qnt
