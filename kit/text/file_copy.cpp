/*
 * Implements the whole-file utilities on top of the platform layer. SameFile compares host paths
 * through std::filesystem. CopyFile streams the source into a ReplacingFile and carries over the
 * stamp and attributes before committing.
 */
#include "kit/text/file_copy.h"

#include <filesystem>
#include <string>

#include "platform/dos_error.h"
#include "platform/replacing_file.h"

namespace qnt {
namespace fs = std::filesystem;

int SameFile(Platform& os, std::string_view a, std::string_view b, bool& same) {
  same = false;
  const fs::path ha = os.HostPath(a), hb = os.HostPath(b);
  std::error_code ec;
  if (!fs::exists(ha, ec)) return kDosFileNotFound;
  // A missing b answers 0 with same left false.
  if (!fs::exists(hb, ec)) return kDosOk;
  same = fs::equivalent(ha, hb, ec);
  // Errors from fs::equivalent are reported as the matching DOS error.
  if (ec) return DosErrorFromErrno(ec.value());
  return kDosOk;
}

int CopyFile(Platform& os, std::string_view from, std::string_view to, bool removeTargetOnFailure) {
  int src = -1;
  int e = os.Open(from, OpenMode::kRead, src);
  if (e != 0) return e;
  ReplacingFile out(os, to);
  e = out.Create();
  if (e == 0) {
    char buf[4096];
    for (;;) {
      size_t got = 0;
      e = os.Read(src, buf, sizeof buf, got);
      // End of file (got 0) or a read error ends the loop, and e keeps that error.
      if (e != 0 || got == 0) break;
      if ((e = out.Write(buf, got)) != 0) break;
    }
    // Each later step runs only while e is still 0, so the first failure skips the rest and the
    // temporary is abandoned instead of committed.
    if (e == 0) e = out.Close();
    // The stamp and the attributes go onto the temporary, so the copy appears with them.
    uint32_t stamp = 0;
    uint8_t attr = 0;
    if (e == 0) e = os.GetStamp(from, stamp);
    if (e == 0) e = os.SetStamp(out.TempPath(), stamp);
    if (e == 0) e = os.GetAttr(from, attr);
    if (e == 0) e = os.SetAttr(out.TempPath(), attr);
    if (e == 0) e = out.Commit();
    if (e != 0) out.Abandon();
  }
  // Once the source is open, it is closed on every path.
  os.Close(src);
  if (e != 0 && removeTargetOnFailure) os.Delete(to);
  return e;
}

}  // namespace qnt
