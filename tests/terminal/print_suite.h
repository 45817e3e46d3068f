#pragma once
// The programs the printing terminal tests run, and a suite directory made by the set-up
// tool for them, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qnt::testing {

inline const std::string kQntMenu = QNT_BIN_DIR "/programs/qntmenu";
inline const std::string kQnt05 = QNT_BIN_DIR "/programs/qnt05";
inline const std::string kQntSetup = QNT_BIN_DIR "/tools/qntsetup";

struct PrintSuite {
  std::string dir;  // "" when the set-up failed
  PrintSuite() {
    char tmpl[] = "/tmp/qnt_print_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return;
    dir = tmpl;
    const std::string cmd = kQntSetup + " " + dir + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) dir.clear();
  }
  ~PrintSuite() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  PrintSuite(const PrintSuite&) = delete;
  PrintSuite& operator=(const PrintSuite&) = delete;

  std::string Read(const std::string& name) const {
    std::ifstream f(dir + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
};

}  // namespace qnt::testing
