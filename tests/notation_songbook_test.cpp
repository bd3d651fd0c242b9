// The printed songbook: LilyPond source with the notes, ties and words in LilyPond's language,
// the book of all 27 songs engraved into a PDF whose pages show what they should, and the
// engraver run safely (no shell, a private folder left behind by nobody).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/engrave.h"
#include "cli/notation/lilypond.h"
#include "cli/notation/score.h"
#include "cli/notation/song_files.h"
#include "tool_run.h"

namespace velloran::testing {
namespace {

namespace fs = std::filesystem;
using cli::notation::Lyric;
using cli::notation::Syllabic;

struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    path = (fs::temp_directory_path() / "velloran-book-test-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
  }
  ~ScratchFolder() { fs::remove_all(path); }
};

TEST(LilyPondSource, StringsAreQuotedWithTheirQuotesAndBackslashesEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"Freedom!", "\"Freedom!\""},
      {"say \"Lord\"", "\"say \\\"Lord\\\"\""},
      {"a\\b #(x)", "\"a\\\\b #(x)\""},
      {"", "\"\""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(cli::notation::lilypond_string(text), quoted);
}

// Song 10 (C major, 4/4) opens C4 E4 G4 E8 F8 | G2 ... and leaps to the C above on "fra-":
// LilyPond's names and octave marks, bar checks after every full bar and the final bar line.
// Song 9 (F major) names its A sharps as the key's B flats.
TEST(LilyPondSource, NotesInLilyPondsLanguage) {
  // Without words, so without the slurs of their melismas.
  const auto score = cli::notation::score_of(app::song_record(10), {});
  ASSERT_TRUE(score.ok());
  const std::string notes = cli::notation::lilypond_notes(*score);
  EXPECT_EQ(notes.rfind("c'4 e'4 g'4 e'8 f'8 |", 0), 0u) << notes;
  EXPECT_NE(notes.find("c''4 b'8 a'8 g'2 |"), std::string::npos) << notes;
  EXPECT_NE(notes.find("e'2 c'2 \\bar \"|.\""), std::string::npos) << notes;
  // A bar check at every barline inside the song, and the final bar line.
  const auto bars = cli::notation::bars_of(*score);
  EXPECT_EQ(static_cast<std::size_t>(std::count(notes.begin(), notes.end(), '|')), bars.size());
  const auto f_major = cli::notation::score_of(app::song_record(9));
  ASSERT_TRUE(f_major.ok());
  const std::string flats = cli::notation::lilypond_notes(*f_major);
  EXPECT_NE(flats.find("bes'8"), std::string::npos) << flats;
  EXPECT_EQ(flats.find("ais"), std::string::npos) << flats;
}

// Every stanza under the notes, numbered where there are two.
TEST(LilyPondSource, EveryStanzaUnderTheNotes) {
  auto word = [](std::string text, Syllabic syllabic = Syllabic::single) {
    Lyric lyric;
    lyric.text = std::move(text);
    lyric.syllabic = syllabic;
    return lyric;
  };
  Lyric hold;
  hold.hold = true;
  const std::vector<cli::notation::StanzaWords> stanzas = {
      {word("Live"), word("a"), word("li", Syllabic::begin), word("fe", Syllabic::end), hold,
       word("of")},
      {word("Walk"), word("in"), word("hum", Syllabic::begin), word("ble", Syllabic::end),
       word("love")}};
  const auto score = cli::notation::score_of(app::song_record(10), stanzas);
  ASSERT_TRUE(score.ok());
  const std::string song = cli::notation::lilypond_song(*score, {});
  EXPECT_NE(song.find("\"Live\" \"a\" \"li\" -- \"fe\" __ _ \"of\""), std::string::npos) << song;
  EXPECT_NE(song.find("\\lyricsto \"melody\""), std::string::npos);
  EXPECT_NE(song.find("\"Walk\" \"in\" \"hum\" -- \"ble\" \"love\""), std::string::npos) << song;
  EXPECT_NE(song.find("\\set stanza = \"2.\""), std::string::npos) << song;
  EXPECT_EQ(song.find("\"Walk in humble love\""), std::string::npos) << song;
  EXPECT_NE(song.find("title = \"LIVE A LIFE OF LOVE\""), std::string::npos);
  EXPECT_NE(song.find("subtitle = \"Ephesians 5:2\""), std::string::npos);
  EXPECT_NE(song.find("\\key c \\major \\time 4/4 \\tempo 4 = 120"), std::string::npos);
}

// Straight marks as the curly ones a printed page sets, told apart by what stands before them:
// a syllable holds one mark of a pair.
TEST(Typography, QuotationMarksAndApostrophesAreCurly) {
  const std::pair<std::string, std::string> cases[] = {
      {"God's", "God\u2019s"},
      {"Lord's.'", "Lord\u2019s.\u2019"},
      {"'For", "\u2018For"},
      {"'tis", "\u2019tis"},
      {"'twas so 'neath", "\u2019twas so \u2019neath"},
      {"'tiny", "\u2018tiny"},
      {"\"Go", "\u201CGo"},
      {"said, \"Go!\"", "said, \u201CGo!\u201D"},
      {"(\"Yes\")", "(\u201CYes\u201D)"},
      {"\"'Come,'", "\u201C\u2018Come,\u2019"},
      {"plain", "plain"},
  };
  for (const auto& [straight, curly] : cases)
    EXPECT_EQ(cli::notation::typographic(straight), curly) << straight;
}

// The strings of a LilyPond source: what stands between unescaped double quotes.
std::vector<std::string> strings_of(const std::string& source) {
  std::vector<std::string> strings;
  std::string current;
  bool inside = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (inside && source[i] == '\\') {
      current += source.substr(i, 2);
      ++i;
    } else if (source[i] == '"') {
      if (inside) strings.push_back(current);
      current.clear();
      inside = !inside;
    } else if (inside) {
      current += source[i];
    }
  }
  return strings;
}

// Every song as a hymnal sets it: a stanza number only where there are two or more, the 6/8
// metronome by the dotted quarter, a pickup from its first note, and the words, title and
// reference with curly quotation marks and apostrophes.
TEST(LilyPondSource, EverySongAsAHymnalSetsIt) {
  for (const app::SongRecord& record : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(record.number));
    const auto score = cli::notation::score_of(record);
    ASSERT_TRUE(score.ok());
    const std::string song = cli::notation::lilypond_song(*score, {});
    EXPECT_EQ(song.find("\\set stanza") != std::string::npos, score->stanza_count > 1);
    const bool compound = record.metre == app::catalogue::Metre::six_eight;
    EXPECT_NE(song.find(compound ? "\\tempo 4. = " : "\\tempo 4 = "), std::string::npos);
    const std::string notes = cli::notation::lilypond_notes(*score);
    if (notes.starts_with("\\partial")) {
      const std::size_t first = notes.find(' ', notes.find(' ') + 1) + 1;
      EXPECT_NE(notes[first], 'r') << notes.substr(0, 40);
    }
    for (const std::string& text : strings_of(song)) {
      EXPECT_EQ(text.find('\''), std::string::npos) << text;
      EXPECT_EQ(text.find("\\\""), std::string::npos) << text;
    }
  }
}

TEST(LilyPondSource, SongsWithoutWordsUnderTheirNotesPrintTheirLines) {
  const app::SongRecord& record = app::song_record(10);
  const auto score = cli::notation::score_of(record, {});
  ASSERT_TRUE(score.ok());
  const std::vector<std::string> lines = {"Live a life of love,", "As Christ loved us"};
  const std::string song = cli::notation::lilypond_song(*score, lines);
  EXPECT_EQ(song.find("\\lyricsto"), std::string::npos);
  EXPECT_NE(song.find("\"Live a life of love,\"\n        \"As Christ loved us\""),
            std::string::npos)
      << song;
}

TEST(Engraving, WithoutTheEngraverTheProblemNamesThePackage) {
  const auto pdf =
      cli::notation::engrave_pdf("\\version \"2.24.0\" { c'4 }", "velloran-no-such-engraver");
  ASSERT_FALSE(pdf.ok());
  EXPECT_NE(pdf.problem().message.find("Debian package lilypond"), std::string::npos)
      << pdf.problem().message;
  EXPECT_FALSE(cli::notation::program_on_path("velloran-no-such-engraver"));
  EXPECT_TRUE(cli::notation::program_on_path("sh"));
}

// A stand-in that fails, and one that succeeds without making a PDF; neither leaves its folder.
TEST(Engraving, FailuresAreReportedAndTheFolderIsRemoved) {
  ScratchFolder scratch;
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", scratch.path.c_str(), 1);
  const auto failed = cli::notation::engrave_pdf("{ c'4 }", "false");
  const auto empty = cli::notation::engrave_pdf("{ c'4 }", "true");
  if (old) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.problem().message.find("false failed"), std::string::npos);
  ASSERT_FALSE(empty.ok());
  EXPECT_NE(empty.problem().message.find("made no PDF"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(scratch.path));
}

// Dark pixels of a greyscale PGM ("P5") as pdftoppm writes it.
std::size_t dark_pixels(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  EXPECT_EQ(magic, "P5");
  std::size_t dark = 0;
  for (int i = 0; i < width * height; ++i)
    if (in.get() < maximum / 2) ++dark;
  return dark;
}

// The text of one page of a PDF.
std::string page_text(const std::string& book, int page) {
  const std::string number = std::to_string(page);
  return run_tool({"pdftotext", "-f", number, "-l", number, book, "-"}).out;
}

// The book a volunteer prints: at most 22 pages for all the songs; a contents page with every
// song's number, title and page; each song headed by its number and title on the page the
// contents give, its last words on the same page (no page turn inside a song), every stanza
// under the notes; a number on every page.
TEST(Engraving, TheBookOfAllSongsWithItsContentsAndNumberedPages) {
  for (const char* tool : {"lilypond", "pdftotext", "pdftoppm", "pdfinfo"})
    if (!tool_installed(tool))
      GTEST_SKIP() << tool << " is not installed (Debian packages lilypond, poppler-utils)";
  std::vector<int> all;
  for (int number = 1; number <= app::song_count; ++number) all.push_back(number);
  const auto pdf = cli::notation::songbook_pdf(all);
  ASSERT_TRUE(pdf.ok()) << pdf.problem().message;
  ScratchFolder scratch;
  const std::string book = scratch.path + "/book.pdf";
  std::ofstream(book, std::ios::binary)
      .write(reinterpret_cast<const char*>(pdf->data()), static_cast<std::streamsize>(pdf->size()));

  const ToolResult info = run_tool({"pdfinfo", book});
  ASSERT_EQ(info.status, 0) << info.err;
  const std::size_t pages_at = info.out.find("Pages:");
  ASSERT_NE(pages_at, std::string::npos);
  const int pages = std::atoi(info.out.c_str() + pages_at + 6);
  EXPECT_LE(pages, 22);
  for (int page = 1; page <= pages; ++page) {
    const std::string text = page_text(book, page);
    EXPECT_EQ(text.rfind(std::to_string(page) + "\n", 0), 0u) << "page " << page << " unnumbered";
  }

  const std::string contents = page_text(book, 1);
  EXPECT_NE(contents.find("Contents"), std::string::npos);
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    const std::string heading =
        std::to_string(song.number) + ". " + cli::notation::typographic(score->menu_title);
    const std::size_t listed = contents.find(heading);
    ASSERT_NE(listed, std::string::npos) << heading;
    // The first page of the book that carries the heading after the contents is the song's.
    int page = 3;
    while (page <= pages && page_text(book, page).find(heading + "\n") == std::string::npos) ++page;
    ASSERT_LE(page, pages) << "no page headed " << heading;
    const std::string text = page_text(book, page);
    // Its last syllable on the same page, and every stanza's first under the notes.
    std::optional<std::string> last;
    for (const auto& note : score->notes)
      if (!note.lyrics.empty() && note.lyrics[0] && !note.lyrics[0]->hold)
        last = cli::notation::typographic(note.lyrics[0]->text);
    if (last) {
      EXPECT_NE(text.find(*last), std::string::npos) << *last << " not on page " << page;
    }
    for (int stanza = 1; stanza < score->stanza_count; ++stanza)
      for (const auto& note : score->notes) {
        const auto& lyric = note.lyrics[static_cast<std::size_t>(stanza)];
        if (!lyric || lyric->hold) continue;
        EXPECT_NE(
            text.find(std::to_string(stanza + 1) + ". " + cli::notation::typographic(lyric->text)),
            std::string::npos)
            << "stanza " << stanza + 1 << " not under the notes";
        break;
      }
    if (song.number == 10) {
      const std::string number = std::to_string(page);
      const ToolResult picture =
          run_tool({"pdftoppm", "-f", number, "-l", number, "-r", "40", "-gray", "-singlefile",
                    book, scratch.path + "/song-10"});
      ASSERT_EQ(picture.status, 0) << picture.err;
      // A page of A4 at 40 dpi has some 150,000 pixels; a staff of notes darkens thousands.
      EXPECT_GT(dark_pixels(scratch.path + "/song-10.pgm"), 2000u);
    }
  }
}

}  // namespace
}  // namespace velloran::testing
