#include "db/moduly.h"

#include "db/module_texts.h"

modul moduly[7];
uint32_t max_marks, max_marks_gfx;

void spocitej_body_modulu(modul& m)
{
    // All arithmetic is unsigned 32-bit and wraps: hand-edited negative results count as huge.
    using namespace result;
    const uint32_t* v = m.vysledek;
    if (v[kQuicksort] && v[kTransposition] && v[kAddition] && v[kMultiplication])
        m.vysledek[kMarks] =
            (v[kQuicksort] + v[kTransposition] + v[kAddition] / 10000u + v[kMultiplication] / 10000u) / 10u;
    else
        m.vysledek[kMarks] = 0;
    if (v[kRectangles] && v[kEllipses] && v[kPixels] && v[kHlines] && v[kVlines] && v[kRotation])
        m.vysledek[kMarksGfx] =
            (v[kRectangles] + v[kEllipses] + v[kHlines] + v[kVlines] + v[kRotation]) / 1000u + v[kPixels] / 10000u;
    else
        m.vysledek[kMarksGfx] = 0;
}

void spocitej_body()
{
    max_marks = 0;
    max_marks_gfx = 0;
    using namespace result;
    for (modul& m : moduly)
        spocitej_body_modulu(m);
    for (const modul& m : moduly) {
        if (m.vysledek[kMarks] > max_marks)
            max_marks = m.vysledek[kMarks];
        if (m.vysledek[kMarksGfx] > max_marks_gfx)
            max_marks_gfx = m.vysledek[kMarksGfx];
    }
}

bool all_results_present(const modul& m)
{
    for (result::Index r : kMeasuredResults)
        if (m.vysledek[r] == 0)
            return false;
    return true;
}

void vymaz_modul(int n)
{
    if (n < 0 || n > 6)
        return;
    modul& m = moduly[n];
    for (const ModuleText& t : kModuleTexts)
        (m.*t.field)[0] = '\0';
    for (uint32_t& v : m.vysledek)
        v = 0;
}
