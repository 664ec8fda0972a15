#include "db/moduly.h"

#include <initializer_list>

modul moduly[7];
uint32_t max_marks, max_marks_gfx;

void spocitej_body_modulu(modul& m)
{
    // All arithmetic is unsigned 32-bit and wraps: hand-edited negative results count as huge.
    const uint32_t* v = m.vysledek;
    if (v[1] && v[2] && v[3] && v[4])
        m.vysledek[MARKS] = (v[1] + v[2] + v[3] / 10000u + v[4] / 10000u) / 10u;
    else
        m.vysledek[MARKS] = 0;
    if (v[6] && v[7] && v[8] && v[9] && v[10] && v[11])
        m.vysledek[MARKS_GFX] = (v[6] + v[7] + v[9] + v[10] + v[11]) / 1000u + v[8] / 10000u;
    else
        m.vysledek[MARKS_GFX] = 0;
}

void spocitej_body()
{
    max_marks = 0;
    max_marks_gfx = 0;
    for (modul& m : moduly)
        spocitej_body_modulu(m);
    for (const modul& m : moduly) {
        if (m.vysledek[MARKS] > max_marks)
            max_marks = m.vysledek[MARKS];
        if (m.vysledek[MARKS_GFX] > max_marks_gfx)
            max_marks_gfx = m.vysledek[MARKS_GFX];
    }
}

void vymaz_modul(int n)
{
    if (n < 0 || n > 6)
        return;
    modul& m = moduly[n];
    for (char* text : {m.prezdivka, m.jmeno, m.email, m.procesor, m.gfxkarta, m.pamet, m.system})
        text[0] = '\0';
    for (uint32_t& v : m.vysledek)
        v = 0;
}
