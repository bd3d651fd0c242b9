// The words as sung: each song's syllables laid on its notes, judged as a church musician would
// judge them before teaching the song. Each rule is a function that names the song, stanza,
// phrase and syllable of every fault it finds; the songs are checked against every rule, and the
// rules themselves against small tunes with known faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/song_content.h"
#include "app/catalogue/sung_words.h"

namespace velloran::app::catalogue {
namespace {

// ---- The song laid out: every note with the syllable sung on it ---------------------------------

struct PlacedNote {
  std::size_t phrase = 0;
  std::size_t note = 0;  // among the notes of its phrase, rests not counted
  TimedNote timing;
  bool rest_before = false;                // a rest comes between it and the note before
  const SungSyllable* syllable = nullptr;  // none when the phrase has too few syllables
  int word = -1;                           // of all the words sung, counted over the stanzas
};

// A lyric line as sung: which stanza, and the first and last of the stanza's notes it takes.
struct SungLine {
  std::size_t stanza = 0;
  std::size_t first = 0;
  std::size_t last = 0;           // the cadence, holds included
  std::size_t last_syllable = 0;  // the note of its last sung syllable
};

struct Layout {
  const SongRecord* content = nullptr;
  int number = 0;
  std::vector<std::vector<TimedNote>> phrases;
  SungSetting setting;
  std::vector<std::vector<PlacedNote>> stanzas;  // the notes of the tune, once for each stanza
  std::vector<std::string> sung_words;
  std::vector<std::string> lyric_words;
  std::vector<SungLine> lines;        // empty when the sung words are not the lyric lines
  std::vector<SungLine> song_lines;   // the lines the singer sings, stanza after stanza
  std::vector<std::string> problems;  // the notation or the melody would not read
};

std::string song_name(int number) {
  return "song " + std::to_string(number);
}

std::string where(const Layout& layout, std::size_t stanza, std::size_t phrase) {
  return song_name(layout.number) + ", stanza " + std::to_string(stanza + 1) + ", phrase " +
         std::to_string(phrase + 1);
}

std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The syllable a note carries, looking through holds to the syllable they carry on.
const SungSyllable* sung_on(const std::vector<PlacedNote>& notes, std::size_t i) {
  for (std::size_t k = i + 1; k-- > 0;) {
    if (notes[k].syllable && !notes[k].syllable->hold) return notes[k].syllable;
    if (!notes[k].syllable) return nullptr;
  }
  return nullptr;
}

Layout lay_out(const SongRecord& content, int number) {
  Layout layout;
  layout.content = &content;
  layout.number = number;
  auto phrases = timed_phrases(content.melody);
  if (!phrases) {
    layout.problems.push_back(song_name(number) + ": " + phrases.problem().message);
    return layout;
  }
  layout.phrases = std::move(*phrases);
  auto setting = read_sung_words(content.sung, content.lyrics);
  if (!setting) {
    layout.problems.push_back(song_name(number) + ", " + setting.problem().message);
    return layout;
  }
  layout.setting = std::move(*setting);

  int word = -1;
  bool word_open = false;
  for (const std::vector<SungPhrase>& stanza : layout.setting) {
    std::vector<PlacedNote>& notes = layout.stanzas.emplace_back();
    bool rest_before = false;  // a rest that ends a phrase comes before the next phrase's note
    for (std::size_t p = 0; p < layout.phrases.size(); ++p) {
      const SungPhrase* syllables = p < stanza.size() ? &stanza[p] : nullptr;
      std::size_t n = 0;
      for (const TimedNote& timing : layout.phrases[p]) {
        if (timing.rest()) {
          rest_before = true;
          continue;
        }
        PlacedNote placed{p, n, timing, rest_before};
        rest_before = false;
        if (syllables && n < syllables->size()) placed.syllable = &(*syllables)[n];
        notes.push_back(placed);
        ++n;
      }
    }
    // Words are counted from the notation itself, so that a miscount of notes cannot hide them.
    for (std::size_t p = 0; p < stanza.size(); ++p) {
      for (std::size_t i = 0; i < stanza[p].size(); ++i) {
        const SungSyllable& syllable = stanza[p][i];
        if (syllable.hold) continue;
        if (!word_open) ++word;
        word_open = syllable.word_goes_on;
        for (PlacedNote& placed : notes) {
          if (placed.syllable == &syllable) placed.word = word;
        }
      }
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
      if (notes[i].syllable && notes[i].syllable->hold && i > 0) notes[i].word = notes[i - 1].word;
    }
    for (const SungPhrase& phrase : stanza) {
      for (const std::string& w : words_sung(phrase)) layout.sung_words.push_back(w);
    }
  }
  for (std::size_t s = 0; s < layout.stanzas.size(); ++s) {
    const std::vector<PlacedNote>& notes = layout.stanzas[s];
    std::optional<SungLine> line;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      if (!notes[i].syllable) continue;
      if (!line) line = SungLine{s, i, i, i};
      line->last = i;
      if (!notes[i].syllable->hold) line->last_syllable = i;
      if (notes[i].syllable->line_ends) {
        layout.song_lines.push_back(*line);
        line.reset();
      }
    }
    if (line) layout.song_lines.push_back(*line);
  }
  layout.lyric_words = words_of_lines(content.lyrics);
  if (layout.sung_words != layout.lyric_words) return layout;

  // Lyric line k takes the words from first_word[k] on.
  int first_word = 0;
  for (std::string_view line : content.lyrics) {
    const int count = static_cast<int>(words_of_lines(std::span(&line, 1)).size());
    const int last_word = first_word + count - 1;
    std::optional<SungLine> sung;
    for (std::size_t s = 0; s < layout.stanzas.size(); ++s) {
      const std::vector<PlacedNote>& notes = layout.stanzas[s];
      for (std::size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].word < first_word || notes[i].word > last_word) continue;
        if (!sung) sung = SungLine{s, i, i, i};
        sung->last = i;
        if (!notes[i].syllable->hold) sung->last_syllable = i;
      }
    }
    if (sung) layout.lines.push_back(*sung);
    first_word = last_word + 1;
  }
  return layout;
}

std::string join(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& problem : problems) all += "\n  " + problem;
  return all;
}

// "song 1, stanza 2, phrase 1, the line "Who called you out of darkness"".
std::string song_line_name(const Layout& layout, const SungLine& line) {
  const std::vector<PlacedNote>& notes = layout.stanzas[line.stanza];
  std::string text;
  for (std::size_t i = line.first; i <= line.last; ++i) {
    if (!notes[i].syllable || notes[i].syllable->hold) continue;
    text += notes[i].syllable->text;
    if (!notes[i].syllable->word_goes_on && i < line.last_syllable) text += ' ';
  }
  std::string name = where(layout, line.stanza, notes[line.first].phrase);
  name += ", the line ";
  name += in_quotes(text);
  return name;
}

std::string line_name(const Layout& layout, std::size_t k) {
  return song_name(layout.number) + ", lyric line " + std::to_string(k + 1) + " (stanza " +
         std::to_string(layout.lines[k].stanza + 1) + ", phrase " +
         std::to_string(layout.stanzas[layout.lines[k].stanza][layout.lines[k].first].phrase + 1) +
         ")";
}

std::string syllable_name(const PlacedNote& placed) {
  return "syllable " + std::to_string(placed.note + 1) + " " +
         in_quotes(placed.syllable ? placed.syllable->text : "");
}

// ---- The rules
// -----------------------------------------------------------------------------------

// One syllable or hold for every note, phrase by phrase; holds follow a syllable, not a rest, and
// are few.
std::vector<std::string> count_problems(const Layout& layout) {
  std::vector<std::string> problems = layout.problems;
  if (!problems.empty()) return problems;
  const std::size_t phrases = layout.phrases.size();
  for (std::size_t s = 0; s < layout.setting.size(); ++s) {
    const std::vector<SungPhrase>& stanza = layout.setting[s];
    if (stanza.size() != phrases) {
      problems.push_back(song_name(layout.number) + ", stanza " + std::to_string(s + 1) + ": " +
                         std::to_string(stanza.size()) + " phrases of words for " +
                         std::to_string(phrases) + " phrases of tune");
    }
    std::size_t notes = 0;
    std::size_t tokens = 0;
    std::size_t holds = 0;
    for (std::size_t p = 0; p < phrases; ++p) {
      std::size_t phrase_notes = 0;
      for (const TimedNote& note : layout.phrases[p]) phrase_notes += note.rest() ? 0 : 1;
      const std::size_t sung = p < stanza.size() ? stanza[p].size() : 0;
      notes += phrase_notes;
      tokens += sung;
      if (sung != phrase_notes) {
        std::string detail;
        if (sung > phrase_notes) {
          detail = ": from syllable " + std::to_string(phrase_notes + 1) + " " +
                   in_quotes(stanza[p][phrase_notes].text) + " on, no note is left";
        } else {
          detail = ": the notes from note " + std::to_string(sung + 1) + " on have no syllable";
        }
        problems.push_back(where(layout, s, p) + ": " + std::to_string(sung) +
                           " syllables and holds for " + std::to_string(phrase_notes) + " notes" +
                           detail);
      }
    }
    for (const PlacedNote& placed : layout.stanzas[s]) {
      if (!placed.syllable || !placed.syllable->hold) continue;
      ++holds;
      if (placed.rest_before) {
        problems.push_back(where(layout, s, placed.phrase) + ", " + syllable_name(placed) +
                           ": a hold after a rest carries no syllable over");
      }
    }
    if (tokens != notes) {
      problems.push_back(song_name(layout.number) + ", stanza " + std::to_string(s + 1) + ": " +
                         std::to_string(tokens) + " syllables and holds for " +
                         std::to_string(notes) + " notes");
    }
    if (holds * 8 > notes + 7) {
      problems.push_back(song_name(layout.number) + ", stanza " + std::to_string(s + 1) + ": " +
                         std::to_string(holds) + " holds over " + std::to_string(notes) +
                         " notes, more than one in eight");
    }
  }
  return problems;
}

// The syllables, joined, are the words of the lyric lines in order, each sung once.
std::vector<std::string> word_problems(const Layout& layout) {
  std::vector<std::string> problems = layout.problems;
  if (!problems.empty()) return problems;
  const auto& sung = layout.sung_words;
  const auto& shown = layout.lyric_words;
  for (std::size_t i = 0; i < std::max(sung.size(), shown.size()); ++i) {
    if (i < sung.size() && i < shown.size() && sung[i] == shown[i]) continue;
    problems.push_back(song_name(layout.number) + ", word " + std::to_string(i + 1) + ": sung " +
                       (i < sung.size() ? in_quotes(sung[i]) : "nothing") +
                       " where the lyric lines have " +
                       (i < shown.size() ? in_quotes(shown[i]) : "nothing"));
    break;
  }
  for (const std::string& word : shown) {
    if (word == syllable_joint || word == hold_mark || word == line_mark) {
      problems.push_back(song_name(layout.number) + ": the lyric lines hold " + in_quotes(word) +
                         ", which the notation of the sung words uses");
    }
  }
  return problems;
}

// Words that carry no stress of their own: they open a line on a pickup, never on a strong
// beat, and no line ends on one.
const std::set<std::string>& unstressed_words() {
  static const std::set<std::string> words = {
      // articles
      "a", "an", "the",
      // prepositions
      "of", "to", "in", "on", "at", "by", "for", "from", "with", "into", "onto", "upon", "as",
      "like", "than", "through", "unto", "about", "above", "across", "against", "among", "around",
      "before", "behind", "below", "beneath", "beside", "between", "beyond", "within", "without",
      // conjunctions
      "and", "but", "or", "nor", "so", "if", "that", "though", "yet", "when", "while", "because",
      "since", "till", "until", "unless", "whether",
      // pronouns
      "i", "you", "he", "she", "it", "we", "they", "me", "him", "her", "us", "them", "my", "your",
      "his", "its", "our", "their", "who", "whom", "whose", "which", "thee", "thou", "thy", "i'm",
      "you're", "he's", "she's", "it's", "we're", "they're", "i'll", "you'll", "he'll", "we'll",
      "they'll",
      // auxiliaries
      "am", "is", "are", "was", "were", "been", "has", "have", "had", "can", "could", "will",
      "would", "shall", "should", "may", "might", "must"};
  return words;
}

// Object pronouns and auxiliaries may close a line: at the end of a clause they take the stress
// ("a wretch like me", "what we are").
bool may_close_a_line(const std::string& word) {
  static const std::set<std::string> words = {
      "me",   "us",    "him",   "them",   "you", "her",   "thee", "am",  "is",
      "are",  "was",   "were",  "been",   "has", "have",  "had",  "can", "could",
      "will", "would", "shall", "should", "may", "might", "must"};
  return words.contains(word);
}

std::string bare(std::string_view text) {
  std::string word;
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  while (!word.empty() && word.front() == '\'') word.erase(word.begin());
  while (!word.empty() && word.back() == '\'') word.pop_back();
  return word;
}

// Only a word of one syllable is judged: a longer word carries its own stress.
bool unstressed(const SungSyllable& syllable) {
  return !syllable.word_goes_on && !syllable.word_went_on &&
         unstressed_words().contains(bare(syllable.text));
}

std::vector<std::string> stress_problems(const Layout& layout) {
  std::vector<std::string> problems;
  const SongRecord& content = *layout.content;
  for (const SungLine& line : layout.song_lines) {
    const std::vector<PlacedNote>& notes = layout.stanzas[line.stanza];
    const PlacedNote& first = notes[line.first];
    if (first.syllable && unstressed(*first.syllable) &&
        on_strong_beat(first.timing.onset, content.metre, content.pickup)) {
      problems.push_back(song_line_name(layout, line) + " opens with " +
                         in_quotes(first.syllable->text) + " on a strong beat: give it a pickup");
    }
    const PlacedNote& last = notes[line.last_syllable];
    if (last.syllable && unstressed(*last.syllable) &&
        !may_close_a_line(bare(last.syllable->text))) {
      problems.push_back(song_line_name(layout, line) + " ends with " +
                         in_quotes(last.syllable->text) + " on its cadence note");
    }
  }
  return problems;
}

// A rest only where the words pause: after a word that ends in punctuation, or at a line's end.
std::vector<std::string> rest_problems(const Layout& layout) {
  std::vector<std::string> problems;
  for (std::size_t s = 0; s < layout.stanzas.size(); ++s) {
    const std::vector<PlacedNote>& notes = layout.stanzas[s];
    // The rests before a stanza's first note lead in to it.
    for (std::size_t i = 1; i < notes.size(); ++i) {
      if (!notes[i].rest_before) continue;
      const SungSyllable* before = sung_on(notes, i - 1);
      if (!before) continue;
      const char last = before->text.empty() ? ' ' : before->text.back();
      const bool pause = !before->word_goes_on &&
                         (std::string_view(",.;:!?\"')").find(last) != std::string_view::npos ||
                          notes[i - 1].syllable->line_ends);
      if (!pause) {
        problems.push_back(where(layout, s, notes[i].phrase) + ": a rest before " +
                           syllable_name(notes[i]) + ", after " + in_quotes(before->text) +
                           (before->word_goes_on ? ", inside a word" : ", where the words run on"));
      }
    }
  }
  return problems;
}

using Figure = std::vector<std::pair<int, int>>;  // pitch and length of each note

// A line's notes; the last may be held longer when it closes the tune.
Figure figure_of(const Layout& layout, const SungLine& line) {
  Figure figure;
  for (std::size_t i = line.first; i <= line.last; ++i) {
    const TimedNote& t = layout.stanzas[line.stanza][i].timing;
    figure.push_back({t.pitch, i == line.last ? 0 : t.length});
  }
  return figure;
}

std::string normalised(std::string_view line) {
  std::string text;
  for (char c : line) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ') {
      text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return text;
}

// A tune of three phrases or more brings a line back; a line of words sung again has its notes.
std::vector<std::string> repeat_problems(const Layout& layout) {
  std::vector<std::string> problems;
  if (layout.lines.empty()) return problems;
  const auto& lyrics = layout.content->lyrics;
  std::map<std::string, std::size_t> first_of_text;
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    const auto [it, fresh] = first_of_text.insert({normalised(lyrics[k]), k});
    if (!fresh &&
        figure_of(layout, layout.lines[it->second]) != figure_of(layout, layout.lines[k])) {
      problems.push_back(line_name(layout, k) + " repeats the words of lyric line " +
                         std::to_string(it->second + 1) + " on other notes");
    }
  }
  if (layout.phrases.size() < 3) return problems;
  // Within one playing of the tune: every stanza sings the same notes.
  std::set<std::pair<std::size_t, Figure>> figures;
  bool brought_back = false;
  for (const SungLine& line : layout.song_lines) {
    brought_back = !figures.insert({line.stanza, figure_of(layout, line)}).second || brought_back;
  }
  if (!brought_back) {
    problems.push_back(song_name(layout.number) + ": no line of the tune comes back (a tune of " +
                       std::to_string(layout.phrases.size()) +
                       " phrases sings at least one line of music twice, same pitches and "
                       "lengths)");
  }
  return problems;
}

constexpr int lowest_pitch = 2 * 12 + 0;      // O2C
constexpr int highest_pitch = 3 * 12 + 7;     // O3G
constexpr int top_of_the_voice = 3 * 12 + 4;  // O3E
constexpr int most_notes_above_the_voice = 3;
constexpr int longest_note_above_the_voice = whole_note / 4;

// The range: C of octave 2 to G of octave 3, the notes above E few and short.
std::vector<std::string> range_problems(const Layout& layout) {
  std::vector<std::string> problems;
  int high = 0;
  for (std::size_t p = 0; p < layout.phrases.size(); ++p) {
    int n = 0;
    for (const TimedNote& note : layout.phrases[p]) {
      if (note.rest()) continue;
      ++n;
      const std::string name = song_name(layout.number) + ", phrase " + std::to_string(p + 1) +
                               ", note " + std::to_string(n) + " " + note_name(note, true);
      if (note.pitch < lowest_pitch || note.pitch > highest_pitch) {
        problems.push_back(name + ": outside O2C to O3G");
      } else if (note.pitch > top_of_the_voice) {
        ++high;
        if (note.length > longest_note_above_the_voice) {
          problems.push_back(name + ": above O3E for longer than a quarter note");
        }
      }
    }
  }
  if (high > most_notes_above_the_voice) {
    problems.push_back(song_name(layout.number) + ": " + std::to_string(high) +
                       " notes above O3E, more than " + std::to_string(most_notes_above_the_voice));
  }
  return problems;
}

// Every lyric line begins with a capital letter, after any opening quotation mark.
std::vector<std::string> style_problems(const Layout& layout) {
  std::vector<std::string> problems;
  const auto& lyrics = layout.content->lyrics;
  for (std::size_t k = 0; k < lyrics.size(); ++k) {
    const std::size_t letter = lyrics[k].find_first_not_of("\"' ");
    if (letter == std::string_view::npos ||
        !std::isupper(static_cast<unsigned char>(lyrics[k][letter]))) {
      problems.push_back(song_name(layout.number) + ", lyric line " + std::to_string(k + 1) +
                         " does not begin with a capital letter");
    }
  }
  return problems;
}

constexpr std::size_t opening_intervals = 5;

std::vector<int> opening_of(const Layout& layout) {
  std::vector<int> pitches;
  for (const auto& phrase : layout.phrases) {
    for (const TimedNote& note : phrase) {
      if (!note.rest() && pitches.size() <= opening_intervals) pitches.push_back(note.pitch);
    }
  }
  std::vector<int> intervals;
  for (std::size_t i = 1; i < pitches.size(); ++i) intervals.push_back(pitches[i] - pitches[i - 1]);
  return intervals;
}

// Words whose syllables part where their meaning says: "pres-ent" (now) and "pre-sent" (offer).
constexpr std::string_view split_by_meaning[] = {"present"};

// A word that the songs sing in as many syllables is hyphenated the same way in every one of
// them ("prais-es" throughout, not "prai-ses" here): `settings` are each song's number and its
// setting.
std::vector<std::string> hyphenation_problems(
    const std::vector<std::pair<int, SungSetting>>& settings) {
  // The word in small letters and its syllable count, and the first split seen with its song.
  std::map<std::pair<std::string, std::size_t>, std::pair<std::string, int>> seen;
  std::vector<std::string> problems;
  for (const auto& [number, setting] : settings)
    for (const auto& stanza : setting)
      for (const SungPhrase& phrase : stanza) {
        std::vector<std::string> parts;
        for (const SungSyllable& syllable : phrase) {
          if (syllable.hold) continue;
          std::string letters;
          for (char c : syllable.text)
            if (std::isalpha(static_cast<unsigned char>(c)))
              letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (!syllable.word_went_on) parts.clear();
          parts.push_back(letters);
          if (syllable.word_goes_on || parts.size() < 2) continue;
          std::string word, split;
          for (const std::string& part : parts) {
            word += part;
            split += (split.empty() ? "" : "-") + part;
          }
          if (std::find(std::begin(split_by_meaning), std::end(split_by_meaning), word) !=
              std::end(split_by_meaning))
            continue;
          const auto [first, added] = seen.insert({{word, parts.size()}, {split, number}});
          if (!added && first->second.first != split)
            problems.push_back("song " + std::to_string(number) + " sings \"" + split +
                               "\", song " + std::to_string(first->second.second) + " \"" +
                               first->second.first + "\"");
        }
      }
  return problems;
}

// No two songs open with the same five intervals.
std::vector<std::string> opening_problems(const std::vector<Layout>& songs) {
  std::vector<std::string> problems;
  std::map<std::vector<int>, int> seen;
  for (const Layout& song : songs) {
    const auto [it, fresh] = seen.insert({opening_of(song), song.number});
    if (!fresh) {
      problems.push_back(song_name(song.number) + " opens with the intervals of " +
                         song_name(it->second));
    }
  }
  return problems;
}

// ---- The songs
// -----------------------------------------------------------------------------------

const Layout& layout_of(int number) {
  static std::map<int, Layout> layouts;
  auto found = layouts.find(number);
  if (found == layouts.end()) {
    found = layouts.emplace(number, lay_out(song_record(number), number)).first;
  }
  return found->second;
}

class SongSinging : public ::testing::TestWithParam<int> {
 protected:
  const Layout& layout() const { return layout_of(GetParam()); }
};

TEST_P(SongSinging, HasItsWordsAsSung) {
  EXPECT_FALSE(song_record(GetParam()).sung.empty())
      << song_name(GetParam()) << " gives no sung words";
}

TEST_P(SongSinging, EveryNoteHasOneSyllableOrHold) {
  const auto problems = count_problems(layout());
  EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST_P(SongSinging, SungSyllablesAreTheWordsOfTheLyricLines) {
  const auto problems = word_problems(layout());
  EXPECT_TRUE(problems.empty()) << join(problems);
  EXPECT_EQ(layout().lines.size(), song_record(GetParam()).lyrics.size());
}

TEST_P(SongSinging, UnstressedWordsOpenLinesOnAPickupAndCloseNone) {
  const auto problems = stress_problems(layout());
  EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST_P(SongSinging, RestsOnlyWhereTheWordsPause) {
  const auto problems = rest_problems(layout());
  EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST_P(SongSinging, TheTuneBringsBackALineAndRepeatedWordsItsNotes) {
  const auto problems = repeat_problems(layout());
  EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST_P(SongSinging, StaysInTheRangeOfAVoice) {
  const auto problems = range_problems(layout());
  EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST_P(SongSinging, FollowsTheHouseStyle) {
  const auto problems = style_problems(layout());
  EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST_P(SongSinging, BarlinesFallWithinTheFirstBar) {
  const SongRecord& content = song_record(GetParam());
  EXPECT_GE(content.pickup, 0);
  EXPECT_LT(content.pickup, bar_length(content.metre));
}

INSTANTIATE_TEST_SUITE_P(EverySong, SongSinging, ::testing::Range(1, song_count + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::ostringstream name;
                           name << "Song" << (info.param < 10 ? "0" : "") << info.param;
                           return name.str();
                         });

TEST(SongSingingCatalogue, NoTwoSongsOpenWithTheSameFiveIntervals) {
  std::vector<Layout> songs;
  for (int n = 1; n <= song_count; ++n) {
    songs.push_back(layout_of(n));
  }
  const auto problems = opening_problems(songs);
  EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST(SongSingingCatalogue, EachWordIsHyphenatedOneWayThroughout) {
  std::vector<std::pair<int, SungSetting>> settings;
  for (const SongRecord& song : song_catalogue()) {
    auto setting = read_sung_words(song.sung, song.lyrics);
    ASSERT_TRUE(setting.ok()) << setting.problem().message;
    settings.emplace_back(song.number, std::move(*setting));
  }
  const auto problems = hyphenation_problems(settings);
  EXPECT_TRUE(problems.empty()) << join(problems);
}

// ---- The notation and the rules, on small tunes with known faults -------------------------------

TEST(SungNotation, ReadsSyllablesJointsAndHolds) {
  const auto phrase = read_sung_phrase("Free -- dom!  Christ has set us free, _");
  ASSERT_TRUE(phrase.ok()) << phrase.problem().message;
  ASSERT_EQ(phrase->size(), 8u);
  EXPECT_EQ((*phrase)[0].text, "Free");
  EXPECT_TRUE((*phrase)[0].word_goes_on);
  EXPECT_FALSE((*phrase)[1].word_goes_on);
  EXPECT_TRUE((*phrase)[1].word_went_on);
  EXPECT_FALSE((*phrase)[2].word_went_on);
  EXPECT_TRUE((*phrase)[7].hold);
  EXPECT_EQ(words_sung(*phrase),
            (std::vector<std::string>{"Freedom!", "Christ", "has", "set", "us", "free,"}));
  EXPECT_EQ(underlay_of((*phrase)[0]), "Free-");
  EXPECT_EQ(underlay_of((*phrase)[7]), "_");

  // A hold inside a word carries its syllable on; the word joins after it.
  const auto melisma = read_sung_phrase("Glo _ -- ri -- a");
  ASSERT_TRUE(melisma.ok());
  EXPECT_TRUE((*melisma)[0].word_goes_on);
  EXPECT_EQ(words_sung(*melisma), std::vector<std::string>{"Gloria"});

  for (std::string_view wrong :
       {"-- dom", "Free --", "Free -- -- dom", "_ free", "Free -- _ dom", "Free--dom", "free_"}) {
    EXPECT_FALSE(read_sung_phrase(wrong).ok()) << wrong;
  }
  // Lines of the song end at a line mark, at the end of a phrase and of a lyric line.
  const auto marked = read_sung_phrase("Christ has / set us free, _");
  ASSERT_TRUE(marked.ok());
  ASSERT_EQ(marked->size(), 6u);
  EXPECT_TRUE((*marked)[1].line_ends);
  EXPECT_FALSE((*marked)[4].line_ends);
  EXPECT_TRUE((*marked)[5].line_ends);
  for (std::string_view wrong : {"/ Free", "Free -- / dom", "Free / / dom"}) {
    EXPECT_FALSE(read_sung_phrase(wrong).ok()) << wrong;
  }
  const std::string_view words[] = {"Stand firm, stand _ fast, you are free"};
  const SungStanza one[] = {words};
  const std::string_view lines[] = {"Stand firm, stand", "fast, you are free"};
  const auto with_lines = read_sung_words(one, lines);
  ASSERT_TRUE(with_lines.ok());
  const SungPhrase& phrase_read = (*with_lines)[0][0];
  std::vector<bool> ends;
  for (const SungSyllable& syllable : phrase_read) ends.push_back(syllable.line_ends);
  EXPECT_EQ(ends, (std::vector<bool>{false, false, false, true, false, false, false, true}));

  const std::string_view stanza[] = {"Free", "Free --"};
  const SungStanza stanzas[] = {stanza};
  const auto all = read_sung_words(stanzas);
  ASSERT_FALSE(all.ok());
  EXPECT_EQ(all.problem().message.rfind("stanza 1, phrase 2: ", 0), 0u) << all.problem().message;
}

TEST(SungNotation, TimesNotesAsTheInterpreterPlaysThem) {
  const std::string_view melody[] = {"T60P8O2G8O3C4.D16E16", "O2B2.P4"};
  const auto phrases = timed_phrases(melody);
  ASSERT_TRUE(phrases.ok());
  ASSERT_EQ(phrases->size(), 2u);
  const std::vector<TimedNote>& first = (*phrases)[0];
  ASSERT_EQ(first.size(), 5u);
  EXPECT_TRUE(first[0].rest());
  EXPECT_EQ(first[1].pitch, 2 * 12 + 7);
  EXPECT_EQ(first[2].onset, 16);
  EXPECT_EQ(first[2].length, 24);
  EXPECT_EQ(first[3].length, 4);
  EXPECT_EQ(note_name(first[2], true), "O3C4.");
  EXPECT_EQ(note_name((*phrases)[1][0], false), "B2.");
  EXPECT_EQ(note_name((*phrases)[1][1], false), "P4");
  EXPECT_FALSE(timed_phrases(std::vector<std::string_view>{"O2C4", "O9"}).ok());

  EXPECT_EQ(place_in_bar(16, Metre::four_four, 16), 0);
  EXPECT_EQ(place_in_bar(0, Metre::four_four, 16), 48);
  EXPECT_TRUE(on_strong_beat(48, Metre::four_four, 16));   // beat 3
  EXPECT_FALSE(on_strong_beat(32, Metre::four_four, 16));  // beat 2
  EXPECT_TRUE(on_strong_beat(32, Metre::six_eight, 8));    // beat 4 of 6/8
  EXPECT_FALSE(on_strong_beat(24, Metre::three_four, 0));
}

// A tune of three phrases in 4/4 with an eighth-note pickup, and words that fit it.
constexpr std::string_view tune[] = {
    "T120O2C8E4G4E4D4C2.P8",  // a line of six notes and a breath
    "C8E4G4E4D4C2.P8",        // the same line again
    "C8D2E2C2.P8",            // a closing line of four notes
};
constexpr std::string_view lyrics[] = {"The Lord will keep us safe,", "The Lord will keep us safe,",
                                       "I shall not want."};
constexpr std::string_view good_words[] = {"The Lord will keep us safe,",
                                           "The Lord will keep us safe,", "I shall not want."};
constexpr SungStanza good_stanzas[] = {good_words};
const SongRecord good{.lyrics = lyrics,
                      .melody = tune,
                      .key = "C major",
                      .metre = Metre::four_four,
                      .pickup = Length::eighth,
                      .sung = good_stanzas};

// A layout of the good song with other words, lines or tune.
Layout with(std::span<const SungStanza> sung, std::span<const std::string_view> lines = lyrics,
            std::span<const std::string_view> melody = tune) {
  static std::vector<SongRecord> kept;  // a layout points at its content
  kept.reserve(64);
  kept.push_back({.lyrics = lines,
                  .melody = melody,
                  .key = "C major",
                  .metre = Metre::four_four,
                  .pickup = Length::eighth,
                  .sung = sung});
  return lay_out(kept.back(), 99);
}

TEST(SingingRules, AcceptAWellSetSong) {
  const Layout layout = lay_out(good, 99);
  for (const auto& problems :
       {count_problems(layout), word_problems(layout), stress_problems(layout),
        rest_problems(layout), repeat_problems(layout), range_problems(layout),
        style_problems(layout)}) {
    EXPECT_TRUE(problems.empty()) << join(problems);
  }
  EXPECT_EQ(layout.lines.size(), 3u);
}

TEST(SingingRules, CountSyllablesAgainstNotesAndMatchTheLyricLines) {
  struct Case {
    std::vector<std::string_view> words;
    std::vector<std::string> (*rule)(const Layout&);
    std::string expected;  // the first problem found
  };
  const Case cases[] = {
      {{"The Lord will keep us safe, _", "The Lord will keep us safe,", "I shall not want."},
       count_problems,
       "song 99, stanza 1, phrase 1: 7 syllables and holds for 6 notes: from syllable 7 \"_\" on, "
       "no note is left"},
      {{"The Lord will keep us safe,", "The Lord will keep us", "safe, I shall not want."},
       count_problems,
       "song 99, stanza 1, phrase 2: 5 syllables and holds for 6 notes: the notes from note 6 on "
       "have no syllable"},
      {{"The Lord will keep us safe,", "The Lord will keep us safe,", "I shall not want"},
       word_problems,
       "song 99, word 16: sung \"want\" where the lyric lines have \"want.\""},
      {{"The Lord will keep us safe,", "The Lord will keep us safe,", "I shall not want. _ _"},
       count_problems,
       "song 99, stanza 1, phrase 3: 6 syllables and holds for 4 notes: from syllable 5 \"_\" on, "
       "no note is left"},
  };
  for (const Case& c : cases) {
    const SungStanza stanza[] = {c.words};
    const auto problems = c.rule(with(stanza));
    ASSERT_FALSE(problems.empty()) << c.expected;
    EXPECT_EQ(problems.front(), c.expected);
  }
  // Two stanzas: each is counted against the whole tune.
  const std::string_view lines[] = {"The Lord will keep us safe,", "The Lord will keep us safe,",
                                    "I shall not want.", "I shall not want."};
  const std::string_view second[] = {"I shall not want.", "", ""};
  const SungStanza stanzas[] = {good_words, second};
  const auto problems = count_problems(with(stanzas, lines));
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems.front(),
            "song 99, stanza 2, phrase 1: 4 syllables and holds for 6 notes: the notes from note 5 "
            "on have no syllable");
}

TEST(SingingRules, StressAtTheStartAndTheEndOfALine) {
  // The last line moved onto the downbeat: "I" wants a pickup.
  const std::string_view downbeat[] = {tune[0], tune[1], "P8C4D4E2C2.P8"};
  const auto problems = stress_problems(with(good_stanzas, lyrics, downbeat));
  ASSERT_EQ(problems.size(), 1u) << join(problems);
  EXPECT_EQ(problems[0],
            "song 99, stanza 1, phrase 3, the line \"I shall not want.\" opens with \"I\" on a "
            "strong beat: give it "
            "a pickup");

  const std::string_view lines[] = {lyrics[0], lyrics[1], "I shall fall in"};
  const std::string_view words[] = {good_words[0], good_words[1], "I shall fall in"};
  const SungStanza stanza[] = {words};
  const auto weak_end = stress_problems(with(stanza, lines));
  ASSERT_EQ(weak_end.size(), 1u) << join(weak_end);
  EXPECT_EQ(weak_end[0],
            "song 99, stanza 1, phrase 3, the line \"I shall fall in\" ends with \"in\" on its "
            "cadence note");
}

TEST(SingingRules, ALineMarkStartsALineOfTheSong) {
  // "I shall not want." sung as two lines: the first ends on "I", the second opens with "shall"
  // on the downbeat.
  const std::string_view words[] = {good_words[0], good_words[1], "I / shall not want."};
  const SungStanza stanza[] = {words};
  const auto problems = stress_problems(with(stanza));
  ASSERT_EQ(problems.size(), 2u) << join(problems);
  EXPECT_EQ(problems[0],
            "song 99, stanza 1, phrase 3, the line \"I\" ends with \"I\" on its cadence note");
  EXPECT_EQ(problems[1],
            "song 99, stanza 1, phrase 3, the line \"shall not want.\" opens with \"shall\" on a "
            "strong beat: give it a pickup");
  // The last syllable of a longer word is not a word of its own: "wor -- thy" does not end on
  // "thy".
  const std::string_view worthy_lines[] = {lyrics[0], lyrics[1], "I shall be worthy"};
  const std::string_view worthy[] = {good_words[0], good_words[1], "I shall be wor -- thy"};
  const std::string_view worthy_tune[] = {tune[0], tune[1], "C8D2E8E8C2.P8"};
  const SungStanza worthy_stanza[] = {worthy};
  EXPECT_TRUE(stress_problems(with(worthy_stanza, worthy_lines, worthy_tune)).empty());
  // An auxiliary or an object pronoun that ends its clause is stressed, and may close a line.
  const std::string_view lines[] = {lyrics[0], lyrics[1], "I shall not want what I am"};
  const std::string_view closing[] = {good_words[0], good_words[1], "I shall not want what I am"};
  const std::string_view closing_tune[] = {tune[0], tune[1], "C8D2E8E8E8E8C2.P8"};
  const SungStanza closing_stanza[] = {closing};
  EXPECT_TRUE(stress_problems(with(closing_stanza, lines, closing_tune)).empty());
}

TEST(SingingRules, RestsBreatheAtPunctuationOnly) {
  const std::string_view breath[] = {"T120O2C8E4G4E8P8D4C2.P8", tune[1], tune[2]};
  const auto problems = rest_problems(with(good_stanzas, lyrics, breath));
  ASSERT_EQ(problems.size(), 1u) << join(problems);
  EXPECT_EQ(problems[0],
            "song 99, stanza 1, phrase 1: a rest before syllable 5 \"us\", after \"keep\", where "
            "the words run on");
  // The end of a phrase ends a line of the song, so a rest may follow it.
  const std::string_view run_on[] = {"The Lord will keep us safe", "The Lord will keep us safe,",
                                     "I shall not want."};
  const std::string_view run_on_lines[] = {"The Lord will keep us safe The Lord will keep us safe,",
                                           "I", "shall not want."};
  const SungStanza run_on_stanza[] = {run_on};
  EXPECT_TRUE(rest_problems(with(run_on_stanza, run_on_lines)).empty());
}

TEST(SingingRules, RepeatsAndRange) {
  // The second line's words again, on other notes; and no line of music comes back.
  const std::string_view other[] = {tune[0], "C8E4G4E4D4E2.P8", tune[2]};
  const auto problems = repeat_problems(with(good_stanzas, lyrics, other));
  ASSERT_EQ(problems.size(), 2u) << join(problems);
  EXPECT_EQ(problems[0],
            "song 99, lyric line 2 (stanza 1, phrase 2) repeats the words of lyric line 1 on other "
            "notes");
  EXPECT_EQ(problems[1].rfind("song 99: no line of the tune comes back", 0), 0u) << problems[1];

  const std::string_view high[] = {"T120O2C8E4G4E4O3G2.P8", "O2C8E4G4E4D4C2.P8", "O3F8F4F4O2C2.P8"};
  const auto range = range_problems(with(good_stanzas, lyrics, high));
  ASSERT_EQ(range.size(), 2u) << join(range);
  EXPECT_EQ(range[0], "song 99, phrase 1, note 5 O3G2.: above O3E for longer than a quarter note");
  EXPECT_EQ(range[1], "song 99: 4 notes above O3E, more than 3");
  const std::string_view low[] = {"T120O2C8E4G4E4D4C2.P8", tune[1], "O1B8O2D2E2C2.P8"};
  const auto too_low = range_problems(with(good_stanzas, lyrics, low));
  ASSERT_EQ(too_low.size(), 1u) << join(too_low);
  EXPECT_EQ(too_low[0], "song 99, phrase 3, note 1 O1B8: outside O2C to O3G");
}

TEST(SingingRules, OpeningsAndHouseStyle) {
  const std::string_view lines[] = {lyrics[0], "the Lord will keep us safe,", lyrics[2]};
  const auto style = style_problems(with(good_stanzas, lines));
  ASSERT_EQ(style.size(), 1u);
  EXPECT_EQ(style[0], "song 99, lyric line 2 does not begin with a capital letter");
  const std::string_view quoted_lines[] = {"\"The Lord will keep us safe,", lyrics[1], lyrics[2]};
  EXPECT_TRUE(style_problems(with(good_stanzas, quoted_lines)).empty());

  // The same five intervals a fifth higher are heard as the same song.
  const std::string_view higher[] = {"T120O2G8B4O3D4O2B4A4G2.P8", tune[1], tune[2]};
  std::vector<Layout> songs{lay_out(good, 98), with(good_stanzas, lyrics, higher)};
  const auto problems = opening_problems(songs);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "song 99 opens with the intervals of song 98");
}

TEST(SingingRules, AWordIsHyphenatedOneWay) {
  constexpr std::string_view one_phrase[] = {"Sing His prais -- es, sing His praise!"};
  constexpr std::string_view other_phrase[] = {"Let the prai -- ses ring, Is -- ra -- el"};
  constexpr std::string_view fewer_phrase[] = {"Is -- rael, the pre -- sent, the pres -- ent"};
  const SungStanza one[] = {one_phrase};
  const SungStanza other[] = {other_phrase};
  const SungStanza fewer[] = {fewer_phrase};
  std::vector<std::pair<int, SungSetting>> settings;
  for (const auto& [number, sung] : {std::pair{1, std::span<const SungStanza>(one)},
                                     std::pair{2, std::span<const SungStanza>(other)},
                                     std::pair{3, std::span<const SungStanza>(fewer)}}) {
    auto setting = read_sung_words(sung);
    ASSERT_TRUE(setting.ok()) << setting.problem().message;
    settings.emplace_back(number, std::move(*setting));
  }
  // "Is-rael" in two syllables is another setting of the word, and "present" parts by meaning.
  EXPECT_EQ(hyphenation_problems(settings),
            std::vector<std::string>{"song 2 sings \"prai-ses\", song 1 \"prais-es\""});
}

}  // namespace
}  // namespace velloran::app::catalogue
