/*
 * Copies a text file over a target with the kit's file copy, and tells the user when it fails.
 */
#include "tickets/report_copy.h"

#include <string>

#include "kit/text/file_copy.h"

namespace qnt {

bool CopyToReport(Suite& s, std::string_view source, std::string_view target) {
  if (CopyFile(s.os, source, target, false) == 0) return true;
  // The message names the report file, whatever `target` holds.
  MessagePrompt(s, "Can not copy " + std::string(source) + " to " + kReportFileName);
  return false;
}

}  // namespace qnt
