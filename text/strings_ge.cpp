/*
 * Defines the German texts as a constant table under the same numbers as the English one.
 */
#include "text/string_table.h"

// German. Entries that no screen shows hold the empty text.

namespace text {

// The tag is "ge", not the ISO 639-1 code "de", so a comparison has to use this spelling. Entries
// 6 to 11 say "Stufe" while 14 says "Ebene", so a numbered level cannot be put together from 14
// and a digit.
constinit const StringTable stringsGe{"ge", {
    {1, "Apfel"},
    {2, "Pizza"},
    {6, "Stufe 1"},
    {7, "Stufe 2"},
    {8, "Stufe 3"},
    {9, "Stufe 4"},
    {10, "Stufe 5"},
    {11, "Stufe 6"},
    {12, "Demnächst"},
    {14, "Ebene"},
    {15, "Geschwindigkeit"},
    {16, "Power"},
    {17, "Verteidigung"},
    {18, "Gesundheit"},
    {19, "Glücklich"},
    {20, "Hungrig"},
    {25, "Hintergrund ändern"},
    {26, "Tasten ändern"},
    {30, "Ton"},
    {72, "Familie"},
    {74, "Schütteln beim 'Zählen'"},
    {75, "Tippe kurz vor dem Treffer des gegnerischen Angriffs auf deinen Zindle, um auszuweichen. Ein Versuch pro Angriff."},
    {78, "Spielen"},
    {79, "Rot"},
    {80, "Gelb"},
    {81, "Grün"},
    {82, "Blau"},
    {83, "Lila"},
    {84, "Blau und Lila"},
    {85, "Schwarz und Rot"},
    {86, "Schwarz und Lila"},
    {87, "Schwarz und Grün"},
    {88, "Schwarz und Blau"},
    {89, "Dunkelblau"},
    {90, "Tippe auf einen ZINDLE zum Auswählen!"},
    {91, "NOCHMAL"},
    {92, "Start"},
}};

}  // namespace text
