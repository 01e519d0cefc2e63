// Keyboard, tone, sleep, clock and random numbers of the machine.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/machine.h"

namespace {

TEST(KeyboardTest, ReadKeyNeverWaitsAndAsksTheHostOnlyWhenEmpty) {
  Machine m;
  InitMachine(m, DriverKind::Standard);
  int steps = 0;
  m.host.step = [&](bool pointerPoll) {
    ++steps;
    EXPECT_FALSE(pointerPoll);
  };
  EXPECT_EQ(ReadKey(m), "");
  EXPECT_EQ(steps, 1);
  PushKey(m, "a");
  PushKey(m, "\xE6\xBC\xA2");
  PushKey(m, std::string("\0\x53", 2));
  EXPECT_EQ(ReadKey(m), "a");
  EXPECT_EQ(ReadKey(m), "\xE6\xBC\xA2");
  EXPECT_EQ(ReadKey(m), std::string("\0\x53", 2));
  EXPECT_EQ(steps, 1) << "keys waiting: no step";
  // A key the host delivers during the step is returned by the same call.
  m.host.step = [&](bool) { PushKey(m, "\r"); };
  EXPECT_EQ(ReadKey(m), "\r");
}

TEST(KeyboardTest, HostKeysWaitAtMostTheTypeAheadAndScriptKeysAll) {
  Machine m;
  InitMachine(m, DriverKind::Standard);
  for (int k = 0; k < 20; ++k) PushHostKey(m, std::string(1, static_cast<char>('a' + k)));
  EXPECT_EQ(m.keyboard.keys.size(), Keyboard::kTypeAhead);
  EXPECT_EQ(ReadKey(m), "a");
  PushHostKey(m, "z");
  EXPECT_EQ(m.keyboard.keys.back(), "z") << "room again after a key was read";
  for (int k = 0; k < 20; ++k) PushKey(m, "x");
  EXPECT_EQ(m.keyboard.keys.size(), Keyboard::kTypeAhead + 20);
}

// What the window's SDL_TEXTINPUT and SDL_TEXTEDITING and the browser's
// committed text become: a committed word goes in whole while a key has room,
// one key a character, control characters left out; composing is shown
// until the commit.
TEST(KeyboardTest, CommittedTextGoesInWholeAndEndsTheComposition) {
  Machine m;
  InitMachine(m, DriverKind::Standard);
  SetComposingText(m, "がいじ");
  EXPECT_EQ(m.keyboard.composing, "がいじ");
  for (int k = 0; k < 10; ++k) PushHostKey(m, "a");
  const std::string word = "外字一二三四五六七八九十\r\x1b\xC2\x85\xF0\xA0\xAE\x9F";  // 12 kanji, CR, ESC, NEL, 𠮟
  PushHostText(m, word);
  EXPECT_EQ(m.keyboard.composing, "");
  ASSERT_EQ(m.keyboard.keys.size(), 23u) << "10 keys and 13 characters, past the type-ahead";
  EXPECT_EQ(m.keyboard.keys[10], "外");
  EXPECT_EQ(m.keyboard.keys[21], "十");
  EXPECT_EQ(m.keyboard.keys[22], "\xF0\xA0\xAE\x9F");
  // A full buffer takes no more text.
  PushHostText(m, "字");
  EXPECT_EQ(m.keyboard.keys.size(), 23u);
}

TEST(ClockTest, ToneAndSleepMoveTheVirtualClock) {
  Machine m;
  InitMachine(m, DriverKind::Standard);
  SetVirtualClock(m, LocalTime{1996, 12, 31, 23, 59, 58});
  Tone(m, 600, 18.2);
  LocalTime t = ClockNow(m);
  EXPECT_EQ(t.second, 59) << "18.2 ticks are one second";
  Sleep(m, 1);
  t = ClockNow(m);
  EXPECT_EQ(t.year, 1997);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.second, 0);
  // The nearest second: 2.4 ticks are 0.13 s.
  Tone(m, 200, 2.4);
  EXPECT_EQ(ClockNow(m).second, 0);
}

TEST(ClockTest, AHostClockWins) {
  Machine m;
  InitMachine(m, DriverKind::Standard);
  double toned = 0;
  m.host.tone = [&](int hz, double seconds) {
    EXPECT_EQ(hz, 440);
    toned += seconds;
  };
  m.host.now = [] { return LocalTime{2001, 2, 3, 4, 5, 6}; };
  Tone(m, 440, 9.1);
  EXPECT_NEAR(toned, 0.5, 1e-9);
  EXPECT_EQ(ClockNow(m).year, 2001);
}

TEST(RandomTest, ASeedFixesTheSequenceOfRealsInZeroToOne) {
  Machine a, b;
  InitMachine(a, DriverKind::Standard);
  InitMachine(b, DriverKind::Standard);
  for (int16_t seed : {int16_t{0}, int16_t{1}, int16_t{-1}, int16_t{12345}}) {
    SeedRandom(a, seed);
    SeedRandom(b, seed);
    std::set<float> seen;
    for (int k = 0; k < 1000; ++k) {
      float x = RandomReal(a);
      EXPECT_EQ(x, RandomReal(b));
      EXPECT_GE(x, 0.0f);
      EXPECT_LT(x, 1.0f);
      seen.insert(x);
    }
    EXPECT_GT(seen.size(), 990u) << seed;
  }
  SeedRandom(a, 1);
  SeedRandom(b, 2);
  EXPECT_NE(RandomReal(a), RandomReal(b));
}

}  // namespace
