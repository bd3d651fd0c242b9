#pragma once
// Drawing one song's screen from its catalogue record.

#include "app/catalogue/song_catalogue.h"

namespace velloran::app {

// Clears the screen in the song's clear colour and draws its box or its strokes. The colour of
// the last line or stroke stays set and the cursor stays where the last text ended.
void draw_song_screen(const SongRecord& song);

}  // namespace velloran::app
