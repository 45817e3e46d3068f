/*
 * Runs a private CUPS scheduler for a test. Start checks for cupsd and the gziptoany filter,
 * builds a temporary folder tree, and writes cups-files.conf, printers.conf and one PPD per queue.
 * It then tries up to kPortTries free loopback ports, starting cupsd in the foreground and polling
 * until it accepts a connection. The job counts ask the scheduler over IPP through libcups on the
 * stored port_. Stop ends the child with SIGTERM, then SIGKILL; the destructor calls it and
 * removes dir_.
 */
#include "support/cups_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Passed to posix_spawn so that cupsd inherits the test's environment.
extern char** environ;

namespace qnt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// kStartLimit bounds the wait for an answer on each port attempt; kStopLimit is the grace period
// before SIGKILL.
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr int kPortTries = 5;
constexpr const char* kServerBin = "/usr/lib/cups";

// A port of 127.0.0.1 that nothing listens on now.
int FreePort() {
  // Binding to port 0 lets the kernel pick an unused port. The socket is closed before returning,
  // so another process can take the port before cupsd binds it, which is why Start retries.
  // Returns 0 on failure.
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  close(s);
  return port;
}

// A successful connect means something listens on the port; the connection is closed at once.
bool Answers(int port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// A file that cannot be opened yields an empty string, so missing logs add nothing to an error
// text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A driver that takes PDF and passes it on unchanged (the scheduler's copying filter), with
// A4 and Letter paper, `paper` being the default.
std::string PassThroughPpd(const std::string& paper) {
  std::string s =
      "*PPD-Adobe: \"4.3\"\n"
      "*FormatVersion: \"4.3\"\n"
      "*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n"
      "*PCFileName: \"QNTTEST.PPD\"\n"
      "*Manufacturer: \"QUINTRA\"\n"
      "*Product: \"(Test)\"\n"
      "*ModelName: \"QUINTRA test queue\"\n"
      "*ShortNickName: \"QUINTRA test queue\"\n"
      "*NickName: \"QUINTRA test queue\"\n"
      "*PSVersion: \"(3010.000) 0\"\n"
      "*LanguageLevel: \"3\"\n"
      "*ColorDevice: False\n"
      "*DefaultColorSpace: Gray\n"
      "*FileSystem: False\n"
      "*Throughput: \"1\"\n"
      "*cupsFilter: \"application/pdf 0 gziptoany\"\n";
  // PageSize and PageRegion get the same A4 and Letter choices, with `paper` as the default. A
  // `paper` other than these two names a default with no matching entry.
  for (const char* option : {"PageSize", "PageRegion"}) {
    s += std::string("*OpenUI *") + option + ": PickOne\n";
    s += std::string("*OrderDependency: 10 AnySetup *") + option + "\n";
    s += std::string("*Default") + option + ": " + paper + "\n";
    s += std::string("*") + option + " A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n";
    s += std::string("*") + option + " Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n";
    s += std::string("*CloseUI: *") + option + "\n";
  }
  s += "*DefaultImageableArea: " + paper + "\n";
  s += "*ImageableArea A4/A4: \"0 0 595 842\"\n";
  s += "*ImageableArea Letter/Letter: \"0 0 612 792\"\n";
  s += "*DefaultPaperDimension: " + paper + "\n";
  s += "*PaperDimension A4/A4: \"595 842\"\n";
  s += "*PaperDimension Letter/Letter: \"612 792\"\n";
  return s;
}

// The account the scheduler runs its filters as: itself when it is not root, else lp.
void Account(std::string& userName, std::string& groupName) {
  // When not root, the scheduler keeps the test's own account; numeric ids stand in when there is
  // no passwd or group entry.
  if (getuid() != 0) {
    const struct passwd* pw = getpwuid(getuid());
    const struct group* gr = getgrgid(getgid());
    userName = pw ? pw->pw_name : std::to_string(getuid());
    groupName = gr ? gr->gr_name : std::to_string(getgid());
    return;
  }
  // As root, lp is used when it exists, else nobody and nogroup.
  userName = getpwnam("lp") ? "lp" : "nobody";
  groupName = getgrnam("lp") ? "lp" : "nogroup";
}

// Counts the jobs of `queue` that `which` selects.
int CountJobs(int port, const std::string& queue, int which) {
  // An unencrypted loopback connection with a 5000 ms timeout; no connection gives -1.
  http_t* http =
      httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  if (!http) return -1;
  cups_job_t* jobs = nullptr;
  // myjobs 0 asks for the jobs of all users; n is negative when the request fails.
  const int n = cupsGetJobs2(http, &jobs, queue.c_str(), 0, which);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    // Canceled, aborted and completed count as finished. In completed mode only completed jobs are
    // counted; otherwise only unfinished ones. For example, pending, completed and canceled jobs
    // give 1 active and 1 completed.
    const bool finished = jobs[i].state >= IPP_JSTATE_CANCELED;
    count += which == CUPS_WHICHJOBS_COMPLETED ? jobs[i].state == IPP_JSTATE_COMPLETED : !finished;
  }
  cupsFreeJobs(n, jobs);
  httpClose(http);
  return n < 0 ? -1 : count;
}

}  // namespace

std::string CupsServer::DaemonPath() {
  // Returns the first candidate that is executable.
  for (const char* p : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"}) {
    if (access(p, X_OK) == 0) return p;
  }
  return "";
}

CupsServer::~CupsServer() {
  Stop();
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

void CupsServer::Stop() {
  // Nothing runs when Start failed or Stop already ran.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto until = Clock::now() + kStopLimit;
  int status = 0;
  // Polls every 10 ms for the exit. Past kStopLimit, SIGKILL and a blocking waitpid reap the child
  // so it leaves no zombie.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() > until) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Resetting pid_ makes a second Stop, such as the destructor's, a no-op.
  pid_ = -1;
}

std::string CupsServer::Address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string CupsServer::OutputPath(const std::string& queue) const {
  return dir_ + "/out/" + queue + ".prn";
}

int CupsServer::CompletedJobs(const std::string& queue) const {
  return CountJobs(port_, queue, CUPS_WHICHJOBS_COMPLETED);
}

int CupsServer::ActiveJobs(const std::string& queue) const {
  return CountJobs(port_, queue, CUPS_WHICHJOBS_ALL);
}

bool CupsServer::Start(const std::vector<CupsQueueSpec>& queues) {
  const std::string daemon = DaemonPath();
  // The comma operator stores the message and then returns false.
  if (daemon.empty()) return error_ = "cupsd is not installed", false;
  // Each PPD's cupsFilter line names gziptoany, so queues cannot print without it.
  if (access((std::string(kServerBin) + "/filter/gziptoany").c_str(), X_OK) != 0) {
    return error_ = "the copying filter gziptoany of cups-core-drivers is not installed", false;
  }
  char tmpl[] = "/tmp/qnt_cups_XXXXXX";
  if (!mkdtemp(tmpl)) return error_ = "no temporary folder", false;
  dir_ = tmpl;
  chmod(dir_.c_str(), 0755);  // the filters run as another account when the test is root
  // ServerRoot, RequestRoot and the other roots written below all point into these subfolders.
  for (const char* sub : {"conf/ppd", "spool", "cache", "state", "tmp", "log", "out"}) {
    fs::create_directories(dir_ + "/" + sub);
  }

  std::string user, group;
  Account(user, group);
  // The administrators' group must differ from the filters' group.
  std::string systemGroup = "root";
  // Takes the first of root, adm and sys that exists and is not the filter group; if none
  // qualifies, it stays "root".
  for (const char* g : {"root", "adm", "sys"}) {
    if (group != g && getgrnam(g)) {
      systemGroup = g;
      break;
    }
  }
  std::ofstream(dir_ + "/conf/cups-files.conf")
      << "User " << user << "\nGroup " << group << "\nSystemGroup " << systemGroup
      << "\nFileDevice Yes\nServerRoot " << dir_ << "/conf\nRequestRoot " << dir_
      << "/spool\nCacheDir " << dir_ << "/cache\nStateDir " << dir_ << "/state\nTempDir " << dir_
      << "/tmp\nErrorLog " << dir_ << "/log/error_log\nAccessLog " << dir_
      << "/log/access_log\nPageLog " << dir_ << "/log/page_log\nServerBin " << kServerBin
      << "\nDataDir /usr/share/cups\n";
  std::ofstream printers(dir_ + "/conf/printers.conf");
  for (const CupsQueueSpec& q : queues) {
    // A bad device points into a "missing" folder that is never created.
    const std::string device =
        q.badDevice ? dir_ + "/missing/" + q.name + ".prn" : OutputPath(q.name);
    printers << (q.isDefault ? "<DefaultPrinter " : "<Printer ") << q.name << ">\n"
             << "Info QUINTRA test queue\nDeviceURI file://" << device << "\n"
             << "State " << (q.stopped ? "Stopped" : "Idle") << "\n"
             << (q.message.empty() ? "" : "StateMessage " + q.message + "\n") << "Accepting "
             << (q.accepting ? "Yes" : "No") << "\nShared No\n"
             << (q.isDefault ? "</DefaultPrinter>\n" : "</Printer>\n");
    // Each queue's PPD carries the queue's name and paper default.
    std::ofstream(dir_ + "/conf/ppd/" + q.name + ".ppd") << PassThroughPpd(q.paper);
  }
  // Closed so the file is flushed before cupsd reads it.
  printers.close();

  // Each attempt takes a fresh port and rewrites cupsd.conf for it.
  for (int attempt = 0; attempt < kPortTries; ++attempt) {
    port_ = FreePort();
    std::ofstream(dir_ + "/conf/cupsd.conf")
        << "Listen 127.0.0.1:" << port_
        << "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    const std::string conf = dir_ + "/conf/cupsd.conf";
    const std::string files = dir_ + "/conf/cups-files.conf";
    const std::string out = dir_ + "/log/stdout";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdin comes from /dev/null, and stdout and stderr are appended to log/stdout, which feeds
    // the error text below.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // -f keeps cupsd in the foreground, so pid_ stays the scheduler itself; -c and -s name the two
    // configuration files.
    std::vector<std::string> args = {daemon, "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, daemon.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failure to spawn ends Start without trying another port.
    if (rc != 0) return error_ = "cupsd cannot be started", false;

    const auto until = Clock::now() + kStartLimit;
    int status = 0;
    while (Clock::now() < until) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;  // it ended: most likely the port was taken meanwhile; another one
      }
      // The first accepted connection counts as started.
      if (Answers(port_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child still running but silent after kStartLimit is stopped, and no further port is tried.
    if (pid_ > 0) {
      Stop();
      break;
    }
  }
  // Reached after a timeout or after every port attempt ended early; both logs explain why.
  error_ =
      "cupsd did not answer: " + ReadText(dir_ + "/log/stdout") + ReadText(dir_ + "/log/error_log");
  return false;
}

}  // namespace qnt
