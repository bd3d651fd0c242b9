/*
 * Turns a song record into the bytes of one notation file, or a list of songs into a single
 * LilyPond book and its PDF. Both routes first put the song through score_in_key, and a problem
 * there is returned before any writer runs. The score then goes to the chosen writer, with the
 * converted lyric lines for those that take them.
 */
#include "cli/notation/song_files.h"

#include <string>

#include "app/catalogue/passages.h"
#include "cli/notation/chordpro.h"
#include "cli/notation/engrave.h"
#include "cli/notation/lilypond.h"
#include "cli/notation/midi_file.h"
#include "cli/notation/musicxml.h"
#include "cli/notation/openlyrics.h"
#include "cli/notation/score.h"
#include "cli/song_text.h"

namespace velloran::cli::notation {

namespace {

std::vector<std::string> lyric_lines_of(const app::SongRecord& song) {
  std::vector<std::string> lines;
  // Keeps the record's order and skips no entry, so an index here matches the same index in
  // song.lyrics.
  for (std::string_view line : song.lyrics) lines.push_back(utf8_of(line));
  return lines;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  // The braces pick the iterator-range constructor, since iterators don't convert to a byte; the
  // result has no terminating zero.
  return {text.begin(), text.end()};
}

}  // namespace

Result<std::vector<std::uint8_t>> notation_file(const app::SongRecord& song, SongFormat format,
                                                const NotationChoices& choices) {
  Result<Score> score = score_in_key(song, choices.key);
  if (!score) return score.problem();
  // Only the two MIDI cases read parts and tuning; the other formats ignore those choices without
  // an error.
  const MidiParts parts = choices.accompaniment ? MidiParts::with_accompaniment : MidiParts::tune;
  const MidiTuning tuning = choices.speaker_pitch ? MidiTuning::speaker : MidiTuning::equal;
  switch (format) {
    case SongFormat::midi:
      return midi_file(*score, MidiWords::lyric_events, parts, tuning);
    case SongFormat::karaoke:
      return midi_file(*score, MidiWords::karaoke_text, parts, tuning);
    case SongFormat::musicxml:
      return bytes_of(musicxml_document(*score, "velloran " VELLORAN_VERSION));
    case SongFormat::lilypond: {
      const std::vector<std::string> lines = lyric_lines_of(song);
      return bytes_of(lilypond_song(*score, lines, {choices.capo, choices.diagrams}));
    }
    case SongFormat::chordpro:
      return bytes_of(chordpro_song(*score, lyric_lines_of(song), choices.capo,
                                    app::catalogue::song_passage(song.number)));
    case SongFormat::openlyrics:
      return bytes_of(openlyrics_song(*score, lyric_lines_of(song),
                                      app::catalogue::song_passage(song.number),
                                      "velloran " VELLORAN_VERSION));
    // Leaves the switch for the problem below, so a failing key change is reported ahead of this
    // one.
    case SongFormat::wav:
      break;
  }
  return Problem{"a WAV file is rendered, not written from the score"};
}

Result<std::string> songbook_source(std::span<const int> numbers, const NotationChoices& choices) {
  std::vector<BookSong> songs;
  // Repeats are kept: 3, 1, 3 gives three entries, with song 3 first and last. One failing song
  // abandons the whole book.
  for (int number : numbers) {
    const app::SongRecord& song = app::song_record(number);
    Result<Score> score = score_in_key(song, choices.key);
    if (!score) return score.problem();
    songs.push_back({std::move(*score), lyric_lines_of(song)});
  }
  return lilypond_book(std::string(songbook_title), songs, {choices.capo, choices.diagrams});
}

Result<std::vector<std::uint8_t>> songbook_pdf(std::span<const int> numbers,
                                               const NotationChoices& choices) {
  Result<std::string> source = songbook_source(numbers, choices);
  // Without source there is nothing to engrave, so the song's own problem reaches the caller.
  if (!source) return source.problem();
  return engrave_pdf(*source);
}

}  // namespace velloran::cli::notation
