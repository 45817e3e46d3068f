// libFuzzer target for the help file reader: any bytes as QNT.HLP. Opens the image, reads
// every topic (unpacking in place), its name and the index, lays the texts out in pages,
// dumps the file as source, and runs the help window over it with a few keys. The reader
// must answer every damage with an error code; the address sanitizer catches any read or
// write outside the file image, the topic buffer or the page grid.
// Built and run by bench/fuzz_help.sh (not part of ./test).
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/help_file.h"
#include "common/help_window.h"
#include "tools/help_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  std::string image(reinterpret_cast<const char*>(data), size);

  // The unpacking alone, with the first 16 bytes as the table.
  if (size > 16) {
    std::string buf(image.substr(16));
    size_t packed = data[0] % (buf.size() + 1);
    size_t out = 0;
    UnpackTopic(reinterpret_cast<uint8_t*>(buf.data()), buf.size(), packed, data, out);
  }

  HelpFile f;
  if (f.OpenBytes(image) != kHelpOk) return 0;
  int topics = f.Header().topics;
  int last = topics < 64 ? topics + 1 : 64;
  int first = 0;
  for (int t = 0; t <= last; ++t) {
    std::string_view text;
    if (f.LoadTopic(t, text) == kHelpOk) {
      HelpLayout::Of(text);
      if (first == 0) first = t;
    }
    std::string name;
    f.TopicName(t, name);
  }
  std::vector<HelpIndexEntry> index;
  f.ReadIndex(index);

  std::string source, error;
  DumpHelpFile(image, source, error);

  // The window draws every cell of every page it shows: slow under the sanitizers, so it
  // runs for one input in four (chosen by the last byte).
  if (data[size - 1] & 3) return 0;
  HeadlessTerminal term;
  term.mouse = true;
  term.Keys({kKeyPgDn, kKeyTab, kKeyDown, kKeyEnter, kKeyEnd, kKeyTab, kKeyEnter, kKeyF1, kKeyEnd,
             kKeyEnter, kKeyAltF1, kKeyAltF1, kKeyShiftTab, kKeyUp, kKeyEnter, kKeyEsc});
  term.Click(kMouseLeft, 5, 10);
  term.Click(kMouseLeft, 5, 10);
  term.Click(kMouseBoth, 1, 1);
  term.Key(kKeyEsc);
  Console con(term);
  HelpWindow w(con, ColorSet::Default(), f, true);
  w.ShowTopic(first);
  w.ShowTopic(0);
  return 0;
}
