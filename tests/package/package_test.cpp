// The Debian package as a new user meets it: unpacked into a scratch root (dpkg -x, so
// nothing of the machine changes), its qntsetup makes a suite in an empty folder and its
// qntmenu, started there in a pseudo-terminal, shows the main menu, its help from the
// installed data folder and the bet-slip module through the suite's link, even once that
// link has lost its program. No PATH points into the scratch root.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/build_info.h"
#include "support/run_program.h"
#include "terminal/vterm_session.h"

namespace qnt::testing {
namespace {

namespace fs = std::filesystem;

// The package cpack made for this version.
std::string PackageFile() {
  const std::string prefix = "quintra_" + std::string(SuiteVersion()) + "_";
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(QNT_PACKAGE_DIR, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && e.path().extension() == ".deb") return e.path().string();
  }
  return "";
}

const std::vector<std::pair<std::string, std::string>> kUserEnv = {
    {"PATH", "/usr/bin:/bin"}, {"COMSPEC", ""}, {"NO_COLOR", ""}};

struct PackageTest : ::testing::Test {
  void SetUp() override {
    deb = PackageFile();
    ASSERT_FALSE(deb.empty()) << "no quintra_" << SuiteVersion() << "_*.deb in " << QNT_PACKAGE_DIR;
    ProgramRun x = RunProgram("/usr/bin/dpkg", {"-x", deb, root.path()});
    ASSERT_EQ(x.exit_code, 0) << x.err;
    bin = root.path() + "/usr/bin";
    suite = home.path() + "/lotto";
  }
  // qntmenu of the package in the suite: the main menu, Bet Slip Printing (the module's
  // menu), back, Esc. Answers everything the terminal received.
  std::string RunMenuAndModule() {
    VtermSession s;
    VtermOptions o;
    o.dir = suite;
    o.env = kUserEnv;
    EXPECT_TRUE(s.Start(bin + "/qntmenu", {}, o)) << s.Error();
    EXPECT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
    s.Type("B");  // Bet Slip Printing
    EXPECT_TRUE(s.WaitFor("Transfer Ticket File to Bet Slips")) << s.Text();
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(s.WaitExit()) << s.Text();
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(s.RestoreProblem(), "");
    return s.Output();
  }

  TempDir root, home;
  std::string deb, bin, suite;
};

TEST_F(PackageTest, NameVersionDependenciesAndFiles) {
  ProgramRun f = RunProgram("/usr/bin/dpkg-deb", {"-f", deb, "Package", "Version", "Depends"});
  ASSERT_EQ(f.exit_code, 0) << f.err;
  EXPECT_NE(f.out.find("Package: quintra\n"), std::string::npos) << f.out;
  EXPECT_NE(f.out.find("Version: " + std::string(SuiteVersion()) + "\n"), std::string::npos);
  // Computed from the programs: the C library and the wide-character ncurses at least.
  for (const char* lib : {"libc6", "libncursesw6"})
    EXPECT_NE(f.out.find(lib), std::string::npos) << f.out;
  for (const char* file :
       {"usr/bin/qntmenu", "usr/bin/qnt05", "usr/bin/qntsetup", "usr/share/quintra/QNT.HLP",
        "usr/share/quintra/R/L649GRID._R_", "usr/share/quintra/drivers/L649GRID.drv",
        "usr/share/man/man1/qntmenu.1", "usr/share/man/man5/quintra.5",
        "usr/share/bash-completion/completions/qntsetup"})
    EXPECT_TRUE(fs::exists(root.path() + "/" + file)) << file;
  ProgramRun v = RunProgram(bin + "/qntmenu", {"--version"});
  EXPECT_EQ(v.out, "qntmenu (QUINTRA) " + std::string(SuiteVersion()) + "\n");
}

TEST_F(PackageTest, SetUpASuiteAndRunTheMenuFromTheUnpackedRoot) {
  ProgramOptions o;
  o.dir = home.path();
  o.env = kUserEnv;
  ProgramRun setup = RunProgram(bin + "/qntsetup", {"lotto"}, o);
  ASSERT_EQ(setup.exit_code, 0) << setup.err;
  EXPECT_NE(setup.out.find("suite ready in lotto"), std::string::npos) << setup.out;
  // The link goes to the package's own qnt05.
  ASSERT_TRUE(fs::is_symlink(suite + "/QNT05.EXE"));
  EXPECT_TRUE(fs::equivalent(suite + "/QNT05.EXE", bin + "/qnt05"));
  // Without its own QNT.HLP the suite uses the installed one.
  fs::remove(suite + "/QNT.HLP");

  const std::string output = RunMenuAndModule();
  EXPECT_EQ(output.find("qntmenu:"), std::string::npos) << "no advice needed";

  // The programs moved (as a removed build or installation leaves it): the link's program
  // is gone, qntmenu starts the qnt05 beside itself and says how to mend the link.
  fs::remove(suite + "/QNT05.EXE");
  fs::create_symlink(home.path() + "/gone/qnt05", suite + "/QNT05.EXE");
  const std::string again = RunMenuAndModule();
  EXPECT_NE(again.find("qntmenu: QNT05.EXE links to " + home.path() + "/gone/qnt05, which is gone"),
            std::string::npos)
      << again;
  ProgramRun mend = RunProgram(bin + "/qntsetup", {"."}, {suite, kUserEnv});
  EXPECT_EQ(mend.exit_code, 0) << mend.err;
  EXPECT_TRUE(fs::equivalent(suite + "/QNT05.EXE", bin + "/qnt05"));
}

}  // namespace
}  // namespace qnt::testing
