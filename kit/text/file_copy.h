#pragma once
// The kit's file utilities for whole files: the same-file test and the file copy.
#include <string_view>

#include "platform/platform.h"

namespace qnt {

// Whether two DOS paths name one file: both are resolved to host paths (case-blind names,
// any spelling of the directories) and compared as files, so links and "." / ".." parts
// are seen through. A missing `b` is another file; a missing `a` is error 2.
int SameFile(Platform& os, std::string_view a, std::string_view b, bool& same);

// Copies `from` to `to` in 4096-byte blocks, with its date and time stamp and its
// attributes. The copy is written beside the target under a temporary name and renamed
// over it only when complete, so a failure never leaves a partial target that looks
// complete: the temporary file is removed, and so is `to` when `removeTargetOnFailure`
// is set (the caller created it empty just before). A source that cannot be opened
// changes nothing. Returns the DOS error number (0 = copied).
int CopyFile(Platform& os, std::string_view from, std::string_view to, bool removeTargetOnFailure);

}  // namespace qnt
