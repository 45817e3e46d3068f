// qntpreview: draws the bet-slip printing that a printer byte stream makes, as a PNG or as
// the true-size pages of a PDF file; or makes the ruler page that measures a printer's own
// offset.
//   qntpreview [--boxes] [--job=N | --last] DRIVER PRINTER-BYTES OUT.png
//   qntpreview [--job=N | --last] [--media=NAME] --pdf=OUT.pdf DRIVER PRINTER-BYTES [OUT.png]
//   qntpreview --ruler [--media=NAME] OUT.pdf
//   qntpreview --ruler 'cups:QUEUE[?x=MM&y=MM&media=NAME]'
// PRINTER-BYTES is what the module sent to a printer port (for example the file LPT1.PRN,
// or the file named by QNT_LPT1); a job of it ends with the printer's reset that the
// driver's printer group sends after each load. DRIVER is a driver of R/ by its bare name,
// or a path; both are found whatever the case of their letters, as the programs find them.
// --boxes outlines the driver's number boxes. The ruler goes to a PDF file (A4 unless
// --media names another paper) or straight to a CUPS queue, at true size, shifted by the
// queue's x and y.
#include <signal.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/command_line.h"
#include "platform/dos_error.h"
#include "platform/host_platform.h"
#include "platform/live_temporaries.h"
#include "platform/printout/cups_queue.h"
#include "platform/printout/page_render.h"
#include "platform/printout/page_target.h"
#include "platform/replacing_file.h"
#include "slips/driver_file.h"
#include "tools/ruler_page.h"
#include "tools/slip_preview.h"
#include "tools/ticket_tool_files.h"

namespace {

constexpr size_t kProblemsShown = 20;

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes `bytes` as the file `path` (as spelt) through a temporary file; false with `error`.
bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
  qnt::HostPlatform files(".", qnt::HostPlatform::Names::kExact);
  qnt::ReplacingFile out(files, path);
  int e = out.Create();
  if (e == 0) e = out.Write(bytes.data(), bytes.size());
  if (e == 0) e = out.Commit();
  if (e != 0) error = path + ": cannot be written: " + qnt::DosErrorWords(e);
  return e == 0;
}

// A path of the suite as the user sees it: "R/L649GRID._R_", spelt as on the disk.
std::string Shown(qnt::Platform& suite, std::string_view path) {
  std::string host = suite.HostPath(path);
  if (host.rfind("./", 0) == 0) host.erase(0, 2);
  return host;
}

// The driver DRIVER: a bare name is R/NAME._R_ of the suite; a name with a folder or an
// extension is a path. Both are found case-blind, an exact match first.
bool ReadDriver(qnt::Platform& suite, const std::string& name, qnt::SlipDriver& d,
                std::string& error) {
  const bool bare = name.find('/') == std::string::npos && name.find('.') == std::string::npos;
  const std::string path = bare ? qnt::DriverPath(name) : name;
  const int e = qnt::ReadDriverRecord(suite, path, d);
  if (e == 0) return true;
  const std::string shown = Shown(suite, path);
  if (e == qnt::kDosReadPastEnd) {
    error = shown + ": not a driver file (shorter than " + std::to_string(sizeof d) + " bytes)";
  } else {
    error = shown + ": cannot be opened: " + qnt::DosErrorWords(e);
  }
  return false;
}

// What to draw of the printer bytes and where.
struct PreviewRequest {
  std::string driver, bytes, png, pdf, media;
  bool boxes = false;
  int job = 0;  // 1..: that job; 0: every job
  bool last = false;
};

// The true-size pages of every job of `bytes`, as the "pdf:" printer target makes them.
bool WritePdf(std::string_view bytes, const PreviewRequest& r, std::string& error) {
  qnt::PageOptions options;
  options.media = r.media;
  qnt::MediaSize paper = qnt::kA4;
  if (!options.media.empty()) qnt::LookUpMedia(options.media, paper);
  std::vector<qnt::PdfPage> pages;
  for (std::string_view job : qnt::SplitLoads(bytes)) {
    qnt::AddLoadPages(job, qnt::LoadGeometry(options, paper), pages);
  }
  std::string pdf;
  return qnt::MakePdf(pages, pdf, error) && WriteWhole(r.pdf, pdf, error);
}

int Preview(const qnt::CommandSpec& spec, const PreviewRequest& r) {
  auto fail = [&](const std::string& why) {
    std::cerr << spec.program << ": " << why << "\n";
    return 1;
  };
  qnt::HostPlatform suite(".");
  qnt::SlipDriver d;
  std::string error, bytes;
  if (!ReadDriver(suite, r.driver, d, error)) return fail(error);
  if (!ReadAll(suite.HostPath(r.bytes), bytes)) return fail(r.bytes + ": cannot be opened");

  const std::vector<std::string_view> jobs = qnt::SplitLoads(bytes);
  std::string_view drawn = bytes;
  std::string what = jobs.size() == 1 ? "1 job" : std::to_string(jobs.size()) + " jobs";
  if (r.job > 0 || r.last) {
    const size_t n = r.last ? jobs.size() : static_cast<size_t>(r.job);
    if (jobs.empty()) return fail(r.bytes + ": holds no job");
    if (n > jobs.size()) return fail(r.bytes + ": holds " + what + ", no job " + std::to_string(n));
    drawn = jobs[n - 1];
    what = "job " + std::to_string(n) + " of " + std::to_string(jobs.size());
  }

  const qnt::SlipPreview p = qnt::ReadPrinterBytes(d, drawn);
  // What the reader could not follow, the first few of it: a damaged file can have a
  // problem in every command.
  for (size_t i = 0; i < p.problems.size() && i < kProblemsShown; ++i) {
    std::cerr << r.bytes << ": " << p.problems[i] << "\n";
  }
  if (p.problems.size() > kProblemsShown) {
    std::cerr << r.bytes << ": and " << p.problems.size() - kProblemsShown << " more problems\n";
  }
  for (const std::string& misfit : p.misfits) {
    std::cerr << r.bytes << ": warning: " << misfit << "\n";
  }
  // A picture too large is refused before anything is written.
  const qnt::PictureSize size = qnt::PreviewPictureSize(p);
  if (!r.png.empty() && size.Pixels() > qnt::kMaxPreviewPixels) {
    std::string more =
        jobs.size() > 1 && drawn.size() == bytes.size()
            ? "; --job=N or --last draws one of its " + std::to_string(jobs.size()) + " jobs"
            : "";
    return fail(r.png + ": the picture of " + what + " would be " + std::to_string(size.width) +
                " x " + std::to_string(size.height) + " pixels, more than the " +
                std::to_string(qnt::kMaxPreviewPixels) + " a preview draws" + more);
  }
  if (!r.pdf.empty()) {
    if (!WritePdf(drawn, r, error)) return fail(error);
    std::cout << r.pdf << ": " << what << " at true size\n";
  }
  if (r.png.empty()) return 0;
  if (!qnt::WritePng(qnt::RenderPreview(p, r.boxes), r.png, error)) return fail(error);
  std::cout << r.png << ": " << what << ", " << p.lineTops.size() << " graphics lines, "
            << p.dots.size() << " dots"
            << (r.boxes ? ", " + std::to_string(p.boxes.size()) + " boxes" : "")
            << (p.formsLeftOut > 0
                    ? ", " + std::to_string(p.formsLeftOut) + " forms without marks left out"
                    : "")
            << "\n";
  return 0;
}

// The ruler to a CUPS queue, on its paper (or the one named), shifted by its x and y.
int RulerToQueue(const qnt::CommandSpec& spec, const std::string& where) {
  qnt::PageTarget target;
  std::string error;
  if (!qnt::ParsePageTarget(where, target, error)) {
    return qnt::UsageError(spec, where + ": " + error, std::cerr);
  }
  if (target.kind != qnt::PageTargetKind::kCups) {
    return qnt::UsageError(spec, "the ruler goes to a CUPS queue or a file name", std::cerr);
  }
  qnt::CupsQueueInfo queue;
  if (!qnt::CheckCupsQueue(target.name, queue, error)) {
    std::cerr << spec.program << ": " << error << "\n";
    return 1;
  }
  const qnt::PageOptions& o = target.options;
  qnt::MediaSize paper = queue.defaultMedia;
  std::string media;
  if (!o.media.empty()) qnt::LookUpMedia(o.media, paper, &media);
  std::string pdf;
  const qnt::PdfPage page =
      qnt::RulerPage(paper, o.xMm, o.yMm, o.media.empty() ? "the queue's" : o.media);
  if (!qnt::MakePdf({page}, pdf, error) ||
      !qnt::PrintOnCups(queue.name, pdf, {"QUINTRA ruler", media, o.waitSeconds}, error)) {
    std::cerr << spec.program << ": " << error << "\n";
    return 1;
  }
  std::cout << "the ruler page printed on " << queue.name << "\n";
  return 0;
}

// The ruler as a PDF file on the paper named (A4 by default).
int RulerToFile(const qnt::CommandSpec& spec, const std::string& path,
                const std::string& mediaName) {
  qnt::MediaSize paper = qnt::kA4;
  if (!mediaName.empty() && !qnt::LookUpMedia(mediaName, paper)) {
    return qnt::UsageError(spec, "--media=" + mediaName + ": unknown paper", std::cerr);
  }
  std::string pdf, error;
  if (!qnt::MakePdf({qnt::RulerPage(paper, 0, 0, mediaName.empty() ? "A4" : mediaName)}, pdf,
                    error)) {
    std::cerr << spec.program << ": " << error << "\n";
    return 1;
  }
  if (!WriteWhole(path, pdf, error)) {
    std::cerr << spec.program << ": " << error << "\n";
    return 1;
  }
  std::cout << path << ": the ruler page\n";
  return 0;
}

// A job number: 1 and up.
bool ReadJobNumber(const std::string& text, int& job) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, job);
  return ec == std::errc() && at == end && job >= 1;
}

}  // namespace

int main(int argc, char** argv) {
  qnt::RemoveTemporariesOnSignals({SIGINT, SIGTERM, SIGHUP});
  const qnt::CommandSpec spec{
      "qntpreview",
      {"[--boxes] [--job=N | --last] DRIVER PRINTER-BYTES OUT.png",
       "[--job=N | --last] [--media=NAME] --pdf=OUT.pdf DRIVER PRINTER-BYTES [OUT.png]",
       "--ruler [--media=NAME] OUT.pdf", "--ruler 'cups:QUEUE[?x=MM&y=MM&media=NAME]'"},
      "Draws what the printer bytes PRINTER-BYTES (a file a printer port wrote, such as\n"
      "LPT1.PRN) put on the paper with the driver DRIVER, as the picture OUT.png (216\n"
      "pixels an inch, recorded in the file so that it prints at true size), or as the\n"
      "true-size pages of the PDF file OUT.pdf that the printer target pdf: makes. DRIVER\n"
      "is a driver of the suite by its name (L649GRID: R/L649GRID._R_) or a path, found\n"
      "whatever the case of its letters. A job of PRINTER-BYTES ends with the printer's\n"
      "reset that the driver's printer group sends after each load; --job or --last\n"
      "draws one of them, and without them every job is drawn. The picture keeps only\n"
      "the 11-inch forms that hold marks, and a picture of more than 25 000 000 pixels\n"
      "(about six forms) is refused. Marks outside the driver's number boxes and lines\n"
      "of another width than the driver's are named as warnings.\n"
      "\n"
      "With --ruler, makes the ruler page that measures where a printer prints: the PDF\n"
      "file OUT.pdf, or a job of the CUPS queue QUEUE, at true size.\n"
      "\n"
      "Exit status: 0 done, 1 failed (a file cannot be read or written, no such job, a\n"
      "picture too large), 2 a wrong command line.\n",
      {{"boxes", "", "outline the driver's number boxes in the picture"},
       {"job", "N", "draw job N (from 1) of the printer bytes"},
       {"last", "", "draw the last job of the printer bytes"},
       {"pdf", "OUT.pdf", "write the true-size pages of the printer bytes as a PDF file"},
       {"ruler", "", "make the ruler page"},
       {"media", "NAME", "the paper of the PDF file (A4, letter ...; A4 by default)"}}};
  const qnt::CommandLine cmd = qnt::ReadCommandLine(spec, argc, argv, std::cout, std::cerr);
  if (cmd.exit_code) return *cmd.exit_code;
  const std::vector<std::string>& args = cmd.operands;
  const std::string media = cmd.Value("media");
  if (cmd.Has("ruler")) {
    if (cmd.Has("boxes") || cmd.Has("job") || cmd.Has("last") || cmd.Has("pdf") ||
        args.size() != 1) {
      return qnt::UsageError(spec, "--ruler takes one PDF file or CUPS queue", std::cerr);
    }
    if (!qnt::IsPageTarget(args[0])) return RulerToFile(spec, args[0], media);
    if (!media.empty()) {
      return qnt::UsageError(spec, "the paper of a queue is given as media=NAME after a \"?\"",
                             std::cerr);
    }
    return RulerToQueue(spec, args[0]);
  }
  PreviewRequest r;
  r.pdf = cmd.Value("pdf");
  r.media = media;
  r.boxes = cmd.Has("boxes");
  r.last = cmd.Has("last");
  if (cmd.Has("pdf") && r.pdf.empty()) {
    return qnt::UsageError(spec, "--pdf names the PDF file to write", std::cerr);
  }
  const bool picture = args.size() == 3;
  if (!(picture || (args.size() == 2 && !r.pdf.empty())) || (!media.empty() && r.pdf.empty())) {
    return qnt::UsageError(spec, "a driver, printer bytes and a picture are needed", std::cerr);
  }
  qnt::MediaSize paper;
  if (!media.empty() && !qnt::LookUpMedia(media, paper)) {
    return qnt::UsageError(spec, "--media=" + media + ": unknown paper", std::cerr);
  }
  if (cmd.Has("job") && r.last) {
    return qnt::UsageError(spec, "--job and --last cannot be given together", std::cerr);
  }
  if (cmd.Has("job") && !ReadJobNumber(cmd.Value("job"), r.job)) {
    return qnt::UsageError(spec, "--job=" + cmd.Value("job") + ": a job number from 1", std::cerr);
  }
  r.driver = args[0];
  r.bytes = args[1];
  if (picture) r.png = args[2];
  return Preview(spec, r);
}
