// qntticket: ticket files from lists of numbers and back, and their headers.
//   qntticket import [--title TEXT] [--notes TEXT] [--lotto NAME] [--force] INPUT NAME
//   qntticket export NAME [OUTPUT]
//   qntticket show NAME
// A signal while a file is being written removes its temporary file; the old file stays.
#include <signal.h>

#include <iostream>

#include "platform/host_platform.h"
#include "platform/live_temporaries.h"
#include "tools/ticket_tool.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  qnt::RemoveTemporariesOnSignals({SIGINT, SIGTERM, SIGHUP});
  qnt::HostPlatform suite(".");
  qnt::HostPlatform files(".", qnt::HostPlatform::Names::kExact);
  qnt::TicketToolContext c{suite, files, std::cin, std::cout, std::cerr};
  const int code = qnt::RunTicketTool(argc, argv, c);
  std::cout.flush();
  return code;
}
