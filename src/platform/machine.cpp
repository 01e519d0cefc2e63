/*
 * Carries out the emulated machine's keyboard, clock, sound timing and random numbers on the state
 * in Machine. Hosts push keys in and the program takes them out in order; an empty buffer makes
 * ReadKey poll the host once. Where a host has no clock, the time is clockStart plus clockSeconds,
 * which Tone and Sleep move on when they have no hook.
 */
#include "platform/machine.h"

#include <chrono>
#include <cmath>
#include <ctime>

// Leaves the host's hooks and clockStart as they are, so a start time is set separately with
// SetVirtualClock.
void InitMachine(Machine& m, DriverKind driver) {
  InitDisplay(m.display);
  m.mouse = MouseDriver{};
  m.mouse.kind = driver;
  m.keyboard.keys.clear();
  m.clockSeconds = 0.0;
  SeedRandom(m, 0);
}

void PollHost(Machine& m, bool pointerPoll) {
  if (m.host.step) m.host.step(pointerPoll);
}

bool PollsAtFramePace(const Machine& m, int emptyPolls) {
  return m.mouse.down[0] || m.mouse.down[1] || !m.keyboard.keys.empty() || emptyPolls <= kSettlePolls;
}

int WaitLimitMs(const Machine& m, int emptyPolls, bool hostBusy) {
  if (hostBusy || PollsAtFramePace(m, emptyPolls)) return kFrameMs;
  return m.clockShown ? MsToNextSecond() : -1;
}

int MsToNextSecond() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // At 250 ms past a second this gives 751; the result lies between 2 and 1001.
  return static_cast<int>(1000 - ms % 1000) + 1;
}

const KeyName* KeyNamed(std::string_view name) {
  for (const KeyName& k : Keyboard::kNames)
    if (k.name == name) return &k;
  return nullptr;
}

std::string ReadKey(Machine& m) {
  // The host's step may push a key, which is then returned by this same call.
  if (m.keyboard.keys.empty()) PollHost(m, false);
  return TakeWaitingKey(m);
}

void PushKey(Machine& m, std::string key) { m.keyboard.keys.push_back(std::move(key)); }

std::string TakeWaitingKey(Machine& m) {
  std::deque<std::string>& keys = m.keyboard.keys;
  if (keys.empty()) return {};
  std::string key = keys.front();
  keys.pop_front();
  return key;
}

void PushHostKey(Machine& m, std::string key) {
  if (m.keyboard.keys.size() < Keyboard::kTypeAhead) PushKey(m, std::move(key));
}

void PushKeys(Machine& m, std::string_view text, size_t limit) {
  for (size_t i = 0; i < text.size() && m.keyboard.keys.size() < limit;) {
    size_t start = i;
    DecodeUtf8(text, i);
    PushKey(m, std::string(text.substr(start, i - start)));
  }
}

void PushHostText(Machine& m, std::string_view text) {
  m.keyboard.composing.clear();
  // Checked once, before the loop, so that a text once begun goes in whole even if it passes the
  // limit.
  if (m.keyboard.keys.size() >= Keyboard::kTypeAhead) return;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t c = DecodeUtf8(text, i);
    // Leaves out the control characters below 0x20, DEL, and 0x80 to 0x9F.
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) PushKey(m, std::string(text.substr(start, i - start)));
  }
}

void SetComposingText(Machine& m, std::string_view text) { m.keyboard.composing = text; }

void Tone(Machine& m, int hz, double ticks) {
  double seconds = ticks / 18.2;
  if (m.host.tone) {
    m.host.tone(hz, seconds);
  } else {
    m.clockSeconds += seconds;
  }
}

void Sleep(Machine& m, double seconds) {
  if (m.host.sleep) {
    m.host.sleep(seconds);
  } else {
    m.clockSeconds += seconds;
  }
}

LocalTime AddSeconds(const LocalTime& t, double seconds) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  // Rounds to the nearest whole second, so 2.4 adds 2 and 2.5 adds 3; timegm carries the excess
  // into minutes, hours and days.
  tm.tm_sec = t.second + static_cast<int>(std::floor(seconds + 0.5));
  tm.tm_isdst = 0;
  // timegm normalises the fields without any time zone.
  std::time_t s = timegm(&tm);
  std::tm out{};
  gmtime_r(&s, &out);
  return LocalTime{out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec};
}

LocalTime ClockNow(Machine& m) {
  if (m.host.now) return m.host.now();
  return AddSeconds(m.clockStart, m.clockSeconds);
}

void SetVirtualClock(Machine& m, const LocalTime& t) {
  m.clockStart = t;
  // Time elapsed before the change would otherwise be added to the new start.
  m.clockSeconds = 0.0;
}

void SeedRandom(Machine& m, int16_t seed) {
  // Spread the 16 bits over the state; xorshift needs a non-zero state.
  uint32_t s = static_cast<uint16_t>(seed);
  s = (s + 0x9E3779B9u) * 0x85EBCA6Bu;
  s ^= s >> 13;
  m.randomState = s ? s : 0x6D2B79F5u;
}

float RandomReal(Machine& m) {
  uint32_t x = m.randomState;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  m.randomState = x;
  // A float holds 24 bits exactly, so the largest value is 16777215/16777216; all 32 bits could
  // round up to 1.
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}
