/*
 * Builds a help image through WriteHelpFile, with topics numbered 1 to 83 listed in the index, and
 * places it in the fake platform.
 */
#include "support/help_fixture.h"

#include <cstdlib>

#include "common/help_file_writer.h"

namespace qnt {

std::string TestHelpImage() {
  HelpBook book;
  for (int n : {1, 6, 31, 37, 51, 52, 55, 60, 81, 82, 83}) {
    std::string id = std::to_string(n);
    book.topics.push_back(HelpTopic{n, "Help topic " + id, true, "Text of topic " + id + "."});
    book.index.push_back(n);
  }
  std::string image, error;
  // Tests have no path for a failed image, so a writer error aborts.
  if (!WriteHelpFile(book, image, error)) std::abort();
  return image;
}

void PutTestHelpFile(FakePlatform& os, const std::string& relPath) {
  os.PutFile(relPath, TestHelpImage());
}

}  // namespace qnt
