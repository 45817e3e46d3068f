/*
 * Reads the text of a page target ("pdf:…" or "cups:…") and the options after its "?" into
 * PageTarget and PageOptions, checking each value, and writes options back as text. Paper names
 * are resolved through the CUPS PWG media lookups and returned in millimetres. Each parser fills a
 * local copy and assigns `out` only on success, so a failed parse leaves `out` as it was.
 */
#include "platform/printout/page_target.h"

#include <cups/cups.h>

#include <cctype>
#include <charconv>
#include <cmath>

namespace qnt {
namespace {

constexpr double kMaxShiftMm = 1000;
constexpr int kMaxDpi = 1440;
constexpr int kMaxWaitSeconds = 3600;
constexpr double kPwgUnitsPerMm = 100;  // PWG sizes are in hundredths of a millimetre

// Only `s` is folded to lower case, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// The whole text must be consumed, so empty text, spaces and a leading '+' fail; infinities and
// NaN are refused too.
bool ReadNumber(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool ReadWhole(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// ReadNumber recovers `v` exactly.
std::string NumberText(double v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : "0";
}

}  // namespace

bool IsPageTarget(std::string_view spec) {
  return StartsWithNoCase(spec, "pdf:") || StartsWithNoCase(spec, "cups:");
}

bool LookUpMedia(std::string_view name, MediaSize& out, std::string* pwgName) {
  if (name.empty()) return false;
  const std::string n(name);
  // PPD names are spelled "A4", "Letter": try those spellings of a name typed in lower case.
  std::string capital = n, upper = n;
  capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The first lookup that matches wins: PWG, then legacy, then PPD names as typed, capitalised
  // ("letter" -> "Letter") and upper-cased ("a4" -> "A4").
  pwg_media_t* m = pwgMediaForPWG(n.c_str());
  if (!m) m = pwgMediaForLegacy(n.c_str());
  if (!m) m = pwgMediaForPPD(n.c_str());
  if (!m) m = pwgMediaForPPD(capital.c_str());
  if (!m) m = pwgMediaForPPD(upper.c_str());
  if (!m || m->width <= 0 || m->length <= 0) return false;
  // PWG hundredths of a millimetre become millimetres, e.g. 21000 x 29700 -> 210 x 297.
  out = {m->width / kPwgUnitsPerMm, m->length / kPwgUnitsPerMm};
  // When the entry has no PWG name, the name as typed is used.
  if (pwgName) *pwgName = m->pwg ? m->pwg : n;
  return true;
}

bool ParsePageOptions(std::string_view query, PageOptions& out, std::string& error) {
  PageOptions o;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view item = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // Empty items from "&&" or a trailing "&" are skipped; a key repeated later overrides the
    // earlier one.
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    const std::string_view key = item.substr(0, eq);
    // A key without "=" gets an empty value, which every value check below rejects.
    const std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
    const std::string shown(item);
    if (key == "x" || key == "y") {
      double v = 0;
      // The bounds are inclusive: 1000 is accepted, 1000.5 is not.
      if (!ReadNumber(value, v) || std::fabs(v) > kMaxShiftMm) {
        error = "\"" + shown + "\": a shift in millimetres, -1000 to 1000";
        return false;
      }
      (key == "x" ? o.xMm : o.yMm) = v;
    } else if (key == "media") {
      MediaSize size;
      if (!LookUpMedia(value, size)) {
        error = "\"" + shown + "\": unknown paper";
        return false;
      }
      // The name is kept as typed, and it is looked up again when the options are used.
      o.media = std::string(value);
    } else if (key == "dpi") {
      if (!ReadWhole(value, o.dpi) || o.dpi < 1 || o.dpi > kMaxDpi) {
        error = "\"" + shown + "\": dot columns an inch, 1 to 1440";
        return false;
      }
    } else if (key == "wait") {
      if (!ReadWhole(value, o.waitSeconds) || o.waitSeconds < 0 ||
          o.waitSeconds > kMaxWaitSeconds) {
        error = "\"" + shown + "\": seconds, 0 to 3600";
        return false;
      }
    } else {
      error = "\"" + shown + "\": unknown option (x, y, media, dpi, wait)";
      return false;
    }
  }
  out = o;
  return true;
}

bool ParsePageTarget(std::string_view spec, PageTarget& out, std::string& error) {
  PageTarget t;
  if (StartsWithNoCase(spec, "pdf:")) {
    t.kind = PageTargetKind::kPdf;
    spec.remove_prefix(4);
  } else if (StartsWithNoCase(spec, "cups:")) {
    t.kind = PageTargetKind::kCups;
    spec.remove_prefix(5);
  } else {
    error = "not a page target (pdf:FILE or cups:QUEUE)";
    return false;
  }
  const size_t q = spec.find('?');
  t.name = std::string(spec.substr(0, q));
  // Without a "?", the options keep their defaults; an empty cups name is accepted.
  if (q != std::string_view::npos && !ParsePageOptions(spec.substr(q + 1), t.options, error)) {
    return false;
  }
  if (t.kind == PageTargetKind::kPdf && t.name.empty()) {
    error = "pdf: needs a file name";
    return false;
  }
  out = t;
  return true;
}

std::string PageOptionsText(const PageOptions& o) {
  // x, y, dpi and wait are always written, so the text parses back to the same options.
  std::string s = "x=" + NumberText(o.xMm) + "&y=" + NumberText(o.yMm);
  if (!o.media.empty()) s += "&media=" + o.media;
  s += "&dpi=" + std::to_string(o.dpi) + "&wait=" + std::to_string(o.waitSeconds);
  return s;
}

}  // namespace qnt
