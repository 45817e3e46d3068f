#pragma once
// The set-up step that puts the bet-slip module where the shell looks for it: QNT05.EXE in
// the suite directory, a link to the qnt05 program. While that program is not built, a
// small stand-in script takes its place and says so; a later set-up replaces the stand-in
// (or a link whose program has gone) by the link. Any other QNT05.EXE is the user's and is
// kept unless overwriting is asked for.
#include <string>

#include "tools/suite_setup.h"

namespace qnt {

// The bytes of the stand-in module.
std::string ModuleStandIn();

// The qnt05 program beside the running program or in the build tree's programs/ beside
// its directory; "" when there is none.
std::string FindModuleProgram(const std::string& programDir);

// The path QNT05.EXE links to for the program `found` (a canonical path): when a directory
// of `pathEnv` (PATH) holds the same program under its name, that path, which stays right
// when a symlink farm or a package manager with versioned folders moves the program on an
// upgrade; otherwise `found` itself.
std::string LastingProgramPath(const std::string& found, const std::string& pathEnv);

bool InstallModuleProgram(SetupContext& c);

}  // namespace qnt
