#include "db/module_file.h"

#include <cstring>

#include "db/text_reader.h"

void read_module_stream(FILE* f, modul& m)
{
    TextReader in(f);
    char* const texts[7] = {m.prezdivka, m.jmeno, m.email, m.procesor, m.gfxkarta, m.pamet, m.system};
    for (char* text : texts) {
        // Cleared first so that a file ending early leaves no text of an earlier module.
        std::memset(text, 0, sizeof m.prezdivka);
        in.read_line(text, sizeof m.prezdivka);
    }
    for (result::Index r : kMeasuredResults) {
        char line[80];
        m.vysledek[r] = in.read_line(line, sizeof line)
                               ? static_cast<uint32_t>(decimal_to_int32(line))
                               : 0;
    }
}

bool read_module(const char* path, modul& m)
{
    FILE* f = open_for_reading(path);
    if (!f)
        return false;
    read_module_stream(f, m);
    std::fclose(f);
    return true;
}

bool write_module(const char* path, const std::string texts[7], const modul& slot0)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = true;
    for (int i = 0; i < 7; ++i)
        ok = ok && write_line(f, texts[i]);
    for (result::Index r : kMeasuredResults)
        ok = ok && write_line(f, std::to_string(static_cast<int32_t>(slot0.vysledek[r])));
    // Buffered data reaches the disk only at close, so a full disk shows up there.
    return std::fclose(f) == 0 && ok;
}
