// The notation files checked by programs nobody here wrote: MuseScore 3 imports every song's
// MusicXML without a message and plays it (its MIDI export) note for note as the score is
// written, the keys those of our own MIDI file; LilyPond compiles every song's source and the
// book without a warning. Each part is skipped where its program is not installed
// (scripts/install-deps test installs them; the `notation` stage of scripts/test runs these alone).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/lilypond.h"
#include "cli/notation/midi_file.h"
#include "cli/notation/musicxml.h"
#include "cli/notation/score.h"
#include "cli/notation/song_files.h"
#include "cli/song_text.h"
#include "midi_reader.h"
#include "tool_run.h"

namespace velloran::testing {
namespace {

namespace fs = std::filesystem;

struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    path = (fs::temp_directory_path() / "velloran-programs-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
  }
  ~ScratchFolder() { fs::remove_all(path); }
};

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A note as a MIDI file sounds it: its key and where it begins, in quarter notes.
struct HeardNote {
  int key = 0;
  double quarters = 0;
};

// The notes struck in every track of a MIDI file, in order of onset (then key).
std::vector<HeardNote> heard_notes(const MidiRead& read, std::uint64_t before_tick = UINT64_MAX) {
  std::vector<std::pair<std::uint64_t, int>> struck;
  for (const auto& track : read.track_events)
    for (const MidiEvent& event : track)
      if ((event.status >> 4) == 0x9 && event.data[1] > 0 && event.tick < before_tick)
        struck.emplace_back(event.tick, event.data[0]);
  std::sort(struck.begin(), struck.end());
  std::vector<HeardNote> notes;
  for (const auto& [tick, key] : struck)
    notes.push_back({key, static_cast<double>(tick) / read.division});
  return notes;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(NotationPrograms, MuseScoreImportsEverySongAndPlaysItAsWritten) {
  if (!tool_installed("mscore3") || !tool_installed("xvfb-run"))
    GTEST_SKIP() << "MuseScore 3 is not installed (Debian musescore3, xvfb)";
  ScratchFolder scratch;
  // One run of MuseScore converts every file of a job list: each song's MusicXML into MIDI.
  std::string job = "[";
  for (const app::SongRecord& song : app::song_catalogue()) {
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok()) << score.problem().message;
    const std::string name = scratch.path + "/" + std::to_string(song.number);
    write_file(name + ".musicxml", cli::notation::musicxml_document(*score, "velloran"));
    job += std::string(job.size() > 1 ? "," : "") + "{\"in\":\"" + name + ".musicxml\",\"out\":\"" +
           name + ".mid\"}";
  }
  write_file(scratch.path + "/job.json", job + "]");
  fs::create_directory(scratch.path + "/runtime");
  fs::permissions(scratch.path + "/runtime", fs::perms::owner_all);
  const ToolResult run =
      run_tool({"env", "XDG_RUNTIME_DIR=" + scratch.path + "/runtime", "QT_QPA_PLATFORM=offscreen",
                "xvfb-run", "-a", "mscore3", "-j", scratch.path + "/job.json"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // Nothing but its report of each conversion: no warning, no message of the importer.
  for (const std::string& line : lines_of(run.out + run.err)) {
    const bool report =
        line.starts_with("convert <") || line.starts_with("\tto <") || line == "... success!";
    EXPECT_TRUE(report) << line;
  }
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    const MidiRead theirs =
        read_midi(read_file(scratch.path + "/" + std::to_string(song.number) + ".mid"));
    const MidiRead ours = read_midi(cli::notation::midi_file(*score));
    const std::vector<HeardNote> played = heard_notes(theirs);
    // Ours plays the tune once for each stanza; MuseScore once.
    const std::vector<HeardNote> own = heard_notes(ours, score->total_ticks);
    // Where each note is written, in quarters from the first bar's start.
    std::vector<double> written;
    int units = 0;
    for (const cli::notation::ScoreNote& note : score->notes) {
      if (note.pitch && note.sounding_ticks > 0)
        written.push_back(static_cast<double>(units) / cli::notation::units_per_quarter);
      units += note.units;
    }
    ASSERT_EQ(played.size(), own.size());
    ASSERT_EQ(written.size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
      EXPECT_EQ(played[i].key, own[i].key) << "note " << i + 1;
      EXPECT_NEAR(played[i].quarters, written[i], 0.01) << "note " << i + 1;
    }
  }
}

TEST(NotationPrograms, LilyPondCompilesEverySongWithoutAWarning) {
  if (!tool_installed("lilypond")) GTEST_SKIP() << "LilyPond is not installed (Debian lilypond)";
  ScratchFolder scratch;
  std::vector<std::string> command{"lilypond", "--loglevel=WARNING", "-dno-point-and-click"};
  for (const app::SongRecord& song : app::song_catalogue()) {
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok()) << score.problem().message;
    std::vector<std::string> lines;
    for (std::string_view line : song.lyrics) lines.push_back(cli::utf8_of(line));
    const std::string name = scratch.path + "/" + std::to_string(song.number) + ".ly";
    write_file(name, cli::notation::lilypond_song(*score, lines));
    command.push_back(name);
  }
  // And the book of them all.
  const std::vector<int> all = [] {
    std::vector<int> numbers;
    for (const app::SongRecord& song : app::song_catalogue()) numbers.push_back(song.number);
    return numbers;
  }();
  const auto book = cli::notation::songbook_source(all);
  ASSERT_TRUE(book.ok()) << book.problem().message;
  write_file(scratch.path + "/book.ly", *book);
  command.push_back(scratch.path + "/book.ly");
  const ToolResult run = run_tool(command, scratch.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out + run.err, "") << "LilyPond's warnings";
  for (const app::SongRecord& song : app::song_catalogue())
    EXPECT_TRUE(fs::exists(scratch.path + "/" + std::to_string(song.number) + ".pdf"))
        << "song " << song.number;
}

}  // namespace
}  // namespace velloran::testing
