/*
 * Builds a suite folder with MakeSuite from a template that MakeSuiteTemplate writes into each
 * test's temporary root, then reads the result back the way the shell and the ticket readers do.
 * The fixture holds the suite path, the template path and an error string that MakeSuite fills
 * when it fails. From turns an overwrite flag into SetupOptions that point at that template. The
 * tests check the directories and records made, the ticket files, that existing files are kept
 * unless overwriting, that template files other than driver texts are copied, and the messages of
 * failed set-ups.
 */
#include "tools/suite_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/suite.h"
#include "platform/fake/fake_platform.h"
#include "platform/host_platform.h"
#include "platform/record_file.h"
#include "tickets/ticket_file.h"

namespace qnt {
namespace {

// Zero-fills a record of type R and then copies at most sizeof(R) leading bytes of the file into
// it. A shorter file leaves the tail zero, and a longer file is cut at the record's size.
template <typename R>
R RecordOf(const std::string& bytes) {
  R r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
  return r;
}

struct SuiteSetupTest : ::testing::Test {
  FakePlatform host;  // its root is a fresh temporary directory
  std::string dir = host.Root() + "/suite";
  std::string data = host.Root() + "/share/quintra";  // the suite template
  std::string error;

  // SetUp runs before each test body, so every suite comes from a template written moments
  // earlier; a failed assertion here skips the body.
  void SetUp() override { ASSERT_TRUE(MakeSuiteTemplate(data, error)) << error; }
  SetupOptions From(bool overwrite = false) const {
    SetupOptions o;
    o.overwrite = overwrite;
    o.data_dir = data;
    return o;
  }
  // The path is taken as spelt, relative to the suite folder; the case-blind tests depend on that
  // exact spelling.
  std::string File(const std::string& rel) const { return host.GetFile("suite/" + rel); }
};

TEST_F(SuiteSetupTest, MakesASuiteTheShellCanLoad) {
  std::vector<std::string> written;
  // written collects the names MakeSuite created, which lets the test find QUINTRA.REP among them.
  ASSERT_TRUE(MakeSuite(dir, error, From(), &written)) << error;
  for (const char* d : {"L", "T", "X", "R"}) {
    uint8_t attr = 0;
    HostPlatform os(dir);
    // GetAttr returns 0 on success and then leaves the attribute byte in attr, whose directory bit
    // must be set for each of L, T, X and R.
    ASSERT_EQ(os.GetAttr(d, attr), 0) << d;
    EXPECT_TRUE(attr & kAttrDirectory) << d;
  }
  EXPECT_NE(std::find(written.begin(), written.end(), "QUINTRA.REP"), written.end());
  EXPECT_NE(File("QUINTRA.REP").find("\r\n"), std::string::npos) << "a DOS text file";

  // QNT.DEF: one 240-byte record; every colour pair readable on both kinds of screen.
  const std::string def = File("QNT.DEF");
  // Exactly one record is written: a short file would make FromBytes read past the data.
  ASSERT_EQ(def.size(), 240u);
  const ColorSet colors = ColorSet::FromBytes(reinterpret_cast<const uint8_t*>(def.data()));
  for (int pair = 0; pair < 31; ++pair) {
    for (uint8_t a : {colors.Pair(pair).color, colors.Pair(pair).mono}) {
      // The low four bits are the foreground and bits 4 to 6 the background. For example, 0x17
      // gives foreground 7 and background 1 and passes, while 0x11 gives 1 and 1 and fails.
      EXPECT_NE(a & 0x0F, (a >> 4) & 0x07) << "pair " << pair << ": foreground = background";
    }
  }

  // The shell's load finds the named lotto.
  HostPlatform os(dir);
  Suite suite(os);
  // LoadSuiteDef reports through the platform's I/O result rather than a return value, so
  // TakeIoResult is read next and must be 0.
  LoadSuiteDef(suite);
  EXPECT_EQ(os.TakeIoResult(), 0);
  EXPECT_EQ(suite.def.LottoFile.str(), kSampleLotto);
  EXPECT_EQ(suite.lotto.Title.str(), "Lotto 6/49");
  EXPECT_EQ(suite.lotto.TopNumber.get(), 49);
  EXPECT_EQ(suite.lotto.LottoId, 1);
  EXPECT_EQ(suite.def.PrinterPort, 1);
  EXPECT_EQ(suite.def.SoundOn, 1);

  // Lotto files: header + whole draw records of their draw format.
  const LottoHeader second = RecordOf<LottoHeader>(File("L/LOTTO739._L_"));
  EXPECT_EQ(second.TopNumber.get(), 39);
  // After the 120-byte header come only whole draw records. The 7/39 lotto's record size comes
  // from its own header, and the 6/49 lotto's records are 10 bytes.
  EXPECT_EQ((File("L/LOTTO739._L_").size() - 120) % second.DrawRecordSize(), 0u);
  EXPECT_EQ((File("L/LOTTO649._L_").size() - 120) % 10, 0u);
}

TEST_F(SuiteSetupTest, TicketFilesHoldTheirCountOfValidTickets) {
  ASSERT_TRUE(MakeSuite(dir, error, From())) << error;
  HostPlatform os(dir);
  struct Case {
    const char* path;
    int per_ticket;
    int top;
  };
  // Paths use backslashes because they go through HostPlatform as DOS names.
  for (const Case& c : {Case{"T\\WEEK12._T_", 6, 49}, Case{"T\\PICK7._T_", 7, 39}}) {
    TicketHeader h;
    ASSERT_TRUE(ReadFirstRecord(os, c.path, &h, sizeof h)) << c.path;
    EXPECT_EQ(h.PerTicket, c.per_ticket);
    EXPECT_EQ(h.TopNumber, c.top);
    const int count = h.TicketCount.get();
    ASSERT_GT(count, 0);
    std::vector<TicketRecord> tickets;
    ASSERT_TRUE(ReadTickets(os, c.path, c.per_ticket, tickets)) << c.path;
    // The count in the header must equal the records actually read, so neither side may be padded
    // or short.
    ASSERT_EQ(static_cast<int>(tickets.size()), count) << "header count = records in the file";
    for (const TicketRecord& t : tickets) {
      // The set drops repeats, so its size equals per_ticket only when all numbers of a ticket
      // differ.
      std::set<int> numbers;
      for (int i = 0; i < c.per_ticket; ++i) {
        EXPECT_GE(t[i], 1);
        EXPECT_LE(t[i], c.top);
        numbers.insert(t[i]);
      }
      EXPECT_EQ(static_cast<int>(numbers.size()), c.per_ticket) << "distinct numbers";
    }
  }
}

TEST_F(SuiteSetupTest, KeepsExistingFilesUnlessAskedToOverwrite) {
  // The files are placed before the set-up, and the second one is in a lower-case t folder with a
  // lower-case name.
  host.PutFile("suite/QNT.DEF", std::string(240, 'u'));
  host.PutFile("suite/t/week12._t_", "mine");
  std::vector<std::string> written;
  ASSERT_TRUE(MakeSuite(dir, error, From(), &written)) << error;
  EXPECT_EQ(File("QNT.DEF"), std::string(240, 'u'));
  EXPECT_EQ(File("t/week12._t_"), "mine");
  // The lower-case file stands for WEEK12._T_, so no second copy may appear in a T folder.
  EXPECT_FALSE(host.HasFile("suite/T/WEEK12._T_")) << "names are matched case-blind";
  EXPECT_EQ(std::find(written.begin(), written.end(), "QNT.DEF"), written.end());
  // The missing PICK7 ticket file still goes into the existing lower-case t folder, with its own
  // capital name.
  EXPECT_TRUE(host.HasFile("suite/t/PICK7._T_"))
      << "what is missing is still made, in the same directory";

  // With overwrite set, both files that were kept before are replaced by the template's.
  ASSERT_TRUE(MakeSuite(dir, error, From(true))) << error;
  EXPECT_NE(File("QNT.DEF"), std::string(240, 'u'));
  EXPECT_NE(File("t/week12._t_"), "mine");
}

TEST_F(SuiteSetupTest, SuiteGetsTheTemplatesFilesButNotItsDriverTexts) {
  // What an administrator adds to the installed template reaches every new suite.
  host.PutFile("share/quintra/r/MINE._R_", std::string(340, 'm'));
  ASSERT_TRUE(MakeSuite(dir, error, From())) << error;
  namespace fs = std::filesystem;
  int files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), data).string();
    // Files under drivers/ stay in the template: each must be absent from the suite and is left
    // out of the count.
    if (rel.rfind("drivers/", 0) == 0) {
      EXPECT_FALSE(fs::exists(dir + "/" + rel)) << rel;
      continue;
    }
    ++files;
    std::string suiteRel = rel;
    // The suite's report folder is spelt R, so only the first letter of the relative path is
    // changed before the lookup.
    if (suiteRel.rfind("r/", 0) == 0) suiteRel[0] = 'R';  // the set-up made R, so R it is
    EXPECT_EQ(File(suiteRel), host.GetFile("share/quintra/" + rel)) << rel;
  }
  // At least ten regular files outside drivers/ must have been compared, so an empty template
  // cannot pass.
  EXPECT_GE(files, 10);
  EXPECT_FALSE(fs::exists(dir + "/drivers"));

  // The template's driver texts are the suite's own, data/drivers.
  for (const fs::directory_entry& e :
       fs::directory_iterator(fs::path(QNT_SOURCE_DIR) / "data/drivers")) {
    // Reads each driver text of the source tree whole, in binary mode, to compare it byte for byte
    // with the template's copy.
    std::ifstream in(e.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(host.GetFile("share/quintra/drivers/" + e.path().filename().string()), text)
        << e.path();
  }
}

TEST_F(SuiteSetupTest, FailuresAreReported) {
  host.PutFile("plain", "x");
  // The parent of the target is a plain file, so the folder cannot be created, and the message
  // must name the path.
  EXPECT_FALSE(MakeSuite(host.Root() + "/plain/suite", error, From()));
  EXPECT_NE(error.find("plain/suite"), std::string::npos) << error;

  // A file named X blocks one of the data directories, and the message must say so.
  host.PutFile("suite/X", "a file where a directory belongs");
  error.clear();
  EXPECT_FALSE(MakeSuite(dir, error, From()));
  EXPECT_NE(error.find("data directories"), std::string::npos) << error;

  // No template where the programs' data folder should be: the set-up says where it looked.
  SetupOptions o;
  o.data_dir = host.Root() + "/nowhere";
  error.clear();
  // The template folder does not exist, so the error names the folder searched and nothing is
  // written to the new suite.
  EXPECT_FALSE(MakeSuite(host.Root() + "/other", error, o));
  EXPECT_NE(error.find("suite files: the suite's files are not in " + o.data_dir),
            std::string::npos)
      << error;
  EXPECT_FALSE(host.HasFile("other/QNT.DEF"));
}

}  // namespace
}  // namespace qnt
