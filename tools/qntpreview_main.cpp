// qntpreview: draws the bet-slip printing that a printer byte stream makes, as a PNG.
//   qntpreview DRIVER._R_ PRINTER-BYTES OUT.png [--boxes]
// PRINTER-BYTES is what the module sent to a printer port (for example the file LPT1.PRN,
// or the file named by QNT_LPT1); --boxes outlines the driver's number boxes.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/slip_preview.h"

namespace {

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool boxes = false;
  std::string args[3];
  int n = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--boxes") == 0) {
      boxes = true;
    } else if (n < 3) {
      args[n++] = argv[i];
    } else {
      n = 4;
    }
  }
  if (n != 3) {
    std::cerr << "usage: qntpreview DRIVER._R_ PRINTER-BYTES OUT.png [--boxes]\n";
    return 2;
  }
  std::string driverBytes, printerBytes;
  if (!ReadAll(args[0], driverBytes) || driverBytes.size() < sizeof(qnt::SlipDriver)) {
    std::cerr << args[0] << ": not a driver file (340 bytes)\n";
    return 1;
  }
  if (!ReadAll(args[1], printerBytes)) {
    std::cerr << args[1] << ": cannot be read\n";
    return 1;
  }
  qnt::SlipDriver d;
  std::memcpy(&d, driverBytes.data(), sizeof d);
  qnt::SlipPreview p = qnt::ReadPrinterBytes(d, printerBytes);
  for (const std::string& problem : p.problems) std::cerr << args[1] << ": " << problem << "\n";
  std::string error;
  if (!qnt::WritePng(qnt::RenderPreview(p, boxes), args[2], error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << args[2] << ": " << p.lineTops.size() << " graphics lines, " << p.dots.size()
            << " dots" << (boxes ? ", " + std::to_string(p.boxes.size()) + " boxes" : "") << "\n";
  return 0;
}
