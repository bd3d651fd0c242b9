// The songbook's files of all 27 songs: MIDI, MusicXML, ChordPro, OpenLyrics and the book's
// LilyPond source, each from the catalogue (scores built afresh every time, as the commands do).

#include <benchmark/benchmark.h>

#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/song_files.h"

namespace {

using namespace velloran;

// Each iteration writes the whole catalogue in one format, so the time reported is for the full
// set and not for one song.
void all_songs_as(benchmark::State& state, cli::notation::SongFormat format) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const app::SongRecord& song : app::song_catalogue()) {
      const auto file = cli::notation::notation_file(song, format);
      bytes += file->size();
      benchmark::DoNotOptimize(file->data());
    }
  }
  // bytes has grown over all the iterations, so it is already the total that SetBytesProcessed
  // wants and must not be multiplied by the iteration count.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Notation_MidiAllSongs(benchmark::State& state) {
  all_songs_as(state, cli::notation::SongFormat::midi);
}
BENCHMARK(BM_Notation_MidiAllSongs)->Unit(benchmark::kMillisecond);

void BM_Notation_MusicXmlAllSongs(benchmark::State& state) {
  all_songs_as(state, cli::notation::SongFormat::musicxml);
}
BENCHMARK(BM_Notation_MusicXmlAllSongs)->Unit(benchmark::kMillisecond);

void BM_Notation_ChordProAllSongs(benchmark::State& state) {
  all_songs_as(state, cli::notation::SongFormat::chordpro);
}
BENCHMARK(BM_Notation_ChordProAllSongs)->Unit(benchmark::kMillisecond);

void BM_Notation_OpenLyricsAllSongs(benchmark::State& state) {
  all_songs_as(state, cli::notation::SongFormat::openlyrics);
}
BENCHMARK(BM_Notation_OpenLyricsAllSongs)->Unit(benchmark::kMillisecond);

// Unlike the per-format benchmarks, this makes one call for the whole book and reports time only,
// with no byte rate.
void BM_Notation_BookSource(benchmark::State& state) {
  std::vector<int> all;
  // Song numbers count from 1 up to and including song_count. The list is filled before the loop,
  // which keeps its allocations out of the timing.
  for (int number = 1; number <= app::song_count; ++number) all.push_back(number);
  for (auto _ : state) {
    const auto source = cli::notation::songbook_source(all);
    benchmark::DoNotOptimize(source->data());
  }
}
BENCHMARK(BM_Notation_BookSource)->Unit(benchmark::kMillisecond);

}  // namespace
