// qntpreview: draws the bet-slip printing that a printer byte stream makes, as a PNG; or
// makes the ruler page that measures a printer's own offset.
//   qntpreview [--boxes] DRIVER._R_ PRINTER-BYTES OUT.png
//   qntpreview --ruler [--media=NAME] OUT.pdf
//   qntpreview --ruler 'cups:QUEUE[?x=MM&y=MM&media=NAME]'
// PRINTER-BYTES is what the module sent to a printer port (for example the file LPT1.PRN,
// or the file named by QNT_LPT1); --boxes outlines the driver's number boxes. The ruler goes
// to a PDF file (A4 unless --media names another paper) or straight to a CUPS queue, at true
// size, shifted by the queue's x and y.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/command_line.h"
#include "platform/printout/cups_queue.h"
#include "platform/printout/page_target.h"
#include "tools/ruler_page.h"
#include "tools/slip_preview.h"

namespace {

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Preview(const std::string& driverPath, const std::string& bytesPath, const std::string& pngPath,
            bool boxes) {
  std::string driverBytes, printerBytes;
  if (!ReadAll(driverPath, driverBytes) || driverBytes.size() < sizeof(qnt::SlipDriver)) {
    std::cerr << driverPath << ": not a driver file (340 bytes)\n";
    return 1;
  }
  if (!ReadAll(bytesPath, printerBytes)) {
    std::cerr << bytesPath << ": cannot be read\n";
    return 1;
  }
  qnt::SlipDriver d;
  std::memcpy(&d, driverBytes.data(), sizeof d);
  qnt::SlipPreview p = qnt::ReadPrinterBytes(d, printerBytes);
  for (const std::string& problem : p.problems) std::cerr << bytesPath << ": " << problem << "\n";
  std::string error;
  if (!qnt::WritePng(qnt::RenderPreview(p, boxes), pngPath, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << pngPath << ": " << p.lineTops.size() << " graphics lines, " << p.dots.size()
            << " dots" << (boxes ? ", " + std::to_string(p.boxes.size()) + " boxes" : "") << "\n";
  return 0;
}

// The ruler to a CUPS queue, on its paper (or the one named), shifted by its x and y.
int RulerToQueue(const qnt::CommandSpec& spec, const std::string& where) {
  qnt::PageTarget target;
  std::string error;
  if (!qnt::ParsePageTarget(where, target, error)) {
    return qnt::UsageError(spec, where + ": " + error, std::cerr);
  }
  if (target.kind != qnt::PageTargetKind::kCups) {
    return qnt::UsageError(spec, "the ruler goes to a CUPS queue or a file name", std::cerr);
  }
  qnt::CupsQueueInfo queue;
  if (!qnt::CheckCupsQueue(target.name, queue, error)) {
    std::cerr << spec.program << ": " << error << "\n";
    return 1;
  }
  const qnt::PageOptions& o = target.options;
  qnt::MediaSize paper = queue.defaultMedia;
  std::string media;
  if (!o.media.empty()) qnt::LookUpMedia(o.media, paper, &media);
  std::string pdf;
  const qnt::PdfPage page =
      qnt::RulerPage(paper, o.xMm, o.yMm, o.media.empty() ? "the queue's" : o.media);
  if (!qnt::MakePdf({page}, pdf, error) ||
      !qnt::PrintOnCups(queue.name, pdf, {"QUINTRA ruler", media, o.waitSeconds}, error)) {
    std::cerr << spec.program << ": " << error << "\n";
    return 1;
  }
  std::cout << "the ruler page printed on " << queue.name << "\n";
  return 0;
}

// The ruler as a PDF file on the paper named (A4 by default).
int RulerToFile(const qnt::CommandSpec& spec, const std::string& path,
                const std::string& mediaName) {
  qnt::MediaSize paper = qnt::kA4;
  if (!mediaName.empty() && !qnt::LookUpMedia(mediaName, paper)) {
    return qnt::UsageError(spec, "--media=" + mediaName + ": unknown paper", std::cerr);
  }
  std::string pdf, error;
  if (!qnt::MakePdf({qnt::RulerPage(paper, 0, 0, mediaName.empty() ? "A4" : mediaName)}, pdf,
                    error)) {
    std::cerr << spec.program << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << pdf;
  out.close();
  if (!out) {
    std::cerr << spec.program << ": " << path << ": cannot be written\n";
    return 1;
  }
  std::cout << path << ": the ruler page\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const qnt::CommandSpec spec{
      "qntpreview",
      {"[--boxes] DRIVER._R_ PRINTER-BYTES OUT.png", "--ruler [--media=NAME] OUT.pdf",
       "--ruler 'cups:QUEUE[?x=MM&y=MM&media=NAME]'"},
      "Draws what the printer bytes PRINTER-BYTES (a file a printer port wrote, such as\n"
      "LPT1.PRN) put on the paper with the driver DRIVER._R_, as the picture OUT.png.\n"
      "With --ruler, makes the ruler page that measures where a printer prints: the PDF\n"
      "file OUT.pdf, or a job of the CUPS queue QUEUE, at true size.\n",
      {{"boxes", "", "outline the driver's number boxes in the picture"},
       {"ruler", "", "make the ruler page"},
       {"media", "NAME", "the ruler's paper in a PDF file (A4, letter ...; A4 by default)"}}};
  const qnt::CommandLine cmd = qnt::ReadCommandLine(spec, argc, argv, std::cout, std::cerr);
  if (cmd.exit_code) return *cmd.exit_code;
  const std::vector<std::string>& args = cmd.operands;
  const std::string media = cmd.Value("media");
  if (cmd.Has("ruler")) {
    if (cmd.Has("boxes") || args.size() != 1) {
      return qnt::UsageError(spec, "--ruler takes one PDF file or CUPS queue", std::cerr);
    }
    if (!qnt::IsPageTarget(args[0])) return RulerToFile(spec, args[0], media);
    if (!media.empty()) {
      return qnt::UsageError(spec, "the paper of a queue is given as media=NAME after a \"?\"",
                             std::cerr);
    }
    return RulerToQueue(spec, args[0]);
  }
  if (args.size() != 3 || !media.empty()) {
    return qnt::UsageError(spec, "a driver, printer bytes and a picture are needed", std::cerr);
  }
  return Preview(args[0], args[1], args[2], cmd.Has("boxes"));
}
