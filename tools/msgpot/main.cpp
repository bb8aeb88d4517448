// msgpot: writes the translators' template (po/zentile.pot) from the game's message table.
//
//   msgpot FILE     writes the template to FILE ("-" for standard output)
//
// The template holds every entry of the table in id order with its context, plural and
// translator's note, and a c-format flag where the English has printf conversions, so
// that msgfmt --check holds translations to them. It carries no date, so it changes only
// when the table does.
#include <cstdio>
#include <cstring>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: msgpot FILE\n");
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
