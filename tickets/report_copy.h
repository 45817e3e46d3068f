#pragma once
// CopyToReport: a text file copied to the report file, so that the shell's "Last Report"
// can show, print or copy it (the hard copy of a ticket file's text form).
#include <string_view>

#include "common/suite.h"

namespace qnt {

inline constexpr char kReportFileName[] = "QUINTRA.rep";

// Copies `source` over `target` with the kit's file copy (4096-byte blocks, written beside
// the target and renamed over it when complete). On any failure shows "Can not copy " +
// source + " to " + "QUINTRA.rep" and yields false; the old target is then left whole.
bool CopyToReport(Suite& s, std::string_view source, std::string_view target);

}  // namespace qnt
