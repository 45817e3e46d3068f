/*
 * Installs QNT05.EXE in the suite directory: a symbolic link to a found qnt05 program, or else the
 * script of ModuleStandIn, made executable. Executable and FindModuleProgram locate the program by
 * canonical path, and LastingProgramPath prefers a PATH entry that resolves to the same file.
 * InstallModuleProgram uses IsStandIn and IsDanglingLink to decide whether an existing QNT05.EXE
 * may be replaced without the overwrite option.
 */
#include "tools/suite_module.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qnt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleFile = "QNT05.EXE";

// The canonical path of an executable regular file, "" otherwise.
std::string Executable(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::canonical(path, ec);
  if (ec || !fs::is_regular_file(p, ec)) return "";
  fs::perms perms = fs::status(p, ec).permissions();
  // Only the owner's execute bit is tested; a file without it counts as no program.
  if (ec || (perms & fs::perms::owner_exec) == fs::perms::none) return "";
  return p.string();
}

bool IsStandIn(const fs::path& p) {
  std::error_code ec;
  // symlink_status keeps a link to such a script from matching; the size check avoids reading
  // files of another length.
  if (!fs::is_regular_file(fs::symlink_status(p, ec))) return false;
  const std::string standIn = ModuleStandIn();
  if (fs::file_size(p, ec) != standIn.size() || ec) return false;
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  std::string bytes(standIn.size(), '\0');
  size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return got == bytes.size() && bytes == standIn;
}

bool IsDanglingLink(const fs::path& p) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(p, ec)) && !fs::exists(p, ec);
}

}  // namespace

std::string ModuleStandIn() {
  return "#!/bin/sh\n"
         "# Stands in for the bet slip printing module until the qnt05 program is built;\n"
         "# running qntsetup again then links QNT05.EXE to it.\n"
         "echo \"QNT05: the bet slip printing module is not installed in this suite.\"\n";
}

std::string FindModuleProgram(const std::string& programDir) {
  for (const char* rel : {"/qnt05", "/../programs/qnt05"}) {
    std::string found = Executable(programDir + rel);
    if (!found.empty()) return found;
  }
  return "";
}

std::string LastingProgramPath(const std::string& found, const std::string& pathEnv) {
  const std::string name = fs::path(found).filename().string();
  std::error_code ec;
  // The bound i <= size also visits the empty entry after a trailing colon, which, being relative,
  // is skipped; with PATH "/usr/local/bin" holding a link to the found program,
  // "/usr/local/bin/qnt05" is returned.
  for (size_t i = 0; i <= pathEnv.size();) {
    size_t j = pathEnv.find(':', i);
    if (j == std::string::npos) j = pathEnv.size();
    const fs::path dir = pathEnv.substr(i, j - i);
    i = j + 1;
    if (!dir.is_absolute()) continue;  // a relative entry means nothing from the suite
    const fs::path candidate = (dir / name).lexically_normal();
    // An entry that does not name the same file is passed over.
    if (fs::equivalent(candidate, found, ec)) return candidate.string();
  }
  return found;
}

bool InstallModuleProgram(SetupContext& c) {
  const fs::path target = c.os.HostPath(kModuleFile);
  std::string program = c.module_program.empty() ? FindModuleProgram(c.os.ProgramDir())
                                                 : Executable(c.module_program);
  if (!program.empty()) program = LastingProgramPath(program, c.os.GetEnv("PATH").value_or(""));
  std::error_code ec;
  const bool exists = fs::symlink_status(target, ec).type() != fs::file_type::not_found;
  if (exists) {
    const bool ours = IsStandIn(target) || IsDanglingLink(target);
    // An existing QNT05.EXE is kept, and not listed in written, unless overwrite is set, or unless
    // it is the script or a dangling link and a program was found to link to.
    if (!c.overwrite && !(ours && !program.empty())) return true;
    if (fs::is_directory(fs::symlink_status(target, ec))) {
      c.error = target.string() + " is a directory";
      return false;
    }
    if (!fs::remove(target, ec)) {
      c.error = "cannot replace " + target.string() + ": " + ec.message();
      return false;
    }
  }
  if (!program.empty()) {
    fs::create_symlink(program, target, ec);
    if (ec) {
      c.error = "cannot link " + target.string() + " to " + program + ": " + ec.message();
      return false;
    }
    // The link is listed by hand, since it is not made through PutFile.
    c.written.emplace_back(kModuleFile);
    return true;
  }
  if (!c.PutFile(kModuleFile, ModuleStandIn())) return false;
  // Execute bits are added to the mode the written file got, so the shell can run the script.
  fs::permissions(c.os.HostPath(kModuleFile),
                  fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
  if (ec) {
    c.error = "cannot make " + target.string() + " executable: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace qnt
