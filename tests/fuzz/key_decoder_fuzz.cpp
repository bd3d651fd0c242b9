// Any byte stream into the key decoder, cut into reads at any points and with any pauses between
// them. Checks: nothing crashes; no byte makes more than one key; a key is never empty; the keys
// do not depend on where a stream without pauses is cut; a long enough pause leaves nothing
// pending.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using velloran::platform::KeyCode;
using namespace velloran::platform::terminal;

void require(bool condition) {
  if (!condition) std::abort();
}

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
  for (std::size_t at = 0; at < stream.size(); at += KeyQueue::capacity) {
    decode_bytes(decoder, std::string_view(stream).substr(at, KeyQueue::capacity), 0, queue);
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
  const std::size_t reads = input.ConsumeIntegralInRange<std::size_t>(1, 16);
  std::vector<std::size_t> cuts;
  std::vector<std::int64_t> gaps;  // before each read after the first
  for (std::size_t i = 0; i < reads; ++i) {
    cuts.push_back(input.ConsumeIntegralInRange<std::size_t>(0, 64));
    gaps.push_back(input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(0, 60'000'000)
                                       : 0);
  }
  const std::string stream = input.ConsumeRemainingBytesAsString();

  // Reads at the cuts; the last takes the rest.
  KeyDecoder decoder;
  KeyQueue queue;
  std::vector<KeyCode> keys;
  std::int64_t now = 1'000'000'000;
  bool paused = false;  // a gap long enough to settle an Esc came between two reads
  std::size_t at = 0;
  for (std::size_t i = 0; i < reads; ++i) {
    const std::size_t length =
        i + 1 == reads ? stream.size() - at : std::min(cuts[i], stream.size() - at);
    if (i > 0) {
      now += gaps[i];
      if (decoder.length != 0 && now - decoder.last_byte_ns >= lone_escape_ns) paused = true;
      decode_pause(decoder, now, queue);
      if (const auto deadline = decoder_deadline(decoder)) require(*deadline > now);
    }
    for (std::size_t part = 0; part < length; part += KeyQueue::capacity) {
      const std::size_t n = std::min(length - part, KeyQueue::capacity);
      require(queue.room() >= n);  // every byte makes at most one key
      decode_bytes(decoder, std::string_view(stream).substr(at + part, n), now, queue);
      for (const KeyCode& key : drain(queue)) keys.push_back(key);
    }
    at += length;
  }
  decode_pause(decoder, now + lone_escape_ns, queue);
  for (const KeyCode& key : drain(queue)) keys.push_back(key);
  require(!decoder_deadline(decoder));
  require(decoder.length == 0);

  require(keys.size() <= stream.size());
  for (const KeyCode& key : keys) require(key.character != 0 || key.scan != 0);
  if (!paused) require(keys == decode_at_once(stream));
  return 0;
}
