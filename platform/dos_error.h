#pragma once
// DOS and run-time error numbers as the suite's messages print them, and the one
// mapping from host errno values to them.

namespace qnt {

enum DosError : int {
  kDosOk = 0,
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosNotEnoughMemory = 8,
  kDosInvalidDrive = 15,
  kDosNoMoreFiles = 18,
  kDosDiskReadError = 30,
  kDosFileExists = 80,
  kDosReadPastEnd = 100,  // a read that returned less than one record
  kDosDiskWrite = 101,    // a write that could not be completed (disk full)
  kDosFileNotAssigned = 102,
  kDosFileNotOpen = 103,
  kDosNotOpenForInput = 104,
  kDosNotOpenForOutput = 105,
  kDosDeviceFault = 160,
};

// Maps an errno value of a failed host call to the DOS error number.
int DosErrorFromErrno(int err);

}  // namespace qnt
