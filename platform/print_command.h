#pragma once
// The print command of a printer port ("|lp -d slips -o raw"): run by /bin/sh as the user
// wrote it, with the printer bytes on its standard input. What it says on its standard
// output and error (a print queue's "request id is ...", its complaints) goes to the port's
// log file, LPT1.LOG .. in the suite folder, never to the terminal, where it would scroll
// and break the running screen.
//
// The log is appended to, job after job: each job first writes a dated line naming the
// port and the command, and a job that failed ends with a line saying how. The log is
// created when missing (mode 0600) and never opened through a symbolic link, nor when it
// is anything but a regular file (a device, a pipe, a folder): such a log refuses the job.
//
// Use:
//   PrintCommand job;
//   if (!job.Start("lp -d slips", "/suite/LPT1.LOG", "LPT1", error)) ...  // error: why
//   write(job.Input(), bytes, n);                // the printer bytes
//   if (!job.Finish(error)) ...                  // "command failed (exit status 1), see LPT1.LOG"
#include <sys/types.h>

#include <string>

namespace qnt {

class PrintCommand {
 public:
  PrintCommand() = default;
  ~PrintCommand();  // finishes a job that was not finished
  PrintCommand(const PrintCommand&) = delete;
  PrintCommand& operator=(const PrintCommand&) = delete;

  // Opens the log at `logPath` (a host path), adds the job's line and starts `command`.
  // `port` names the port in that line ("LPT1"). False, with what went wrong in `error`,
  // when the log cannot be used or the command cannot be started; nothing runs then.
  bool Start(const std::string& command, const std::string& logPath, const std::string& port,
             std::string& error);
  // The descriptor that takes the printer bytes.
  int Input() const { return input_; }
  // Ends the input and waits for the command. False when it did not end with exit status 0;
  // `error` then says how it ended and where its log is, and the log says so too.
  bool Finish(std::string& error);

 private:
  int input_ = -1;
  int log_ = -1;
  pid_t pid_ = -1;
  std::string log_name_;  // the log's file name, for the messages
};

}  // namespace qnt
