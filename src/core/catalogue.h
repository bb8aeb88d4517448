// Catalogues: the translation of the message table from a compiled gettext catalogue (.mo), and its plural rule.
//
// A catalogue is read whole from bytes that may be anything: every count, offset and
// length is checked against the bytes there, the plural rule is parsed with bounded depth
// and size, and a translation is only taken when its printf conversions are the English
// text's. A catalogue that is refused leaves the English texts in use and says why.
//
// LIMITATIONS: GNU .mo files of either byte order, revision 0 or 1 (system-dependent
// strings are not read); at most CatalogueMaxForms plural forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/messages.h"

constexpr int CatalogueMaxForms = 6;
constexpr uint32_t CatalogueMaxEntries = 65536;

// Makes the catalogue in bytes[0..length) the current translation (the bytes are copied).
// Returns null on success, or why the catalogue was refused (a static text); then the
// English texts are in use. Entries of the table the catalogue lacks stay English.
const char* CatalogueUse(const uint8_t* bytes, size_t length);

// Back to English: drops the current catalogue.
void CatalogueClear();

// Whether a catalogue is in use.
bool CatalogueLoaded();

// How many of the table's entries the current catalogue translates.
int CatalogueTranslatedCount();

// The translation of an entry in form `form` (0 for an entry without a plural), or null
// when the catalogue has none.
const char* CatalogueText(MsgId id, int form);

// The plural form for the number n under the current catalogue's rule (English's, n != 1,
// without a catalogue). Always below the catalogue's number of forms.
int CataloguePluralIndex(int32_t n);

// The printf conversions of a text, one letter each in order ("dd" for "%d/%d"), into out
// (capacity bytes, terminated). False when the text holds a conversion the game never
// passes (%n, '*', positions, lengths) or more than fit.
bool CatalogueFormatSignature(const char* text, char* out, size_t capacity);

// Evaluates a gettext plural rule such as "n%10==1 && n%100!=11 ? 0 : 1" for n. False
// when the rule does not parse; the result is then unset.
bool CataloguePluralRule(const char* rule, uint32_t n, uint32_t* result);
