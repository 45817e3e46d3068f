#pragma once
// Runs a program the way a user at a shell would, outside the test's own process: its
// arguments, a working directory and environment, standard input from /dev/null, and
// standard output and error caught apart. A program that does not end in time is killed,
// so a test never hangs.
#include <string>
#include <utility>
#include <vector>

namespace qnt::testing {

struct ProgramRun {
  int exit_code = -1;  // -1: it did not end by itself (killed, or could not be started)
  std::string out, err;
};

struct ProgramOptions {
  std::string dir;  // working directory; empty: the test's own
  // Environment set on top of the test's own; an empty value unsets a name.
  std::vector<std::pair<std::string, std::string>> env;
  int timeout_ms = 10000;
};

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ProgramOptions& options = {});

// A fresh temporary directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace qnt::testing
