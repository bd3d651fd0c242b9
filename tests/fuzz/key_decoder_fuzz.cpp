// Any byte stream into the key decoder, cut into reads at any points and with any pauses between
// them, the queue filling up when the program is slow to take keys. Checks: nothing crashes; no
// byte makes more than one key; a key is never empty; no key is lost to a full queue (the keys do
// not depend on where a stream without pauses is cut, nor on how full the queue was); a long
// enough pause leaves nothing pending.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_require.h"
#include "platform/terminal/key_decoder.h"

namespace {

using velloran::platform::KeyCode;
using namespace velloran::platform::terminal;

std::vector<KeyCode> drain(KeyQueue& queue) {
  std::vector<KeyCode> keys;
  while (!queue.empty()) keys.push_back(queue.pop());
  return keys;
}

// The whole stream in one read at one moment, then a pause long enough to settle an Esc.
std::vector<KeyCode> decode_at_once(const std::string& stream) {
  KeyDecoder decoder;
  KeyQueue queue;
  std::vector<KeyCode> keys;
  for (std::size_t at = 0; at < stream.size();) {
    at += decode_bytes(decoder, std::string_view(stream).substr(at, KeyQueue::capacity), 0, queue);
    for (const KeyCode& key : drain(queue)) keys.push_back(key);
  }
  decode_pause(decoder, lone_escape_ns, queue);
  for (const KeyCode& key : drain(queue)) keys.push_back(key);
  require(!decoder_deadline(decoder));
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  struct Read {
    std::size_t length;
    std::int64_t gap_ns;    // before it
    std::size_t taken = 0;  // keys the program takes after it (all at the end)
  };
  std::vector<Read> reads(input.ConsumeIntegralInRange<std::size_t>(1, 16));
  for (Read& read : reads) {
    read.length = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    read.gap_ns =
        input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(0, 60'000'000) : 0;
    read.taken = input.ConsumeIntegralInRange<std::size_t>(0, KeyQueue::capacity);
  }
  const std::string stream = input.ConsumeRemainingBytesAsString();

  // As the terminal reads: never more bytes than the queue has room for, a pause check after
  // each read, keys taken by the program now and then.
  KeyDecoder decoder;
  KeyQueue queue;
  std::vector<KeyCode> keys;
  const auto take = [&](std::size_t n) {
    for (; n > 0 && !queue.empty(); --n) keys.push_back(queue.pop());
  };
  std::int64_t now = 1'000'000'000;
  bool paused = false;  // a pause long enough to settle an Esc came while bytes were pending
  std::size_t at = 0;
  for (std::size_t i = 0; i < reads.size(); ++i) {
    now += reads[i].gap_ns;
    std::size_t left =
        i + 1 == reads.size() ? stream.size() - at : std::min(reads[i].length, stream.size() - at);
    while (left > 0 || i + 1 == reads.size()) {
      if (decoder.length != 0 && now - decoder.last_byte_ns >= lone_escape_ns) paused = true;
      const std::size_t n = std::min(left, queue.room());
      const std::size_t before = queue.count;
      const std::size_t pending = decoder.length;
      const std::size_t taken =
          decode_bytes(decoder, std::string_view(stream).substr(at, n), now, queue);
      // A byte is left only when its keys would not fit.
      require(taken == n || queue.room() < 2);
      decode_pause(decoder, now, queue);
      // Every byte makes at most one key, and a pending one makes it only once.
      require(queue.count - before + decoder.length <= taken + pending);
      if (const auto deadline = decoder_deadline(decoder); deadline && queue.room() > 0) {
        require(*deadline > now);
      }
      at += taken;
      left -= taken;
      if (left == 0) break;
      take(queue.count);  // the queue was full: the program must take keys before more are read
    }
    take(reads[i].taken);
  }
  decode_pause(decoder, now + lone_escape_ns, queue);
  take(queue.count);
  require(!decoder_deadline(decoder));
  require(decoder.length == 0);
  require(at == stream.size());

  require(keys.size() <= stream.size());
  for (const KeyCode& key : keys) require(key.character != 0 || key.scan != 0);
  if (!paused) require(keys == decode_at_once(stream));
  return 0;
}
