#pragma once
#include <cstdint>

// One computer: seven Windows-1250 texts and its results; vysledek[MARKS] and
// vysledek[MARKS_GFX] head the processor group (1..4) and the graphics group (6..11).
struct modul {
    char prezdivka[80];
    char jmeno[80];
    char email[80];
    char procesor[80];
    char gfxkarta[80];
    char pamet[80];
    char system[80];
    uint32_t vysledek[12];
};

constexpr int MARKS = 0, MARKS_GFX = 5;

// Slot 0 is this computer, slots 1 to 6 are loaded modules.
extern modul moduly[7];
extern uint32_t max_marks, max_marks_gfx;

void spocitej_body();
void vymaz_modul(int n);
