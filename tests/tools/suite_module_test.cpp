// The set-up's module step: QNT05.EXE as a link to the qnt05 program, or a stand-in that
// the shell can start until that program exists.
#include "tools/suite_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/fake/fake_platform.h"
#include "platform/host_dos_machine.h"
#include "platform/host_platform.h"
#include "tools/suite_setup.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;

struct SuiteModuleTest : ::testing::Test {
  FakePlatform host;  // its root is a fresh temporary directory
  std::string dir = host.Root() + "/suite";
  fs::path module = fs::path(dir) / "QNT05.EXE";
  std::string data = host.Root() + "/share/quintra";  // the suite template
  std::string error;

  void SetUp() override { ASSERT_TRUE(MakeSuiteTemplate(data, error)) << error; }
  // A program standing for qnt05: it notes that it ran.
  std::string FakeProgram(const std::string& name) {
    host.PutFile(name, "#!/bin/sh\necho " + name + " > RAN\n");
    std::string path = host.Root() + "/" + name;
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  bool Setup(std::string program, bool overwrite = false) {
    SetupOptions o;
    o.overwrite = overwrite;
    o.module_program = std::move(program);
    o.data_dir = data;
    return MakeSuite(dir, error, o);
  }
  // Starts QNT05 the way the shell does and answers what the module wrote.
  std::string StartModule() {
    HostPlatform os(dir);
    HostDosMachine m(os);
    fs::remove(fs::path(dir) / "RAN");
    EXPECT_EQ(m.Execute("", "/C QNT05"), 0);
    return host.GetFile("suite/RAN");
  }
};

TEST_F(SuiteModuleTest, LinksQnt05WhenThereIsOne) {
  const std::string program = FakeProgram("qnt05");
  ASSERT_TRUE(Setup(program)) << error;
  ASSERT_TRUE(fs::is_symlink(module));
  EXPECT_EQ(fs::read_symlink(module), fs::canonical(program));
  EXPECT_EQ(StartModule(), "qnt05\n");
}

TEST_F(SuiteModuleTest, StandInUntilTheProgramExistsThenTheLink) {
  ASSERT_TRUE(Setup(host.Root() + "/not-built")) << error;
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(module)));
  EXPECT_EQ(host.GetFile("suite/QNT05.EXE"), ModuleStandIn());
  EXPECT_NE(fs::status(module).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(StartModule(), "");  // it runs, and only says it is not installed

  // The next set-up, with the program built, puts the link in the stand-in's place.
  const std::string program = FakeProgram("qnt05");
  ASSERT_TRUE(Setup(program)) << error;
  EXPECT_TRUE(fs::is_symlink(module));
  EXPECT_EQ(StartModule(), "qnt05\n");

  // A link whose program has gone is replaced too.
  fs::remove(program);
  const std::string moved = FakeProgram("qnt05-new");
  ASSERT_TRUE(Setup(moved)) << error;
  EXPECT_EQ(fs::read_symlink(module), fs::canonical(moved));
}

TEST_F(SuiteModuleTest, UsersOwnModuleIsKeptUnlessOverwriting) {
  fs::create_directories(dir);
  host.PutFile("suite/qnt05.exe", "the user's own");
  const std::string program = FakeProgram("qnt05");
  ASSERT_TRUE(Setup(program)) << error;
  EXPECT_EQ(host.GetFile("suite/qnt05.exe"), "the user's own");
  EXPECT_FALSE(fs::exists(module)) << "matched case-blind, no second module";
  ASSERT_TRUE(Setup(program, true)) << error;
  EXPECT_TRUE(fs::is_symlink(fs::path(dir) / "qnt05.exe"));
}

TEST_F(SuiteModuleTest, ProgramIsFoundBesideTheToolOrInTheBuildTree) {
  host.MakeDirs("build/tools");
  host.MakeDirs("build/programs");
  EXPECT_EQ(FindModuleProgram(host.Root() + "/build/tools"), "");
  host.PutFile("build/programs/qnt05", "not executable");
  EXPECT_EQ(FindModuleProgram(host.Root() + "/build/tools"), "");
  fs::permissions(host.Root() + "/build/programs/qnt05", fs::perms::owner_all);
  EXPECT_EQ(FindModuleProgram(host.Root() + "/build/tools"),
            fs::canonical(host.Root() + "/build/programs/qnt05").string());
  host.PutFile("build/tools/qnt05", "installed beside");
  fs::permissions(host.Root() + "/build/tools/qnt05", fs::perms::owner_all);
  EXPECT_EQ(FindModuleProgram(host.Root() + "/build/tools"),
            fs::canonical(host.Root() + "/build/tools/qnt05").string());
}

TEST_F(SuiteModuleTest, LinkTakesTheNameOnPathThatLastsAcrossUpgrades) {
  // A symlink farm: bin/qnt05 points into a versioned folder, as stow or a package manager
  // with versioned folders makes it; the program itself is found by its real place.
  host.MakeDirs("bin");
  const std::string real = FakeProgram("stow/quintra-3.0.0/bin/qnt05");
  fs::create_symlink(real, host.Root() + "/bin/qnt05");
  host.MakeDirs("other");
  host.PutFile("other/qnt05", "#!/bin/sh\n");  // a different program of that name
  fs::permissions(host.Root() + "/other/qnt05", fs::perms::owner_all);
  struct Case {
    std::string path;
    std::string want;
  } cases[] = {
      {host.Root() + "/other:" + host.Root() + "/bin", host.Root() + "/bin/qnt05"},
      {host.Root() + "/bin/../bin/", host.Root() + "/bin/qnt05"},
      {"bin:" + host.Root() + "/other", fs::canonical(real).string()},  // relative: skipped
      {"", fs::canonical(real).string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LastingProgramPath(fs::canonical(real).string(), c.path), c.want);
  }
  // The set-up links by that name (it reads the process's own PATH).
  const char* saved = getenv("PATH");
  const std::string savedPath = saved ? saved : "";
  setenv("PATH", (host.Root() + "/bin:" + savedPath).c_str(), 1);
  const bool made = Setup(real);
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(made) << error;
  EXPECT_EQ(fs::read_symlink(module), host.Root() + "/bin/qnt05");
  EXPECT_EQ(StartModule(), "stow/quintra-3.0.0/bin/qnt05\n");
}

}  // namespace
}  // namespace qnt
