/*
 * Defines the English texts as a constant table that pairs each number with the words to show.
 */
#include "text/string_table.h"

// English. Entries that no screen shows hold the empty text.

namespace text {

// With constinit the compiler rejects any run-time initialisation, so the table is ready before
// the start-up code of other files runs. The numbers have gaps, such as 3 to 5 and 13, and the
// other language tables leave out the same ones.
constinit const StringTable stringsEn{"en", {
    {1, "Apple"},
    {2, "Pizza"},
    {6, "Level 1"},
    {7, "Level 2"},
    {8, "Level 3"},
    {9, "Level 4"},
    {10, "Level 5"},
    {11, "Level 6"},
    {12, "Coming Soon"},
    {14, "Level"},
    {15, "Speed"},
    {16, "Power"},
    {17, "Defence"},
    {18, "Health"},
    {19, "Happy"},
    {20, "Hungry"},
    {25, "Change Background"},
    {26, "Change Buttons"},
    {30, "Sound"},
    {72, "Family"},
    {74, "Shake During 'Count'"},
    {75, "Tap your Zindle right before the enemy attack hits to dodge. One try per attack."},
    {78, "Play"},
    {79, "Red"},
    {80, "Yellow"},
    {81, "Green"},
    {82, "Blue"},
    {83, "Purple"},
    {84, "Blue and Purple"},
    {85, "Black and Red"},
    {86, "Black and Purple"},
    {87, "Black and Green"},
    {88, "Black and Blue"},
    {89, "Dark Blue"},
    {90, "Tap A ZINDLE To Choose!"},
    {91, "REPLAY"},
    {92, "Home"},
}};

}  // namespace text
