#pragma once
// The PDF file of a "pdf:FILE" printer target: every load printed to it adds its page at the
// end of the document, across the loads and jobs of any number of runs.
//
// A PDF cannot be read back by cairo to be extended, so the target keeps what it printed
// beside the document, in FILE.loads: the printer bytes of every load with the options they
// were printed with, and checksums of the document they made and of the one before. A new
// load makes the whole document afresh from them, written through a temporary file
// (ReplacingFile) that then replaces FILE, so FILE is always a complete document. The loads
// file is replaced the same way just before; should the document then not be replaced (a
// full disk), FILE is still the document before, which the loads file knows with the loads it
// held, and the next load carries on from it.
//
// Nothing the target did not write is overwritten: an existing FILE without its loads file,
// or one that was changed since the target wrote it, is refused (move it away, or name
// another file). A missing or empty FILE starts a new document; a loads file left from a
// document that was deleted is then dropped. Writers in the same folder take turns (a lock on
// the folder).
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/printout/page_target.h"

namespace qnt {

// The loads file kept beside the document `path`.
std::string PdfLoadsPath(const std::string& path);

// The document `path` is a host path (absolute, or from the suite folder), resolved by
// Platform::HostPath as every file of the suite.

// True when loads can be added to the document `path`: its folder exists, and the file is
// missing, empty, or the one the target wrote last. Otherwise `error` says why.
bool CheckPdfDocument(Platform& os, const std::string& path, std::string& error);

// Adds `loads` (the printer bytes of each) printed with `options` to the document `path`.
// False with `error` when the document is refused or cannot be written; it is then as it was.
bool AppendToPdfDocument(Platform& os, const std::string& path,
                         const std::vector<std::string_view>& loads, const PageOptions& options,
                         std::string& error);

}  // namespace qnt
