// The setting that `show` prints: read back from its columns, every syllable stands under the
// note it is sung to, the barlines fall where the metre puts them, and no row passes the width.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue/chords.h"
#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/sung_words.h"
#include "cli/song_setting.h"

namespace velloran::cli {
namespace {

namespace catalogue = app::catalogue;

struct Token {
  std::size_t column;
  std::string text;
};

std::vector<Token> tokens_of(const std::string& row) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < row.size();) {
    if (row[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(row.find(' ', i), row.size());
    tokens.push_back({i, row.substr(i, end - i)});
    i = end;
  }
  return tokens;
}

// What one phrase shows: each note (octave mark dropped), the syllable under it, the chords over
// it, and whether a barline stands before it.
struct Shown {
  std::string note;
  std::string syllable;
  bool barline_before = false;
  std::string chords;
};

std::string without_octave(const std::string& note) {
  return note.size() > 2 && note[0] == 'O' ? note.substr(2) : note;
}

TEST(SongSetting, EverySyllableStandsUnderItsNote) {
  for (int n = 1; n <= app::song_count; ++n) {
    const app::SongRecord& content = app::song_record(n);
    if (content.sung.empty()) continue;
    const auto setting = catalogue::read_sung_words(content.sung);
    const auto phrases = catalogue::timed_phrases(content.melody);
    ASSERT_TRUE(setting.ok() && phrases.ok()) << "song " << n;
    for (std::size_t width : {40u, 80u, 132u}) {
      SCOPED_TRACE("song " + std::to_string(n) + " in " + std::to_string(width) + " columns");
      std::istringstream text(song_setting_text(app::song_record(n), width));
      std::vector<std::string> rows;
      for (std::string row; std::getline(text, row);) {
        EXPECT_LE(row.size(), width) << row;
        rows.push_back(row);
      }
      ASSERT_GE(rows.size(), 2u);
      EXPECT_EQ(rows[1].rfind("Sung (" + std::string(content.key), 0), 0u) << rows[1];
      // Read the phrases back in order: a heading, then pairs of rows, notes over syllables, with
      // a row of chords over them in a song that has chords.
      const auto chords = catalogue::song_chords(content);
      ASSERT_TRUE(chords.ok()) << chords.problem().message;
      const std::size_t chord_rows = chords->empty() ? 0 : 1;
      std::vector<std::vector<Shown>> shown;
      for (std::size_t r = 2; r < rows.size();) {
        if (rows[r].rfind("  Stanza ", 0) == 0) {
          ++r;
          continue;
        }
        if (rows[r].rfind("  Phrase ", 0) == 0) {
          shown.emplace_back();
          ++r;
          continue;
        }
        ASSERT_LT(r + 1 + chord_rows, rows.size());
        ASSERT_FALSE(shown.empty());
        bool barline = false;
        const std::vector<Token> over = chord_rows ? tokens_of(rows[r]) : std::vector<Token>{};
        std::size_t next_chord = 0;
        r += chord_rows;
        const std::vector<Token> notes = tokens_of(rows[r]);
        const std::vector<Token> syllables = tokens_of(rows[r + 1]);
        std::size_t next_syllable = 0;
        for (const Token& note : notes) {
          if (note.text == "|") {
            barline = true;
            continue;
          }
          Shown one{without_octave(note.text), "", barline, ""};
          barline = false;
          // The chords that begin under this note stand from its column to the next note's.
          const auto after = std::find_if(notes.begin(), notes.end(), [&](const Token& t) {
            return t.column > note.column && t.text != "|";
          });
          const std::size_t end = after == notes.end() ? std::string::npos : after->column;
          while (next_chord < over.size() && over[next_chord].column >= note.column &&
                 over[next_chord].column < end) {
            one.chords += (one.chords.empty() ? "" : " ") + over[next_chord++].text;
          }
          if (next_syllable < syllables.size() && syllables[next_syllable].column == note.column) {
            one.syllable = syllables[next_syllable++].text;
          }
          shown.back().push_back(one);
        }
        EXPECT_EQ(next_syllable, syllables.size()) << "a syllable under no note: " << rows[r + 1];
        EXPECT_EQ(next_chord, over.size()) << "a chord over no note: " << rows[r - 1];
        r += 2;
      }
      // What should be shown: every stanza sings the whole tune.
      ASSERT_EQ(shown.size(), setting->size() * phrases->size());
      for (std::size_t s = 0; s < setting->size(); ++s) {
        for (std::size_t p = 0; p < phrases->size(); ++p) {
          const std::vector<Shown>& got = shown[s * phrases->size() + p];
          const std::vector<catalogue::TimedNote>& notes = (*phrases)[p];
          ASSERT_EQ(got.size(), notes.size()) << "stanza " << s + 1 << ", phrase " << p + 1;
          std::size_t sung = 0;
          for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(got[i].note, catalogue::note_name(notes[i], false));
            EXPECT_EQ(got[i].barline_before,
                      notes[i].onset > 0 && catalogue::place_in_bar(notes[i].onset, content.metre,
                                                                    content.pickup) == 0)
                << "note " << i + 1;
            std::string chords_here;
            if (p < chords->size())
              for (const catalogue::PlacedChord& chord : (*chords)[p])
                if (chord.onset >= notes[i].onset && chord.onset < notes[i].onset + notes[i].length)
                  chords_here +=
                      (chords_here.empty() ? "" : " ") + catalogue::symbol_of(chord.chord);
            EXPECT_EQ(got[i].chords, chords_here)
                << "stanza " << s + 1 << ", phrase " << p + 1 << ", note " << i + 1;
            const std::string expected =
                notes[i].rest() ? "" : catalogue::underlay_of((*setting)[s][p][sung++]);
            EXPECT_EQ(got[i].syllable, expected)
                << "stanza " << s + 1 << ", phrase " << p + 1 << ", note " << i + 1;
          }
        }
      }
    }
  }
}

// Two stanzas on one tune of two phrases: each stanza shows the whole tune again, a line of the
// song to a pair of rows, the held note under its hold mark.
TEST(SongSetting, ShowsEachStanzaOnTheWholeTune) {
  constexpr std::string_view lyrics[] = {"Praise the Lord,", "Sing to Him!", "Praise Him,",
                                         "All the earth!"};
  constexpr std::string_view melody[] = {"T120O2C4D4E2", "G4E4C2"};
  constexpr std::string_view first[] = {"Praise the Lord,", "Sing to Him!"};
  constexpr std::string_view second[] = {"Praise _ Him,", "All the earth!"};
  const catalogue::SungStanza stanzas[] = {first, second};
  const app::SongRecord content{.lyrics = lyrics,
                                .melody = melody,
                                .key = "C major",
                                .metre = catalogue::Metre::four_four,
                                .sung = stanzas};
  EXPECT_EQ(song_setting_text(content, 80),
            "\nSung (C major, 4/4):\n"
            "  Stanza 1\n"
            "  Phrase 1\n"
            "    O2C4   D4  E2\n"
            "    Praise the Lord,\n"
            "  Phrase 2\n"
            "    O2G4 E4 C2\n"
            "    Sing to Him!\n"
            "  Stanza 2 (the tune again)\n"
            "  Phrase 1\n"
            "    O2C4   D4 E2\n"
            "    Praise _  Him,\n"
            "  Phrase 2\n"
            "    O2G4 E4  C2\n"
            "    All  the earth!\n");
  EXPECT_EQ(song_setting_json(content),
            "[\n    [\n      [\"Praise\", \"the\", \"Lord,\"],\n      [\"Sing\", \"to\", "
            "\"Him!\"]\n    ],"
            "\n    [\n      [\"Praise\", \"_\", \"Him,\"],\n      [\"All\", \"the\", \"earth!\"]\n "
            "   ]\n  ]");
  // Words not yet set show nothing, and an empty list in JSON.
  const app::SongRecord unset{
      .lyrics = lyrics, .melody = melody, .key = "C major", .metre = catalogue::Metre::four_four};
  EXPECT_EQ(song_setting_text(unset, 80), "");
  EXPECT_EQ(song_setting_json(unset), "[]");
}

}  // namespace
}  // namespace velloran::cli
