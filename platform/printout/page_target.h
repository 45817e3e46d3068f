#pragma once
// The printer targets that print pages instead of passing the bytes on: "pdf:FILE" (every
// load becomes a page of the PDF file FILE) and "cups:QUEUE" (every load is a job of one page
// for the CUPS queue QUEUE; "cups:" alone is the default destination). Options follow a "?",
// joined by "&":
//   x=MM, y=MM   shift every mark right and down (negative: left and up), in millimetres
//   media=NAME   the paper (A4, Letter, iso_a5_148x210mm ...); default: the queue's, A4 for PDF
//   dpi=N        dot columns an inch across, for a driver made for another density (60)
//   wait=S       cups: how many seconds a job is followed for an error (60)
// Example: "cups:inkjet?x=3.5&y=-2".
#include <string>
#include <string_view>

#include "platform/printout/printer_stream.h"

namespace qnt {

struct PageOptions {
  double xMm = 0;
  double yMm = 0;
  std::string media;  // "" = the default paper
  int dpi = kColumnsPerInch;
  int waitSeconds = 60;
};

enum class PageTargetKind { kPdf, kCups };

struct PageTarget {
  PageTargetKind kind = PageTargetKind::kPdf;
  std::string name;  // the file, or the queue ("" = the default destination)
  PageOptions options;
};

// A paper size, in millimetres.
struct MediaSize {
  double widthMm = 0;
  double heightMm = 0;
};
// A4, the paper of a PDF file when no media is named.
inline constexpr MediaSize kA4{210, 297};

// True when `spec` names a page target (it starts with "pdf:" or "cups:", in any case).
bool IsPageTarget(std::string_view spec);

// Reads a page target; false with `error` saying what is wrong (an unknown option, a value
// out of range, an unknown paper, a PDF target without a file name).
bool ParsePageTarget(std::string_view spec, PageTarget& out, std::string& error);

// Reads the options part (after the "?"); the same rules.
bool ParsePageOptions(std::string_view query, PageOptions& out, std::string& error);

// The options as ParsePageOptions reads them back (fixed order; media only when named).
std::string PageOptionsText(const PageOptions& o);

// The size of a paper as CUPS names it: a PWG name ("iso_a4_210x297mm"), a common name ("A4",
// "letter", "legal") or a PPD name ("Letter", "Custom.100x150mm"); `pwgName`, when given,
// gets its PWG name. False when unknown.
bool LookUpMedia(std::string_view name, MediaSize& out, std::string* pwgName = nullptr);

}  // namespace qnt
