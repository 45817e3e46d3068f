#pragma once
// What the build tells the programs about themselves: the suite's version, and where the
// suite's data files (help file, drivers, sample files) lie relative to the programs, the
// same in the build tree and in any installed prefix, so an installed program finds them
// wherever its prefix was put.
#include <string>
#include <string_view>

namespace qnt {

class Platform;

// The suite's version, "3.0.0".
std::string_view SuiteVersion();

// The data folder as a path relative to the programs' folder ("../share/quintra").
std::string_view DataDirFromPrograms();

// The data folder of the running program: its own folder + DataDirFromPrograms().
std::string InstalledDataDir(Platform& os);

}  // namespace qnt
