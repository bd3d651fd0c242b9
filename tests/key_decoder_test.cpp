// Terminal input bytes to BIOS keystrokes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace velloran::testing {
namespace {

using platform::KeyCode;
using namespace platform::terminal;

// Times passed to the decoder count nanoseconds, the unit of lone_escape_ns, so tests can add the
// two directly.
constexpr std::int64_t ms = 1'000'000;

struct KeyCase {
  const char* name;
  std::vector<std::string> reads;  // one read each, 1 ms apart
  // The BIOS pair of character and scan code. Character 0 marks a key known by its scan code
  // alone, such as an arrow; scan 0 marks a character that came as text with no key behind it,
  // such as 0x82 for the UTF-8 bytes C3 A9.
  std::vector<KeyCode> keys;
};

// Feeds the reads through one decoder, so a sequence cut between reads has to survive in its
// state. The pause call 1 ms after each read must leave an unfinished sequence pending; the split
// case would otherwise yield an Esc and loose characters.
std::vector<KeyCode> decode(const std::vector<std::string>& reads, bool pause_after = true) {
  KeyDecoder decoder;
  KeyQueue queue;
  std::int64_t now = 1000 * ms;
  for (const std::string& bytes : reads) {
    decode_bytes(decoder, bytes, now, queue);
    now += ms;
    decode_pause(decoder, now, queue);
  }
  // Ends what is still pending. A lone Esc read at 1000 ms is followed by a pause call at 1001 ms,
  // too early, and by this one at 1001 ms plus lone_escape_ns, which turns it into a key.
  if (pause_after) decode_pause(decoder, now + lone_escape_ns, queue);
  std::vector<KeyCode> keys;
  while (!queue.empty()) keys.push_back(queue.pop());
  return keys;
}

// Turns keys into text so that a failed comparison prints readable pairs: the key {'a', 0x1E}
// becomes "(97,30)", both numbers in decimal.
std::string describe(const std::vector<KeyCode>& keys) {
  std::string text;
  for (const KeyCode& key : keys) {
    text.append("(").append(std::to_string(key.character)).append(",");
    text.append(std::to_string(key.scan)).append(")");
  }
  return text;
}

// Where a literal is split, as in "\x1b" "1", the split is needed: a hex escape in C++ takes every
// hex digit that follows, so a joined "\x1b1" would be one oversized escape instead of Esc and
// '1'. Letters a to f are caught the same way. A dropped sequence is followed by an ordinary key
// in several cases, which shows that decoding resumes at the right byte.
const KeyCase key_cases[] = {
    {"letters digits and space", {"aZ5 "}, {{'a', 0x1E}, {'Z', 0x2C}, {'5', 0x06}, {' ', 0x39}}},
    {"enter backspace tab",
     {"\r", "\x7f", "\b", "\t"},
     {{13, 0x1C}, {8, 0x0E}, {8, 0x0E}, {9, 0x0F}}},
    {"ctrl letters as ordinary keys",
     {"\x03\x1a\x13\x11"},
     {{3, 0x2E}, {26, 0x2C}, {19, 0x1F}, {17, 0x10}}},
    {"lone esc after the pause", {"\x1b"}, {{27, 0x01}}},
    {"two escs", {"\x1b\x1b"}, {{27, 0x01}, {27, 0x01}}},
    {"esc then a key without an alt form",
     {"\x1b\x03\x1b\xc3\xa9"},
     {{27, 0x01}, {3, 0x2E}, {27, 0x01}, {0x82, 0}}},
    {"arrows csi", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {{0, 72}, {0, 80}, {0, 77}, {0, 75}}},
    {"arrows ss3", {"\x1bOA\x1bOD"}, {{0, 72}, {0, 75}}},
    {"home end xterm and vt",
     {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1b[7~\x1b[8~"},
     {{0, 0x47}, {0, 0x4F}, {0, 0x47}, {0, 0x4F}, {0, 0x47}, {0, 0x47}, {0, 0x4F}}},
    {"editing keys",
     {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
     {{0, 0x52}, {0, 0x53}, {0, 0x49}, {0, 0x51}}},
    {"f1 to f4 ss3 and csi",
     {"\x1bOP\x1bOS\x1b[11~\x1b[14~"},
     {{0, 0x3B}, {0, 0x3E}, {0, 0x3B}, {0, 0x3E}}},
    {"f5 to f12",
     {"\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"},
     {{0, 0x3F}, {0, 0x40}, {0, 0x44}, {0, 0x85}, {0, 0x86}}},
    {"linux console f1 f5", {"\x1b[[A\x1b[[E"}, {{0, 0x3B}, {0, 0x3F}}},
    {"modifiers",
     {"\x1b[1;5D\x1b[1;3A\x1b[1;2P\x1b[5;5~\x1b[15;3~\x1b[24;2~"},
     {{0, 0x73}, {0, 0x98}, {0, 0x54}, {0, 0x84}, {0, 0x6C}, {0, 0x88}}},
    {"rxvt modifiers",
     {"\x1b[2$\x1b[5^\x1bOd\x1b[a"},
     {{0, 0x52}, {0, 0x84}, {0, 0x73}, {0, 0x48}}},
    {"shift tab", {"\x1b[Z"}, {{0, 0x0F}}},
    {"alt letters and digits",
     {"\x1bx\x1bQ\x1b"
      "1"},
     {{0, 0x2D}, {0, 0x10}, {0, 0x78}}},
    {"alt bracket after the pause", {"\x1b["}, {{0, 0x1A}}},
    {"keypad application mode", {"\x1bOM\x1bOq\x1bOk"}, {{13, 0x1C}, {'1', 0x02}, {'+', 0x0D}}},
    {"utf8 text as code page 437",
     {"\xc3\xa9\xe2\x94\x80\xe2\x98\xba"},
     {{0x82, 0}, {0xC4, 0}, {0x01, 0}}},
    {"utf8 without a code page 437 form dropped",
     {"\xe2\x82\xac"
      "a"},
     {{'a', 0x1E}}},
    {"invalid utf8 dropped",
     {"\xff\xc3"
      "a\x80"
      "b"},
     {{'a', 0x1E}, {'b', 0x30}}},
    {"overlong utf8 dropped",
     {"\xe0\x81\x81"
      "c"},
     {{'c', 0x2E}}},
    {"split across reads",
     {"\x1b", "[", "1", ";", "5", "C", "\xe2", "\x94", "\x80"},
     {{0, 0x74}, {0xC4, 0}}},
    {"unknown sequences dropped whole",
     {"\x1b[99~x\x1b[?1;2c\x1b[200~y\x1bO5ez\x1b[1;2;3;4;5;6;7;8;9;10Z!"},
     {{'x', 0x2D}, {'y', 0x15}, {'z', 0x2C}, {'!', 0x02}}},
    {"sequence cut by a control byte", {"\x1b[1;\r"}, {{13, 0x1C}}},
    {"overlong sequence dropped", {"\x1b[" + std::string(100, '1') + "~q"}, {{'q', 0x10}}},
};

class KeyDecoderCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderCases, Keys) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(describe(decode(c.reads)), describe(c.keys)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderCases, ::testing::ValuesIn(key_cases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // "shift tab" becomes "shift_tab". Two cases must still differ after
                           // the replacement, since duplicate names are refused.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // isalnum is undefined for negative values, and plain char may be
                             // signed, hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// Pins the boundary: with the Esc read at time 0, one nanosecond before lone_escape_ns yields
// nothing and lone_escape_ns itself yields the key. Afterwards no deadline is left, so a caller
// has nothing more to wait for.
TEST(KeyDecoder, LoneEscWaitsForItsPauseAndNoLonger) {
  KeyDecoder decoder;
  KeyQueue queue;
  decode_bytes(decoder, "\x1b", 0, queue);
  ASSERT_EQ(decoder_deadline(decoder), lone_escape_ns);
  decode_pause(decoder, lone_escape_ns - 1, queue);
  EXPECT_TRUE(queue.empty());
  decode_pause(decoder, lone_escape_ns, queue);
  ASSERT_FALSE(queue.empty());
  EXPECT_EQ(queue.pop(), (KeyCode{27, 1}));
  EXPECT_EQ(decoder_deadline(decoder), std::nullopt);
}

// The pause call comes first at the same 20 ms, so it must leave the Esc pending for the "[A" that
// follows. A count of 1 rules out a stray Esc key before the arrow.
TEST(KeyDecoder, EscThenSequenceInTimeIsTheKeyOfTheSequence) {
  KeyDecoder decoder;
  KeyQueue queue;
  decode_bytes(decoder, "\x1b", 0, queue);
  decode_pause(decoder, 20 * ms, queue);
  decode_bytes(decoder, "[A", 20 * ms, queue);
  ASSERT_EQ(queue.count, 1u);
  EXPECT_EQ(queue.pop(), (KeyCode{0, 72}));
}

TEST(KeyDecoder, TypedAheadKeysAreKeptInOrder) {
  KeyDecoder decoder;
  KeyQueue queue;
  std::string typed;
  // Runs through the alphabet over and over, so a lost or swapped key shows up as a wrong letter:
  // key 27 must be 'b'.
  for (int i = 0; i < 600; ++i) typed += static_cast<char>('a' + i % 26);
  decode_bytes(decoder, typed, 0, queue);
  ASSERT_EQ(queue.count, 600u);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(queue.pop().character, 'a' + i % 26);
}

// A queue with `free` places left, filled with 'x' keys.
KeyQueue queue_with_room(std::size_t free) {
  // If free is at least the queue's whole capacity, the loop does not run and the queue comes back
  // empty.
  KeyQueue queue;
  while (queue.room() > free) queue.push({'x', 0x2D});
  return queue;
}

// Drops the oldest keys, such as the 'x' filling, until n remain, then takes those out too. The
// queue is empty on return.
std::vector<KeyCode> last_keys(KeyQueue& queue, std::size_t n) {
  while (queue.count > n) queue.pop();
  std::vector<KeyCode> keys;
  while (!queue.empty()) keys.push_back(queue.pop());
  return keys;
}

// A full queue takes no byte, and a byte that completes two keys (an Esc that was a key of its
// own, and a Ctrl key after it) waits until both fit: no key is ever dropped.
TEST(KeyDecoderFullQueue, ABytesKeysAreTakenOnlyWhenTheyAllFit) {
  struct Case {
    const char* name;
    std::size_t room;
    std::size_t taken;  // of "\x01z"
  };
  for (const Case c : {Case{"no room", 0, 0}, Case{"room for one", 1, 0},
                       Case{"room for two", 2, 1}, Case{"room for three", 3, 2}}) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    // Gives the Esc itself a queue with room, since even a byte that completes no key yet is
    // refused by a full queue.
    KeyQueue queue = queue_with_room(1024);
    ASSERT_EQ(decode_bytes(decoder, "\x1b", 0, queue), 1u);
    // Swaps the queue under the decoder, which keeps its pending Esc. The byte 0x01 then completes
    // two keys and 'z' one, so room for one takes no byte, room for two takes one and room for
    // three takes both.
    queue = queue_with_room(c.room);
    const std::size_t before = queue.count;
    EXPECT_EQ(decode_bytes(decoder, "\x01z", ms, queue), c.taken);
    // The first byte taken also releases the Esc, hence one key more than bytes: two bytes make
    // three keys.
    EXPECT_EQ(queue.count - before, c.taken == 0 ? 0u : c.taken + 1);
    EXPECT_EQ(decoder.length, c.taken == 0 ? 1u : 0u) << "the Esc stays pending";
    // Once keys are taken, the rest goes in, every key in order.
    std::vector<KeyCode> keys = last_keys(queue, queue.count - before);
    const std::string rest = std::string("\x01z").substr(c.taken);
    // last_keys has emptied the queue, so the remaining bytes all fit. With both bytes already
    // taken, rest is empty and the expected result is 0.
    EXPECT_EQ(decode_bytes(decoder, rest, 2 * ms, queue), rest.size());
    for (const KeyCode& key : last_keys(queue, queue.count)) keys.push_back(key);
    EXPECT_EQ(describe(keys), describe({{27, 0x01}, {1, 0x1E}, {'z', 0x2C}}));
  }
}

TEST(KeyDecoderFullQueue, ALoneEscWaitsForRoomInsteadOfBeingDropped) {
  KeyDecoder decoder;
  KeyQueue queue;
  decode_bytes(decoder, "\x1b", 0, queue);
  queue = queue_with_room(0);
  decode_pause(decoder, lone_escape_ns, queue);
  // The deadline has passed but there is no place for the key, so the Esc stays in the decoder
  // until a later pause call finds room.
  EXPECT_EQ(decoder.length, 1u);
  queue.pop();
  decode_pause(decoder, lone_escape_ns + ms, queue);
  EXPECT_EQ(decoder.length, 0u);
  EXPECT_EQ(describe(last_keys(queue, 1)), describe({{27, 0x01}}));
}

}  // namespace
}  // namespace velloran::testing
