/*
 * Decodes a Standard MIDI File held in memory into one event list per track, throwing
 * std::runtime_error at the first thing it rejects. read_midi walks the header and then the track
 * chunks in file order, and gives each track a cursor that ends at the track's declared length, so
 * an event cannot read on into the next chunk. Delta times are summed into absolute ticks that
 * start again from zero in each track.
 */
#pragma once
// A Standard MIDI File reader of the tests' own, written from the file format alone: the header,
// the tracks with their delta times and running status, and the events the songbook cares about.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velloran::testing {

struct MidiEvent {
  std::uint64_t tick = 0;   // absolute, from the track's start
  std::uint8_t status = 0;  // 0xFF for meta events
  std::uint8_t meta_type = 0;
  // System exclusive events (0xF0 and 0xF7) keep their payload here too, without the length in
  // front of it.
  std::vector<std::uint8_t> data;  // channel data bytes or the meta event's payload
};

struct MidiRead {
  int format = -1;
  int tracks = 0;
  int division = 0;
  // When read_midi returns, this holds as many lists as the header declared, none empty, since
  // each must finish with its end event.
  std::vector<std::vector<MidiEvent>> track_events;
};

// Reads forward from at up to, but not including, end. It only refers to the vector, which must
// outlive it.
class MidiCursor {
 public:
  MidiCursor(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t end)
      : bytes_(bytes), at_(at), end_(end) {}
  bool done() const { return at_ >= end_; }
  std::uint8_t byte() {
    if (at_ >= end_) throw std::runtime_error("the data ends inside an event");
    return bytes_[at_++];
  }
  std::uint8_t peek() const {
    if (at_ >= end_) throw std::runtime_error("the data ends inside an event");
    return bytes_[at_];
  }
  // Seven bits a byte, highest first, with the top bit set on all but the last: 0x81 0x48 gives (1
  // << 7) | 0x48 = 200.
  std::uint64_t quantity() {
    std::uint64_t value = 0;
    for (int count = 0; count < 4; ++count) {
      const std::uint8_t b = byte();
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return value;
    }
    throw std::runtime_error("a variable-length quantity longer than four bytes");
  }
  std::uint32_t big_endian(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | byte();
    return value;
  }
  std::size_t position() const { return at_; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
  std::size_t end_;
};

inline MidiRead read_midi(const std::vector<std::uint8_t>& bytes) {
  MidiRead read;
  MidiCursor header(bytes, 0, bytes.size());
  if (header.big_endian(4) != 0x4D546864 || header.big_endian(4) != 6)
    throw std::runtime_error("no MThd header of 6 bytes");
  read.format = static_cast<int>(header.big_endian(2));
  read.tracks = static_cast<int>(header.big_endian(2));
  read.division = static_cast<int>(header.big_endian(2));
  std::size_t at = header.position();
  for (int track = 0; track < read.tracks; ++track) {
    MidiCursor chunk(bytes, at, bytes.size());
    if (chunk.big_endian(4) != 0x4D54726B) throw std::runtime_error("no MTrk chunk");
    const std::uint32_t length = chunk.big_endian(4);
    const std::size_t start = chunk.position();
    // Checked before the track's cursor is made, because a cursor tests positions against the end
    // it was given and not against the vector's size.
    if (start + length > bytes.size()) throw std::runtime_error("a track longer than the file");
    MidiCursor events(bytes, start, start + length);
    std::vector<MidiEvent>& list = read.track_events.emplace_back();
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    bool ended = false;
    while (!events.done()) {
      if (ended) throw std::runtime_error("events after the end of track");
      tick += events.quantity();
      MidiEvent event;
      event.tick = tick;
      // Only peeked at: below 0x80 it is already the first data byte of an event that reuses the
      // last channel status, and must stay for the data loop. After 90 3C 40, the bytes 00 3E 40
      // are delta 0 and a second 0x90 event with data 3E 40.
      std::uint8_t status = events.peek();
      if (status & 0x80) {
        events.byte();
      } else {
        if (running == 0) throw std::runtime_error("running status with no status before");
        status = running;
      }
      event.status = status;
      if (status == 0xFF) {
        event.meta_type = events.byte();
        const std::uint64_t size = events.quantity();
        for (std::uint64_t i = 0; i < size; ++i) event.data.push_back(events.byte());
        if (event.meta_type == 0x2F) ended = true;
      } else if (status == 0xF0 || status == 0xF7) {
        const std::uint64_t size = events.quantity();
        for (std::uint64_t i = 0; i < size; ++i) event.data.push_back(events.byte());
      } else {
        running = status;
        const int kind = status >> 4;
        // Program change (0xC) and channel pressure (0xD) carry one data byte, the other channel
        // messages two.
        const int size = (kind == 0xC || kind == 0xD) ? 1 : 2;
        for (int i = 0; i < size; ++i) {
          const std::uint8_t data = events.byte();
          if (data & 0x80) throw std::runtime_error("a data byte with its top bit set");
          event.data.push_back(data);
        }
      }
      list.push_back(std::move(event));
    }
    if (!ended) throw std::runtime_error("a track without its end event");
    at = start + length;
  }
  return read;
}

}  // namespace velloran::testing
