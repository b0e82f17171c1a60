/*
 * Defines the French texts as a constant table under the same numbers as the English one.
 */
#include "text/string_table.h"

// French. Entries that no screen shows hold the empty text.

namespace text {

// The number, not the position in the list, ties a text to its counterparts: 12 is "Bientôt" here
// and "Coming Soon" in English. A number added here belongs in the other language tables too, so
// that the lists keep carrying the same set.
constinit const StringTable stringsFr{"fr", {
    {1, "Pomme"},
    {2, "Pizza"},
    {6, "Niveau 1"},
    {7, "Niveau 2"},
    {8, "Niveau 3"},
    {9, "Niveau 4"},
    {10, "Niveau 5"},
    {11, "Niveau 6"},
    {12, "Bientôt"},
    {14, "Niveau"},
    {15, "Rapidité"},
    {16, "Puissance"},
    {17, "Défense"},
    {18, "Santé"},
    {19, "Content"},
    {20, "Affamé"},
    {25, "Changer le fond"},
    {26, "Changer les boutons"},
    {30, "Son"},
    {72, "Famille"},
    {74, "Secouez pendant le 'Compte'"},
    {75, "Touchez votre Zindle juste avant que l'attaque ennemie ne frappe pour l'esquiver. Un essai par attaque."},
    {78, "Jouer"},
    {79, "Rouge"},
    {80, "Jaune"},
    {81, "Vert"},
    {82, "Bleu"},
    {83, "Violet"},
    {84, "Bleu et violet"},
    {85, "Noir et rouge"},
    {86, "Noir et violet"},
    {87, "Noir et vert"},
    {88, "Noir et bleu"},
    {89, "Bleu foncé"},
    {90, "Touchez un ZINDLE pour choisir !"},
    {91, "REJOUER"},
    {92, "Accueil"},
}};

}  // namespace text
