// The MusicXML of the songbook, read back with libxml2: bars as long as the metre, every note of
// every song at the player's pitch and length (ties joined), the syllables of every stanza under
// their notes, and LilyPond's own importer taking each file without a complaint.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/song_content.h"
#include "app/catalogue/sung_words.h"
#include "cli/notation/lilypond.h"
#include "cli/notation/musicxml.h"
#include "cli/notation/score.h"
#include "made_lyrics.h"
#include "music/music_string.h"
#include "tool_run.h"

namespace velloran::testing {
namespace {

using cli::notation::Lyric;
using cli::notation::Syllabic;

// Owns the parsed tree: xmlFreeDoc releases the whole document at once, so node pointers taken
// from it are good only while the Document lives. Whatever has to outlast it is copied into
// strings and numbers.
struct Document {
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc{nullptr, xmlFreeDoc};
  // Malformed text leaves `doc` null. The parser's own messages are switched off, so the null
  // pointer is the only sign of failure and must be tested before the root is asked for.
  // XML_PARSE_NONET keeps the parser from fetching anything over the network.
  explicit Document(const std::string& text)
      : doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "score.musicxml", "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
            xmlFreeDoc) {}
};

std::string name_of(const xmlNode* node) {
  return reinterpret_cast<const char*>(node->name);
}

std::vector<xmlNode*> children(const xmlNode* node, const std::string& name) {
  std::vector<xmlNode*> found;
  if (!node) return found;
  for (xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && name_of(child) == name) found.push_back(child);
  return found;
}

// The first match, or null if there is none; text_of accepts that null.
xmlNode* child(const xmlNode* node, const std::string& name) {
  const auto found = children(node, name);
  return found.empty() ? nullptr : found[0];
}

// A missing element reads as an empty string, which std::atoi turns into 0: a pitch without an
// `alter` counts as unaltered. libxml2 returns an allocated copy, so it is freed here after being
// copied.
std::string text_of(const xmlNode* node) {
  if (!node) return {};
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// An absent attribute and an empty one both come back as an empty string. As in text_of, the value
// is a copy that has to be freed.
std::string attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

struct ReadNote {
  int key = -1;  // MIDI key; -1 for a rest
  int duration = 0;
  std::vector<std::pair<int, Lyric>> lyrics;  // lyric number, what it sings
  bool slur_starts = false;
  bool slur_dashed = false;
  bool slur_stops = false;
};

struct ReadScore {
  std::string metronome_unit;  // "quarter", or "quarter." with a dot
  int metronome_figure = 0;
  int divisions = 0;
  int fifths = 0;
  int beats = 0;
  int beat_type = 0;
  int tempo = 0;
  std::vector<int> bar_durations;
  std::vector<bool> implicit_bars;
  std::vector<ReadNote> notes;  // tied pieces joined
  struct Piece {
    int start = 0;  // in the bar
    int duration = 0;
    bool rest = false;
  };
  std::vector<std::vector<Piece>> bar_pieces;  // every <note> of each bar
  std::vector<std::string> credits;
};

ReadScore read_score(const std::string& text) {
  ReadScore read;
  Document document(text);
  EXPECT_NE(document.doc, nullptr) << "not well-formed XML";
  if (!document.doc) return read;
  const xmlNode* root = xmlDocGetRootElement(document.doc.get());
  EXPECT_EQ(name_of(root), "score-partwise");
  EXPECT_EQ(attribute(root, "version"), "4.0");
  // A page layout, so that notation programs file the credits by their types.
  const xmlNode* layout = child(child(root, "defaults"), "page-layout");
  EXPECT_TRUE(layout && child(layout, "page-height") && child(layout, "page-width"));
  for (const xmlNode* credit : children(root, "credit")) {
    read.credits.push_back(text_of(child(credit, "credit-words")));
    const std::string type = text_of(child(credit, "credit-type"));
    EXPECT_EQ(type, read.credits.size() == 1 ? "title" : "subtitle");
  }
  const auto parts = children(root, "part");
  EXPECT_EQ(parts.size(), 1u);
  if (parts.empty()) return read;
  bool tie_open = false;
  for (const xmlNode* measure : children(parts[0], "measure")) {
    read.implicit_bars.push_back(attribute(measure, "implicit") == "yes");
    int bar = 0;
    if (const xmlNode* attributes = child(measure, "attributes")) {
      read.divisions = std::atoi(text_of(child(attributes, "divisions")).c_str());
      read.fifths = std::atoi(text_of(child(child(attributes, "key"), "fifths")).c_str());
      read.beats = std::atoi(text_of(child(child(attributes, "time"), "beats")).c_str());
      read.beat_type = std::atoi(text_of(child(child(attributes, "time"), "beat-type")).c_str());
    }
    for (const xmlNode* direction : children(measure, "direction"))
      if (const xmlNode* sound = child(direction, "sound")) {
        read.tempo = std::atoi(attribute(sound, "tempo").c_str());
        const xmlNode* metronome = child(child(direction, "direction-type"), "metronome");
        read.metronome_unit =
            text_of(child(metronome, "beat-unit")) + (child(metronome, "beat-unit-dot") ? "." : "");
        read.metronome_figure = std::atoi(text_of(child(metronome, "per-minute")).c_str());
      }
    int beam_open = 0;  // level 1
    read.bar_pieces.emplace_back();
    for (const xmlNode* note : children(measure, "note")) {
      const int duration = std::atoi(text_of(child(note, "duration")).c_str());
      read.bar_pieces.back().push_back({bar, duration, child(note, "rest") != nullptr});
      // Beams join eighths and shorter notes and close within their bar.
      for (const xmlNode* beam : children(note, "beam")) {
        if (attribute(beam, "number") != "1") continue;
        const std::string kind = text_of(beam);
        const std::string type = text_of(child(note, "type"));
        EXPECT_TRUE(type != "quarter" && type != "half" && type != "whole") << type;
        EXPECT_TRUE(child(note, "pitch")) << "a beamed rest";
        const int before = beam_open;
        beam_open += kind == "begin" ? 1 : kind == "end" ? -1 : 0;
        EXPECT_EQ(before, kind == "begin" ? 0 : 1) << kind;
      }
      bar += duration;
      bool starts_tie = false, ends_tie = false;
      for (const xmlNode* tie : children(note, "tie")) {
        starts_tie |= attribute(tie, "type") == "start";
        ends_tie |= attribute(tie, "type") == "stop";
      }
      EXPECT_EQ(ends_tie, tie_open) << "a tie that does not join two notes";
      tie_open = starts_tie;
      bool slur_starts = false, slur_dashed = false, slur_stops = false;
      const xmlNode* notations = child(note, "notations");
      for (const xmlNode* slur :
           notations ? children(notations, "slur") : std::vector<xmlNode*>{}) {
        slur_starts |= attribute(slur, "type") == "start";
        slur_dashed |= attribute(slur, "line-type") == "dashed";
        slur_stops |= attribute(slur, "type") == "stop";
      }
      if (ends_tie) {
        EXPECT_FALSE(slur_starts) << "a slur from inside a tied note";
        read.notes.back().slur_stops |= slur_stops;
        read.notes.back().duration += duration;
        EXPECT_TRUE(children(note, "lyric").empty()) << "a syllable on a tied note";
        continue;
      }
      ReadNote read_note;
      read_note.duration = duration;
      read_note.slur_starts = slur_starts;
      read_note.slur_dashed = slur_dashed;
      read_note.slur_stops = slur_stops;
      if (const xmlNode* pitch = child(note, "pitch")) {
        constexpr int naturals[] = {9, 11, 0, 2, 4, 5, 7};
        const std::string step = text_of(child(pitch, "step"));
        read_note.key = 12 * (std::atoi(text_of(child(pitch, "octave")).c_str()) + 1) +
                        naturals[step.at(0) - 'A'] +
                        std::atoi(text_of(child(pitch, "alter")).c_str());
      }
      for (const xmlNode* lyric : children(note, "lyric")) {
        Lyric sung;
        const std::string syllabic = text_of(child(lyric, "syllabic"));
        sung.syllabic = syllabic == "begin"    ? Syllabic::begin
                        : syllabic == "middle" ? Syllabic::middle
                        : syllabic == "end"    ? Syllabic::end
                                               : Syllabic::single;
        sung.text = text_of(child(lyric, "text"));
        const xmlNode* extend = child(lyric, "extend");
        sung.hold = sung.text.empty() && extend && attribute(extend, "type") == "continue";
        sung.extended = !sung.hold && extend;
        read_note.lyrics.push_back({std::atoi(attribute(lyric, "number").c_str()), sung});
      }
      read.notes.push_back(std::move(read_note));
    }
    EXPECT_EQ(beam_open, 0) << "a beam left open at a barline";
    read.bar_durations.push_back(bar);
  }
  EXPECT_FALSE(tie_open) << "a tie left open at the end";
  return read;
}

// The player's notes: MIDI key from the divisor (-1 for rests), ticks, and the whole note then.
struct PlayedNote {
  int key = -1;
  // Sounding and silent ticks together, since the written length covers the gap after a note as
  // well.
  std::uint32_t ticks = 0;
  std::uint16_t whole_note_ticks = 0;
};

// One MusicState serves all the phrases, so what one phrase sets can carry into the next. The
// whole note is read after a phrase has been interpreted, so all notes of that phrase share one
// value.
std::vector<PlayedNote> played_notes(const app::SongRecord& song) {
  std::vector<PlayedNote> notes;
  music::MusicState state;
  for (std::string_view phrase : song.melody) {
    for (const music::NoteEntry& entry : music::interpret_music(phrase, state).notes) {
      PlayedNote note{-1, entry.sounding_ticks + entry.silent_ticks, state.whole_note_ticks};
      // Finds the key by searching: each octave up halves the divisor. The table entry is shifted,
      // not the divisor multiplied back, because the shift drops low bits that could not be
      // recovered. Octave 2, semitone 0 becomes 12 * 5 + 0 = 60. A rest matches nothing and keeps
      // -1.
      for (int octave = 0; octave <= 6; ++octave)
        for (int semitone = 0; semitone < 12; ++semitone)
          if (entry.tone_divisor != music::rest_divisor &&
              (music::note_divisor_table[semitone] >> octave) == entry.tone_divisor)
            note.key = 12 * (octave + 3) + semitone;
      notes.push_back(note);
    }
  }
  return notes;
}

// The player's notes as a score writes them: rests before the first note of a pickup left out
// (the first bar then holds the pickup's notes alone) and rests side by side taken as one; how
// many of the player's entries each one stands for.
std::vector<std::pair<PlayedNote, int>> as_written(const std::vector<PlayedNote>& played,
                                                   bool pickup) {
  std::vector<std::pair<PlayedNote, int>> written;
  for (const PlayedNote& note : played) {
    if (pickup && written.empty() && note.key < 0) continue;
    if (!written.empty() && note.key < 0 && written.back().first.key < 0) {
      written.back().first.ticks += note.ticks;
      ++written.back().second;
      continue;
    }
    written.push_back({note, 1});
  }
  return written;
}

void expect_matches_player(const app::SongRecord& song, const ReadScore& read) {
  const auto played = as_written(played_notes(song), song.pickup > 0);
  // Rests side by side in the file are taken as one as well: they may lie in two beats.
  std::vector<ReadNote> notes;
  for (const ReadNote& note : read.notes)
    if (!notes.empty() && note.key < 0 && notes.back().key < 0)
      notes.back().duration += note.duration;
    else
      notes.push_back(note);
  ASSERT_EQ(notes.size(), played.size());
  ASSERT_GT(read.divisions, 0);
  for (std::size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1));
    const auto& [player, entries] = played[i];
    EXPECT_EQ(notes[i].key, player.key);
    // The written length, played at the song's whole note, gives the player's ticks up to the
    // truncation of each halving (at most one tick each for the value and two dots, for each
    // entry a rest joins).
    const double ticks =
        static_cast<double>(notes[i].duration) * player.whole_note_ticks / (4.0 * read.divisions);
    EXPECT_NEAR(ticks, player.ticks, 2.0 * entries);
  }
}

// Curly quotation marks and apostrophes back to the straight ones that the catalogue writes.
std::string straightened(std::string text) {
  for (const auto& [mark, straight] : {std::pair{"\u201C", "\""}, std::pair{"\u201D", "\""},
                                       std::pair{"\u2018", "'"}, std::pair{"\u2019", "'"}})
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
      text.replace(at, std::string_view(mark).size(), straight);
  return text;
}

TEST(MusicXml, EverySongNoteForNoteAndBarForBar) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok()) << score.problem().message;
    const ReadScore read = read_score(cli::notation::musicxml_document(*score, "velloran"));
    expect_matches_player(song, read);
    EXPECT_EQ(read.fifths, score->key.fifths);
    EXPECT_EQ(read.beats, score->metre.beats);
    EXPECT_EQ(read.beat_type, score->metre.beat_type);
    EXPECT_EQ(read.tempo, score->tempo);
    const bool compound = read.beat_type == 8;
    // A pickup begins with its first note; rests side by side in one beat are one rest.
    ASSERT_FALSE(read.bar_pieces.empty());
    if (read.implicit_bars[0]) {
      EXPECT_FALSE(read.bar_pieces[0].at(0).rest) << "a pickup that opens with a rest";
    }
    const int beat = read.beat_type == 8 ? 3 * read.divisions / 2 : read.divisions;
    const int bar_length = read.divisions * 4 * read.beats / read.beat_type;
    for (std::size_t bar = 0; bar < read.bar_pieces.size(); ++bar) {
      const auto& pieces = read.bar_pieces[bar];
      // A pickup stands at the end of its bar.
      const int shift = read.implicit_bars[bar] ? bar_length - read.bar_durations[bar] : 0;
      for (std::size_t i = 1; i < pieces.size(); ++i)
        EXPECT_FALSE(pieces[i].rest && pieces[i - 1].rest &&
                     (pieces[i - 1].start + shift) / beat ==
                         (pieces[i].start + pieces[i].duration - 1 + shift) / beat)
            << "two rests in one beat of bar " << bar + 1;
    }
    // The metronome counts the beat: a dotted quarter in 6/8, two thirds as many a minute.
    EXPECT_EQ(read.metronome_unit, compound ? "quarter." : "quarter");
    EXPECT_NEAR(read.metronome_figure, compound ? score->tempo * 2.0 / 3.0 : score->tempo, 0.5);
    // Every bar but a pickup and the last is full; a pickup is marked as incomplete.
    const int full = read.divisions * 4 * read.beats / read.beat_type;
    for (std::size_t bar = 0; bar < read.bar_durations.size(); ++bar) {
      if (read.implicit_bars[bar]) {
        EXPECT_EQ(bar, 0u);
        EXPECT_LT(read.bar_durations[bar], full);
      } else if (bar + 1 < read.bar_durations.size()) {
        EXPECT_EQ(read.bar_durations[bar], full) << "bar " << bar + 1;
      }
    }
    EXPECT_EQ(straightened(read.credits.at(0)), score->title);
    if (!score->reference.empty()) {
      EXPECT_EQ(straightened(read.credits.at(1)), score->reference);
    }
    // The catalogue's syllables of every stanza under their notes, in order: the text, a hold,
    // and whether the word goes on (begin or middle).
    const auto setting = app::catalogue::read_sung_words(song.sung);
    ASSERT_TRUE(setting.ok());
    ASSERT_EQ(static_cast<int>(setting->size()), score->stanza_count);
    for (int stanza = 0; stanza < score->stanza_count; ++stanza) {
      std::vector<app::catalogue::SungSyllable> written;
      std::vector<Lyric> read_back;
      for (const auto& phrase : (*setting)[static_cast<std::size_t>(stanza)])
        written.insert(written.end(), phrase.begin(), phrase.end());
      for (const ReadNote& note : read.notes)
        for (const auto& [number, lyric] : note.lyrics)
          if (number == stanza + 1) read_back.push_back(lyric);
      ASSERT_EQ(read_back.size(), written.size());
      for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(read_back[i].hold, written[i].hold);
        if (written[i].hold) continue;
        // Quotation marks and apostrophes are written as the curly ones they stand for.
        EXPECT_EQ(read_back[i].text.find_first_of("'\""), std::string::npos) << read_back[i].text;
        EXPECT_EQ(straightened(read_back[i].text), written[i].text);
        const bool goes_on =
            read_back[i].syllabic == Syllabic::begin || read_back[i].syllabic == Syllabic::middle;
        EXPECT_EQ(goes_on, written[i].word_goes_on) << written[i].text;
      }
    }
  }
}

struct ReadSlur {
  std::size_t first = 0, last = 0;
  bool dashed = false;
  friend bool operator==(const ReadSlur&, const ReadSlur&) = default;
};

std::ostream& operator<<(std::ostream& out, const ReadSlur& slur) {
  return out << "notes " << slur.first + 1 << "-" << slur.last + 1
             << (slur.dashed ? " dashed" : "");
}

std::vector<ReadSlur> slurs_read(const ReadScore& read) {
  std::vector<ReadSlur> slurs;
  std::optional<ReadSlur> open;
  for (std::size_t i = 0; i < read.notes.size(); ++i) {
    if (read.notes[i].slur_starts) {
      EXPECT_FALSE(open) << "a slur begun inside another, note " << i + 1;
      open = ReadSlur{i, i, read.notes[i].slur_dashed};
    }
    if (read.notes[i].slur_stops) {
      EXPECT_TRUE(open) << "a slur stopped that was not begun, note " << i + 1;
      if (!open) continue;
      open->last = i;
      slurs.push_back(*open);
      open.reset();
    }
  }
  EXPECT_FALSE(open) << "a slur left open";
  return slurs;
}

// Each melisma of each stanza as the file's words give it: a syllable and the holds after it,
// over notes of more than one pitch.
std::vector<std::vector<std::pair<std::size_t, std::size_t>>> melismas_read(const ReadScore& read,
                                                                            int stanzas) {
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> melismas(
      static_cast<std::size_t>(stanzas));
  for (int stanza = 1; stanza <= stanzas; ++stanza) {
    auto sung = [&](std::size_t i) -> std::optional<Lyric> {
      for (const auto& [number, lyric] : read.notes[i].lyrics)
        if (number == stanza) return lyric;
      return std::nullopt;
    };
    for (std::size_t first = 0; first < read.notes.size(); ++first) {
      const auto syllable = sung(first);
      if (!syllable || syllable->hold) continue;
      std::size_t last = first;
      bool moves = false;
      while (last + 1 < read.notes.size() && sung(last + 1) && sung(last + 1)->hold) {
        moves |= read.notes[last + 1].key != read.notes[last].key;
        ++last;
      }
      if (moves) melismas[static_cast<std::size_t>(stanza - 1)].emplace_back(first, last);
    }
  }
  return melismas;
}

// Every melisma of every song is slurred: solid where every stanza sings it, dashed where only
// some do; no slur where no stanza has a melisma.
TEST(MusicXml, EveryMelismaIsSlurred) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    const ReadScore read = read_score(cli::notation::musicxml_document(*score, "velloran"));
    const auto melismas = melismas_read(read, score->stanza_count);
    std::vector<ReadSlur> expected;
    for (const auto& stanza : melismas)
      for (const auto& melisma : stanza) {
        // Clang 14 cannot capture a structured binding: the lambda takes the pair whole.
        const auto& [first, last] = melisma;
        const auto sung_by = std::count_if(melismas.begin(), melismas.end(), [&](const auto& s) {
          return std::find(s.begin(), s.end(), melisma) != s.end();
        });
        const ReadSlur slur{first, last, sung_by < score->stanza_count};
        if (std::find(expected.begin(), expected.end(), slur) == expected.end())
          expected.push_back(slur);
      }
    std::sort(expected.begin(), expected.end(),
              [](const ReadSlur& a, const ReadSlur& b) { return a.first < b.first; });
    EXPECT_EQ(slurs_read(read), expected);
  }
}

// One stanza's melisma is dashed, both stanzas' solid; a syllable held over the same pitch, or
// over a tie, has no slur.
TEST(MusicXml, AMelismaOfOneStanzaIsDashed) {
  // Song 10 opens C4 E4 G4 E8 F8 | G2 ...
  const std::vector<cli::notation::StanzaWords> stanzas = {
      {sung("Live"), held(), sung("a"), held(), held(), sung("love")},
      {sung("Walk"), held(), sung("in"), sung("hum", Syllabic::begin), sung("ble", Syllabic::end),
       sung("love")}};
  const auto score = cli::notation::score_of(app::song_record(10), stanzas);
  ASSERT_TRUE(score.ok());
  const ReadScore read = read_score(cli::notation::musicxml_document(*score, "velloran"));
  EXPECT_EQ(slurs_read(read), (std::vector<ReadSlur>{{0, 1, false}, {2, 4, true}}));
  const std::string ly = cli::notation::lilypond_notes(*score);
  EXPECT_EQ(ly.rfind("c'4( e'4) \\once \\slurDashed g'4( e'8 f'8) |", 0), 0u) << ly;
}

// Two stanzas of test words on song 10: numbered lyrics, syllabic marks and a held syllable.
TEST(MusicXml, StanzasAreNumberedLyricsWithTheirSyllabicMarks) {
  // The stanzas differ in length on purpose of the checks below: the first fills six notes, the
  // second only four.
  const std::vector<cli::notation::StanzaWords> stanzas = {
      {sung("Live"), sung("a"), sung("li", Syllabic::begin), sung("fe", Syllabic::end), held(),
       sung("of")},
      {sung("Ho", Syllabic::begin), sung("li", Syllabic::middle), sung("ness", Syllabic::end),
       sung("& <love>")}};
  const auto score = cli::notation::score_of(app::song_record(10), stanzas);
  ASSERT_TRUE(score.ok());
  const ReadScore read = read_score(cli::notation::musicxml_document(*score, "velloran"));
  // The checks below index notes up to 5.
  ASSERT_GE(read.notes.size(), 6u);
  // Gives nullopt when the note has no lyric of that number, which is how an unsung note shows.
  // Notes count from 0 and lyric numbers from 1.
  auto sung_on = [&](std::size_t note, int number) -> std::optional<Lyric> {
    for (const auto& [n, lyric] : read.notes[note].lyrics)
      if (n == number) return lyric;
    return std::nullopt;
  };
  EXPECT_EQ(sung_on(2, 1)->syllabic, Syllabic::begin);
  EXPECT_EQ(sung_on(3, 1)->text, "fe");
  // The hold on the next note is what makes this syllable extended.
  EXPECT_TRUE(sung_on(3, 1)->extended);
  EXPECT_TRUE(sung_on(4, 1)->hold);
  EXPECT_EQ(sung_on(5, 1)->text, "of");
  EXPECT_EQ(sung_on(1, 2)->syllabic, Syllabic::middle);
  // An ampersand and an angle bracket come back intact only if they were escaped in the XML.
  EXPECT_EQ(sung_on(3, 2)->text, "& <love>");
  EXPECT_FALSE(sung_on(4, 2));
}

// Song 3 in D major has F sharps only by its signature; song 9 in F major spells its A sharps
// as the B flats of the key.
TEST(MusicXml, PitchesAreSpelledInTheKey) {
  const auto d_major = cli::notation::score_of(app::song_record(3));
  ASSERT_TRUE(d_major.ok());
  const std::string d_text = cli::notation::musicxml_document(*d_major, "velloran");
  EXPECT_NE(d_text.find("<step>F</step>\n          <alter>1</alter>"), std::string::npos);
  EXPECT_EQ(d_text.find("<accidental>"), std::string::npos);
  const auto f_major = cli::notation::score_of(app::song_record(9));
  ASSERT_TRUE(f_major.ok());
  const std::string f_text = cli::notation::musicxml_document(*f_major, "velloran");
  EXPECT_NE(f_text.find("<step>B</step>\n          <alter>-1</alter>"), std::string::npos);
  EXPECT_EQ(f_text.find("<step>A</step>\n          <alter>1</alter>"), std::string::npos);
  EXPECT_EQ(f_text.find("<accidental>"), std::string::npos);
}

// Song 5's second bar runs A8 G8 A8 B8 C4. G8: two beamed pairs, one for each beat, and the
// eighth after the dotted quarter alone.
TEST(MusicXml, EighthsAreBeamedByTheBeat) {
  const auto score = cli::notation::score_of(app::song_record(5));
  ASSERT_TRUE(score.ok());
  const std::string text = cli::notation::musicxml_document(*score, "velloran");
  const std::size_t bar = text.find("<measure number=\"2\">");
  const std::size_t next = text.find("<measure number=\"3\">");
  ASSERT_NE(bar, std::string::npos);
  std::vector<std::string> beams;
  // Takes the text between the tags of each beam up to the next measure. When no beam is left,
  // find returns npos, the largest value, which also ends the loop.
  for (std::size_t at = text.find("<beam", bar); at < next; at = text.find("<beam", at + 1)) {
    const std::size_t open = text.find('>', at) + 1;
    beams.push_back(text.substr(open, text.find('<', open) - open));
  }
  // The lone eighth adds no entry, so a fifth or sixth item would mean it had been beamed.
  EXPECT_EQ(beams, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST(MusicXml, LilyPondsImporterTakesEverySong) {
  if (!tool_installed("musicxml2ly"))
    GTEST_SKIP() << "musicxml2ly is not installed (Debian package lilypond)";
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "velloran-musicxml-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    const std::string name = "song-" + std::to_string(song.number);
    std::ofstream(folder + "/" + name + ".musicxml")
        << cli::notation::musicxml_document(*score, "velloran");
    const ToolResult result =
        run_tool({"musicxml2ly", "--output=" + name + ".ly", name + ".musicxml"}, folder);
    EXPECT_EQ(result.status, 0) << result.err;
    // The importer gives every chord the length of the note it stands before, so a chord that
    // begins under a held note (a <harmony> with an <offset>) makes it warn of a negative skip;
    // nothing else may be said.
    std::string said;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);)
      if (line.find("warning: Negative skip") == std::string::npos) said += line + "\n";
    for (const char* complaint : {"error", "Error", "warning", "Warning", "Traceback"})
      EXPECT_EQ(said.find(complaint), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(folder + "/" + name + ".ly"));
    // It reads the chords as chords.
    std::ifstream read_back(folder + "/" + name + ".ly");
    const std::string lily((std::istreambuf_iterator<char>(read_back)), {});
    EXPECT_EQ(lily.find("\\chordmode") != std::string::npos, !score->chords.empty());
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velloran::testing
