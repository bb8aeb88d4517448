// Languages: the languages the game ships, choosing one from the player's environment or the option, and loading its catalogue.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/messages.h"

struct LanguageInfo {
    const char* code;  // catalogue name: data/CODE.mo; "en" has none
    MsgId name;        // the language's own name, as the option shows it
};

// The shipped languages; entry 0 is English.
constexpr int LanguageCount = 11;
extern const LanguageInfo Languages[LanguageCount];

// The environment a language is chosen from: each null when unset. On the desktop these
// are the variables of the same names; the page passes the browser's languages as
// `language` (a colon-separated list) and nothing else.
struct LanguageEnvironment {
    const char* language = nullptr;    // LANGUAGE: a colon-separated list of preferences
    const char* lcAll = nullptr;       // LC_ALL
    const char* lcMessages = nullptr;  // LC_MESSAGES
    const char* lang = nullptr;        // LANG
};

// The language the environment asks for, as gettext chooses: the locale is the first set
// and non-empty of LC_ALL, LC_MESSAGES and LANG; when it is C or POSIX (or none is set)
// the game speaks English and LANGUAGE is not consulted, as gettext does; otherwise the
// entries of LANGUAGE in order (a C or POSIX entry among them meaning English), then the
// locale itself. An entry is ll, ll_CC or ll-CC
// with an optional .codeset and @modifier; its ll_CC or, failing that, its ll picks a
// shipped language. English entries and unknown ones: English, or the next entry for an
// unknown one. Returns an index into Languages. Any text of any length is taken.
int LanguageFromEnvironment(const LanguageEnvironment& environment);

// Sets the environment the Automatic choice follows (copied).
void LanguageSetEnvironment(const LanguageEnvironment& environment);

// The language the Automatic choice gives under the environment set.
int LanguageAutomatic();

// The language in use (index into Languages).
int LanguageCurrent();

// Makes a language current: English at once; another by loading data/CODE.mo. A
// catalogue that is missing or refused leaves English in use, with one line on standard
// error naming the file and why (once per file and run). Returns whether the language
// asked for is in use.
bool LanguageUse(int index);

// The index of a language by its code ("de", "pt_BR"; case ignored), or -1.
int LanguageByCode(const char* code);
