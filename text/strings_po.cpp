/*
 * Defines the Portuguese texts as a constant table under the same numbers as the English one.
 */
#include "text/string_table.h"

// Portuguese. Entries that no screen shows hold the empty text.

namespace text {

// The tag is "po", where ISO 639-1 has "pt". A const at namespace scope is private to its own file
// unless an earlier declaration marks it extern, so other files can name this table only through
// such a declaration.
constinit const StringTable stringsPo{"po", {
    {1, "Maçã"},
    {2, "Pizza"},
    {6, "Nível 1"},
    {7, "Nível 2"},
    {8, "Nível 3"},
    {9, "Nível 4"},
    {10, "Nível 5"},
    {11, "Nível 6"},
    {12, "Em breve"},
    {14, "Nível"},
    {15, "Velocidade"},
    {16, "Poder"},
    {17, "Defesa"},
    {18, "Saúde"},
    {19, "Feliz"},
    {20, "faminto"},
    {25, "Mudar fundo"},
    {26, "Mudar botões"},
    {30, "Som"},
    {72, "Família"},
    {74, "Agite durante a 'Contagem'"},
    {75, "Toque no seu Zindle logo antes de o ataque inimigo acertar para desviar. Uma tentativa por ataque."},
    {78, "Jogar"},
    {79, "Vermelho"},
    {80, "Amarelo"},
    {81, "Verde"},
    {82, "Azul"},
    {83, "Roxo"},
    {84, "Azul e roxo"},
    {85, "Preto e vermelho"},
    {86, "Preto e roxo"},
    {87, "Preto e verde"},
    {88, "Preto e azul"},
    {89, "Azul escuro"},
    {90, "Toque num ZINDLE para escolher!"},
    {91, "REPETIR"},
    {92, "Início"},
}};

}  // namespace text
