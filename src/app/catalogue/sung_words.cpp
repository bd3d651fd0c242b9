/*
 * Turns a song's compact notation into data that can be lined up note by note. Sung lines are cut
 * at spaces and read token by token into syllables and holds. Once a whole setting has been read,
 * its words are counted against the lyric lines to find further line ends. The melody goes
 * separately through the music interpreter, and its ticks become pitches, onsets and lengths in
 * 64ths, which the bar and naming functions then work on. Syllables keep views into the notation,
 * so the notation must outlive them.
 */
#include "app/catalogue/sung_words.h"

#include <cmath>

#include "music/music_string.h"

namespace velloran::app::catalogue {

namespace {

// Strings built by appending: GCC 12 warns falsely (restrict) about `"literal" + std::string`.
template <class... Parts>
std::string cat(const Parts&... parts) {
  // The comma fold appends the parts from left to right, so numbers must already be strings when
  // they arrive here.
  std::string text;
  (text.append(parts), ...);
  return text;
}

std::string quoted(std::string_view text) {
  return cat("\"", text, "\"");
}

}  // namespace

// Runs of spaces, and spaces at either end, yield no empty tokens. Only the space character
// separates; a tab would stay inside its token.
std::vector<std::string_view> space_separated(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = text.find(' ', i);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    tokens.push_back(text.substr(i, stop - i));
    i = stop;
  }
  return tokens;
}

// One pass with a single piece of memory, whether a joint is pending. Syllables and holds add an
// entry each, while "--" and "/" only set flags on entries already there: "be -- gin -- ning _"
// gives four entries, for four notes. The first misplaced mark ends the reading with a Problem.
Result<SungPhrase> read_sung_phrase(std::string_view notation) {
  SungPhrase phrase;
  bool joint_due = false;  // a "--" waits for the syllable it joins
  const std::vector<std::string_view> tokens = space_separated(notation);
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string_view token = tokens[t];
    const std::string where = cat("token ", std::to_string(t + 1), " ", quoted(token));
    if (token == syllable_joint) {
      if (phrase.empty()) return Problem{where + ": \"--\" with no syllable before it"};
      if (joint_due) return Problem{where + ": two \"--\" in a row"};
      joint_due = true;
      // The word goes on: mark its last sung syllable, which may stand before a hold.
      for (auto it = phrase.rbegin(); it != phrase.rend(); ++it) {
        // The search always finds a syllable: a hold is refused at the start of a phrase, so the
        // first entry is never one.
        if (!it->hold) {
          it->word_goes_on = true;
          break;
        }
      }
      continue;
    }
    if (token == line_mark) {
      if (phrase.empty()) return Problem{where + ": a line mark with no syllable before it"};
      if (joint_due) return Problem{where + ": a line mark inside a word"};
      if (phrase.back().line_ends) return Problem{where + ": two line marks in a row"};
      // The flag goes on the last entry even when that is a hold, so the line ends with the final
      // held note and not where the syllable began.
      phrase.back().line_ends = true;
      continue;
    }
    if (token == hold_mark) {
      if (phrase.empty()) return Problem{where + ": a hold with no syllable before it"};
      if (joint_due) return Problem{where + ": a hold after \"--\", inside no syllable"};
      phrase.push_back({.text = token, .hold = true});
      continue;
    }
    // Without this check a mark written against a word, as in "be--", would be sung as text and
    // put the later syllables under the wrong notes.
    if (token.find(syllable_joint) != std::string_view::npos ||
        token.find(hold_mark) != std::string_view::npos) {
      return Problem{where + ": \"--\" and \"_\" stand between spaces"};
    }
    phrase.push_back({.text = token, .word_went_on = joint_due});
    joint_due = false;
  }
  if (joint_due) return Problem{"the phrase ends in \"--\", with no syllable after it"};
  if (!phrase.empty()) phrase.back().line_ends = true;
  return phrase;
}

namespace {

// Marks the end of each lyric line, as far as the sung words follow the lines.
void mark_lyric_line_ends(SungSetting& setting, std::span<const std::string_view> lyrics) {
  // Running totals: lines of six, six and five words give 6, 12 and 17. Only counts are compared
  // with the sung words, never spellings, and the count runs on across phrases and stanzas.
  std::vector<std::size_t> line_ends;  // the number of words up to the end of each line
  std::size_t words = 0;
  for (std::string_view line : lyrics) {
    words += words_of_lines(std::span(&line, 1)).size();
    line_ends.push_back(words);
  }
  std::size_t sung = 0;
  std::size_t next_end = 0;
  for (std::vector<SungPhrase>& stanza : setting) {
    for (SungPhrase& phrase : stanza) {
      for (std::size_t i = 0; i < phrase.size(); ++i) {
        // A word counts once, at its last syllable, so "be -- gin -- ning" adds one.
        if (phrase[i].hold || phrase[i].word_goes_on) continue;
        ++sung;
        while (next_end < line_ends.size() && line_ends[next_end] < sung) ++next_end;
        // With no lyrics the list is empty and this skips every word, leaving just the ends that
        // the phrase reader set.
        if (next_end == line_ends.size() || line_ends[next_end] != sung) continue;
        // Holds after the word's last syllable still belong to it, so the mark moves on to the
        // last of them within the phrase.
        std::size_t last = i;
        while (last + 1 < phrase.size() && phrase[last + 1].hold) ++last;
        phrase[last].line_ends = true;
      }
    }
  }
}

}  // namespace

Result<SungSetting> read_sung_words(std::span<const SungStanza> sung,
                                    std::span<const std::string_view> lyrics) {
  SungSetting setting;
  for (std::size_t s = 0; s < sung.size(); ++s) {
    std::vector<SungPhrase>& stanza = setting.emplace_back();
    for (std::size_t p = 0; p < sung[s].size(); ++p) {
      Result<SungPhrase> phrase = read_sung_phrase(sung[s][p]);
      if (!phrase) {
        return Problem{cat("stanza ", std::to_string(s + 1), ", phrase ", std::to_string(p + 1),
                           ": ", phrase.problem().message)};
      }
      stanza.push_back(std::move(*phrase));
    }
  }
  mark_lyric_line_ends(setting, lyrics);
  return setting;
}

std::vector<std::string> words_sung(std::span<const SungSyllable> syllables) {
  std::vector<std::string> words;
  bool open = false;  // the last word goes on
  for (const SungSyllable& syllable : syllables) {
    if (syllable.hold) continue;
    // A new word starts unless the previous syllable goes on. As `open` begins false, the first
    // syllable always creates the string that the next line appends to.
    if (!open) words.emplace_back();
    words.back() += syllable.text;
    open = syllable.word_goes_on;
  }
  return words;
}

std::vector<std::string> words_of_lines(std::span<const std::string_view> lines) {
  std::vector<std::string> words;
  for (std::string_view line : lines) {
    for (std::string_view token : space_separated(line)) words.emplace_back(token);
  }
  return words;
}

std::string underlay_of(const SungSyllable& syllable) {
  std::string text(syllable.text);
  if (syllable.word_goes_on) text += '-';
  return text;
}

Result<std::vector<std::vector<TimedNote>>> timed_phrases(
    std::span<const std::string_view> melody) {
  std::vector<std::vector<TimedNote>> phrases;
  // One state serves the whole melody, so an octave or tempo set in the first phrase still holds
  // in later ones that don't repeat it. The phrases must therefore be read in order.
  music::MusicState state;
  for (std::size_t p = 0; p < melody.size(); ++p) {
    const music::Interpretation played = music::interpret_music(melody[p], state);
    if (played.error) {
      return Problem{cat("phrase ", std::to_string(p + 1), ", column ",
                         std::to_string(played.error->column), ": ", played.error->cause)};
    }
    // The tempo is set before the first note, so one whole note serves the phrase; rounding to
    // 64ths takes back what the interpreter's truncation lost.
    const double whole_ticks = state.whole_note_ticks;
    std::vector<TimedNote>& phrase = phrases.emplace_back();
    int onset = 0;
    for (const music::NoteEntry& entry : played.notes) {
      TimedNote note;
      note.onset = onset;
      // The silent ticks count too: the gap after a note is part of its written length, and
      // leaving it out would make every later onset early. A quarter note comes to 16.
      note.length = static_cast<int>(
          std::lround((entry.sounding_ticks + entry.silent_ticks) * whole_note / whole_ticks));
      if (entry.tone_divisor != music::rest_divisor) {
        // Each octave up halves the divisor, hence the shift. The inner break leaves only the
        // semitone loop; the test on `note.pitch` stops the octave loop.
        for (int octave = 0; octave <= 6 && note.pitch < 0; ++octave) {
          for (int semitone = 0; semitone < 12; ++semitone) {
            if ((music::note_divisor_table[semitone] >> octave) == entry.tone_divisor) {
              note.pitch = octave * 12 + semitone;
              break;
            }
          }
        }
      }
      onset += note.length;
      phrase.push_back(note);
    }
  }
  return phrases;
}

int bar_length(Metre metre) {
  switch (metre) {
    case Metre::three_four:
      // Multiplying first matters, since 3 / 4 alone is 0 in integers. This gives 48, the same as
      // 6/8; the two metres differ only in their strong beats.
      return whole_note * 3 / 4;
    case Metre::six_eight:
      return whole_note * 6 / 8;
    case Metre::four_four:
      break;
  }
  return whole_note;
}

int place_in_bar(int onset, Metre metre, int pickup) {
  const int bar = bar_length(metre);
  // Onsets inside the pickup are negative here, and % keeps the sign, so a bar is added before the
  // second %. In 3/4 with a quarter pickup, onset 0 gives -16, then 32, which is beat 3; onset 16
  // gives 0, the barline.
  return ((onset - pickup) % bar + bar) % bar;
}

bool on_strong_beat(int onset, Metre metre, int pickup) {
  const int place = place_in_bar(onset, metre, pickup);
  switch (metre) {
    case Metre::four_four:
      return place == 0 || place == whole_note / 2;
    case Metre::six_eight:
      // Three eighths of 64 is 24, the middle of the 48-long bar.
      return place == 0 || place == whole_note * 3 / 8;
    case Metre::three_four:
      break;
  }
  return place == 0;
}

std::string note_name(const TimedNote& note, bool with_octave) {
  static constexpr std::string_view letters[] = {"C",  "C+", "D",  "D+", "E",  "F",
                                                 "F+", "G",  "G+", "A",  "A+", "B"};
  const std::string octave = with_octave && !note.rest() ? std::to_string(note.pitch / 12) : "";
  const std::string_view letter = note.rest() ? "P" : letters[note.pitch % 12];
  // A plain length divides the whole note evenly: 8 gives 64 / 8, written "8".
  if (note.length > 0 && whole_note % note.length == 0) {
    return cat(octave.empty() ? "" : "O", octave, letter, std::to_string(whole_note / note.length));
  }
  // A dotted note is three halves of its plain one, so two thirds of the length is the number to
  // write: 24 gives 16, and 64 / 16 makes "4.". A length that fits neither form, such as 40, is
  // spelled out as "(40/64)".
  if (note.length % 3 == 0 && whole_note % (note.length / 3 * 2) == 0) {
    return cat(octave.empty() ? "" : "O", octave, letter,
               std::to_string(whole_note / (note.length / 3 * 2)), ".");
  }
  return cat(octave.empty() ? "" : "O", octave, letter, "(", std::to_string(note.length), "/64)");
}

}  // namespace velloran::app::catalogue
