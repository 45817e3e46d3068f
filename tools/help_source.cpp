#include "tools/help_source.h"

namespace qnt {
namespace {

// Generated at configure time from data/help/qnt_help.txt.
const unsigned char kSource[] = {
#include "help_source.inc"
};

}  // namespace

std::string_view SuiteHelpSource() {
  return std::string_view(reinterpret_cast<const char*>(kSource), sizeof kSource);
}

}  // namespace qnt
