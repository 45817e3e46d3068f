#pragma once
// The kit's printer object: lines of text to a printer device. "LPT1".."LPT3" go to the
// platform's printer ports ("PRN" is the first one); any other device name is a disk file,
// created afresh. Every line goes out as at most its first 255 characters followed by
// CR LF; FormFeed sends one byte 12. Nothing is added: no page breaks, headers or margins.
//
// Use:
//   Printer prn(os, "LPT1", 0);            // device name and number (0..2 for LPT1..LPT3)
//   if (prn.InitError() != 0) ...          // name and number disagree
//   if (prn.Open() != 0) ...               // the device cannot be opened
//   prn.WriteLine(text); prn.FormFeed();   // DOS error numbers, 0 = done
//   prn.Close();                           // also done by the destructor
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qnt {

class Printer {
 public:
  static constexpr size_t kMaxLine = 255;
  static constexpr int kErrDevice = 1;  // InitError: not a device this number names

  Printer(Platform& os, std::string device, int number);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  int InitError() const { return init_error_; }
  const std::string& Device() const { return device_; }
  // The printer port 1..3, or 0 for a disk file.
  int Port() const { return port_; }

  int Open();
  bool IsOpen() const { return handle_ >= 0; }
  int WriteLine(std::string_view line);
  int FormFeed();
  int Close();

 private:
  int Put(const std::string& bytes);

  Platform& os_;
  std::string device_;
  int port_ = 0;
  int init_error_ = 0;
  int handle_ = -1;
};

}  // namespace qnt
