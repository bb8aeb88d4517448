// Languages: the shipped list, the choice from the environment, and loading a catalogue.
#include "core/language.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/catalogue.h"
#include "core/files.h"
#include "core/memory_pool.h"
#include "core/text_bytes.h"

const LanguageInfo Languages[LanguageCount] = {
    {"en", MsgLanguageEnglish}, {"de", MsgLanguageGerman},   {"fr", MsgLanguageFrench},
    {"es", MsgLanguageSpanish}, {"it", MsgLanguageItalian},  {"pt_BR", MsgLanguagePortuguese},
    {"nl", MsgLanguageDutch},   {"pl", MsgLanguagePolish},   {"cs", MsgLanguageCzech},
    {"sv", MsgLanguageSwedish}, {"ru", MsgLanguageRussian},
};

namespace {

constexpr uint32_t CatalogueFileLimit = 1u << 20;
constexpr size_t EntryCapacity = 64;  // ll_CC and more; longer entries name no language

// What the Automatic choice follows: copies of the four values (empty for unset).
struct Environment {
    std::string language, lcAll, lcMessages, lang;
};
Environment environment;
int currentLanguage = 0;
bool reported[LanguageCount] = {};

// An entry without its .codeset and @modifier, and with '-' read as '_': "pt_BR".
// False when it is too long to be a language.
bool EntryLanguage(const char* entry, size_t n, char (&out)[EntryCapacity]) {
    size_t k = 0;
    for (size_t i = 0; i < n && entry[i] != '.' && entry[i] != '@'; ++i) {
        if (k + 1 >= sizeof out) return false;
        out[k++] = entry[i] == '-' ? '_' : entry[i];
    }
    out[k] = 0;
    return true;
}

bool IsCLocale(const char* code) { return StrEqual(code, "C", true) || StrEqual(code, "POSIX", true); }

// The shipped language an entry names: ll_CC exactly, else its ll alone (so de_AT is
// German and pt_PT Brazilian Portuguese, the nearest there is). -1 when none.
int Match(const char* code) {
    const int exact = LanguageByCode(code);
    if (exact >= 0) return exact;
    char ll[EntryCapacity];
    size_t k = 0;
    while (code[k] && code[k] != '_' && k + 1 < sizeof ll) {
        ll[k] = code[k];
        ++k;
    }
    ll[k] = 0;
    if (k == 0) return -1;
    for (int i = 0; i < LanguageCount; ++i) {
        char own[EntryCapacity];
        size_t j = 0;
        while (Languages[i].code[j] && Languages[i].code[j] != '_' && j + 1 < sizeof own) {
            own[j] = Languages[i].code[j];
            ++j;
        }
        own[j] = 0;
        if (StrEqual(own, ll, false)) return i;
    }
    return -1;
}

const char* FirstSet(const char* a, const char* b, const char* c) {
    if (a && a[0]) return a;
    if (b && b[0]) return b;
    if (c && c[0]) return c;
    return nullptr;
}

}  // namespace

int LanguageByCode(const char* code) {
    if (!code) return -1;
    for (int i = 0; i < LanguageCount; ++i)
        if (StrEqual(Languages[i].code, code, false)) return i;
    return -1;
}

int LanguageFromEnvironment(const LanguageEnvironment& e) {
    const char* locale = FirstSet(e.lcAll, e.lcMessages, e.lang);
    if (!locale) return 0;
    char code[EntryCapacity];
    const bool readable = EntryLanguage(locale, strlen(locale), code);
    if (readable && IsCLocale(code)) return 0;
    if (e.language) {
        for (const char* p = e.language; *p;) {
            const char* end = strchr(p, ':');
            const size_t n = end ? size_t(end - p) : strlen(p);
            char entry[EntryCapacity];
            if (n > 0 && EntryLanguage(p, n, entry) && entry[0]) {
                // As gettext: a C entry ends the search untranslated.
                if (IsCLocale(entry)) return 0;
                const int found = Match(entry);
                if (found >= 0) return found;
            }
            if (!end) break;
            p = end + 1;
        }
    }
    if (!readable) return 0;
    const int found = Match(code);
    return found >= 0 ? found : 0;
}

void LanguageSetEnvironment(const LanguageEnvironment& e) {
    // An unset variable and an empty one choose alike.
    environment.language = e.language ? e.language : "";
    environment.lcAll = e.lcAll ? e.lcAll : "";
    environment.lcMessages = e.lcMessages ? e.lcMessages : "";
    environment.lang = e.lang ? e.lang : "";
}

int LanguageAutomatic() {
    LanguageEnvironment e;
    e.language = environment.language.c_str();
    e.lcAll = environment.lcAll.c_str();
    e.lcMessages = environment.lcMessages.c_str();
    e.lang = environment.lang.c_str();
    return LanguageFromEnvironment(e);
}

int LanguageCurrent() { return currentLanguage; }

bool LanguageUse(int index) {
    if (index < 0 || index >= LanguageCount) index = 0;
    if (index == 0) {
        CatalogueClear();
        currentLanguage = 0;
        return true;
    }
    char name[64];
    std::snprintf(name, sizeof name, "data/%s.mo", Languages[index].code);
    uint32_t length = 0;
    FileResult result;
    void* bytes = FileLoadLimited(name, FileReadData, CatalogueFileLimit, &length, &result);
    const char* why = bytes ? CatalogueUse(static_cast<const uint8_t*>(bytes), length) : result.reason;
    if (bytes) PoolFree(bytes);
    if (bytes && !why) {
        currentLanguage = index;
        return true;
    }
    CatalogueClear();
    currentLanguage = 0;
    if (!reported[index]) {
        reported[index] = true;
        FileReport(name, why ? why : "cannot be read", "the game's texts stay in English");
    }
    return false;
}
