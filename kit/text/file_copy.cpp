#include "kit/text/file_copy.h"

#include <filesystem>
#include <string>

#include "platform/dos_error.h"
#include "platform/dos_name.h"

namespace qnt {
namespace fs = std::filesystem;

int SameFile(Platform& os, std::string_view a, std::string_view b, bool& same) {
  same = false;
  const fs::path ha = os.HostPath(a), hb = os.HostPath(b);
  std::error_code ec;
  if (!fs::exists(ha, ec)) return kDosFileNotFound;
  if (!fs::exists(hb, ec)) return kDosOk;
  same = fs::equivalent(ha, hb, ec);
  if (ec) return DosErrorFromErrno(ec.value());
  return kDosOk;
}

int CopyFile(Platform& os, std::string_view from, std::string_view to, bool removeTargetOnFailure) {
  int src = -1;
  int e = os.Open(from, OpenMode::kRead, src);
  if (e != 0) return e;
  const std::string tmp = std::string(DosDirPart(to)) + "." + std::string(DosFilePart(to)) + ".new";
  int dst = -1;
  e = os.Open(tmp, OpenMode::kCreate, dst);
  if (e == 0) {
    char buf[4096];
    for (;;) {
      size_t got = 0, put = 0;
      e = os.Read(src, buf, sizeof buf, got);
      if (e != 0 || got == 0) break;
      e = os.Write(dst, buf, got, put);
      if (e == 0 && put < got) e = kDosDiskWrite;
      if (e != 0) break;
    }
    if (e == 0) e = os.Flush(dst);
    int ce = os.Close(dst);
    if (e == 0) e = ce;
    uint32_t stamp = 0;
    uint8_t attr = 0;
    if (e == 0) e = os.GetStamp(from, stamp);
    if (e == 0) e = os.SetStamp(tmp, stamp);
    if (e == 0) e = os.GetAttr(from, attr);
    if (e == 0) e = os.SetAttr(tmp, attr);
    if (e == 0) e = os.Rename(tmp, to);
    if (e != 0) os.Delete(tmp);
  }
  os.Close(src);
  if (e != 0 && removeTargetOnFailure) os.Delete(to);
  return e;
}

}  // namespace qnt
