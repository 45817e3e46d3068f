/*
 * Turns host errno values into the DOS error numbers that the suite prints.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace qnt {

int DosErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return kDosOk;
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENOMEM:
      return kDosNotEnoughMemory;
    case EEXIST:
      return kDosFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDosDiskWrite;
    case EIO:
      return kDosDeviceFault;
    // Any errno not listed, such as EINVAL, is reported as access denied (5).
    default:
      return kDosAccessDenied;
  }
}

}  // namespace qnt
