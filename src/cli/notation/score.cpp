#include "cli/notation/score.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string_view>

#include "app/catalogue/sung_words.h"
#include "cli/quoting.h"
#include "cli/song_text.h"
#include "music/music_string.h"

namespace velloran::cli::notation {

namespace {

namespace catalogue = app::catalogue;

// The music strings' octave of a letter note and its semitone, found from its timer divisor.
std::optional<std::pair<int, int>> octave_and_semitone(std::uint16_t divisor) {
  // The match is exact: each octave up halves the table's divisor by a right shift, dropping the
  // remainder, so a divisor that is off by one finds nothing.
  for (int octave = 0; octave <= 6; ++octave)
    for (int semitone = 0; semitone < 12; ++semitone)
      if ((music::note_divisor_table[static_cast<std::size_t>(semitone)] >> octave) == divisor)
        return std::pair{octave, semitone};
  return std::nullopt;
}

// The written length of a note of `ticks` at `whole_note_ticks`, in units, if it is one of the
// lengths 1 to 64 (powers of two) with up to two dots.
std::optional<int> units_of(std::uint32_t ticks, std::uint16_t whole_note_ticks) {
  // Ticks are compared exactly, so the divisions here drop remainders step by step. With 1165
  // ticks to the whole note, a quarter is 291 ticks, dotted 291 + 145 = 436 and double dotted 436
  // + 72 = 508, which give 64, 96 and 112 units. A length of 300 ticks matches nothing.
  for (int length = 1; length <= 64; length *= 2) {
    std::uint32_t duration = whole_note_ticks / static_cast<std::uint32_t>(length);
    std::uint32_t increment = duration;
    int units = units_per_whole / length;
    int added = units;
    for (int dots = 0; dots <= 2; ++dots) {
      if (duration == ticks) return units;
      // Each dot adds half of what the one before added, in ticks and in units alike. The shortest
      // base is 4 units, so two dots still come out whole: 4 + 2 + 1 = 7.
      increment /= 2;
      duration += increment;
      added /= 2;
      units += added;
    }
  }
  return std::nullopt;
}

// Marks the syllables that holds carry on, and the end of each phrase as a line end (the
// catalogue ends lines inside phrases too, where a lyric line or a line mark says so).
void mark_extensions_and_lines(std::vector<ScoreNote>& notes, std::size_t stanza) {
  // These point into `notes`, so the list must not grow or move during the loop. Two are needed
  // because a line may end on a hold, while the extension belongs to the syllable that the hold
  // carries on.
  ScoreNote* last_sung = nullptr;  // the last note with a syllable or a hold
  ScoreNote* last_syllable = nullptr;
  for (ScoreNote& note : notes) {
    // Rests and unsung notes are passed over, so a rest at the end of a phrase leaves the line end
    // on the last sung note before it.
    if (!note.lyrics[stanza]) continue;
    Lyric& lyric = *note.lyrics[stanza];
    if (lyric.hold && last_syllable) last_syllable->lyrics[stanza]->extended = true;
    // The end of a phrase shows only when the next sung note belongs to another phrase. The last
    // sung note of the song has no such successor and is marked after the loop.
    if (last_sung && last_sung->phrase != note.phrase) last_sung->lyrics[stanza]->line_end = true;
    last_sung = &note;
    if (!lyric.hold) last_syllable = &note;
  }
  if (last_sung) last_sung->lyrics[stanza]->line_end = true;
}

// Where the note at `index` of `sounds` goes: to the next note of another pitch, or, at the end,
// the way the last move came.
catalogue::Motion motion_at(const std::vector<std::pair<int, bool>>& sounds, std::size_t index) {
  const int here = sounds[index].first;
  for (std::size_t next = index + 1; next < sounds.size(); ++next)
    if (sounds[next].first != here)
      return sounds[next].first > here ? catalogue::Motion::rising : catalogue::Motion::falling;
  for (std::size_t before = index; before-- > 0;)
    if (sounds[before].first != here)
      return sounds[before].first < here ? catalogue::Motion::rising : catalogue::Motion::falling;
  return catalogue::Motion::none;
}

// The speaker's divisor for a semitone above C of octave 0.
std::uint16_t divisor_of(int semitone) {
  const int octave = semitone / 12;
  const unsigned divisor = music::note_divisor_table[static_cast<std::size_t>(semitone % 12)];
  return static_cast<std::uint16_t>(octave >= 0 ? divisor >> octave : divisor << -octave);
}

// Spells each pitched note in the song's own key, then moves it with its name into the key the
// score is in.
void spell_and_move(Score& score, const std::vector<std::pair<int, bool>>& sounds,
                    const Transposition& moved) {
  std::size_t index = 0;
  for (ScoreNote& note : score.notes) {
    if (!note.pitch) continue;
    const auto [semitone, written_flat] = sounds[index];
    const catalogue::NoteName own =
        catalogue::spelled_in_key(moved.from, semitone, motion_at(sounds, index), written_flat);
    const catalogue::NoteName name = catalogue::moved_to_key(own, moved.from, moved.to);
    // C of the music strings' octave 2 is middle C, MIDI key 60.
    const int key = semitone + 36 + moved.semitones;
    const int octave = (key - catalogue::natural_semitone(name.letter) - name.alter) / 12 - 1;
    note.pitch = Pitch{name.letter, name.alter, octave};
    if (moved.semitones != 0) note.tone_divisor = divisor_of(semitone + moved.semitones);
    ++index;
  }
}

// The song's chords in time over the score's notes, in the score's key.
Result<void> place_chords(Score& score, const app::SongRecord& song, const Transposition& moved) {
  Result<std::vector<catalogue::PhraseChords>> chords = catalogue::song_chords(song);
  if (!chords) return chords.problem();
  std::vector<int> phrase_starts;
  int units = 0;
  for (const ScoreNote& note : score.notes) {
    while (static_cast<int>(phrase_starts.size()) <= note.phrase) phrase_starts.push_back(units);
    units += note.units;
  }
  constexpr int units_per_64th = units_per_whole / catalogue::whole_note;
  for (std::size_t phrase = 0; phrase < chords->size() && phrase < phrase_starts.size(); ++phrase)
    for (const catalogue::PlacedChord& placed : (*chords)[phrase])
      score.chords.push_back({phrase_starts[phrase] + placed.onset * units_per_64th,
                              catalogue::moved_to_key(placed.chord, moved.from, moved.to),
                              placed.carried});
  return {};
}

}  // namespace

int beat_units(const Metre& metre) {
  return metre.beat_type == 8 ? 3 * units_per_whole / 8 : units_per_whole / metre.beat_type;
}

int metronome_figure(const Score& score) {
  return score.metre.beat_type == 8 ? (score.tempo * 2 + 1) / 3 : score.tempo;
}

std::string typographic(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool opening =
        i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' || out.ends_with("\u201C");
    if (c == '"') {
      out += opening ? "\u201C" : "\u201D";
    } else if (c == '\'') {
      // A mark opening a word opens a quotation, unless it stands for letters left out.
      constexpr std::string_view elisions[] = {"tis", "twas", "neath", "til", "em", "cause"};
      const std::string_view rest = std::string_view(text).substr(i + 1);
      const bool elided = std::any_of(std::begin(elisions), std::end(elisions), [&](auto word) {
        return rest.size() >= word.size() && rest.substr(0, word.size()) == word &&
               (rest.size() == word.size() ||
                !std::isalpha(static_cast<unsigned char>(rest[word.size()])));
      });
      out += opening && !elided ? "\u2018" : "\u2019";
    } else {
      out += c;
    }
  }
  return out;
}

// Octaves change at C, so A and B lie 9 and 11 semitones above the C of their own octave. C4 gives
// 12 * 5 + 0 = 60, and B flat 3 gives 12 * 4 + 11 - 1 = 58. The step has to be 'A' to 'G', as it
// indexes the table directly.
int Pitch::midi_key() const {
  constexpr int naturals[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  return 12 * (octave + 1) + naturals[step - 'A'] + alter;
}

Key key_of(const catalogue::MusicalKey& key) {
  return {key.fifths(), key.minor, key.name(), key.tonic};
}

Result<Key> key_named(const std::string& name) {
  const std::optional<catalogue::MusicalKey> key = catalogue::key_named(name);
  if (!key || key->name() != name) return Problem{"no key signature for the key '" + name + "'"};
  return key_of(*key);
}

Result<Transposition> transposition_of(const app::SongRecord& song, const KeyChoice& choice) {
  const std::optional<catalogue::MusicalKey> own = catalogue::key_named(song.key);
  if (!own)
    return Problem{"song " + std::to_string(song.number) + ": no key signature for the key '" +
                   std::string(song.key) + "'"};
  if (!choice.key)
    return Transposition{*own, catalogue::transposed_key(*own, choice.semitones), choice.semitones};
  const std::optional<catalogue::MusicalKey> named = catalogue::key_named(*choice.key, own->minor);
  if (!named)
    return Problem{"key " + quoted(*choice.key) +
                   " is not a key such as D, Bb, F#m or \"E minor\" (at most seven sharps or "
                   "flats)"};
  if (named->minor != own->minor)
    return Problem{"song " + std::to_string(song.number) + " is in " + own->name() +
                   ": it moves to a " + (own->minor ? "minor" : "major") + " key, not to " +
                   named->name()};
  return Transposition{*own, *named, catalogue::semitones_between(*own, *named)};
}

namespace {

Metre metre_of(catalogue::Metre metre) {
  switch (metre) {
    case catalogue::Metre::three_four:
      return {3, 4};
    case catalogue::Metre::six_eight:
      return {6, 8};
    case catalogue::Metre::four_four:
      break;
  }
  return {4, 4};
}

// The notes and rests of the song's melody as the music interpreter plays them, into
// `score.notes` with their ticks and written lengths, and the tempo. `sounds` gets each pitched
// note's semitone above C of octave 0 and whether its music wrote it as a flat, for spelling
// once all are known.
Result<void> place_notes(Score& score, const app::SongRecord& song,
                         std::vector<std::pair<int, bool>>& sounds) {
  music::MusicState state;
  score.tempo_written = false;
  std::uint64_t tick = 0;
  for (std::size_t phrase = 0; phrase < song.melody.size(); ++phrase) {
    music::Interpretation played = music::interpret_music(song.melody[phrase], state);
    if (played.error)
      return Problem{"song " + std::to_string(song.number) + ", phrase " +
                     std::to_string(phrase + 1) + ": " + played.error->cause};
    if (phrase == 0) {
      score.tempo = state.tempo;
      score.whole_note_ticks = state.whole_note_ticks;
      // A song sets its tempo first thing or not at all.
      score.tempo_written = song.melody[phrase].find_first_of("Tt") != std::string_view::npos;
    }
    for (std::size_t n = 0; n < played.notes.size(); ++n) {
      const music::NoteEntry& entry = played.notes[n];
      ScoreNote note;
      note.phrase = static_cast<int>(phrase);
      note.onset_tick = tick;
      note.sounding_ticks = entry.sounding_ticks;
      note.tone_divisor = entry.tone_divisor;
      note.silent_ticks = entry.silent_ticks;
      const std::uint32_t ticks = entry.sounding_ticks + entry.silent_ticks;
      tick += ticks;
      const std::optional<int> units = units_of(ticks, state.whole_note_ticks);
      if (!units)
        return Problem{"song " + std::to_string(song.number) + ": a note of " +
                       std::to_string(ticks) + " ticks has no written length"};
      note.units = *units;
      if (entry.tone_divisor != music::rest_divisor) {
        const auto found = octave_and_semitone(entry.tone_divisor);
        if (!found)
          return Problem{"song " + std::to_string(song.number) + ": divisor " +
                         std::to_string(entry.tone_divisor) + " is no note of the scale"};
        note.pitch = Pitch{};
        sounds.emplace_back(found->first * 12 + found->second, played.accidentals[n] < 0);
      }
      score.notes.push_back(std::move(note));
    }
  }
  score.total_ticks = tick;
  return {};
}

// Each stanza's syllables under the pitched notes in order, with the extenders and line ends.
Result<void> lay_words(Score& score, int song_number, const std::vector<StanzaWords>& stanzas) {
  score.stanza_count = static_cast<int>(stanzas.size());
  for (ScoreNote& note : score.notes) note.lyrics.resize(stanzas.size());
  for (std::size_t stanza = 0; stanza < stanzas.size(); ++stanza) {
    std::size_t next = 0;
    for (ScoreNote& note : score.notes) {
      if (!note.pitch) continue;
      if (next == stanzas[stanza].size()) break;
      note.lyrics[stanza] = stanzas[stanza][next++];
    }
    if (next < stanzas[stanza].size())
      return Problem{"song " + std::to_string(song_number) + ", stanza " +
                     std::to_string(stanza + 1) + ": more syllables than notes"};
    mark_extensions_and_lines(score.notes, stanza);
  }
  return {};
}

// Rests as a hymnal writes them: a pickup begins with its first note (the rests before it in
// the pickup bar are left out, their time still before the first onset), and rests side by side
// in one beat are one rest where a single value writes them (across phrases too: a rest carries
// no words). The chords keep
// their places.
void tidy_rests(Score& score) {
  int leading = 0;
  std::size_t dropped = 0;
  while (dropped < score.notes.size() && !score.notes[dropped].pitch &&
         leading + score.notes[dropped].units <= score.pickup_units) {
    leading += score.notes[dropped].units;
    ++dropped;
  }
  score.notes.erase(score.notes.begin(),
                    score.notes.begin() + static_cast<std::ptrdiff_t>(dropped));
  score.pickup_units -= leading;
  for (ScoreChord& chord : score.chords)
    chord.onset_units = std::max(0, chord.onset_units - leading);

  const int beat = beat_units(score.metre);
  // Where each note begins, counted in the bar's beats: a pickup stands at the end of its bar.
  const int bar = score.metre.bar_units();
  int at = score.pickup_units > 0 ? bar - score.pickup_units : 0;
  std::vector<ScoreNote> tidied;
  int last_start = 0;
  for (ScoreNote& note : score.notes) {
    const int start = at;
    at += note.units;
    if (!tidied.empty() && !note.pitch && !tidied.back().pitch &&
        last_start / beat == (at - 1) / beat && written_value(tidied.back().units + note.units)) {
      ScoreNote& rest = tidied.back();
      rest.units += note.units;
      rest.silent_ticks += note.sounding_ticks + note.silent_ticks;
      continue;
    }
    last_start = start;
    tidied.push_back(std::move(note));
  }
  score.notes = std::move(tidied);
}

}  // namespace

Result<Score> score_of(const app::SongRecord& song, const std::vector<StanzaWords>& stanzas,
                       const KeyChoice& choice) {
  Score score;
  score.number = song.number;
  score.title = utf8_of(song.title);
  score.menu_title = utf8_of(song.menu_title);
  score.reference = utf8_of(song.reference);
  score.metre = metre_of(song.metre);
  Result<Transposition> moved = transposition_of(song, choice);
  if (!moved) return moved.problem();
  score.key = key_of(moved->to);
  std::vector<std::pair<int, bool>> sounds;
  if (Result<void> placed = place_notes(score, song, sounds); !placed) return placed.problem();
  spell_and_move(score, sounds, *moved);
  if (Result<void> placed = place_chords(score, song, *moved); !placed) return placed.problem();
  // The catalogue counts the pickup in 64ths of a whole note.
  score.pickup_units = song.pickup * (units_per_whole / catalogue::whole_note);
  tidy_rests(score);
  if (Result<void> laid = lay_words(score, song.number, stanzas); !laid) return laid.problem();
  return score;
}

Result<Score> score_of(const app::SongRecord& song) {
  return score_in_key(song, {});
}

Result<Score> score_in_key(const app::SongRecord& song, const KeyChoice& choice) {
  const auto setting = catalogue::read_sung_words(song.sung, song.lyrics);
  if (!setting)
    return Problem{"song " + std::to_string(song.number) + ": " + setting.problem().message};
  std::vector<StanzaWords> stanzas;
  for (const auto& phrases : *setting) {
    StanzaWords& words = stanzas.emplace_back();
    for (const catalogue::SungPhrase& phrase : phrases) {
      bool word_open = false;  // the syllable before goes on into this one
      for (const catalogue::SungSyllable& syllable : phrase) {
        Lyric lyric;
        lyric.line_end = syllable.line_ends;
        if (syllable.hold) {
          lyric.hold = true;
        } else {
          lyric.text = std::string(syllable.text);
          lyric.syllabic = word_open ? (syllable.word_goes_on ? Syllabic::middle : Syllabic::end)
                                     : (syllable.word_goes_on ? Syllabic::begin : Syllabic::single);
          word_open = syllable.word_goes_on;
        }
        words.push_back(std::move(lyric));
      }
    }
  }
  return score_of(song, stanzas, choice);
}

// Tries each power of two from the whole note down, plain, then with one dot, then with two. 96 is
// 64 + 32, one dot; 112 is 64 + 32 + 16, two dots; 80 has no single value. A dot counts only where
// it is a whole number of units.
std::optional<WrittenValue> written_value(int units) {
  for (int base = units_per_whole; base >= 1; base /= 2) {
    if (units == base) return WrittenValue{base, 0};
    if (base % 2 == 0 && units == base + base / 2) return WrittenValue{base, 1};
    if (base % 4 == 0 && units == base + base / 2 + base / 4) return WrittenValue{base, 2};
  }
  return std::nullopt;
}

namespace {

// Cuts `units` into written values, longest first, as a tie across a beat would.
std::vector<WrittenValue> cut_into_values(int units) {
  std::vector<WrittenValue> values;
  // Takes the largest plain value that fits until the remainder can be written as one value. 480
  // units become 256 and then 224, which is 128 with two dots; 80 become 64 and 16. No units give
  // no values.
  while (units > 0) {
    if (const auto value = written_value(units)) {
      values.push_back(*value);
      break;
    }
    int base = units_per_whole;
    while (base > units) base /= 2;
    values.push_back({base, 0});
    units -= base;
  }
  return values;
}

}  // namespace

std::vector<Slur> slurs_of(const Score& score) {
  std::vector<std::pair<std::size_t, std::size_t>> melismas;  // of every stanza
  for (std::size_t stanza = 0; stanza < static_cast<std::size_t>(score.stanza_count); ++stanza) {
    for (std::size_t first = 0; first < score.notes.size(); ++first) {
      const auto& lyric = score.notes[first].lyrics[stanza];
      if (!lyric || lyric->hold) continue;
      std::size_t last = first;
      bool pitches_change = false;
      for (std::size_t next = first + 1; next < score.notes.size(); ++next) {
        const auto& held = score.notes[next].lyrics[stanza];
        if (!score.notes[next].pitch || !held || !held->hold) break;
        pitches_change |= *score.notes[next].pitch != *score.notes[last].pitch;
        last = next;
      }
      if (pitches_change) melismas.emplace_back(first, last);
    }
  }
  std::sort(melismas.begin(), melismas.end());
  std::vector<Slur> slurs;
  for (const auto& [first, last] : melismas) {
    if (!slurs.empty() && slurs.back().first == first && slurs.back().last == last) continue;
    if (!slurs.empty() && first <= slurs.back().last) continue;  // overlaps one kept
    const auto times = std::count(melismas.begin(), melismas.end(), std::pair{first, last});
    slurs.push_back({first, last, times < score.stanza_count});
  }
  return slurs;
}

// Fills bars from left to right and opens the next one only when a note still needs room, so the
// last bar may be short and no empty bar follows it. A score without notes still yields one empty
// bar. The metre must give a bar of more than 0 units, or the loop would never advance.
std::vector<Bar> bars_of(const Score& score) {
  std::vector<Bar> bars;
  const int bar_units = score.metre.bar_units();
  auto open_bar = [&] {
    Bar bar;
    // With a pickup the bars count from 0, so the first full bar is number 1 either way.
    bar.number = bars.empty() ? (score.pickup_units > 0 ? 0 : 1) : bars.back().number + 1;
    bar.implicit = bars.empty() && score.pickup_units > 0;
    bars.push_back(std::move(bar));
  };
  auto room = [&] {
    const int size = bars.back().implicit ? score.pickup_units : bar_units;
    return size - bars.back().units;
  };
  open_bar();
  for (std::size_t index = 0; index < score.notes.size(); ++index) {
    int left = score.notes[index].units;
    bool first = true;
    while (left > 0) {
      if (room() == 0) open_bar();
      // A note takes what the bar has left and carries the rest over. In 3/4, with 192 units to
      // the bar, a note of 256 at the start of a bar gives 192 here, a dotted 128, and 64 in the
      // next bar.
      const int here = std::min(left, room());
      const std::vector<WrittenValue> values = cut_into_values(here);
      for (std::size_t v = 0; v < values.size(); ++v) {
        const int piece_units = values[v].base_units +
                                (values[v].dots >= 1 ? values[v].base_units / 2 : 0) +
                                (values[v].dots >= 2 ? values[v].base_units / 4 : 0);
        // Subtracted before the piece is stored, because `left == 0` is what marks the note's last
        // piece.
        left -= piece_units;
        bars.back().units += piece_units;
        bars.back().pieces.push_back(
            {index, piece_units, values[v].base_units, values[v].dots, first, left == 0});
        first = false;
      }
    }
  }
  return bars;
}

}  // namespace velloran::cli::notation
