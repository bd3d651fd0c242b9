# The layers of the program and which layers each may use: the one graph that the build checks
# every #include of src/ against (check_layers.cmake) and that docs/architecture.md shows. Each
# layer: its name, a regular expression on the paths under src/ of its files (the first layer
# whose expression matches a file owns it), the layers whose headers its files may include, and
# what it is. CMakeLists.txt links each layer to the same layers.
set(velloran_layers_in_order)
macro(layer name files uses what)
  list(APPEND velloran_layers_in_order ${name})
  set(velloran_layer_files_${name} "${files}")
  set(velloran_layer_uses_${name} "${uses}")
  set(velloran_layer_what_${name} "${what}")
endmacro()

layer(main "^main\\.cpp$" "app cli console music audio host terminal window platform"
  "chooses the concrete platforms and wires them")
layer(cli "^cli/" "catalogue music pc_tables speaker_render platform"
  "the command line beside the screens")
layer(catalogue "^app/catalogue/" "music console platform"
  "the songs: their records and the readers of their words")
layer(app "^app/" "console catalogue music platform" "the screens and their order")
layer(music "^music/" "console platform" "the music strings and the player's note queue")
layer(console "^console/" "platform" "the text screen, the keyboard and the line editor")
layer(terminal "^platform/terminal/" "vga host pc_tables platform" "a Unix terminal (concrete)")
layer(window "^platform/window/" "vga host pc_tables platform"
  "a desktop window with the VGA font and colours (concrete; SDL2 and zlib through host)")
layer(vga "^platform/vga/" "host pc_tables platform"
  "the VGA's font, picture and palette, for the window and the web page")
layer(audio "^platform/audio/live_speaker" "speaker_render host platform"
  "the sound card (SDL2 through host), or a timer thread (concrete)")
layer(speaker_render "^platform/audio/" "platform"
  "the speaker's sound as samples; the speaker offline")
layer(web_keys "^platform/web/web_keys" "pc_tables platform" "the web page's keys")
layer(web "^platform/web/"
  "app console music host pc_tables speaker_render web_keys vga platform"
  "the web page and its two mains (emscripten)")
layer(pc_tables "^platform/host/(cp437|bios_keys)\\." "platform"
  "code page 437 and the BIOS key table")
layer(host "^platform/host/" "platform"
  "the wall clock, the exit, the signal handlers, SDL2 and zlib opened when first wanted")
layer(sim "^platform/sim/" "platform" "the PC in virtual time (tests only)")
layer(platform "^platform/[^/]*$" "" "the interfaces (Display, Keyboard, Waiter, ...), header only")
