// qntticket: ticket files from lists of numbers and back, and their headers.
//   qntticket import [--title TEXT] [--notes TEXT] [--lotto NAME] [--force] INPUT NAME
//   qntticket export NAME [OUTPUT]
//   qntticket show NAME
// A signal while a file is being written removes its temporary file; the old file stays.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

#include "platform/host_platform.h"
#include "tools/ticket_tool.h"

namespace {

// The host path of the temporary file being written, for the signal handler.
char g_temporary[4096];

void RemoveTemporaryAndDie(int sig) {
  if (g_temporary[0] != '\0') unlink(g_temporary);
  signal(sig, SIG_DFL);
  raise(sig);
}

// Sets the temporary's path with the signals held back, so the handler never sees half of it.
void SetTemporary(const std::string& path) {
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  const size_t n = path.size() < sizeof g_temporary ? path.size() : 0;
  std::memcpy(g_temporary, path.data(), n);
  g_temporary[n] = '\0';
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  struct sigaction sa {};
  sa.sa_handler = RemoveTemporaryAndDie;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);

  qnt::HostPlatform suite(".");
  qnt::HostPlatform files(".", qnt::HostPlatform::Names::kExact);
  qnt::TicketToolContext c{suite, files, std::cin, std::cout, std::cerr, SetTemporary};
  const int code = qnt::RunTicketTool(argc, argv, c);
  std::cout.flush();
  return code;
}
