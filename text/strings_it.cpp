/*
 * Defines the Italian texts as a constant table under the same numbers as the English one.
 */
#include "text/string_table.h"

// Italian. Entries that no screen shows hold the empty text.

namespace text {

// Entries 6 to 11 hold the whole phrase, digit included, so a new word for "Livello" has to be
// changed in each of them and in 14. The constinit keyword needs values known at compile time, so
// no entry can be built while the program runs.
constinit const StringTable stringsIt{"it", {
    {1, "Mela"},
    {2, "Pizza"},
    {6, "Livello 1"},
    {7, "Livello 2"},
    {8, "Livello 3"},
    {9, "Livello 4"},
    {10, "Livello 5"},
    {11, "Livello 6"},
    {12, "Prossimamente"},
    {14, "Livello"},
    {15, "Velocità"},
    {16, "Energia"},
    {17, "Difesa"},
    {18, "Salute"},
    {19, "Contento"},
    {20, "Affamato"},
    {25, "Cambia sfondo"},
    {26, "Cambia pulsanti"},
    {30, "Suono"},
    {72, "Famiglia"},
    {74, "Scuoti durante il 'Conto'"},
    {75, "Tocca il tuo Zindle appena prima che l'attacco nemico colpisca per schivarlo. Un tentativo per attacco."},
    {78, "Gioca"},
    {79, "Rosso"},
    {80, "Giallo"},
    {81, "Verde"},
    {82, "Blu"},
    {83, "Viola"},
    {84, "Blu e viola"},
    {85, "Nero e rosso"},
    {86, "Nero e viola"},
    {87, "Nero e verde"},
    {88, "Nero e blu"},
    {89, "Blu scuro"},
    {90, "Tocca uno ZINDLE per sceglierlo!"},
    {91, "RIGIOCA"},
    {92, "Inizio"},
}};

}  // namespace text
