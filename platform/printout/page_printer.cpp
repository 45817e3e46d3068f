/*
 * Collects the bytes written to a page port and checks the target when the port is opened. On
 * Close, the bytes are split into loads. For a PDF target, all loads are appended to the file in
 * one call. For a CUPS queue, each load is rendered to its own PDF and sent as its own job.
 */
#include "platform/printout/page_printer.h"

#include "platform/printout/page_render.h"
#include "platform/printout/pdf_document.h"

namespace qnt {

bool PagePrinter::Open(std::string_view spec, std::string& error) {
  bytes_.clear();
  if (!ParsePageTarget(spec, target_, error)) return false;
  if (target_.kind == PageTargetKind::kPdf) return CheckPdfDocument(os_, target_.name, error);
  return CheckCupsQueue(target_.name, queue_, error);
}

bool PagePrinter::Close(std::string& error) {
  // Empty when nothing was written, and then nothing is printed.
  const std::vector<std::string_view> loads = SplitLoads(bytes_);
  bool ok = true;
  if (loads.empty()) {
    // Nothing was printed.
  } else if (target_.kind == PageTargetKind::kPdf) {
    ok = AppendToPdfDocument(os_, target_.name, loads, target_.options, error);
  } else {
    const PageOptions& o = target_.options;
    // A paper the user named is asked for by its PWG name, which every queue understands.
    MediaSize paper = queue_.defaultMedia;
    std::string media;
    if (!o.media.empty()) LookUpMedia(o.media, paper, &media);
    const CupsJob job{"QUINTRA " + port_, media, o.waitSeconds};
    for (std::string_view load : loads) {
      std::vector<PdfPage> pages;
      AddLoadPages(load, LoadGeometry(o, paper), pages);
      std::string pdf;
      // A job is sent only once its PDF has been built. The first failure leaves the remaining
      // loads unprinted.
      ok = MakePdf(pages, pdf, error) && PrintOnCups(queue_.name, pdf, job, error);
      if (!ok) break;
    }
  }
  // Cleared whether or not printing succeeded, so a later Close cannot print the same loads again.
  bytes_.clear();
  return ok;
}

}  // namespace qnt
