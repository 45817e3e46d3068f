#include "platform/dos_name.h"

#include <algorithm>

namespace qnt {
namespace {

char Up(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Matches one part (stem or extension) with "*" (rest of the part) and "?" (one char or none
// at the end of the part, as DOS does).
bool MatchPart(std::string_view s, std::string_view m) {
  size_t i = 0;
  for (size_t j = 0; j < m.size(); ++j) {
    char mc = m[j];
    if (mc == '*') return true;
    if (mc == '?') {
      if (i < s.size()) ++i;
      continue;
    }
    if (i >= s.size() || Up(s[i]) != Up(mc)) return false;
    ++i;
  }
  return i == s.size();
}

}  // namespace

std::string DosUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Up(c);
  return r;
}

bool DosNameEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Up(x) == Up(y); });
}

bool DosNameLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(Up(x)) < static_cast<unsigned char>(Up(y));
  });
}

bool MatchDosMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*") return true;
  size_t md = mask.rfind('.');
  size_t nd = name.rfind('.');
  if (name == "." || name == "..") nd = std::string_view::npos;
  std::string_view mstem = md == std::string_view::npos ? mask : mask.substr(0, md);
  std::string_view mext = md == std::string_view::npos ? std::string_view() : mask.substr(md + 1);
  std::string_view nstem = nd == std::string_view::npos ? name : name.substr(0, nd);
  std::string_view next = nd == std::string_view::npos ? std::string_view() : name.substr(nd + 1);
  return MatchPart(nstem, mstem) && MatchPart(next, mext);
}

namespace {

// Where the directory part of a path ends: after its last "\" or "/", or after a drive
// letter's ":" ("A:REPORT1.TXT"). A ":" anywhere else belongs to a name ("T\x:y._T_").
size_t DirEnd(std::string_view path) {
  const size_t p = path.find_last_of("\\/");
  if (p != std::string_view::npos) return p + 1;
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return drive ? 2 : 0;
}

// What follows the last "\\" or "/": a name, in which a ":" is a character like another.
std::string_view LastPart(std::string_view path) {
  const size_t p = path.find_last_of("\\/");
  return p == std::string_view::npos ? path : path.substr(p + 1);
}

}  // namespace

std::string_view DosDirPart(std::string_view path) {
  return path.substr(0, DirEnd(path));
}

std::string_view DosFilePart(std::string_view path) {
  return path.substr(DirEnd(path));
}

std::string_view DosExtension(std::string_view name) {
  name = LastPart(name);
  size_t p = name.rfind('.');
  return p == std::string_view::npos || name == ".." ? std::string_view() : name.substr(p + 1);
}

std::string_view DosStem(std::string_view name) {
  name = LastPart(name);
  size_t p = name.rfind('.');
  return p == std::string_view::npos || name == ".." ? name : name.substr(0, p);
}

bool IsBareDosName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

}  // namespace qnt
