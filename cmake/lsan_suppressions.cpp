// LeakSanitizer suppressions, linked into the game and every test program.
// System libraries (fonts, SDL's drivers, D-Bus) keep allocations until the
// process exits by design.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libfreetype\n"
         "leak:libharfbuzz\n"
         "leak:libSDL2\n"
         "leak:libSDL2_ttf\n"
         "leak:libSDL2_mixer\n"
         "leak:libSDL2_image\n"
         "leak:libdbus\n"
         "leak:libglib\n"
         "leak:libgobject\n"
         "leak:libnotify\n"
         "leak:libX11\n";
}
