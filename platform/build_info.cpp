#include "platform/build_info.h"

#include "platform/platform.h"

// Both come from the build (CMakeLists.txt): the project's version, and the install
// layout's data folder relative to its program folder.
#ifndef QNT_VERSION
#error "QNT_VERSION must be set by the build"
#endif
#ifndef QNT_DATA_FROM_PROGRAMS
#error "QNT_DATA_FROM_PROGRAMS must be set by the build"
#endif

namespace qnt {

std::string_view SuiteVersion() {
  return QNT_VERSION;
}

std::string_view DataDirFromPrograms() {
  return QNT_DATA_FROM_PROGRAMS;
}

std::string InstalledDataDir(Platform& os) {
  std::string dir = os.ProgramDir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + std::string(DataDirFromPrograms());
}

}  // namespace qnt
