#pragma once
// A printer port whose target makes pages: "pdf:FILE" or "cups:QUEUE" (page_target.h). It
// keeps what is printed while it is open; when it is closed every load among those bytes
// (printer_stream.h: a load ends with the printer's reset, or with the close) becomes a page
// at true size, added to the PDF file or printed as a job of its own on the queue, so that
// the user can feed the next bet slip.
//
//   PagePrinter p(os, "LPT1");
//   if (!p.Open("cups:inkjet?x=3", error)) ...   // the printer's I/O error
//   p.Write(bytes);
//   if (!p.Close(error)) ...                      // the printer's I/O error
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/printout/cups_queue.h"
#include "platform/printout/page_target.h"

namespace qnt {

class PagePrinter {
 public:
  // `os` writes the PDF files; `port` names the jobs ("LPT1").
  PagePrinter(Platform& os, std::string port) : os_(os), port_(std::move(port)) {}

  // Reads the target and checks that it can print: the queue exists, accepts jobs and is not
  // stopped, or the PDF file may be added to. False with `error` saying why not.
  bool Open(std::string_view spec, std::string& error);
  void Write(std::string_view bytes) { bytes_.append(bytes); }
  // Prints the loads written since Open; nothing written prints nothing. False with `error`
  // when the file cannot be written or CUPS refuses a job or ends it in an error (the loads
  // after it are then not printed).
  bool Close(std::string& error);

 private:
  Platform& os_;
  std::string port_;
  PageTarget target_;
  CupsQueueInfo queue_;
  std::string bytes_;
};

}  // namespace qnt
