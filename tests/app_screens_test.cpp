// Each screen of the application, cell for cell.

#include "app/screen_flow.h"
#include "app_expected_screens.h"
#include "sim_console.h"

namespace velloran::testing {
namespace {

using app::FlowState;
using app::ScreenFlow;
using platform::sim::KeysExhausted;

// No song is played here, so the console fixture is enough. A screen is either drawn directly, or
// visited without keys so that the visit stops at its prompt.
class AppScreens : public SimConsole {};

TEST_F(AppScreens, TitleScreen) {
  // The comparison covers the whole screen, including cells the drawing leaves alone, so the
  // starting colour and a cleared screen are part of the expectation.
  console::set_colour(7, 0);
  console::clear_screen();
  app::draw_title_screen();
  EXPECT_TRUE(same_screen(pc.screen(), expected_title_screen()));
}

TEST_F(AppScreens, TitleLetteringIsLineDrawingInsideItsArea) {
  console::set_colour(7, 0);
  console::clear_screen();
  app::draw_title_screen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const auto code = pc.cell(row, column).code;
      // Only the rows down to 19 are examined; what stands below them is not lettering and may use
      // other characters.
      const bool lettering = row <= 19 && code != ' ';
      if (!lettering) continue;
      EXPECT_TRUE(row >= 5 && row <= 15 && column >= 21 && column <= 62)
          << "row " << row << " column " << column;
      // These bytes are code page 437 line pieces, such as B3 for the vertical and C4 for the
      // horizontal line, plus the small square FE.
      EXPECT_NE(std::string_view("\xB3\xB4\xBF\xC0\xC1\xC3\xC4\xD9\xDA\xFE").find(char(code)),
                std::string_view::npos)
          << "row " << row << " column " << column << " code " << int(code);
    }
  }
}

TEST_F(AppScreens, InstructionsScreen) {
  console::set_colour(7, 0);
  console::clear_screen();
  app::draw_instructions_screen();
  EXPECT_TRUE(same_screen(pc.screen(), expected_instructions_screen()));
}

TEST_F(AppScreens, IndexMenuAndItsPrompt) {
  EXPECT_THROW(app::visit({FlowState::IndexMenu, 0}), KeysExhausted);
  ExpectedScreen prompt = expected_index_menu();
  prompt.text(25, 1, "? ");
  EXPECT_TRUE(same_screen(pc.screen(), prompt));
  EXPECT_EQ(console::text_screen().current_attribute, grey_on_black);
}

TEST_F(AppScreens, IndexMenuAsDrawn) {
  // A start in other colours shows that the drawing sets its own and does not rely on what was in
  // force.
  console::set_colour(4, 7);
  console::clear_screen();
  app::draw_index_menu();
  EXPECT_TRUE(same_screen(pc.screen(), expected_index_menu()));
  EXPECT_EQ(console::text_screen().current_attribute, grey_on_black);
}

TEST_F(AppScreens, ScriptureIndexAsDrawn) {
  console::set_colour(5, 7);
  console::clear_screen();
  app::draw_scripture_index();
  EXPECT_TRUE(same_screen(pc.screen(), expected_scripture_index()));
  EXPECT_EQ(console::text_screen().current_attribute, grey_on_black);
}

// text() changes characters only, so the two prompt cells need colour() as well; the rest of row
// 25 keeps the attributes of the drawn index.
ExpectedScreen scripture_index_prompt() {
  ExpectedScreen s = expected_scripture_index();
  s.text(25, 1, "? ").colour(25, 1, 2, grey_on_black);
  return s;
}

TEST_F(AppScreens, ScriptureIndexPromptIsBlackOnItsGreyRow) {
  EXPECT_THROW(app::visit({FlowState::ScriptureIndex, 0}), KeysExhausted);
  EXPECT_TRUE(same_screen(pc.screen(), scripture_index_prompt()));
}

TEST_F(AppScreens, ScriptureIndexDrawnAgainByRIsTheSame) {
  pc.type("r\r");
  // R does not redraw within the visit: it returns the same state, and the next visit draws the
  // index afresh.
  EXPECT_EQ(app::visit({FlowState::ScriptureIndex, 0}), (ScreenFlow{FlowState::ScriptureIndex, 0}));
  EXPECT_THROW(app::visit({FlowState::ScriptureIndex, 0}), KeysExhausted);
  EXPECT_TRUE(same_screen(pc.screen(), scripture_index_prompt()));
}

TEST_F(AppScreens, ScriptureIndexRejectionsLeaveTheMessageOnly) {
  ExpectedScreen asked_again = expected_replay_rejection();
  asked_again.text(25, 1, "? ").colour(25, 1, 2, white_on_red);

  pc.type("28\r");
  EXPECT_THROW(app::visit({FlowState::ScriptureIndex, 0}), KeysExhausted);
  EXPECT_TRUE(same_screen(pc.screen(), asked_again)) << "after one rejection";

  // A second machine gives the two rejections a start of their own. "X " is rejected for its
  // trailing blank, and the picture must equal that of a single rejection, so nothing piles up or
  // scrolls.
  platform::sim::SimulatedPc twice;
  console::start_console({twice, twice, twice, twice, twice});
  twice.type("1\rX \r");
  EXPECT_THROW(app::visit({FlowState::ScriptureIndex, 0}), KeysExhausted);
  EXPECT_TRUE(same_screen(twice.screen(), asked_again)) << "after two rejections";
}

// A rejection wipes the index off the screen, so R has to bring back the complete picture, with no
// red left from the message.
TEST_F(AppScreens, ScriptureIndexComesBackWithRAfterARejection) {
  pc.type("7\rR\r");
  EXPECT_EQ(app::visit({FlowState::ScriptureIndex, 0}), (ScreenFlow{FlowState::ScriptureIndex, 0}));
  EXPECT_THROW(app::visit({FlowState::ScriptureIndex, 0}), KeysExhausted);
  EXPECT_TRUE(same_screen(pc.screen(), scripture_index_prompt()));
}

TEST_F(AppScreens, FarewellScreen) {
  console::set_colour(7, 0);
  console::clear_screen();
  app::draw_farewell_screen();
  EXPECT_TRUE(same_screen(pc.screen(), expected_farewell_screen()));
  EXPECT_EQ(console::text_screen().cursor_row, 15);
  EXPECT_EQ(console::text_screen().cursor_column, 1);
  // With 19 columns in front of it, the line may be at most 61 characters long; at 61 it ends
  // exactly in column 80.
  EXPECT_LE(19 + std::string_view(dedication_line).size(), 80u);
}

}  // namespace
}  // namespace velloran::testing
