#include "kit/entry_screen.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/day_number.h"
#include "support/unicode_rows.h"

namespace qnt {
namespace {

// Dates as "mm/dd/yyyy", the way a program hands its picture to the kit.
DateCodec MonthDayYear() {
  DateCodec c;
  c.picture = "mm/dd/yyyy";
  c.to_text = [](uint16_t day) -> std::string {
    if (day == kNoDate) return "  /  /    ";
    auto ymd = DateOfDay(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    return buf;
  };
  c.from_text = [](std::string_view t, uint16_t& day) {
    if (t.find_first_not_of(" /") == std::string_view::npos) {
      day = kNoDate;
      return true;
    }
    unsigned m = 0, d = 0;
    int y = 0;
    if (std::sscanf(std::string(t).c_str(), "%2u/%2u/%4d", &m, &d, &y) != 3) return false;
    uint16_t n = DayNumber(y, m, d);
    if (n == kNoDate || n > kLastDate) return false;
    day = n;
    return true;
  };
  return c;
}

constexpr uint16_t kCtrlY = 0x1519;

// A form of every kind of field, in an inner rectangle of columns 5..75, rows 5..17:
//   row 2: text of 20 (code "!!!99XXX..."), protected text "WEEK12"
//   row 3: notes, 79 characters shown 20 wide
//   row 4: protected number 2000; number 0..99
//   row 5: yes/no; date
//   row 6: nested field
struct EntryScreenTest : ::testing::Test {
  HeadlessTerminal term;
  Console con{term};
  ColorSet colors = ColorSet::Default();
  EntryScreen f{con, Rect{5, 5, 75, 17}, colors};
  int code = -1, name = -1, notes = -1, count = -1, id = -1, yes = -1, date = -1, nested = -1;
  std::vector<std::string> messages;
  std::vector<int> topics;

  void SetUp() override {
    f.SetFrameStyle(kFrameDouble);
    f.AddHeader(" Form ", kHeaderTopCenter);
    f.AddText("Static text", {7, 2});
    code =
        f.Add<TextField>({.prompt = "Code: ", .prompt_at = {2, 2}, .at = {2, 15}, .help_topic = 51},
                         "!!!99" + std::string(15, 'X'), "abc");
    name = f.Add<TextField>(
        {.prompt = "Name: ", .prompt_at = {2, 42}, .at = {2, 55}, .help_topic = 51}, "XXXXXXXX",
        "WEEK12");
    notes = f.Add<TextField>(
        {.prompt = "Notes: ", .prompt_at = {3, 2}, .at = {3, 11}, .help_topic = 51, .width = 20},
        std::string(79, 'X'), "");
    count = f.Add<NumberField>(
        {.prompt = "Count: ", .prompt_at = {4, 2}, .at = {4, 22}, .help_topic = 51}, "9999999",
        2000);
    id = f.Add<NumberField>(
        {.prompt = "ID: ", .prompt_at = {4, 32}, .at = {4, 40}, .help_topic = 82}, "99", 7,
        NumberRange{.min = 0, .max = 99});
    yes = f.Add<YesNoField>(
        {.prompt = "Yes: ", .prompt_at = {5, 2}, .at = {5, 19}, .help_topic = 83}, false);
    date = f.Add<DateField>(
        {.prompt = "Date: ", .prompt_at = {5, 32}, .at = {5, 54}, .help_topic = 83}, MonthDayYear(),
        DayNumber(1992, 3, 15));
    nested = f.Add<NestedField>(
        {.prompt = "Tickets", .prompt_at = {6, 48}, .at = {6, 62}, .help_topic = 6});
    f.SetProtected(name);
    f.SetProtected(count);
    f.BindKey(kKeyF2, kCmdFormF2);
    f.SetMouse(true);
    f.SetMessageProc([this](std::string_view t) { messages.emplace_back(t); });
    f.SetHelpProc([this](int t) { topics.push_back(t); });
  }
  Command Run() {
    f.Process();
    return f.LastCommand();
  }
  // Screen text of row `row`, columns col..col+len-1, as last shown.
  std::string Shown(int row, int col, int len) const {
    return term.Last().RowText(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(len));
  }
};

// A row of the inner rectangle (71 columns) with texts placed at inner columns.
std::string InnerRow(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string row(71, ' ');
  for (const auto& [col, text] : texts)
    row.replace(static_cast<size_t>(col - 1), text.size(), text);
  return row;
}

TEST_F(EntryScreenTest, DrawsPromptsAndFieldsBetweenBracketsInPlace) {
  ASSERT_EQ(f.InitError(), kErrNone);
  term.Key(kKeyEsc);
  Run();
  const Screen& s = term.frames[0];
  auto inner = [&](int row) { return s.RowText(4 + row).substr(4, 71); };
  EXPECT_EQ(s.RowText(4).substr(3, 73),
            "\xC9" + std::string(32, '\xCD') + " Form " + std::string(33, '\xCD') + "\xBB");
  EXPECT_EQ(inner(2), InnerRow({{2, "Code: "},
                                {14, "[abc" + std::string(17, ' ') + "]"},
                                {42, "Name: "},
                                {54, "[WEEK12  ]"}}));
  EXPECT_EQ(inner(3), InnerRow({{2, "Notes: "}, {10, "[" + std::string(20, ' ') + "]"}}));
  EXPECT_EQ(inner(4), InnerRow({{2, "Count: "}, {21, "[2000   ]"}, {32, "ID: "}, {39, "[7 ]"}}));
  EXPECT_EQ(inner(5), InnerRow({{2, "Yes: "}, {18, "[N]"}, {32, "Date: "}, {53, "[03/15/1992]"}}));
  EXPECT_EQ(inner(6), InnerRow({{48, "Tickets"}, {61, "[\xDB]"}}));
  EXPECT_EQ(inner(7), InnerRow({{2, "Static text"}}));
  // The first field has the cursor (after its text) and the active colour; a protected
  // field shows in the body colour.
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, 6);
  EXPECT_EQ(s.cursor_col, 22);
  EXPECT_EQ(s.At(6, 19).attr, s.Pick(colors.Pair(kRoleFieldActive)));
  EXPECT_EQ(s.At(6, 59).attr, s.Pick(colors.Pair(kRoleText)));
  EXPECT_EQ(s.At(9, 23).attr, s.Pick(colors.Pair(kRoleField)));
  EXPECT_EQ(s.At(6, 10).attr, s.Pick(colors.Pair(kRoleLabel)));
}

TEST_F(EntryScreenTest, FieldThatLeavesTheWindowIsAConstructionError) {
  EntryScreen g{con, Rect{5, 5, 75, 17}, colors};
  g.Add<TextField>({.prompt = "X: ", .prompt_at = {1, 1}, .at = {1, 65}}, "XXXXXXXX",
                   "");  // "]" would stand in column 73
  EXPECT_EQ(g.InitError(), kErrPartOutside);
  g.Process();
  EXPECT_EQ(g.LastCommand(), kCmdError);
}

TEST_F(EntryScreenTest, MovesInFieldOrderSkippingProtectedFields) {
  struct Case {
    std::vector<uint16_t> keys;
    int field;
  };
  const std::vector<Case> cases = {
      {{kKeyTab}, notes},
      {{kKeyEnter, kKeyDown}, id},
      {{kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab}, code},  // wraps after nested
      {{kKeyShiftTab}, nested},
      {{kKeyTab, kKeyTab, kKeyUp}, notes},
  };
  for (const Case& c : cases) {
    f.SetCurrent(code);
    for (uint16_t k : c.keys) term.Key(k);
    term.Key(kKeyEsc);
    EXPECT_EQ(Run(), kCmdQuit);
    EXPECT_EQ(f.Current(), c.field) << c.keys.size() << " keys";
  }
}

TEST_F(EntryScreenTest, CommandsThatEndTheScreen) {
  struct Case {
    int start;
    uint16_t key;
    Command command;
  };
  const std::vector<Case> cases = {
      {code, kKeyCtrlEnter, kCmdDone},      {notes, kKeyPgDn, kCmdDone},
      {code, kKeyF2, kCmdFormF2},           {nested, kKeyEnter, kCmdNestedField},
      {nested, kKeySpace, kCmdNestedField}, {code, kKeyEsc, kCmdQuit},
  };
  for (const Case& c : cases) {
    f.SetCurrent(c.start);
    term.Key(c.key);
    EXPECT_EQ(Run(), c.command) << std::hex << c.key;
  }
}

TEST_F(EntryScreenTest, EnterOnTheLastFieldIsDone) {
  EntryScreen g{con, Rect{5, 5, 75, 17}, colors};
  int a = g.Add<TextField>({.prompt = "A: ", .prompt_at = {1, 1}, .at = {1, 5}}, "XXX", "");
  int b = g.Add<TextField>({.prompt = "B: ", .prompt_at = {2, 1}, .at = {2, 5}}, "XXX", "");
  term.Type("x");
  term.Key(kKeyEnter);
  term.Type("y");
  term.Key(kKeyEnter);
  g.Process();
  EXPECT_EQ(g.LastCommand(), kCmdDone);
  EXPECT_EQ(g.Text(a), "x");
  EXPECT_EQ(g.Text(b), "y");
}

TEST_F(EntryScreenTest, PictureDecidesWhatIsTyped) {
  term.Keys({kCtrlY});
  term.Type("ab1cd23ef");  // "!!!99": three upper-cased, then only digits, then anything
  term.Key(kKeyEsc);
  Run();
  EXPECT_EQ(f.Text(code), "AB123ef");
  EXPECT_FALSE(term.bells.empty());  // letters refused in the digit places ("c", "d" ...)
}

TEST_F(EntryScreenTest, NarrowFieldScrollsAndHoldsItsCapacity) {
  f.SetCurrent(notes);
  std::string typed;
  for (int i = 0; i < 85; ++i) typed += static_cast<char>('a' + i % 26);
  term.Type(typed);
  term.Key(kKeyEsc);
  Run();
  EXPECT_EQ(f.Text(notes), typed.substr(0, 79));
  // The view follows the cursor: the last 20 of 79 characters, the full field's cursor on
  // the last one.
  EXPECT_EQ(Shown(7, 14, 22), "[" + typed.substr(59, 20) + "]");
  term.Keys({kKeyHome, kKeyEsc});
  Run();
  EXPECT_EQ(Shown(7, 14, 22), "[" + typed.substr(0, 20) + "]");
}

TEST_F(EntryScreenTest, InsertAndOverwriteEditing) {
  term.Keys({kKeyHome, kKeyDel});
  term.Type("x");  // insert: "xBC"
  term.Keys({kKeyIns});
  term.Type("yz");  // overwrite "BC"
  term.Keys({kKeyLeft, kKeyBackspace, kKeyEsc});
  Run();
  EXPECT_EQ(f.Text(code), "XZ");
  EXPECT_FALSE(f.InsertMode());
}

TEST_F(EntryScreenTest, NumberOutOfRangeKeepsTheUserInTheField) {
  f.SetCurrent(id);
  term.Keys({kCtrlY});
  term.Type("9x9");  // the letter is refused
  term.Key(kKeyTab);
  term.Keys({kKeyEsc});
  Run();
  EXPECT_EQ(f.Current(), yes);  // 99 is in range: Tab moved on
  EXPECT_EQ(f.Number(id), 99);
  EXPECT_TRUE(messages.empty());

  // A value above 99 can only come in from the record; done finds it and stays there.
  f.SetNumber(id, 150);
  f.SetCurrent(code);
  term.Key(kKeyPgDn);
  EXPECT_EQ(Run(), kCmdQuit);  // the script ran out: Esc
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Number out of range: 150 (from 0 to 99)");
  EXPECT_EQ(f.Current(), id);
  EXPECT_EQ(f.Number(id), 150);
  // Tab does not leave it either; after a correction it does.
  term.Keys({kKeyTab, kKeyBackspace, kKeyTab, kKeyPgDn});
  EXPECT_EQ(Run(), kCmdDone);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(f.Number(id), 15);
}

TEST_F(EntryScreenTest, DateFieldFillsDigitPlacesAndChecksTheDate) {
  struct Case {
    std::string typed;
    bool accepted;
    uint16_t day;
  };
  const std::vector<Case> cases = {
      {"12312078", true, kLastDate},
      {"01011900", true, 0},
      {"02291992", true, DayNumber(1992, 2, 29)},
      {"02291993", false, 0},
      {"13012000", false, 0},
      {"01012079", false, 0},
  };
  for (const Case& c : cases) {
    messages.clear();
    f.SetDate(date, DayNumber(1992, 3, 15));
    f.SetCurrent(date);
    term.Type(c.typed);
    term.Keys({kKeyTab, kKeyEsc});
    Run();
    if (c.accepted) {
      EXPECT_TRUE(messages.empty()) << c.typed;
      EXPECT_EQ(f.Date(date), c.day) << c.typed;
      EXPECT_EQ(f.Current(), nested);
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.typed;
      EXPECT_EQ(messages[0], "Not a valid date: " + c.typed.substr(0, 2) + "/" +
                                 c.typed.substr(2, 2) + "/" + c.typed.substr(4) +
                                 ", use 01/01/1900 to 12/31/2078");
      EXPECT_EQ(f.Current(), date);
      EXPECT_EQ(f.Date(date), DayNumber(1992, 3, 15));  // Esc keeps what was accepted
    }
  }
}

TEST_F(EntryScreenTest, BlankDateIsNoDate) {
  f.SetCurrent(date);
  term.Keys({kKeyEnd, kKeyBackspace, kKeyBackspace, kKeyTab, kKeyEsc});
  Run();
  EXPECT_EQ(messages.size(), 1u);  // "03/15/19  " is no date
  EXPECT_EQ(f.FieldText(date), "03/15/19  ");
  term.Keys({kCtrlY, kKeyTab, kKeyEsc});
  Run();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(f.Date(date), kNoDate);
  EXPECT_EQ(f.FieldText(date), "  /  /    ");
}

TEST_F(EntryScreenTest, YesNoField) {
  f.SetCurrent(yes);
  term.Type("y");
  term.Keys({kKeyEsc});
  Run();
  EXPECT_TRUE(f.YesNo(yes));
  term.Type("n ");  // N, then Space turns it over
  term.Keys({kKeyEsc});
  Run();
  EXPECT_TRUE(f.YesNo(yes));
  term.Type("N");
  term.Keys({kKeyEsc});
  Run();
  EXPECT_FALSE(f.YesNo(yes));
}

TEST_F(EntryScreenTest, HelpShowsTheCurrentFieldsTopic) {
  term.Keys({kKeyF1, kKeyTab, kKeyTab, kKeyF1, kKeyTab, kKeyTab, kKeyF1});
  term.Click(kMouseBoth, 1, 1);
  term.Key(kKeyEsc);
  Run();
  EXPECT_EQ(topics, (std::vector<int>{51, 82, 83, 83}));
}

TEST_F(EntryScreenTest, MouseEntersFieldsAndOpensTheNestedOne) {
  term.Click(kMouseLeft, 8, 45);  // ID
  term.Click(kMouseLeft, 6, 60);  // protected Name: nothing
  term.Click(kMouseLeft, 7, 17);  // Notes, at its third place
  term.Type("q");
  term.Click(kMouseLeft, 10, 66);  // Tickets
  EXPECT_EQ(Run(), kCmdNestedField);
  EXPECT_EQ(f.Current(), nested);
  EXPECT_EQ(f.Text(notes), "q");
  term.Click(kMouseRight, 1, 1);
  EXPECT_EQ(Run(), kCmdQuit);
}

TEST_F(EntryScreenTest, BoundKeyChecksTheFieldsFirst) {
  f.SetCurrent(id);
  term.Keys({kCtrlY});
  term.Type("9");
  term.Keys({kKeyBackspace, kKeyF2});  // empty is 0: in range
  EXPECT_EQ(Run(), kCmdFormF2);
  EXPECT_EQ(f.Number(id), 0);

  f.SetCurrent(date);
  term.Type("99");
  term.Keys({kKeyF2, kKeyEsc});
  EXPECT_EQ(Run(), kCmdQuit);
  EXPECT_EQ(messages.size(), 1u);
}

// A kind of field of a test's own: three vowels; other letters are refused, and it holds
// no more than it shows ("aei"), while "uuu" is refused when the user leaves it.
class VowelField : public EntryField {
 public:
  explicit VowelField(FieldSpec spec) : EntryField(std::move(spec), 3) { Reload(); }
  std::string ValueText() const override { return value_; }
  std::string Commit() override {
    if (text_ == "uuu") return "Not that one: " + text_;
    value_ = text_;
    return "";
  }
  FieldAnswer EditKey(uint16_t key, bool& insert) override { return EditLine(key, insert); }

 protected:
  bool Accepts(int, char& c) const override {
    return std::string_view("aeiou").find(c) != std::string_view::npos;
  }

 private:
  std::string value_ = "a";
};

TEST_F(EntryScreenTest, AKindOfFieldIsOneClass) {
  EntryScreen g{con, Rect{5, 5, 75, 17}, colors};
  const int v = g.Add<VowelField>({.prompt = "Vowels: ", .prompt_at = {1, 1}, .at = {1, 10}});
  const int t = g.Add<TextField>({.prompt = "T: ", .prompt_at = {2, 1}, .at = {2, 10}}, "XX", "");
  g.SetMessageProc([this](std::string_view m) { messages.emplace_back(m); });
  term.Type("xei");  // "x" refused: the bell
  term.Keys({kKeyTab, kKeyShiftTab, kCtrlY});
  term.Type("uuuu");  // the fourth does not fit: the bell
  term.Keys({kKeyTab, kKeyEsc});
  g.Process();
  EXPECT_EQ(term.bells.size(), 2u);
  EXPECT_EQ(messages, std::vector<std::string>{"Not that one: uuu"});
  EXPECT_EQ(g.Current(), v) << "a refused text keeps the user in the field";
  EXPECT_EQ(g.FieldAs<VowelField>(v)->ValueText(), "aei");
  EXPECT_EQ(g.FieldText(v), "uuu");
  EXPECT_EQ(g.FieldAs<TextField>(v), nullptr);
  EXPECT_EQ(g.Text(t), "");
  // Drawn between its brackets like every field, the cursor after its text.
  const Screen& s = term.frames[3];  // as the Tab after "xei" was read
  EXPECT_EQ(UnicodeRows(s, {4, 4}, {6, 18}), (std::vector<std::string>{
                                                 "┌──────────────",
                                                 "│Vowels: [aei] ",
                                                 "│T:      [  ]  ",
                                             }));
  EXPECT_EQ(s.cursor_col, 14 + 2) << "a full field keeps the cursor on its last place";
}

}  // namespace
}  // namespace qnt
