#pragma once
// Peak memory of one operation measured in a process of its own: the benchmark program
// starts itself again with a flag ("--peak-of=OP ARG"), the new process runs the operation
// once and prints its own high-water mark (VmHWM). The figure the kernel hands a parent
// (ru_maxrss of a forked child) would include the pages of the benchmark process it was
// forked from, and a child forked without exec keeps them all.
//
//   int main(int argc, char** argv) {
//     if (auto op = PeakRunRequested(argc, argv)) return RunAndPrintPeak(*op, argv[2]);
//     ...
//   double mb = PeakMegabytesOfFreshRun("to_text", root);
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace qnt {

inline constexpr std::string_view kPeakFlag = "--peak-of=";

// The high-water mark of this process's resident memory, in kB, as the kernel keeps it.
inline long OwnPeakKilobytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  }
  std::fclose(status);
  return kb;
}

// The operation a fresh process was started for ("--peak-of=OP ARG"), if any.
inline std::optional<std::string_view> PeakRunRequested(int argc, char** argv) {
  if (argc != 3 || !std::string_view(argv[1]).starts_with(kPeakFlag)) return std::nullopt;
  return std::string_view(argv[1]).substr(kPeakFlag.size());
}

// In the fresh process: prints the peak after the operation went through.
inline int PrintOwnPeak() {
  std::printf("%ld\n", OwnPeakKilobytes());
  return 0;
}

// Peak resident memory, in MB, of this program started anew with "--peak-of=`op` `arg`";
// -1 when the run failed.
inline double PeakMegabytesOfFreshRun(std::string_view op, const std::string& arg) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = '\0';
  const std::string command =
      "'" + std::string(self) + "' " + std::string(kPeakFlag) + std::string(op) + " '" + arg + "'";
  FILE* child = popen(command.c_str(), "r");
  if (!child) return -1;
  long kb = -1;
  if (std::fscanf(child, "%ld", &kb) != 1) kb = -1;
  if (pclose(child) != 0 || kb < 0) return -1;
  return static_cast<double>(kb) / 1024.0;
}

}  // namespace qnt
