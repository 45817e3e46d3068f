#include "tickets/ticket_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "support/scripted_prompter.h"

namespace qnt {
namespace {

using Numbers = std::vector<int>;

std::vector<Numbers> TicketsOf(const TicketLine& l) {
  std::vector<Numbers> out;
  for (int t = 0; t < l.found; ++t) {
    out.emplace_back(l.tickets[t].begin(), l.tickets[t].begin() + l.counts[t]);
  }
  return out;
}

TEST(ParseTicketLineTest, CutsLinesIntoTickets) {
  struct Case {
    const char* line;
    int perTicket;
    std::vector<Numbers> tickets;
    bool tooMany;
  };
  const std::vector<Case> cases = {
      // Punctuation is blank; the label closes nothing when the ticket is still empty.
      {"1) 5 17 23, 31-42 49", 6, {{5, 17, 23, 31, 42, 49}}, false},
      {"7 8 9 10 11 12 13 14 15 16 17 18",
       6,
       {{7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}},
       false},
      {"123", 6, {{12, 3}}, false},
      {"3) 4 5", 6, {{4, 5}}, false},
      // Zeros fill places like any number; the checks decide about them.
      {"5 0", 6, {{5, 0}}, false},
      {"0 5", 6, {{0, 5}}, false},
      // A label closes a ticket that has numbers, short or not.
      {"1) 1 2 3   2) 4 5   3) 6", 6, {{1, 2, 3}, {4, 5}, {6}}, false},
      // What the writer puts out, including the pieces that fill their whole width.
      {"    1)  3 12 41     2)  1  2  3", 3, {{3, 12, 41}, {1, 2, 3}}, false},
      {"    1)  1  2  3  4  5  6  7  8  9 10 11 12    2) 13 14 15 16 17 18 19 20 21 22 23 24",
       12,
       {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
       false},
      {"99999)  1  2  3  4  5 49 100000)  7  8  9 10 11 12 1234567890) 13 14 15 16 17 18",
       6,
       {{1, 2, 3, 4, 5, 49}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}},
       false},
      // More than ten digits before ")": the first two are a number, the ten behind them a
      // label.
      {"123456789012) 2", 6, {{12}, {2}}, false},
      // Every other byte separates numbers; CR-free binary bytes are no trouble.
      {std::string("4\x01"
                   "5\xff"
                   "6\t7")
           .c_str(),
       6,
       {{4, 5, 6, 7}},
       false},
      // Three tickets' worth fill a line; anything beyond is too many.
      {"1 2 3 4 5 6 7 8 9", 3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, false},
      {"1 2 3 4 5 6 7 8 9 10", 3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, true},
      {"1) 1 2) 2 3) 3 4) 4", 6, {{1}, {2}, {3}}, true},
      // A label after the third ticket with nothing behind it adds no ticket.
      {"1) 1 2) 2 3) 3 4)", 6, {{1}, {2}, {3}}, false},
      {"--------", 6, {}, false},
      {"", 6, {}, false},
  };
  for (const Case& c : cases) {
    TicketLine l = ParseTicketLine(c.line, c.perTicket);
    EXPECT_EQ(TicketsOf(l), c.tickets) << c.line;
    EXPECT_EQ(l.too_many, c.tooMany) << c.line;
  }
}

TEST(ParseTicketLineTest, UnusableTicketSizeReadsNothing) {
  for (int k : {0, 13, 255}) EXPECT_EQ(ParseTicketLine("1 2 3", k).found, 0) << k;
}

struct CheckTest : ::testing::Test {
  FakePlatform os;
  ScriptedPrompter prompt;
  Suite suite{os, &prompt};

  TicketRecord Ticket(Numbers n) {
    TicketRecord t{};
    for (size_t i = 0; i < n.size(); ++i) t[i] = static_cast<uint8_t>(n[i]);
    return t;
  }
};

TEST_F(CheckTest, ReportsEachFaultInItsOrder) {
  struct Case {
    Numbers ticket;
    bool passes;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 4, 5, 49}, true, {}},
      {{}, true, {}},
      // The 0 behind the nonzero count is an empty place; in front of it a number is missing.
      {{5, 0}, true, {}},
      {{0, 5}, false, {"Number too small line 7"}},
      {{50, 1}, false, {"Number too big line 7 50>49"}},
      {{3, 9, 3}, false, {"Number duplicated line 7"}},
      // Once failed, only zeros go on reporting.
      {{50, 0, 60, 0, 1, 1, 2},
       false,
       {"Number too big line 7 50>49", "Number too small line 7", "Number too small line 7"}},
      {{4, 4, 0, 99, 8}, false, {"Number duplicated line 7", "Number too small line 7"}},
  };
  for (const Case& c : cases) {
    prompt.shown.clear();
    EXPECT_EQ(CheckTicket(suite, Ticket(c.ticket), 49, 7), c.passes)
        << ::testing::PrintToString(c.ticket);
    EXPECT_EQ(prompt.shown, c.shown) << ::testing::PrintToString(c.ticket);
  }
}

TEST_F(CheckTest, ReadTicketLineNamesTheFailingTicket) {
  TicketHeader h{};
  h.PerTicket = 3;
  h.TopNumber = 49;
  TicketLine l;
  EXPECT_FALSE(ReadTicketLine(suite, "1) 1 2 3  2) 4 50 6  3) 7 7", h, 12, l));
  EXPECT_EQ(l.found, 3);
  EXPECT_EQ(prompt.shown,
            (std::vector<std::string>{"Number too big line 12 50>49", "Error -> line=12 ticket=2",
                                      "Number duplicated line 12", "Error -> line=12 ticket=3"}));
  prompt.shown.clear();
  EXPECT_FALSE(ReadTicketLine(suite, "1 2 3 4 5 6 7 8 9 10", h, 4, l));
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"More than three tickets on line 4"}));
}

}  // namespace
}  // namespace qnt
