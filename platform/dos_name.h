#pragma once
// Pure rules for DOS names: wildcard masks, case-blind comparison and the parts of a path.
#include <string>
#include <string_view>

namespace qnt {

// Upper-cases ASCII letters only (DOS names are case-blind in ASCII).
std::string DosUpper(std::string_view s);
bool DosNameEquals(std::string_view a, std::string_view b);
// Case-blind "less than" used for the ascending name order of directory entries.
bool DosNameLess(std::string_view a, std::string_view b);

// True when `name` (no directory part) matches the DOS wildcard `mask`:
// "*" and "?" work within the stem and the extension separately, "*.*" also matches
// names without an extension, and a mask without a dot matches only names without one.
bool MatchDosMask(std::string_view name, std::string_view mask);

// Splits at the last "\" or "/": "L\WEEK12._L_" -> dir "L\", name "WEEK12._L_"; a path
// without either splits after a leading drive letter ("A:REP.TXT" -> "A:", "REP.TXT").
// A ":" elsewhere is part of a name: "T\x:y._T_" -> "T\", "x:y._T_".
std::string_view DosDirPart(std::string_view path);
std::string_view DosFilePart(std::string_view path);
// The extension of a bare name without its dot ("" when there is none), and the stem; of a
// path, those of the name after its last "\\" or "/" (a ":" is part of the name: the stem of
// "x:y._T_" is "x:y").
std::string_view DosExtension(std::string_view name);
std::string_view DosStem(std::string_view name);

// True when a name typed or read from a file is a plain file name: no directory part,
// no drive, not "." or "..", no control characters.
bool IsBareDosName(std::string_view name);

}  // namespace qnt
