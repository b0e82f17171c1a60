/*
 * Defines the Spanish texts as a constant table under the same numbers as the English one.
 */
#include "text/string_table.h"

// Spanish. Entries that no screen shows hold the empty text.

namespace text {

// The tag is "sp", where ISO 639-1 has "es". Entry 90 opens with "¡", which like the accented
// letters lies outside ASCII, so saving the file in an encoding the compiler does not expect would
// change the stored text.
constinit const StringTable stringsSp{"sp", {
    {1, "Manzana"},
    {2, "Pizza"},
    {6, "Nivel 1"},
    {7, "Nivel 2"},
    {8, "Nivel 3"},
    {9, "Nivel 4"},
    {10, "Nivel 5"},
    {11, "Nivel 6"},
    {12, "Próximamente"},
    {14, "Nivel"},
    {15, "Velocidad"},
    {16, "Energía"},
    {17, "Defensa"},
    {18, "Salud"},
    {19, "Feliz"},
    {20, "Hambriento"},
    {25, "Cambiar fondo"},
    {26, "Cambiar botones"},
    {30, "Sonido"},
    {72, "Familia"},
    {74, "Agita durante la 'Cuenta'"},
    {75, "Toca tu Zindle justo antes de que el ataque enemigo golpee para esquivarlo. Un intento por ataque."},
    {78, "Jugar"},
    {79, "Rojo"},
    {80, "Amarillo"},
    {81, "Verde"},
    {82, "Azul"},
    {83, "Morado"},
    {84, "Azul y morado"},
    {85, "Negro y rojo"},
    {86, "Negro y morado"},
    {87, "Negro y verde"},
    {88, "Negro y azul"},
    {89, "Azul oscuro"},
    {90, "¡Toca un ZINDLE para elegir!"},
    {91, "REPETIR"},
    {92, "Inicio"},
}};

}  // namespace text
