/*
 * Sends text lines to a printer port or to a created disk file through the platform. The
 * constructor maps the device name to a port and checks it against the given number. Open chooses
 * between OpenPrinter and a file open. WriteLine and FormFeed both go through Put, which turns a
 * short write into a disk-write error.
 */
#include "kit/text/printer.h"

#include "platform/dos_error.h"
#include "platform/dos_name.h"

namespace qnt {

Printer::Printer(Platform& os, std::string device, int number)
    : os_(os), device_(std::move(device)) {
  const std::string name = DosUpper(device_);
  if (name == "PRN") {
    port_ = 1;
  } else if (name.size() == 4 && name.compare(0, 3, "LPT") == 0 && name[3] >= '1' &&
             name[3] <= '3') {
    port_ = name[3] - '0';
  }
  // The number counts from 0 and the port from 1, so "LPT2" passes with number 1 and fails with 0.
  // A disk file accepts any number.
  if (port_ != 0 && number != port_ - 1) init_error_ = kErrDevice;
  if (device_.empty()) init_error_ = kErrDevice;
}

Printer::~Printer() {
  Close();
}

int Printer::Open() {
  if (init_error_ != 0) return kDosInvalidHandle;
  // Opening an already open printer keeps its handle and answers 0.
  if (handle_ >= 0) return kDosOk;
  int h = -1;
  int e = port_ != 0 ? os_.OpenPrinter(port_, h) : os_.Open(device_, OpenMode::kCreate, h);
  if (e != 0) return e;
  handle_ = h;
  return kDosOk;
}

int Printer::Put(const std::string& bytes) {
  if (handle_ < 0) return kDosFileNotOpen;
  size_t put = 0;
  int e = os_.Write(handle_, bytes.data(), bytes.size(), put);
  if (e == 0 && put < bytes.size()) e = kDosDiskWrite;
  return e;
}

int Printer::WriteLine(std::string_view line) {
  std::string out(line.substr(0, kMaxLine));
  out += "\r\n";
  return Put(out);
}

int Printer::FormFeed() {
  return Put(std::string(1, '\f'));
}

int Printer::Close() {
  if (handle_ < 0) return kDosOk;
  int e = os_.Close(handle_);
  handle_ = -1;
  return e;
}

}  // namespace qnt
