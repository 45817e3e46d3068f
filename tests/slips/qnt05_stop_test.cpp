// qnt05 stopped wherever it waits (a lost terminal, SIGHUP, SIGTERM, Ctrl-C), run in-process
// with scripted keys: the stop answers no question, nothing the user did not confirm reaches
// QNT.DEF, the driver, the ticket file or the printer, no temporary file is left, text typed
// in the ticket editor is kept in T\WEEK12.SAV, and the exit code is 128 + the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/fake/fake_platform.h"
#include "qnt05_fixture.h"
#include "slips/qnt05.h"
#include "support/suite_fixture.h"
#include "support/ticket_files.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;

struct Qnt05Stop : SuiteFixture {
  std::string def_bytes, driver_bytes, tickets_bytes;

  void SetUp() override {
    SuiteDef def = TestSettings("EPSON");
    def.PrinterPort = 1;
    def_bytes = RecordBytes(def);
    driver_bytes = RecordBytes(TestDriver());
    tickets_bytes = TicketFileBytes(TicketFileSpec{}, NumberedTickets(3, 6));
    os.PutFile("QNT.HLP", TestHelpFile());
    os.PutFile("QNT.DEF", def_bytes);
    os.PutFile("R/EPSON._R_", driver_bytes);
    os.PutFile("T/WEEK12._T_", tickets_bytes);
  }
  // Every file of the suite, by its path from the suite directory.
  std::set<std::string> Files() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(Dir()))
      if (!e.is_directory()) out.insert(fs::relative(e.path(), Dir()).string());
    return out;
  }
};

constexpr uint16_t kCtrlY = 0x1519;

TEST_F(Qnt05Stop, NothingUnconfirmedIsWrittenWhereverTheStopComes) {
  struct Case {
    const char* where;
    std::function<void(HeadlessTerminal&)> keys;  // then the stop
    int signal = SIGHUP;
    std::optional<std::string> question = std::nullopt;  // on the screen when it came
    bool text_kept = false;  // T\WEEK12.SAV holds the first ticket as typed:
    std::string first_ticket = "    1)  9  2  3  4  5  6";
  };
  // Item 2 up to the text editor over WEEK12, the first ticket's first number changed to 9.
  auto toEditor = [](HeadlessTerminal& t) {
    t.Type("m");
    t.Key(kKeyEnter);
    t.Key(kCtrlY);
    t.Type("Stopped title");
    t.Keys({kKeyShiftTab, kKeyEnter});
    for (int i = 1; i < 6; ++i) t.Key(kKeyDown);
    for (int i = 1; i < 9; ++i) t.Key(kKeyRight);
    t.Key(kKeyDel);
    t.Type("9");
  };
  const Case cases[] = {
      {.where = "the menu, after a port and a margin change",
       .keys =
           [](HeadlessTerminal& t) {
             t.Type("bpy");
             t.Key(kKeyEsc);
             t.Type("bmy");
             t.Key(kKeyEsc);
           }},
      {.where = "the question to save QNT.DEF at the end",
       .keys =
           [](HeadlessTerminal& t) {
             t.Type("bpy");
             t.Key(kKeyEsc);
             t.Type("bmy");
             t.Key(kKeyEsc);
             t.Type("q");
           },
       .signal = SIGTERM,
       .question = " QNT.Def was modified. Save changes  Y/n "},
      {.where = "the question to save the driver before the driver list",
       .keys =
           [](HeadlessTerminal& t) {
             t.Type("bmy");
             t.Key(kKeyEsc);
             t.Type("d");
           },
       .signal = SIGTERM,
       .question = " Driver EPSON was modified, save changes  Y/n "},
      {.where = "the erase list of the ticket files",
       .keys = [](HeadlessTerminal& t) { t.Type("rt"); }},
      {.where = "the load dialog of a print job",
       .keys =
           [](HeadlessTerminal& t) {
             t.Type("t");
             t.Key(kKeyEnter);
           },
       .signal = SIGINT},
      {.where = "the text editor, with unsaved text", .keys = toEditor, .text_kept = true},
      {.where = "the form, after the text was saved",
       .keys =
           [&](HeadlessTerminal& t) {
             toEditor(t);
             t.Key(kKeyF2);
           },
       .text_kept = true},
      {.where = "the question to overwrite the ticket file",
       .keys =
           [&](HeadlessTerminal& t) {
             toEditor(t);
             t.Keys({kKeyF2, kKeyF2});
           },
       .question = "Filename WEEK12 already exists, overwrite . . Y/n",
       .text_kept = true},
      {.where = "the question to edit again after a failed check",
       .keys =
           [&](HeadlessTerminal& t) {
             toEditor(t);
             t.Keys({kKeyBackspace});
             t.Type("2");  // 2 2 3 4 5 6
             t.Keys({kKeyF2, kKeyF2});
             t.Type("y  ");  // overwrite; the two messages
           },
       .signal = SIGTERM,
       .question = "Edit again  Y/n",
       .text_kept = true,
       .first_ticket = "    1)  2  2  3  4  5  6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SetUp();
    os.Delete("T\\WEEK12.SAV");
    const std::set<std::string> before = Files();
    HeadlessTerminal t;
    c.keys(t);
    t.Stop(c.signal);
    t.Type("yyy");  // typed after the stop: never read, never an answer
    EXPECT_EQ(RunQnt05(os, t), 128 + c.signal);

    EXPECT_EQ(os.GetFile("QNT.DEF"), def_bytes);
    EXPECT_EQ(os.GetFile("R/EPSON._R_"), driver_bytes);
    EXPECT_EQ(os.GetFile("T/WEEK12._T_"), tickets_bytes);
    EXPECT_FALSE(os.HasFile("LPT1.PRN")) << "nothing printed";
    if (c.question) {
      EXPECT_TRUE(MessageShown(t, *c.question));
    }
    EXPECT_FALSE(MessageShown(t, " QNT.Def was modified. Save changes  Y/n ") &&
                 c.question != " QNT.Def was modified. Save changes  Y/n ")
        << "no question is asked after the stop";
    EXPECT_FALSE(MessageShown(t, " Driver EPSON was modified, save changes  Y/n ") &&
                 c.question != " Driver EPSON was modified, save changes  Y/n ");

    std::set<std::string> want = before;
    if (c.text_kept) want.insert("T/WEEK12.SAV");
    EXPECT_EQ(Files(), want) << "no temporary, no text form, no backup is left";
    if (c.text_kept) {
      const std::string kept = os.GetFile("T/WEEK12.SAV");
      EXPECT_NE(kept.find(c.first_ticket), std::string::npos) << kept;
    }
    EXPECT_EQ(t.Pending(), 3u);
  }
}

}  // namespace
}  // namespace qnt
