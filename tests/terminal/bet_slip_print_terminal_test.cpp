// The whole road of a print job with the real programs on a terminal emulator: qntmenu,
// "Bet Slip Printing", qnt05, "Transfer Ticket File to Bet Slips", a ticket file picked
// from the list, O&K for each load and "n" to every repeat question, Quit. The printer
// port then holds exactly the bytes the print engine makes of those tickets.
// And F3 in the load dialog: the preview of the load on the real terminal, Esc back to the
// dialog, and nothing sent to the printer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_name.h"
#include "platform/host_platform.h"
#include "slips/print_engine.h"
#include "support/suite_fixture.h"
#include "support/ticket_files.h"
#include "terminal/vterm_session.h"
#include "tickets/ticket_file.h"

namespace qnt::testing {
namespace {

const std::string kQntMenu = QNT_BIN_DIR "/programs/qntmenu";
const std::string kQnt05 = QNT_BIN_DIR "/programs/qnt05";
const std::string kQntSetup = QNT_BIN_DIR "/tools/qntsetup";
constexpr int kTickets = 45;  // two full loads of 20 and one of 5 on the 2-across driver

struct BetSlipPrintTerminal : SuiteFixture {};

// 45 tickets of six distinct numbers of 1..49, different from ticket to ticket.
std::vector<TicketRecord> Tickets() {
  std::vector<TicketRecord> out;
  for (int t = 0; t < kTickets; ++t) {
    TicketRecord r{};
    for (int n = 0; n < 6; ++n)
      r[static_cast<size_t>(n)] = static_cast<uint8_t>((t * 5 + n * 8) % 49 + 1);
    out.push_back(r);
  }
  return out;
}

// What the print engine makes of the tickets, load by load, with the suite's settings and
// the driver qnt05 starts with.
std::string ExpectedBytes(const FakePlatform& suiteDir, const std::vector<TicketRecord>& tickets,
                          std::string& error) {
  HostPlatform host(suiteDir.Root());
  Suite s(host);
  const std::string def = suiteDir.GetFile("QNT.DEF");
  if (def.size() != sizeof s.def) return error = "QNT.DEF", "";
  std::memcpy(&s.def, def.data(), sizeof s.def);
  // The driver named in QNT.DEF, or the first of R\ when it names none.
  std::string name = s.def.DriverName.str();
  if (name.empty()) {
    std::vector<DirEntry> drivers;
    host.FindAll("R\\*._R_", 0, drivers);
    if (drivers.empty()) return error = "no driver", "";
    name = std::string(DosStem(drivers.front().name));
  }
  const std::string raw = suiteDir.GetFile("R/" + name + "._R_");
  SlipDriver driver;
  if (raw.size() != sizeof driver) return error = "driver " + name, "";
  std::memcpy(&driver, raw.data(), sizeof driver);
  if (driver.NumbersPerTicket != 6 || driver.TicketsAcross * driver.RowsUsed != 10)
    return error = "the first driver is not a 6-number slip of 10 tickets", "";

  PrintEngine engine(s, driver);
  std::string out;
  const size_t perLoad = s.def.OneSlipLoaded ? 10 : 20;
  for (size_t first = 0; first < tickets.size(); first += perLoad) {
    const size_t n = std::min(perLoad, tickets.size() - first);
    engine.BuildCells();
    engine.FillSlipImage(false);
    engine.MarkTickets(std::span<const TicketRecord>(tickets.data() + first, n));
    out += engine.LoadBytes(driver.RowsUsed);
  }
  return out;
}

TEST_F(BetSlipPrintTerminal, TicketFileFromTheShellToThePrinter) {
  for (const std::string& p : {kQntMenu, kQnt05, kQntSetup})
    if (access(p.c_str(), X_OK) != 0) GTEST_SKIP() << p << " not built";
  ASSERT_TRUE(MakeSuiteWith(kQntSetup)) << "qntsetup failed";
  const std::vector<TicketRecord> tickets = Tickets();
  os.PutFile("T/BIG45._T_",
             TicketFileBytes({.title = "A big file", .notes = "Printed end to end"}, tickets));
  std::string error;
  const std::string expected = ExpectedBytes(os, tickets, error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(expected.empty());

  VtermSession s;
  VtermOptions o;
  o.dir = Dir();
  o.env = {{"QNT_LPT1", Dir() + "/printer.out"}};
  ASSERT_TRUE(s.Start(kQntMenu, {}, o)) << s.Error();
  ASSERT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
  s.Type("B");  // Bet Slip Printing
  ASSERT_TRUE(s.WaitFor("Transfer Ticket File to Bet Slips")) << s.Text();
  s.Type("T");  // Transfer Ticket File to Bet Slips

  // The list of the ticket files that fit the 6/49 bet slip, sorted by description.
  ASSERT_TRUE(s.WaitFor(" files) ")) << s.Text();
  EXPECT_NE(s.Text().find("SELECT TICKETS ("), std::string::npos);
  EXPECT_EQ(s.RowPart(5, 12, 56), "   A big file" + std::string(11, ' ') + "│  45   │ - │" +
                                      std::string(7, ' ') + "BIG45._T_   ");
  EXPECT_EQ(s.Row(25).find("Select a file of tickets to be transferred to Bet Slips"), 12u);
  s.Key(VTERM_KEY_ENTER);

  const char* ranges[][2] = {{"1 - 10", "11 - 20"}, {"21 - 30", "31 - 40"}, {"41 - 45", " - "}};
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE(::testing::Message() << "load " << load + 1);
    ASSERT_TRUE(s.WaitFor("Load the Bet Slips")) << s.Text();
    const std::string left = s.RowPart(11, 59, 13), right = s.RowPart(12, 59, 13);
    EXPECT_EQ(left.substr(0, std::strlen(ranges[load][0])), ranges[load][0]) << s.Text();
    EXPECT_EQ(right.substr(0, std::strlen(ranges[load][1])), ranges[load][1]) << s.Text();
    EXPECT_EQ(s.RowPart(8, 5, 33), "│ Tickets on file:     │ 45     ║");
    EXPECT_NE(s.Row(25).find("SKIP = go to the next load of Bet Slips"), std::string::npos);
    s.Type("k");  // O&K
    ASSERT_TRUE(s.WaitFor("Repeat printing of this load?  Y/n ")) << s.Text();
    s.Type("n");
  }

  // Back in the module menu, then Quit, answering any offer to save the settings.
  ASSERT_TRUE(s.WaitFor("Printer Test for Bet Slip printing")) << s.Text();
  s.Drain();
  EXPECT_EQ(s.Text().find("Printing Status Information"), std::string::npos);
  s.Type("Q");
  for (int question = 0; question < 3 && !s.WaitFor(" Main Menu ", 1000); ++question)
    if (s.Text().find("Save changes") != std::string::npos) s.Type("n");
  ASSERT_NE(s.Text().find(" Main Menu "), std::string::npos) << s.Text();
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitExit()) << s.Text();
  EXPECT_EQ(s.ExitCode(), 0);

  const std::string printed = os.GetFile("printer.out");
  EXPECT_EQ(printed.size(), expected.size());
  EXPECT_TRUE(printed == expected) << "the printer got other bytes than the engine makes";
  EXPECT_FALSE(os.HasFile("LPT1.PRN"));
}

TEST_F(BetSlipPrintTerminal, F3ShowsTheLoadAndEscGoesBackWithNothingPrinted) {
  for (const std::string& p : {kQnt05, kQntSetup})
    if (access(p.c_str(), X_OK) != 0) GTEST_SKIP() << p << " not built";
  ASSERT_TRUE(MakeSuiteWith(kQntSetup)) << "qntsetup failed";
  os.PutFile("T/BIG45._T_",
             TicketFileBytes({.title = "A big file", .notes = "Printed end to end"}, Tickets()));

  VtermSession s;
  VtermOptions o;
  o.dir = Dir();
  o.env = {{"QNT_LPT1", Dir() + "/printer.out"}};
  ASSERT_TRUE(s.Start(kQnt05, {}, o)) << s.Error();
  ASSERT_TRUE(s.WaitFor("Transfer Ticket File to Bet Slips")) << s.Text();
  s.Type("T");
  ASSERT_TRUE(s.WaitFor(" files) ")) << s.Text();
  s.Key(VTERM_KEY_ENTER);  // "A big file", the first of the list
  ASSERT_TRUE(s.WaitFor("Load the Bet Slips")) << s.Text();
  EXPECT_NE(s.Row(25).find("F3 = Preview"), std::string::npos) << s.Row(25);

  s.Key(FunctionKey(3));
  ASSERT_TRUE(s.WaitFor(" Preview of the load ")) << s.Text();
  EXPECT_NE(s.Row(2).find("Load 1 of 3: tickets 1 - 10 on the left Bet Slip, 11 - 20 on the right"),
            std::string::npos)
      << s.Row(2);
  // The marks in block characters, on boxes in their own colour (cyan, 6) on grey paper.
  EXPECT_NE(s.Text().find("\u2588"), std::string::npos) << s.Text();
  bool boxes = false;
  for (int row = 3; row <= 24 && !boxes; ++row)
    for (int col = 2; col <= 79 && !boxes; ++col) boxes = s.Background(row, col) == 6;
  EXPECT_TRUE(boxes) << s.Text();

  s.Key(VTERM_KEY_ESCAPE);  // back to the dialog
  ASSERT_TRUE(s.WaitFor("Load the Bet Slips")) << s.Text();
  EXPECT_EQ(s.Text().find("Preview of the load"), std::string::npos);
  s.Key(VTERM_KEY_ESCAPE);  // Cancel
  ASSERT_TRUE(s.WaitFor("Printer Test for Bet Slip printing")) << s.Text();
  s.Drain();
  s.Type("Q");
  ASSERT_TRUE(s.WaitExit()) << s.Text();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_FALSE(os.HasFile("printer.out")) << "nothing was sent to the printer";
  EXPECT_FALSE(os.HasFile("LPT1.PRN"));
}

}  // namespace
}  // namespace qnt::testing
