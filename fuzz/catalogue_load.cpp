// Fuzz target: a catalogue of any bytes is refused with a reason or taken, and whatever is taken
// keeps every entry's printf conversions and its plural forms in range, so that a text drawn
// from it can never read an argument the game did not pass.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/catalogue.h"
#include "core/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* why = CatalogueUse(data, size);
    if (why && (CatalogueLoaded() || why[0] == 0)) std::abort();
    if (!why && !CatalogueLoaded()) std::abort();
    for (int id = 0; id < MsgCount; ++id) {
        const MsgEntry& e = MsgTable()[id];
        char want[16], got[16];
        if (!CatalogueFormatSignature(e.english, want, sizeof want)) std::abort();
        for (int32_t n : {0, 1, 2, 5, 11, 22, 101, -3}) {
            const char* text = e.plural ? MsgPlural(MsgId(id), n) : MsgText(MsgId(id));
            if (!text || !CatalogueFormatSignature(text, got, sizeof got) || std::strcmp(want, got) != 0) std::abort();
            // The texts are drawn through printf with the English arguments.
            char out[512];
            if (std::strcmp(want, "d") == 0) std::snprintf(out, sizeof out, text, 7);
            if (std::strcmp(want, "dd") == 0) std::snprintf(out, sizeof out, text, 1, 5);
            if (std::strcmp(want, "s") == 0) std::snprintf(out, sizeof out, text, "x");
        }
    }
    if (CataloguePluralIndex(3) < 0 || CataloguePluralIndex(3) >= CatalogueMaxForms) std::abort();
    CatalogueClear();
    return 0;
}
