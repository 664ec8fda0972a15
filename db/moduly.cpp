#include "db/moduly.h"

#include <cstring>

#include "db/module_file.h"
#include "db/module_texts.h"

modul moduly[kSlotCount];
uint32_t max_marks, max_marks_gfx;

namespace {

bool present(const modul& m, int first_test, int end_test)
{
    for (int i = first_test; i < end_test; ++i)
        if (m.vysledek[kMeasuredResults[i]] == 0)
            return false;
    return true;
}

}  // namespace

bool cpu_results_present(const modul& m)
{
    return present(m, 0, kCpuResultCount);
}

bool gfx_results_present(const modul& m)
{
    return present(m, kCpuResultCount, kMeasuredResultCount);
}

bool all_results_present(const modul& m)
{
    return cpu_results_present(m) && gfx_results_present(m);
}

void spocitej_body_modulu(modul& m)
{
    // All arithmetic is unsigned 32-bit and wraps: hand-edited negative results count as huge.
    using namespace result;
    const uint32_t* v = m.vysledek;
    if (cpu_results_present(m))
        m.vysledek[kMarks] =
            (v[kQuicksort] + v[kTransposition] + v[kAddition] / 10000u + v[kMultiplication] / 10000u) / 10u;
    else
        m.vysledek[kMarks] = 0;
    if (gfx_results_present(m))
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

void clear_table()
{
    std::memset(moduly, 0, sizeof moduly);
    max_marks = 0;
    max_marks_gfx = 0;
}

bool load_slot(int n, const std::string& path)
{
    if (n < 1 || n >= kSlotCount)
        return false;
    return read_module(path.c_str(), moduly[n]);
}

void set_result(int n, int test, uint32_t rate)
{
    if (n < 0 || n >= kSlotCount || test < 0 || test >= kMeasuredResultCount)
        return;
    moduly[n].vysledek[kMeasuredResults[test]] = rate;
}

bool slot_loaded(const modul& m)
{
    return m.prezdivka[0] != '\0';
}

std::string text_bytes(const char (&field)[80])
{
    return std::string(field, strnlen(field, sizeof field));
}
