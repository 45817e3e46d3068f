/*
 * Tests how a Suite reads, checks and writes its QNT.DEF settings and picks its lotto, all on a
 * FakePlatform and with a ScriptedPrompter. QNT.DEF and each lotto file are written as the raw
 * bytes of their records, so a test can build exact file contents and compare them after a save.
 * The prompter records every message shown and gives the answers queued with Answer. An I/O
 * failure code stays on the platform until ReportIoError or TakeIoResult takes it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/suite.h"
#include "platform/fake/fake_platform.h"
#include "support/scripted_prompter.h"

namespace qnt {
namespace {

// Builds a lotto file as the raw bytes of a built-in LottoHeader with only its title and id
// changed, the form LoadSuiteDef reads from the L folder.
std::string LottoFile(const std::string& title, uint8_t id) {
  LottoHeader h = LottoHeader::BuiltIn();
  h.Title.set(title);
  h.LottoId = id;
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

std::string DefBytes(const SuiteDef& d) {
  return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

// Members are built in declaration order, so os and prompt exist before suite is given them.
struct SettingsTest : ::testing::Test {
  FakePlatform os;
  ScriptedPrompter prompt;
  Suite suite{os, &prompt};
};

TEST_F(SettingsTest, KindPaths) {
  EXPECT_EQ(KindPath("WEEK12", 2), "T\\WEEK12._T_");
  EXPECT_EQ(KindPath("WEEK12._T_", 2), "T\\WEEK12._T_");
  EXPECT_EQ(KindPath("week12.txt", 2), "T\\week12._T_");
  // Directory parts of the name are dropped, so the path never leaves the kind's folder, and the
  // extension becomes the kind's own.
  EXPECT_EQ(KindPath("..\\..\\etc\\WEEK", 2), "T\\WEEK._T_");
  EXPECT_EQ(KindPath("", 4), "R\\");
  EXPECT_EQ(KindDir(3), "X\\");
  EXPECT_EQ(KindExt(1), "_L_");
}

TEST_F(SettingsTest, LoadsAFullRecordAndTheNamedLotto) {
  SuiteDef d = SuiteDef::StartUp();
  d.Colors[30] = 0x4E;
  d.LottoFile.set("B._L_");
  // Only the record's own bytes are read, so the trailing text neither fails the load nor shows a
  // message.
  os.PutFile("QNT.DEF", DefBytes(d) + "extra bytes are ignored");
  os.PutFile("L/A._L_", LottoFile("First", 1));
  os.PutFile("L/B._L_", LottoFile("Named", 2));
  LoadSuiteDef(suite);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(suite.def.Colors[30], 0x4E);
  EXPECT_EQ(suite.lotto.Title.str(), "Named");
  EXPECT_EQ(suite.lotto.LottoId, 2);
}

TEST_F(SettingsTest, ShortFileIsReportedAndLottoNotRead) {
  // A file shorter than the record fails with code 100; the lotto is then not looked for and keeps
  // its built-in title.
  os.PutFile("QNT.DEF", std::string(239, '\0'));
  os.PutFile("L/A._L_", LottoFile("First", 1));
  LoadSuiteDef(suite);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0], " Error loading QNT.DEF (100)");
  EXPECT_EQ(suite.lotto.Title.str(), "Testing Lotto");
  // The failure code was taken when it was reported, so none is left behind.
  EXPECT_EQ(os.TakeIoResult(), 0);
}

TEST_F(SettingsTest, EmptyLottoFileTakesTheFirstFoundWithoutSaving) {
  SuiteDef d = SuiteDef::StartUp();
  os.PutFile("QNT.DEF", DefBytes(d));
  // zz is written before AA, yet AA is chosen, so the pick does not follow the order in which the
  // files were written.
  os.PutFile("L/zz._L_", LottoFile("Second", 2));
  os.PutFile("L/AA._L_", LottoFile("First", 1));
  LoadSuiteDef(suite);
  EXPECT_EQ(suite.def.LottoFile.str(), "AA._L_");
  EXPECT_EQ(suite.lotto.Title.str(), "First");
  // The chosen name lives only in memory; QNT.DEF is left byte for byte as it was.
  EXPECT_EQ(os.GetFile("QNT.DEF"), DefBytes(d)) << "the choice is not saved";
  // Missing named lotto: the first one found again, nothing reported.
  d.LottoFile.set("GONE._L_");
  os.PutFile("QNT.DEF", DefBytes(d));
  LoadSuiteDef(suite);
  EXPECT_EQ(suite.def.LottoFile.str(), "AA._L_");
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(SettingsTest, LottoNameWithADirectoryPartIsNotFollowed) {
  SuiteDef d = SuiteDef::StartUp();
  // The directory part is not followed, so the lotto outside the L folder is never read and the
  // first lotto inside it is taken instead.
  d.LottoFile.set("..\\SECRET._L_");
  os.PutFile("QNT.DEF", DefBytes(d));
  os.PutFile("SECRET._L_", LottoFile("Outside", 9));
  os.PutFile("L/A._L_", LottoFile("Inside", 1));
  LoadSuiteDef(suite);
  EXPECT_EQ(suite.lotto.Title.str(), "Inside");
  EXPECT_EQ(suite.def.LottoFile.str(), "A._L_");
}

TEST_F(SettingsTest, UnreadableLottoKeepsTheCurrentOneSilently) {
  os.PutFile("L/A._L_", "short");
  LoadSuiteDef(suite);
  EXPECT_EQ(suite.lotto.Title.str(), "Testing Lotto");
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(os.TakeIoResult(), 0) << "no failure is left behind";
}

TEST_F(SettingsTest, ModifiedComparesOnlyTheRecord) {
  SuiteDef d = SuiteDef::StartUp();
  suite.def = d;
  // Bytes after the record do not count as a change; only a field that differs does.
  os.PutFile("QNT.DEF", DefBytes(d) + "trailing");
  EXPECT_FALSE(SuiteDefModified(suite));
  suite.def.PrinterPort = 2;
  EXPECT_TRUE(SuiteDefModified(suite));
}

TEST_F(SettingsTest, ModifiedWithoutFileOffersNoSave) {
  // Without QNT.DEF the failure is reported with code 2 and the answer is false, so no save is
  // offered.
  EXPECT_FALSE(SuiteDefModified(suite));
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0], "Problem while loading QNT.def, aborting (2)");
}

TEST_F(SettingsTest, SaveAnswers) {
  SuiteDef old = SuiteDef::StartUp();
  os.PutFile("QNT.DEF", DefBytes(old));
  suite.def.PrinterPort = 3;
  prompt.Answer("n");
  SaveSuiteDef(suite);
  EXPECT_EQ(os.GetFile("QNT.DEF"), DefBytes(old));
  EXPECT_EQ(prompt.shown.back(), " QNT.Def was modified. Save changes  Y/n ");
  // Esc counts as yes; each call shows the question once, hence two messages after two calls.
  prompt.Answer("\x1b");  // Esc agrees
  SaveSuiteDef(suite);
  EXPECT_EQ(os.GetFile("QNT.DEF"), DefBytes(suite.def));
  EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  SuiteDef old = SuiteDef::StartUp();
  os.PutFile("QNT.DEF", DefBytes(old));
  suite.def.PrinterPort = 2;
  // With room for only 10 bytes the write fails with code 101, and the old file stays whole.
  os.disk_space = 10;
  prompt.Answer("Y");
  SaveSuiteDef(suite);
  EXPECT_EQ(os.GetFile("QNT.DEF"), DefBytes(old));
  EXPECT_EQ(prompt.shown.back(), "Error saving QNT.Def file (101)");
}

TEST_F(SettingsTest, ReportIoErrorTakesAndClears) {
  EXPECT_FALSE(ReportIoError(suite, "x"));
  os.SetIoResult(5);
  // A later failure does not replace the one already pending; the report adds its code in brackets
  // and then clears it.
  os.SetIoResult(2);  // the first failure stays
  EXPECT_TRUE(ReportIoError(suite, " Error in file X"));
  EXPECT_EQ(prompt.shown.back(), " Error in file X (5)");
  EXPECT_FALSE(ReportIoError(suite, "x"));
  EXPECT_EQ(prompt.shown.size(), 1u);
}

TEST_F(SettingsTest, BeepsFollowSoundOn) {
  // A falling beep is three tones of 30 each, from 880 down to 220; a message gives one tone of
  // 220 for 100.
  Beep(suite, kBeepFalling);
  ASSERT_EQ(os.sounds.size(), 3u);
  EXPECT_EQ(os.sounds[0], std::make_pair(880, 30));
  EXPECT_EQ(os.sounds[2], std::make_pair(220, 30));
  os.sounds.clear();
  MessagePrompt(suite, "hi");
  ASSERT_EQ(os.sounds.size(), 1u);
  EXPECT_EQ(os.sounds[0], std::make_pair(220, 100));
  suite.def.SoundOn = 0;
  Beep(suite, kBeepMiddle);
  Beep(suite, static_cast<BeepKind>(7));
  EXPECT_EQ(os.sounds.size(), 1u);
}

TEST_F(SettingsTest, FileExistsRefusesDirectoriesAndEmptyNames) {
  os.MakeDirs("T");
  os.PutFile("T/A._T_", "x");
  // Names are matched without regard to case and with a backslash as the separator.
  EXPECT_TRUE(FileExists(suite, "t\\a._t_"));
  EXPECT_FALSE(FileExists(suite, "T"));
  EXPECT_FALSE(FileExists(suite, ""));
}

}  // namespace
}  // namespace qnt
