// msgpot: writes the translators' template (po/zentile.pot) from the game's message table,
// and the web page's words from the compiled catalogues.
//
//   msgpot FILE                           writes the template to FILE ("-" for standard output)
//   msgpot --page DATA MANIFEST OUT       writes OUT/zentile-words.js, the page's own words in
//                                         every language from DATA/LANG.mo, and beside it
//                                         OUT/manifest-LANG.webmanifest: the page's MANIFEST
//                                         with its description in that language
//
// The template holds every entry of the table in id order with its context, plural and
// translator's note, and a c-format flag where the English has printf conversions, so
// that msgfmt --check holds translations to them. It carries no date, so it changes only
// when the table does.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/language.h"
#include "core/messages.h"

namespace {

std::string Quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += *p;
        }
    }
    return out + "\"";
}

// The page's words by the names zentile-page.js reads them under.
struct PageWord {
    MsgId id;
    const char* name;
};
constexpr PageWord PageWords[] = {
    {MsgPageLoading, "loading"},
    {MsgPageTurn, "turn"},
    {MsgPageFullScreen, "fullScreen"},
    {MsgPageVibration, "vibration"},
    {MsgPageStorageRefused, "storageRefused"},
    {MsgPageAlreadyOpen, "alreadyOpen"},
    {MsgPageStopped, "stopped"},
    {MsgPageClosed, "closed"},
    {MsgPageNotStarted, "notStarted"},
    {MsgPageOfflineFailed, "offlineFailed"},
    {MsgPageOfflineCleared, "offlineCleared"},
    {MsgPageInstallFailed, "installFailed"},
    {MsgPageDescription, "description"},
};

// A JSON string: quotes, backslashes and control characters escaped; "</" broken up so the
// text could stand in a page's <script> too. The rest (UTF-8) as it is.
std::string JsonQuoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += *p;
        } else if (c == '/' && p > text && p[-1] == '<') {
            out += "\\/";
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += *p;
        }
    }
    return out + "\"";
}

bool ReadWhole(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWhole(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "msgpot: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

// The language's tag as the web has it: pt_BR is pt-BR.
std::string WebTag(const char* code) {
    std::string tag = code;
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

// Makes a language's catalogue current (English for entry 0). False, said, when it is refused.
bool UseCatalogue(const std::string& data, int language) {
    CatalogueClear();
    if (language == 0) return true;
    const std::string path = data + "/" + Languages[language].code + ".mo";
    std::string bytes;
    if (!ReadWhole(path, &bytes)) {
        std::fprintf(stderr, "msgpot: cannot read %s\n", path.c_str());
        return false;
    }
    if (const char* why = CatalogueUse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        std::fprintf(stderr, "msgpot: %s: %s\n", path.c_str(), why);
        return false;
    }
    return true;
}

int WritePage(const std::string& data, const std::string& manifestPath, const std::string& out) {
    std::string manifest;
    if (!ReadWhole(manifestPath, &manifest)) {
        std::fprintf(stderr, "msgpot: cannot read %s\n", manifestPath.c_str());
        return 1;
    }
    // The manifest is the English one; each language's copy differs in its description and tag.
    const std::string englishDescription = "\"description\": " + JsonQuoted(MsgEnglish(MsgPageManifestDescription));
    const std::string englishTag = "\"lang\": \"en\"";
    const size_t description = manifest.find(englishDescription);
    if (description == std::string::npos || manifest.find(englishTag) == std::string::npos) {
        std::fprintf(stderr, "msgpot: %s has not the table's English description and \"lang\": \"en\"\n",
                     manifestPath.c_str());
        return 1;
    }
    std::string words;
    words += "// The web page's own words in every language, by the language's catalogue name.\n";
    words += "// Written by the build from the catalogues (po/*.po): edit those, not this.\n";
    words += "window.ZentileWords = {\n";
    for (int language = 0; language < LanguageCount; ++language) {
        if (!UseCatalogue(data, language)) return 1;
        words += "  " + JsonQuoted(Languages[language].code) + ": {\n";
        const size_t count = sizeof PageWords / sizeof PageWords[0];
        for (size_t i = 0; i < count; ++i) {
            words += std::string("    ") + JsonQuoted(PageWords[i].name) + ": " + JsonQuoted(MsgText(PageWords[i].id));
            words += i + 1 < count ? ",\n" : "\n";
        }
        words += language + 1 < LanguageCount ? "  },\n" : "  }\n";
        if (language == 0) continue;
        std::string own = manifest;
        own.replace(own.find(englishTag), englishTag.size(),
                    "\"lang\": " + JsonQuoted(WebTag(Languages[language].code).c_str()));
        own.replace(own.find(englishDescription), englishDescription.size(),
                    "\"description\": " + JsonQuoted(MsgText(MsgPageManifestDescription)));
        if (!WriteWhole(out + "/manifest-" + Languages[language].code + ".webmanifest", own)) return 1;
    }
    words += "};\n";
    CatalogueClear();
    return WriteWhole(out + "/zentile-words.js", words) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--page") == 0) return WritePage(argv[2], argv[3], argv[4]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: msgpot FILE | msgpot --page DATA MANIFEST OUT\n");
        return 2;
    }
    std::string pot;
    pot += "# The texts of ZeNtIlE, for translators.\n";
    pot += "# Written by the build from the game's message table (src/core/messages.cpp): edit that, not this.\n";
    pot += "#\n#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n";
    pot += "\"Project-Id-Version: ZeNtIlE\\n\"\n";
    pot += "\"Language: \\n\"\n\"MIME-Version: 1.0\\n\"\n";
    pot += "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n";
    pot += "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n";
    const MsgEntry* table = MsgTable();
    for (int id = 0; id < MsgCount; ++id) {
        const MsgEntry& e = table[id];
        if (e.fixed) continue;
        pot += "\n";
        if (e.note) pot += std::string("#. ") + e.note + "\n";
        if (std::strchr(e.english, '%')) pot += "#, c-format\n";
        if (e.context) pot += "msgctxt " + Quoted(e.context) + "\n";
        pot += "msgid " + Quoted(e.english) + "\n";
        if (e.plural) {
            pot += "msgid_plural " + Quoted(e.plural) + "\n";
            pot += "msgstr[0] \"\"\nmsgstr[1] \"\"\n";
        } else {
            pot += "msgstr \"\"\n";
        }
    }
    FILE* f = std::strcmp(argv[1], "-") == 0 ? stdout : std::fopen(argv[1], "wb");
    if (!f) {
        std::fprintf(stderr, "msgpot: cannot write %s\n", argv[1]);
        return 1;
    }
    const bool written = std::fwrite(pot.data(), 1, pot.size(), f) == pot.size();
    if (f != stdout && std::fclose(f) != 0) return 1;
    return written ? 0 : 1;
}
