#include "platform/printout/cups_queue.h"

#include <cups/cups.h>

#include <chrono>
#include <thread>

namespace qnt {
namespace {

constexpr int kConnectTimeoutMs = 30000;
constexpr auto kPollInterval = std::chrono::milliseconds(100);
constexpr double kPwgUnitsPerMm = 100;

// A connection to the print server, closed when it goes.
class Connection {
 public:
  Connection() {
    cupsSetServer(nullptr);  // the environment as it is now
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         kConnectTimeoutMs, nullptr);
  }
  ~Connection() {
    if (http_) httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* get() const { return http_; }
  // Why there is no connection.
  static std::string Failure() {
    return std::string("no CUPS server at ") + cupsServer() + ":" + std::to_string(ippPort()) +
           " (" + cupsLastErrorString() + ")";
  }

 private:
  http_t* http_ = nullptr;
};

// An IPP response, deleted when it goes.
class Response {
 public:
  explicit Response(ipp_t* r) : r_(r) {}
  ~Response() {
    if (r_) ippDelete(r_);
  }
  Response(const Response&) = delete;
  Response& operator=(const Response&) = delete;
  ipp_t* get() const { return r_; }
  bool Ok() const { return r_ && ippGetStatusCode(r_) <= IPP_STATUS_OK_EVENTS_COMPLETE; }

  std::string Text(const char* name) const {
    ipp_attribute_t* a = r_ ? ippFindAttribute(r_, name, IPP_TAG_ZERO) : nullptr;
    const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
    return s ? s : "";
  }
  int Number(const char* name, int otherwise) const {
    ipp_attribute_t* a = r_ ? ippFindAttribute(r_, name, IPP_TAG_ZERO) : nullptr;
    return a ? ippGetInteger(a, 0) : otherwise;
  }

 private:
  ipp_t* r_;
};

// The URI of a printer or class ("printers", "classes") as the server names it.
std::string PrinterUri(const std::string& name, const char* kind) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/%s/%s", kind, name.c_str());
  return uri;
}

// Get-Printer-Attributes of a printer or, failing that, of a class of that name.
ipp_t* PrinterAttributes(http_t* http, const std::string& name, std::string& uri) {
  static const char* const kWanted[] = {
      "printer-state",         "printer-state-message",
      "printer-state-reasons", "printer-is-accepting-jobs",
      "media-col-default",     "media-default",
  };
  ipp_t* response = nullptr;
  for (const char* kind : {"printers", "classes"}) {
    if (response) ippDelete(response);
    uri = PrinterUri(name, kind);
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    response = cupsDoRequest(http, request, "/");
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) break;
  }
  return response;
}

// The queue's default paper: by its name (media-default), whose size is exact, else by the
// size its media-col-default gives.
bool DefaultMediaOf(const Response& r, MediaSize& out) {
  if (LookUpMedia(r.Text("media-default"), out)) return true;
  ipp_attribute_t* col = ippFindAttribute(r.get(), "media-col-default", IPP_TAG_BEGIN_COLLECTION);
  ipp_t* media = col ? ippGetCollection(col, 0) : nullptr;
  ipp_attribute_t* size =
      media ? ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
  ipp_t* dims = size ? ippGetCollection(size, 0) : nullptr;
  ipp_attribute_t* x = dims ? ippFindAttribute(dims, "x-dimension", IPP_TAG_INTEGER) : nullptr;
  ipp_attribute_t* y = dims ? ippFindAttribute(dims, "y-dimension", IPP_TAG_INTEGER) : nullptr;
  if (!x || !y || ippGetInteger(x, 0) <= 0 || ippGetInteger(y, 0) <= 0) return false;
  out = {ippGetInteger(x, 0) / kPwgUnitsPerMm, ippGetInteger(y, 0) / kPwgUnitsPerMm};
  return true;
}

// Why a queue in this state cannot print, or "".
std::string QueueProblem(const std::string& name, const Response& r) {
  const std::string message = r.Text("printer-state-message");
  const std::string why = message.empty() ? "" : ": " + message;
  if (r.Number("printer-state", IPP_PSTATE_IDLE) == IPP_PSTATE_STOPPED) {
    return "queue " + name + " is stopped" + why;
  }
  ipp_attribute_t* accepting =
      ippFindAttribute(r.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting && !ippGetBoolean(accepting, 0)) {
    return "queue " + name + " does not accept jobs" + why;
  }
  return "";
}

// Asks about `name` on `http`: the queue's answer, or false with `error`.
bool AskQueue(http_t* http, const std::string& name, CupsQueueInfo& info, std::string& error) {
  std::string uri;
  Response r(PrinterAttributes(http, name, uri));
  if (!r.Ok()) {
    error = "queue " + name + ": " + cupsLastErrorString();
    return false;
  }
  error = QueueProblem(name, r);
  if (!error.empty()) return false;
  info.name = name;
  if (!DefaultMediaOf(r, info.defaultMedia)) info.defaultMedia = kA4;
  return true;
}

// The name of the default destination (lpoptions, LPDEST/PRINTER, the server's default).
bool DefaultQueue(http_t* http, std::string& name, std::string& error) {
  cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
  if (!dest) {
    error = "CUPS has no default printer";
    return false;
  }
  name = dest->name;
  cupsFreeDests(1, dest);
  return true;
}

// What the scheduler said about a job that failed: its message, the printer's message while
// it had the job, or a reason that says more than that it was printing.
std::string JobTrouble(const Response& r) {
  for (const char* name : {"job-state-message", "job-printer-state-message"}) {
    if (std::string m = r.Text(name); !m.empty()) return m;
  }
  ipp_attribute_t* reasons = ippFindAttribute(r.get(), "job-state-reasons", IPP_TAG_KEYWORD);
  for (int i = 0; reasons && i < ippGetCount(reasons); ++i) {
    const std::string reason = ippGetString(reasons, i, nullptr);
    if (reason != "none" && reason != "job-printing" && reason != "job-incoming" &&
        reason != "job-queued") {
      return reason;
    }
  }
  return "see the CUPS error log";
}

void CancelJob(http_t* http, const std::string& name, int id) {
  cupsCancelJob2(http, name.c_str(), id, 0);
}

}  // namespace

bool CheckCupsQueue(const std::string& name, CupsQueueInfo& info, std::string& error) {
  Connection c;
  if (!c.get()) {
    error = Connection::Failure();
    return false;
  }
  std::string queue = name;
  if (queue.empty() && !DefaultQueue(c.get(), queue, error)) return false;
  return AskQueue(c.get(), queue, info, error);
}

bool PrintOnCups(const std::string& name, std::string_view pdf, const CupsJob& job,
                 std::string& error) {
  Connection c;
  if (!c.get()) {
    error = Connection::Failure();
    return false;
  }
  http_t* http = c.get();
  int numOptions = 0;
  cups_option_t* options = nullptr;
  // The pages are made at true size for the paper: no filter may fit them to the page.
  numOptions = cupsAddOption("print-scaling", "none", numOptions, &options);
  if (!job.media.empty())
    numOptions = cupsAddOption("media", job.media.c_str(), numOptions, &options);
  const int id = cupsCreateJob(http, name.c_str(), job.title.c_str(), numOptions, options);
  cupsFreeOptions(numOptions, options);
  if (id <= 0) {
    error = "queue " + name + " refused the job: " + cupsLastErrorString();
    return false;
  }
  if (cupsStartDocument(http, name.c_str(), id, job.title.c_str(), CUPS_FORMAT_PDF, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(http, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(http, name.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    error = "queue " + name + " refused the job: " + cupsLastErrorString();
    CancelJob(http, name, id);
    return false;
  }

  // Follow the job: completed is done; cancelled, aborted or stopped is the printer's error,
  // and so is a queue that stops while the job waits in it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(job.waitSeconds);
  const std::string jobName = "job " + std::to_string(id) + " on " + name;
  char jobUri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, jobUri, sizeof jobUri, "ipp", nullptr, "localhost",
                   ippPort(), "/jobs/%d", id);
  for (;;) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri);
    Response r(cupsDoRequest(http, request, "/"));
    if (!r.Ok()) {
      error = jobName + ": " + cupsLastErrorString();
      return false;
    }
    const int state = r.Number("job-state", IPP_JSTATE_PENDING);
    const std::string why = ": " + JobTrouble(r);
    if (state == IPP_JSTATE_COMPLETED) return true;
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
      error = jobName + (state == IPP_JSTATE_CANCELED ? " was cancelled" : " was aborted") + why;
      return false;
    }
    if (state == IPP_JSTATE_STOPPED) {
      error = jobName + " stopped" + why;
      CancelJob(http, name, id);
      return false;
    }
    CupsQueueInfo info;
    std::string queueProblem;
    if (!AskQueue(http, name, info, queueProblem)) {
      error = queueProblem;
      CancelJob(http, name, id);
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) return true;  // the queue has it
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace qnt
