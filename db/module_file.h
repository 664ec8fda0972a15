#pragma once
#include <cstdio>
#include <string>

#include "db/modul.h"
#include "db/safe_save.h"

// Where saved modules are to be sent.
inline constexpr const char* email_autora = "moduly@zorvan.example";

// A module file has 17 CR LF lines: the seven texts in the order prezdivka, jmeno,
// email, procesor, gfxkarta, pamet, system, then the ten kMeasuredResults as signed
// decimals. Scores are never stored.

// False when the file cannot be opened; m is then untouched. Otherwise fills the seven
// texts and ten results of m; what a short file does not reach is left empty or 0.
bool read_module(const char* path, modul& m);
void read_module_stream(FILE* f, modul& m);

// texts are Windows-1250 bytes in file order; the results come from slot0. Replaces the
// file safely (db/safe_save.h); when it could not be saved, says why, and a file that was
// there before is untouched.
FileResult write_module(const char* path, const std::string texts[7], const modul& slot0);

// The most bytes a module file can take: each text as long as its box allows (one byte a
// character in Windows-1250), each result the longest 32-bit decimal, every line with CR LF.
size_t largest_module_bytes();
