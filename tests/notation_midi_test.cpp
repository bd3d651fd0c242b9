// The MIDI files of the songbook, read back by the tests' own reader: every note of every song on
// and off at the player's own ticks, the tempo that makes a MIDI tick one player tick, and the
// words as lyric events at their notes' onsets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/song_content.h"
#include "app/catalogue/sung_words.h"
#include "cli/notation/midi_file.h"
#include "cli/notation/score.h"
#include "made_lyrics.h"
#include "midi_reader.h"
#include "music/music_string.h"
#include "tool_run.h"

namespace velloran::testing {
namespace {

using cli::notation::Lyric;
using cli::notation::ScoreNote;
using cli::notation::Syllabic;

struct SoundedNote {
  std::uint64_t on = 0;
  std::uint64_t off = 0;
  int key = 0;
  friend bool operator==(const SoundedNote&, const SoundedNote&) = default;
};

std::ostream& operator<<(std::ostream& out, const SoundedNote& note) {
  return out << "key " << note.key << " " << note.on << "-" << note.off;
}

// What the player does with the song, straight from the interpreter: the sounding part of each
// note, at the key whose octave and semitone give its divisor; the tune played `times` over.
std::vector<SoundedNote> player_notes(const app::SongRecord& song, int times = 1) {
  std::vector<SoundedNote> notes;
  music::MusicState state;
  std::uint64_t tick = 0;
  for (int time = 0; time < times; ++time)
    for (std::string_view phrase : song.melody) {
      for (const music::NoteEntry& entry : music::interpret_music(phrase, state).notes) {
        if (entry.tone_divisor != music::rest_divisor) {
          int key = -1;
          for (int octave = 0; octave <= 6; ++octave)
            for (int semitone = 0; semitone < 12; ++semitone)
              if ((music::note_divisor_table[semitone] >> octave) == entry.tone_divisor)
                key = 12 * (octave + 3) + semitone;
          notes.push_back({tick, tick + entry.sounding_ticks, key});
        }
        tick += entry.sounding_ticks + entry.silent_ticks;
      }
    }
  return notes;
}

std::vector<SoundedNote> file_notes(const MidiRead& read, std::size_t track = 0) {
  std::vector<SoundedNote> notes;
  std::vector<std::size_t> open(128, SIZE_MAX);
  for (const MidiEvent& event : read.track_events.at(track)) {
    const int kind = event.status >> 4;
    if (kind == 0x9 && event.data[1] > 0) {
      EXPECT_EQ(open[event.data[0]], SIZE_MAX) << "key " << int(event.data[0]) << " struck twice";
      open[event.data[0]] = notes.size();
      notes.push_back({event.tick, 0, event.data[0]});
    } else if (kind == 0x8 || kind == 0x9) {
      EXPECT_NE(open[event.data[0]], SIZE_MAX)
          << "key " << int(event.data[0]) << " released unstruck";
      if (open[event.data[0]] == SIZE_MAX) continue;
      notes[open[event.data[0]]].off = event.tick;
      open[event.data[0]] = SIZE_MAX;
    }
  }
  return notes;
}

std::vector<const MidiEvent*> metas(const MidiRead& read, std::uint8_t type,
                                    std::size_t track = 0) {
  std::vector<const MidiEvent*> found;
  for (const MidiEvent& event : read.track_events.at(track))
    if (event.status == 0xFF && event.meta_type == type) found.push_back(&event);
  return found;
}

TEST(MidiFile, EveryNoteOfEverySongSoundsOnThePlayersTicks) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok()) << score.problem().message;
    const MidiRead read = read_midi(cli::notation::midi_file(*score));
    EXPECT_EQ(read.format, 0);
    ASSERT_EQ(read.tracks, 1);
    // Once for each stanza, or once for a song whose words are not set.
    const int times = std::max(1, score->stanza_count);
    EXPECT_EQ(file_notes(read), player_notes(song, times));
    // The track lasts as long as the melodies, the last silent part included.
    const auto end = metas(read, 0x2F);
    ASSERT_EQ(end.size(), 1u);
    music::MusicState state;
    std::uint64_t ticks = 0;
    for (int time = 0; time < times; ++time)
      for (std::string_view phrase : song.melody)
        for (const auto& entry : music::interpret_music(phrase, state).notes)
          ticks += entry.sounding_ticks + entry.silent_ticks;
    EXPECT_EQ(end[0]->tick, ticks);
    const auto programs = [&] {
      std::vector<int> found;
      for (const MidiEvent& event : read.track_events[0])
        if ((event.status >> 4) == 0xC) found.push_back(event.data[0]);
      return found;
    }();
    EXPECT_EQ(programs, std::vector<int>{80});
  }
}

// By default a piano's tuning: no pitch bend and no bend range anywhere, so that a keyboard
// playing along is in tune with the file.
TEST(MidiFile, TheKeysAreInEqualTuningByDefault) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    for (auto parts :
         {cli::notation::MidiParts::tune, cli::notation::MidiParts::with_accompaniment})
      for (const auto& events :
           read_midi(
               cli::notation::midi_file(*score, cli::notation::MidiWords::lyric_events, parts))
               .track_events)
        for (const MidiEvent& event : events) {
          EXPECT_NE(event.status >> 4, 0xE) << "a pitch bend at tick " << event.tick;
          EXPECT_NE(event.status >> 4, 0xB) << "a controller at tick " << event.tick;
        }
  }
}

// With the speaker's tuning, the keys bent to its own tones: every note of every song sounds at
// 1193180 / divisor Hz to within a tenth of a cent, with the bend range set to two semitones
// first.
TEST(MidiFile, EveryNoteSoundsAtTheSpeakersFrequencyWhenAsked) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    const MidiRead read = read_midi(cli::notation::midi_file(
        *score, cli::notation::MidiWords::lyric_events, cli::notation::MidiParts::tune,
        cli::notation::MidiTuning::speaker));
    std::vector<double> frequencies;
    int bend = 8192;
    std::vector<int> rpn_and_range;
    for (const MidiEvent& event : read.track_events.at(0)) {
      const int kind = event.status >> 4;
      if (kind == 0xB) {
        rpn_and_range.push_back(event.data[0]);
        rpn_and_range.push_back(event.data[1]);
      }
      if (kind == 0xE) bend = event.data[0] | (event.data[1] << 7);
      if (kind == 0x9 && event.data[1] > 0) {
        EXPECT_EQ(rpn_and_range, (std::vector<int>{101, 0, 100, 0, 6, 2, 38, 0}));
        const double semitones = event.data[0] - 69 + 2.0 * (bend - 8192) / 8192.0;
        frequencies.push_back(440.0 * std::pow(2.0, semitones / 12.0));
      }
    }
    std::vector<double> speaker;
    music::MusicState state;
    for (int time = 0; time < std::max(1, score->stanza_count); ++time)
      for (std::string_view phrase : song.melody)
        for (const auto& entry : music::interpret_music(phrase, state).notes)
          if (entry.tone_divisor != music::rest_divisor)
            speaker.push_back(1193180.0 / entry.tone_divisor);
    ASSERT_EQ(frequencies.size(), speaker.size());
    for (std::size_t i = 0; i < speaker.size(); ++i)
      EXPECT_NEAR(1200.0 * std::log2(frequencies[i] / speaker[i]), 0.0, 0.1) << "note " << i + 1;
  }
}

TEST(MidiFile, OneTickLastsOnePlayerTick) {
  const double player_tick_us = 2048.0 / 1193180.0 * 1e6;
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    const MidiRead read = read_midi(cli::notation::midi_file(*score));
    const auto tempos = metas(read, 0x51);
    ASSERT_EQ(tempos.size(), 1u);
    EXPECT_EQ(tempos[0]->tick, 0u);
    const auto& d = tempos[0]->data;
    ASSERT_EQ(d.size(), 3u);
    const double us_per_quarter = (d[0] << 16) | (d[1] << 8) | d[2];
    // Rounded to the microsecond per quarter: at most half a microsecond off per quarter note.
    EXPECT_LE(std::abs(us_per_quarter - player_tick_us * read.division), 0.5);
    // A quarter note of the song is one beat of the file.
    EXPECT_EQ(read.division, score->whole_note_ticks / 4);
  }
}

TEST(MidiFile, SignaturesFollowTheCatalogue) {
  struct Case {
    int song;
    std::vector<std::uint8_t> time;
    std::vector<std::uint8_t> key;
  };
  const Case cases[] = {
      {1, {4, 2, 24, 8}, {0xFF, 0}},   // F major, 4/4
      {3, {4, 2, 24, 8}, {2, 0}},      // D major, 4/4
      {10, {4, 2, 24, 8}, {0, 0}},     // C major, 4/4
      {25, {6, 3, 36, 8}, {0xFF, 1}},  // D minor, 6/8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("song " + std::to_string(c.song));
    const auto score = cli::notation::score_of(app::song_record(c.song));
    ASSERT_TRUE(score.ok());
    const MidiRead read = read_midi(cli::notation::midi_file(*score));
    ASSERT_EQ(metas(read, 0x58).size(), 1u);
    EXPECT_EQ(metas(read, 0x58)[0]->data, c.time);
    ASSERT_EQ(metas(read, 0x59).size(), 1u);
    EXPECT_EQ(metas(read, 0x59)[0]->data, c.key);
    ASSERT_EQ(metas(read, 0x03).size(), 1u);
    const auto& name = metas(read, 0x03)[0]->data;
    EXPECT_EQ(std::string(name.begin(), name.end()), score->title);
  }
}

// Song 10 opens C F G A (a rest comes later): "Live a life of" with "life" held over a note.
TEST(MidiFile, SyllablesAreLyricEventsAtTheirNotesOnsets) {
  const app::SongRecord& song = app::song_record(10);
  // A line that ends on the hold: the return goes with the syllable held.
  Lyric line_ending_hold = held();
  line_ending_hold.line_end = true;
  const std::vector<cli::notation::StanzaWords> stanzas = {
      {sung("Live"), sung("a"), sung("li", Syllabic::begin), sung("fe", Syllabic::end),
       line_ending_hold, sung("of")},
      {sung("Walk")}};
  const auto score = cli::notation::score_of(song, stanzas);
  ASSERT_TRUE(score.ok()) << score.problem().message;
  const MidiRead read = read_midi(cli::notation::midi_file(*score));
  const std::vector<SoundedNote> notes = player_notes(song, 2);
  const std::size_t second = notes.size() / 2;
  std::vector<std::pair<std::uint64_t, std::string>> lyrics;
  for (const MidiEvent* event : metas(read, 0x05))
    lyrics.push_back({event->tick, std::string(event->data.begin(), event->data.end())});
  const std::vector<std::pair<std::uint64_t, std::string>> expected = {
      {notes[0].on, "Live "}, {notes[1].on, "a "},   {notes[2].on, "li"},
      {notes[3].on, "fe\r"},  {notes[5].on, "of\r"}, {notes[second].on, "Walk\r"}};
  EXPECT_EQ(lyrics, expected);
  // The tune twice, once for each stanza; the words as lyrics only, no text events.
  EXPECT_EQ(file_notes(read), notes);
  EXPECT_TRUE(metas(read, 0x01).empty());
}

// Every song whose words are set: its lyric events, in order, are the catalogue's syllables,
// stanza after stanza, holds left out, each at the onset of the note it is sung on.
TEST(MidiFile, LyricEventsAreTheSungSyllablesOfEverySong) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto setting = app::catalogue::read_sung_words(song.sung);
    ASSERT_TRUE(setting.ok());
    std::vector<std::string> syllables;
    for (const auto& stanza : *setting)
      for (const auto& phrase : stanza)
        for (const auto& syllable : phrase)
          if (!syllable.hold) syllables.emplace_back(syllable.text);
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok()) << score.problem().message;
    const MidiRead read = read_midi(cli::notation::midi_file(*score));
    std::vector<std::string> lyrics;
    std::vector<std::uint64_t> onsets;
    for (const MidiEvent* event : metas(read, 0x05)) {
      std::string text(event->data.begin(), event->data.end());
      while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
      lyrics.push_back(text);
      onsets.push_back(event->tick);
    }
    EXPECT_EQ(lyrics, syllables);
    // Each at a note's onset.
    const std::vector<SoundedNote> notes = player_notes(song, std::max(1, score->stanza_count));
    for (std::uint64_t onset : onsets)
      EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                              [&](const SoundedNote& note) { return note.on == onset; }))
          << "a syllable at tick " << onset << " where no note begins";
  }
}

// The .kar form in the karaoke layout (format 1): the tempo and signatures in the first track,
// the @ headers in the second, the words as text events in the third, each at its note's onset
// (a slash before each new line, a backslash before each new stanza), the notes in the fourth.
TEST(MidiFile, KaraokeFilesHaveTheKaraokeLayout) {
  Lyric line_ending = sung("fe", Syllabic::end);
  line_ending.line_end = true;
  const std::vector<cli::notation::StanzaWords> stanzas = {
      {sung("Live"), sung("a"), sung("li", Syllabic::begin), line_ending, sung("walk")},
      {sung("Once"), sung("more")}};
  const auto score = cli::notation::score_of(app::song_record(10), stanzas);
  ASSERT_TRUE(score.ok());
  const MidiRead read =
      read_midi(cli::notation::midi_file(*score, cli::notation::MidiWords::karaoke_text));
  EXPECT_EQ(read.format, 1);
  ASSERT_EQ(read.tracks, 4);
  auto texts_of = [&](std::size_t track) {
    std::vector<std::pair<std::uint64_t, std::string>> texts;
    for (const MidiEvent* event : metas(read, 0x01, track))
      texts.emplace_back(event->tick, std::string(event->data.begin(), event->data.end()));
    return texts;
  };
  EXPECT_TRUE(texts_of(0).empty());
  EXPECT_EQ(texts_of(1),
            (std::vector<std::pair<std::uint64_t, std::string>>{{0, "@KMIDI KARAOKE FILE"},
                                                                {0, "@V0100"},
                                                                {0, "@TLIVE A LIFE OF LOVE"},
                                                                {0, "@TEphesians 5:2"}}));
  const std::vector<SoundedNote> notes = player_notes(app::song_record(10), 2);
  const std::size_t second = notes.size() / 2;
  EXPECT_EQ(texts_of(2),
            (std::vector<std::pair<std::uint64_t, std::string>>{{notes[0].on, "Live "},
                                                                {notes[1].on, "a "},
                                                                {notes[2].on, "li"},
                                                                {notes[3].on, "fe "},
                                                                {notes[4].on, "/walk "},
                                                                {notes[second].on, "\\Once "},
                                                                {notes[second + 1].on, "more "}}));
  for (std::size_t track = 0; track < 4; ++track) {
    EXPECT_TRUE(metas(read, 0x05, track).empty()) << "lyric events in track " << track;
    EXPECT_EQ(file_notes(read, track).empty(), track != 3) << "notes in track " << track;
  }
  EXPECT_EQ(metas(read, 0x51, 0).size(), 1u) << "the tempo in the first track";
  EXPECT_EQ(file_notes(read, 3), notes);
  // The chords, where asked for, in a fifth track of their own.
  const MidiRead accompanied = read_midi(cli::notation::midi_file(
      *cli::notation::score_of(app::song_record(10)), cli::notation::MidiWords::karaoke_text,
      cli::notation::MidiParts::with_accompaniment));
  EXPECT_EQ(accompanied.tracks, 5);
}

// TiMidity, a karaoke player nobody here wrote, shows a .kar file's words as they come in time:
// its trace prints each syllable while it plays, with the playing time between them, after the
// texts it lists at load. (No instruments are needed: an empty configuration plays silence.)
TEST(MidiFile, TiMidityShowsTheKaraokeWordsInTime) {
  if (!tool_installed("timidity")) GTEST_SKIP() << "timidity is not installed (Debian timidity)";
  const std::string folder = ::testing::TempDir() + "velloran-kar-XXXXXX";
  std::string made = folder;
  ASSERT_NE(::mkdtemp(made.data()), nullptr);
  for (const app::SongRecord& song : app::song_catalogue()) {
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    if (score->stanza_count == 0) continue;
    SCOPED_TRACE("song " + std::to_string(song.number));
    const std::string kar = made + "/song.kar", config = made + "/empty.cfg";
    const auto bytes = cli::notation::midi_file(*score, cli::notation::MidiWords::karaoke_text);
    std::ofstream(kar, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream{config};
    const ToolResult trace =
        run_tool({"timidity", "-c", config, "-idt", "-Ow", "-o", "/dev/null", kar});
    ASSERT_EQ(trace.status, 0) << trace.err;
    // What it shows while playing comes after the playing time it reckons at load.
    const std::size_t playing = trace.out.find("Total playing time");
    ASSERT_NE(playing, std::string::npos) << trace.out;
    const std::string shown = trace.out.substr(playing);
    // The first stanza's syllables in order, the clock running between the first and the last.
    std::size_t at = 0, first = std::string::npos;
    for (const ScoreNote& note : score->notes) {
      if (!note.lyrics[0] || note.lyrics[0]->hold) continue;
      const std::size_t found = shown.find(note.lyrics[0]->text, at);
      ASSERT_NE(found, std::string::npos) << note.lyrics[0]->text << " not shown in order";
      if (first == std::string::npos) first = found;
      at = found + note.lyrics[0]->text.size();
    }
    EXPECT_NE(shown.substr(first, at - first).find(" 0:0"), std::string::npos)
        << "the words shown all at once";
    break;  // one song shows it; the layout is the same for all
  }
  std::filesystem::remove_all(made);
}

TEST(MidiFile, TooManySyllablesAreRefused) {
  const app::SongRecord& song = app::song_record(10);
  const cli::notation::StanzaWords stanza(200, sung("la"));
  EXPECT_FALSE(cli::notation::score_of(song, {stanza}).ok());
}

}  // namespace
}  // namespace velloran::testing
