#pragma once
// A CUPS scheduler of a test's own: its configuration, spool and logs in a temporary folder,
// listening on a free port of 127.0.0.1 chosen when it starts (other copies of the tests may
// run at the same time), with queues whose device is a file (FileDevice Yes) and whose driver
// passes PDF through unchanged, so the file holds the document of the queue's last job. The
// scheduler is stopped and its folder removed when the object goes.
//
//   if (CupsServer::DaemonPath().empty()) GTEST_SKIP() << "cupsd is not installed";
//   CupsServer cups;
//   CupsQueueSpec q;  q.name = "TESTQ";  q.isDefault = true;
//   ASSERT_TRUE(cups.Start({q})) << cups.Error();
//   ... with CUPS_SERVER=cups.Address() for libcups ...
//   cups.OutputPath("TESTQ")   // what the queue wrote for its last job
#include <sys/types.h>

#include <string>
#include <vector>

namespace qnt {

struct CupsQueueSpec {
  std::string name;
  bool isDefault = false;        // the server's default destination
  bool stopped = false;          // the queue is stopped (jobs wait)
  bool accepting = true;         // the queue accepts jobs
  std::string message;           // its state message
  std::string paper = "Letter";  // its default paper (A4 or Letter)
  bool badDevice = false;        // its device file lies in a folder that does not exist
};

class CupsServer {
 public:
  CupsServer() = default;
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // The scheduler's program, "" when it is not installed.
  static std::string DaemonPath();

  // Writes the configuration and starts the scheduler; false with Error() when it does not
  // answer within ten seconds.
  bool Start(const std::vector<CupsQueueSpec>& queues);
  const std::string& Error() const { return error_; }

  // "127.0.0.1:PORT", for CUPS_SERVER.
  std::string Address() const;
  // The device file of a queue.
  std::string OutputPath(const std::string& queue) const;
  // Jobs of a queue that are completed, and that are not finished yet (pending, held,
  // processing, stopped); -1 when the server cannot be asked.
  int CompletedJobs(const std::string& queue) const;
  int ActiveJobs(const std::string& queue) const;

 private:
  void Stop();

  std::string dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace qnt
