#pragma once
// A CUPS queue as the "cups:QUEUE" printer target uses it, through libcups. The print server
// is the one libcups is set to (CUPS_SERVER, client.conf, else the local scheduler), looked
// up afresh for every call; each call has a connection of its own.
//
//   CupsQueueInfo info;
//   if (!CheckCupsQueue("inkjet", info, error)) ...   // exists, accepts jobs, not stopped
//   if (!PrintOnCups(info.name, pdf, job, error)) ... // one job, followed until it ends
#include <string>
#include <string_view>

#include "platform/printout/page_target.h"

namespace qnt {

// What a queue told about itself.
struct CupsQueueInfo {
  std::string name;              // the queue (the default destination's name for "")
  MediaSize defaultMedia = kA4;  // its default paper (A4 when it names none)
};

// Asks the server about the queue `name` ("" = the default destination). False with `error`
// (what CUPS answered) when the server cannot be reached, the queue does not exist, does not
// accept jobs or is stopped.
bool CheckCupsQueue(const std::string& name, CupsQueueInfo& info, std::string& error);

// A job for a queue.
struct CupsJob {
  std::string title;
  std::string media;     // the paper to ask for ("" = the queue's default)
  int waitSeconds = 60;  // how long the job is followed for an error
};

// Sends `pdf` as one job to the queue `name` at its true size (no scaling), then follows the
// job until it is completed, fails, or `waitSeconds` have passed (a job still pending then is
// left to the queue). False with `error` when CUPS refuses the job, the job is cancelled or
// aborted, or the queue stops while the job waits; a job left behind by a failure is
// cancelled, so printing the load again cannot print it twice.
bool PrintOnCups(const std::string& name, std::string_view pdf, const CupsJob& job,
                 std::string& error);

}  // namespace qnt
