/*
 * Tests MessageWindow::Ask against a HeadlessTerminal. Most tests queue a key or click, call Ask,
 * then read the first frame the terminal captured while Ask waited, and afterwards compare the
 * console screen with the one from before. SetUp clears the screen to attribute 0x1E, so shadow
 * cells and the restored screen can be checked against a known background. The last test goes
 * through MessagePrompt and a Suite instead, with the terminal stopped before the question.
 */
#include "common/message_window.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/keys.h"
#include "kit/terminal.h"
#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

struct MessageWindowTest : ::testing::Test {
  HeadlessTerminal term;
  Console con{term};
  SuiteDef def = SuiteDef::StartUp();
  // Members are initialised in declaration order, so term exists before con and con before window;
  // window draws on con.screen, which is the screen the tests inspect.
  MessageWindow window{con, def};

  void SetUp() override { con.screen.Clear(0x1E); }
  // The screen as the window showed it while it waited for the answer.
  const Screen& Shown() const { return term.frames.front(); }
};

TEST_F(MessageWindowTest, SeventyTwoCharactersReachColumn75AndShowWhole) {
  std::string text(71, 'a');
  text += 'Z';  // 72 characters
  term.Type("x");
  window.Ask(text);
  const Screen& s = Shown();
  // RowText is indexed from 0 while At counts columns from 1, so substr(1, 75) covers columns 2 to
  // 76: the border, one blank, the 72 characters and the border (1 + 1 + 72 + 1 = 75), the same
  // span as the corners checked below.
  EXPECT_EQ(s.RowText(12).substr(1, 75), "\xBA " + text + "\xBA");
  EXPECT_EQ(s.At(11, 2).ch, 201);
  EXPECT_EQ(s.At(11, 76).ch, 187);
  EXPECT_EQ(s.RowText(13).substr(62, 14), " press a key \xBC");
  for (int col = 2; col <= 76; ++col) {
    // Every cell of the text row and of the bottom border row, from the left border to the right
    // one, has the same window attribute.
    EXPECT_EQ(s.At(12, col).attr, 78) << col;
    EXPECT_EQ(s.At(13, col).attr, 78) << col;
  }
  // The shadow at the lower right darkens what lies under it.
  EXPECT_EQ(s.At(12, 77).attr, 0x08);
  EXPECT_EQ(s.At(14, 78).attr, 0x08);
  EXPECT_EQ(s.At(14, 4).attr, 0x08);
  EXPECT_EQ(s.At(11, 77).attr, 0x1E);
}

TEST_F(MessageWindowTest, LongTextIsCutAtTheWindowWidth) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('0' + i % 10);
  term.Type("x");
  window.Ask(text);
  const Screen& s = Shown();
  // Text longer than 72 characters keeps only its first 72 after the blank, and the right border
  // still sits at column 76.
  EXPECT_EQ(s.RowText(12).substr(2, 73), " " + text.substr(0, 72));
  EXPECT_EQ(s.At(12, 76).ch, 186);
}

TEST_F(MessageWindowTest, ShortTextAndMonochromeAttributes) {
  // Colours are switched off before mono is built, so that console picks the monochrome
  // attributes. Here the text cell and the border corner both use 112.
  term.colors = false;
  Console mono{term};
  mono.screen.Clear(0x07);
  MessageWindow w{mono, def};
  term.Type("x");
  w.Ask("Hi");
  const Screen& s = term.frames.front();
  EXPECT_EQ(s.RowText(12).substr(1, 5), "\xBA Hi\xBA");
  EXPECT_EQ(s.At(12, 3).attr, 112);
  EXPECT_EQ(s.At(11, 2).attr, 112);
}

// Each case queues one event and asks the same question. y and a left click answer 'Y', n and a
// right click answer 'N', Esc returns 27 and F1 returns 0, and after every answer the screen
// equals the copy taken before.
TEST_F(MessageWindowTest, AnswersAndTheScreenComesBack) {
  const Screen before = con.screen;
  struct Case {
    Event event;
    char answer;
  } cases[] = {
      {Event::Key(KeyOfChar('y')), 'Y'},
      {Event::Key(KeyOfChar('n')), 'N'},
      {Event::Key(kKeyEsc), 27},
      {Event::Key(kKeyF1), 0},
      {Event::Mouse(kMouseLeft, 5, 5), 'Y'},
      {Event::Mouse(kMouseRight, 5, 5), 'N'},
  };
  for (const Case& c : cases) {
    if (c.event.kind == Event::kMouse)
      term.Click(c.event.buttons, c.event.row, c.event.col);
    else
      term.Key(c.event.key);
    EXPECT_EQ(window.Ask(" Printer is ready   y/N "), c.answer);
    EXPECT_TRUE(con.screen == before) << "the screen under the window is restored";
  }
}

// Nobody is there to answer after a stop: "Y/n" must not take its default. The question
// waiting when the stop comes is answered "N", and later ones are not even shown or sounded.
TEST_F(MessageWindowTest, AStopAnswersNoToEveryQuestion) {
  // Suite takes window as its prompter, so MessagePrompt goes through this MessageWindow. SoundOn
  // makes each shown question beep, which is why the sound count shows how many questions actually
  // appeared.
  FakePlatform os;
  Suite suite{os, &window};
  suite.def.SoundOn = 1;
  const Screen before = con.screen;
  // The stop comes before the typed "y", so the first question is still drawn and beeps once but
  // answers 'N' instead of reading the key or taking the Y/n default.
  term.Stop();
  term.Type("y");
  EXPECT_EQ(MessagePrompt(suite, " QNT.Def was modified. Save changes  Y/n "), 'N');
  EXPECT_TRUE(con.screen == before);
  EXPECT_EQ(os.sounds.size(), 1u) << "the beep of the question that was on the screen";
  EXPECT_TRUE(Stopping(suite));

  // Once Stopping is true, later prompts return 'N' straight away. They add no frame and no sound,
  // and the queued "y" stays pending.
  const size_t frames = term.frames.size();
  EXPECT_EQ(MessagePrompt(suite, " Driver L649 was modified, save changes  Y/n "), 'N');
  EXPECT_EQ(MessagePrompt(suite, " Printer is ready   y/N "), 'N');
  EXPECT_EQ(term.frames.size(), frames) << "nothing more is shown";
  EXPECT_EQ(os.sounds.size(), 1u) << "nor sounded";
  EXPECT_EQ(term.Pending(), 1u) << "the key typed after the stop is never read";
}

}  // namespace
}  // namespace qnt
