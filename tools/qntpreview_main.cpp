// qntpreview: draws the bet-slip printing that a printer byte stream makes, as a PNG; or
// makes the ruler page that measures a printer's own offset.
//   qntpreview [--boxes] DRIVER._R_ PRINTER-BYTES OUT.png
//   qntpreview --ruler [--media NAME] OUT.pdf
//   qntpreview --ruler 'cups:QUEUE[?x=MM&y=MM&media=NAME]'
// PRINTER-BYTES is what the module sent to a printer port (for example the file LPT1.PRN,
// or the file named by QNT_LPT1); --boxes outlines the driver's number boxes. The ruler goes
// to a PDF file (A4 unless --media names another paper) or straight to a CUPS queue, at true
// size, shifted by the queue's x and y.
#include <getopt.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/printout/cups_queue.h"
#include "platform/printout/page_target.h"
#include "tools/ruler_page.h"
#include "tools/slip_preview.h"

namespace {

constexpr char kUsage[] =
    "usage: qntpreview [--boxes] DRIVER._R_ PRINTER-BYTES OUT.png\n"
    "       qntpreview --ruler [--media NAME] OUT.pdf\n"
    "       qntpreview --ruler 'cups:QUEUE[?x=MM&y=MM&media=NAME]'\n";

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
int RulerToQueue(const std::string& spec) {
  qnt::PageTarget target;
  std::string error;
  if (!qnt::ParsePageTarget(spec, target, error)) {
    std::cerr << spec << ": " << error << "\n";
    return 2;
  }
  if (target.kind != qnt::PageTargetKind::kCups) {
    std::cerr << spec << ": the ruler goes to a CUPS queue or to a file name\n";
    return 2;
  }
  qnt::CupsQueueInfo queue;
  if (!qnt::CheckCupsQueue(target.name, queue, error)) {
    std::cerr << error << "\n";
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
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << "ruler printed on " << queue.name << "\n";
  return 0;
}

int RulerToFile(const std::string& path, const std::string& mediaName) {
  qnt::MediaSize paper = qnt::kA4;
  if (!mediaName.empty() && !qnt::LookUpMedia(mediaName, paper)) {
    std::cerr << mediaName << ": unknown paper\n";
    return 2;
  }
  std::string pdf, error;
  if (!qnt::MakePdf({qnt::RulerPage(paper, 0, 0, mediaName.empty() ? "A4" : mediaName)}, pdf,
                    error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << pdf;
  out.close();
  if (!out) {
    std::cerr << path << ": cannot be written\n";
    return 1;
  }
  std::cout << path << ": the ruler page\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool boxes = false, ruler = false;
  std::string media;
  const option longOptions[] = {
      {"boxes", no_argument, nullptr, 'b'},
      {"ruler", no_argument, nullptr, 'r'},
      {"media", required_argument, nullptr, 'm'},
      {nullptr, 0, nullptr, 0},
  };
  for (int c; (c = getopt_long(argc, argv, "", longOptions, nullptr)) != -1;) {
    switch (c) {
      case 'b':
        boxes = true;
        break;
      case 'r':
        ruler = true;
        break;
      case 'm':
        media = optarg;
        break;
      default:
        std::cerr << kUsage;
        return 2;
    }
  }
  const int rest = argc - optind;
  if (ruler && rest == 1 && !boxes) {
    const std::string out = argv[optind];
    if (qnt::IsPageTarget(out)) {
      if (!media.empty()) {
        std::cerr << "--media: give the queue's paper as media=NAME after a \"?\"\n";
        return 2;
      }
      return RulerToQueue(out);
    }
    return RulerToFile(out, media);
  }
  if (!ruler && rest == 3 && media.empty()) {
    return Preview(argv[optind], argv[optind + 1], argv[optind + 2], boxes);
  }
  std::cerr << kUsage;
  return 2;
}
