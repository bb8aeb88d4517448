// Catalogues: reading a compiled gettext catalogue, checking it, and the plural rule.
#include "core/catalogue.h"

#include <cstdlib>
#include <cstring>

#include "core/text_bytes.h"

namespace {

// --- The plural rule ------------------------------------------------------------
//
// A C expression over n: ?:, ||, &&, == !=, < > <= >=, + -, * / %, !, parentheses,
// decimal numbers. Parsed once into a small tree of nodes; evaluated in unsigned
// arithmetic, as gettext does, with a division by zero giving 0.

constexpr int RuleMaxNodes = 96;
constexpr int RuleMaxDepth = 24;

enum RuleOp : uint8_t {
    RuleNumber,
    RuleN,
    RuleNot,
    RuleMul,
    RuleDiv,
    RuleMod,
    RuleAdd,
    RuleSub,
    RuleLess,
    RuleGreater,
    RuleLessEqual,
    RuleGreaterEqual,
    RuleEqual,
    RuleNotEqual,
    RuleAnd,
    RuleOr,
    RuleChoice,
};

struct RuleNode {
    RuleOp op;
    int16_t a, b, c;  // operands: node indices, -1 for none
    uint32_t value;   // RuleNumber
};

struct Rule {
    RuleNode nodes[RuleMaxNodes];
    int count = 0;
    int root = -1;
};

struct RuleParser {
    const char* p;
    Rule* rule;
    int depth = 0;
    bool failed = false;

    void Space() {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    }
    bool Take(const char* token) {
        Space();
        const size_t n = strlen(token);
        if (strncmp(p, token, n) != 0) return false;
        // "<" must not take the first half of "<=", "!" of "!=", "=" alone is no operator.
        if (n == 1 && (token[0] == '<' || token[0] == '>' || token[0] == '!') && p[1] == '=') return false;
        p += n;
        return true;
    }
    int Node(RuleOp op, int a, int b, int c, uint32_t value) {
        if (failed || rule->count >= RuleMaxNodes) {
            failed = true;
            return -1;
        }
        rule->nodes[rule->count] = RuleNode{op, int16_t(a), int16_t(b), int16_t(c), value};
        return rule->count++;
    }
    int Primary() {
        Space();
        if (*p == 'n') {
            ++p;
            return Node(RuleN, -1, -1, -1, 0);
        }
        if (*p >= '0' && *p <= '9') {
            uint32_t v = 0;
            while (*p >= '0' && *p <= '9') {
                if (v > 100000000u) {
                    failed = true;
                    return -1;
                }
                v = v * 10 + uint32_t(*p++ - '0');
            }
            return Node(RuleNumber, -1, -1, -1, v);
        }
        if (Take("(")) {
            const int e = Choice();
            if (!Take(")")) failed = true;
            return e;
        }
        failed = true;
        return -1;
    }
    int Unary() {
        if (Take("!")) {
            if (++depth > RuleMaxDepth) {
                failed = true;
                return -1;
            }
            const int a = Unary();
            --depth;
            return Node(RuleNot, a, -1, -1, 0);
        }
        return Primary();
    }
    // One level of left-associative binary operators.
    template <typename Next>
    int Binary(Next next, const char* const* tokens, const RuleOp* ops, int count) {
        int left = next();
        for (;;) {
            if (failed) return -1;
            int found = -1;
            for (int i = 0; i < count && found < 0; ++i)
                if (Take(tokens[i])) found = i;
            if (found < 0) return left;
            const int right = next();
            left = Node(ops[found], left, right, -1, 0);
        }
    }
    int Mul() {
        static const char* const t[] = {"*", "/", "%"};
        static const RuleOp o[] = {RuleMul, RuleDiv, RuleMod};
        return Binary([this] { return Unary(); }, t, o, 3);
    }
    int Add() {
        static const char* const t[] = {"+", "-"};
        static const RuleOp o[] = {RuleAdd, RuleSub};
        return Binary([this] { return Mul(); }, t, o, 2);
    }
    int Relation() {
        static const char* const t[] = {"<=", ">=", "<", ">"};
        static const RuleOp o[] = {RuleLessEqual, RuleGreaterEqual, RuleLess, RuleGreater};
        return Binary([this] { return Add(); }, t, o, 4);
    }
    int Equality() {
        static const char* const t[] = {"==", "!="};
        static const RuleOp o[] = {RuleEqual, RuleNotEqual};
        return Binary([this] { return Relation(); }, t, o, 2);
    }
    int And() {
        static const char* const t[] = {"&&"};
        static const RuleOp o[] = {RuleAnd};
        return Binary([this] { return Equality(); }, t, o, 1);
    }
    int Or() {
        static const char* const t[] = {"||"};
        static const RuleOp o[] = {RuleOr};
        return Binary([this] { return And(); }, t, o, 1);
    }
    int Choice() {
        if (++depth > RuleMaxDepth) {
            failed = true;
            return -1;
        }
        int e = Or();
        if (!failed && Take("?")) {
            const int yes = Choice();
            if (!Take(":")) failed = true;
            const int no = failed ? -1 : Choice();
            e = Node(RuleChoice, e, yes, no, 0);
        }
        --depth;
        return e;
    }
};

// Parses rule text (up to its end or a ';') into r. False when it does not parse.
bool RuleParse(const char* text, Rule& r) {
    r.count = 0;
    r.root = -1;
    RuleParser parser{text, &r};
    const int root = parser.Choice();
    parser.Space();
    if (parser.failed || root < 0 || (*parser.p != 0 && *parser.p != ';')) return false;
    r.root = root;
    return true;
}

// Operands always come before the node that uses them, so the depth of the evaluation is
// the parse's, which is bounded.
uint32_t RuleEvaluate(const Rule& r, int node, uint32_t n) {
    const RuleNode& e = r.nodes[node];
    auto at = [&](int i) { return RuleEvaluate(r, i, n); };
    switch (e.op) {
    case RuleNumber:
        return e.value;
    case RuleN:
        return n;
    case RuleNot:
        return !at(e.a);
    case RuleMul:
        return at(e.a) * at(e.b);
    case RuleDiv: {
        const uint32_t d = at(e.b);
        return d ? at(e.a) / d : 0;
    }
    case RuleMod: {
        const uint32_t d = at(e.b);
        return d ? at(e.a) % d : 0;
    }
    case RuleAdd:
        return at(e.a) + at(e.b);
    case RuleSub:
        return at(e.a) - at(e.b);
    case RuleLess:
        return at(e.a) < at(e.b);
    case RuleGreater:
        return at(e.a) > at(e.b);
    case RuleLessEqual:
        return at(e.a) <= at(e.b);
    case RuleGreaterEqual:
        return at(e.a) >= at(e.b);
    case RuleEqual:
        return at(e.a) == at(e.b);
    case RuleNotEqual:
        return at(e.a) != at(e.b);
    case RuleAnd:
        return at(e.a) && at(e.b);
    case RuleOr:
        return at(e.a) || at(e.b);
    case RuleChoice:
        return at(e.a) ? at(e.b) : at(e.c);
    }
    return 0;
}

// --- The catalogue in use ---------------------------------------------------------

struct Current {
    uint8_t* bytes = nullptr;  // the catalogue's copy, which the texts point into
    const char* forms[MsgCount][CatalogueMaxForms] = {};
    int formCount = 2;
    Rule rule;
    bool hasRule = false;
};
Current current;

// The catalogue being read: its bytes and byte order.
struct MoFile {
    const uint8_t* bytes;
    size_t length;
    bool bigEndian;

    uint32_t Word(size_t at) const { return bigEndian ? LoadU32BE(bytes + at) : LoadU32LE(bytes + at); }
    // String i of the table at `table`: its start and length, when it lies inside the file
    // and is followed by its terminator.
    bool String(uint32_t table, uint32_t i, const char** text, uint32_t* n) const {
        const size_t at = size_t(table) + 8 * size_t(i);
        const uint32_t size = Word(at), offset = Word(at + 4);
        if (uint64_t(offset) + size >= length) return false;
        if (bytes[offset + size] != 0) return false;
        *text = reinterpret_cast<const char*>(bytes + offset);
        *n = size;
        return true;
    }
};

// Compares the key (context, EOT, English) with a catalogue's original up to its first NUL.
int CompareKey(const char* context, const char* english, const char* original, uint32_t originalLength) {
    // The original's first part, which ends at a NUL before the plural or at its end.
    const size_t firstLength = strnlen(original, originalLength);
    const size_t contextLength = context ? strlen(context) : 0;
    const size_t englishLength = strlen(english);
    const size_t keyLength = context ? contextLength + 1 + englishLength : englishLength;
    for (size_t i = 0; i < keyLength && i < firstLength; ++i) {
        const unsigned char k = context ? (i < contextLength    ? uint8_t(context[i])
                                           : i == contextLength ? uint8_t(4)
                                                                : uint8_t(english[i - contextLength - 1]))
                                        : uint8_t(english[i]);
        const unsigned char o = uint8_t(original[i]);
        if (k != o) return k < o ? -1 : 1;
    }
    if (keyLength == firstLength) return 0;
    return keyLength < firstLength ? -1 : 1;
}

// The value of a header field ("Plural-Forms: ...") in the header entry, as a copy in out.
bool HeaderField(const char* header, uint32_t length, const char* field, char* out, size_t capacity) {
    const size_t n = strlen(field);
    for (uint32_t i = 0; i + n <= length; ++i) {
        if ((i == 0 || header[i - 1] == '\n') && strncmp(header + i, field, n) == 0) {
            uint32_t j = i + uint32_t(n), k = 0;
            while (j < length && header[j] == ' ') ++j;
            while (j < length && header[j] != '\n' && header[j] != 0 && k + 1 < capacity) out[k++] = header[j++];
            out[k] = 0;
            return true;
        }
    }
    return false;
}

// Reads "nplurals=N; plural=EXPR;" into the count and the rule.
bool ReadPluralForms(const char* value, int* count, Rule& rule) {
    const char* np = strstr(value, "nplurals=");
    const char* pl = strstr(value, "plural=");
    if (pl && np && pl == np + 1) pl = strstr(np + 9, "plural=");
    if (!np || !pl) return false;
    const int32_t forms = StrToInt(np + 9);
    if (forms < 1 || forms > CatalogueMaxForms) return false;
    if (!RuleParse(pl + 7, rule)) return false;
    *count = forms;
    return true;
}

bool SameConversions(const char* english, const char* translated) {
    char a[16], b[16];
    if (!CatalogueFormatSignature(english, a, sizeof a)) return false;
    if (!CatalogueFormatSignature(translated, b, sizeof b)) return false;
    return strcmp(a, b) == 0;
}

}  // namespace

bool CatalogueFormatSignature(const char* text, char* out, size_t capacity) {
    if (capacity == 0) return false;
    size_t n = 0;
    out[0] = 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (!*p || !strchr("dsuxXc", *p)) return false;  // %n, '*', '$', lengths, a lone '%'
        if (n + 1 >= capacity) return false;
        out[n++] = *p;
        out[n] = 0;
    }
    return true;
}

bool CataloguePluralRule(const char* rule, uint32_t n, uint32_t* result) {
    static Rule r;  // large enough to keep off the stack
    if (!rule || !RuleParse(rule, r)) return false;
    *result = RuleEvaluate(r, r.root, n);
    return true;
}

void CatalogueClear() {
    std::free(current.bytes);
    current.bytes = nullptr;
    std::memset(current.forms, 0, sizeof current.forms);
    current.formCount = 2;
    current.hasRule = false;
}

bool CatalogueLoaded() { return current.bytes != nullptr; }

int CatalogueTranslatedCount() {
    int n = 0;
    for (const auto& forms : current.forms) n += forms[0] != nullptr;
    return n;
}

const char* CatalogueUse(const uint8_t* bytes, size_t length) {
    CatalogueClear();
    // The texts ask the catalogue from now on; while none is loaded it has no translations.
    MsgTranslationSet({CatalogueText, CataloguePluralIndex});
    if (!bytes || length < 28) return "too short for a catalogue";
    if (length > (64u << 20)) return "too large for a catalogue";
    MoFile mo{bytes, length, false};
    const uint32_t magic = LoadU32LE(bytes);
    if (magic == 0xde120495u)
        mo.bigEndian = true;
    else if (magic != 0x950412deu)
        return "not a compiled catalogue";
    if ((mo.Word(4) >> 16) > 1) return "a catalogue of an unknown revision";
    const uint32_t count = mo.Word(8), originals = mo.Word(12), translations = mo.Word(16);
    if (count > CatalogueMaxEntries) return "too many entries";
    if (uint64_t(originals) + 8ull * count > length || uint64_t(translations) + 8ull * count > length)
        return "its tables run past the end of the file";

    // Every string must lie in the file, and the originals must be in order, so that a
    // search finds what is there.
    const char* previous = nullptr;
    uint32_t previousLength = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char *o = "", *t = "";
        uint32_t on = 0, tn = 0;
        if (!mo.String(originals, i, &o, &on) || !mo.String(translations, i, &t, &tn))
            return "an entry runs past the end of the file";
        // Compared as the search compares: up to the NUL before a plural.
        const uint32_t first = uint32_t(strnlen(o, on));
        if (previous) {
            const uint32_t shorter = previousLength < first ? previousLength : first;
            const int c = memcmp(previous, o, shorter);
            if (c > 0 || (c == 0 && previousLength >= first)) return "its entries are not in order";
        }
        previous = o;
        previousLength = first;
    }

    // The header: the translation of the empty original, entry 0 when present.
    int formCount = 2;
    static Rule rule;
    bool hasRule = false;
    if (count > 0) {
        const char *o = "", *t = "";
        uint32_t on = 0, tn = 0;
        mo.String(originals, 0, &o, &on);
        mo.String(translations, 0, &t, &tn);
        char value[256];
        if (on == 0 && HeaderField(t, tn, "Plural-Forms:", value, sizeof value)) {
            if (!ReadPluralForms(value, &formCount, rule)) return "its plural rule does not read";
            hasRule = true;
        }
    }

    uint8_t* copy = static_cast<uint8_t*>(std::malloc(length));
    if (!copy) return "not enough memory for the catalogue";
    std::memcpy(copy, bytes, length);
    current.bytes = copy;
    current.formCount = formCount;
    current.hasRule = hasRule;
    if (hasRule) current.rule = rule;
    MoFile kept{copy, length, mo.bigEndian};

    const MsgEntry* table = MsgTable();
    for (int id = 0; id < MsgCount; ++id) {
        const MsgEntry& e = table[id];
        if (e.fixed) continue;
        uint32_t lo = 0, hi = count;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            const char* o = "";
            uint32_t on = 0;
            kept.String(originals, mid, &o, &on);
            const int c = CompareKey(e.context, e.english, o, on);
            if (c == 0) {
                lo = mid;
                hi = mid + 1;
                break;
            }
            if (c < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        if (lo >= hi || lo >= count) continue;
        const char *o = "", *t = "";
        uint32_t on = 0, tn = 0;
        kept.String(originals, lo, &o, &on);
        if (CompareKey(e.context, e.english, o, on) != 0) continue;
        kept.String(translations, lo, &t, &tn);
        // The forms, NUL-separated; each is taken only when it keeps the English conversions.
        const int wanted = e.plural ? formCount : 1;
        uint32_t at = 0;
        for (int form = 0; form < wanted && at <= tn; ++form) {
            const char* text = t + at;
            const uint32_t n = uint32_t(strnlen(text, tn - at));
            if (n > 0 && SameConversions(e.plural && form > 0 ? e.plural : e.english, text))
                current.forms[id][form] = text;
            at += n + 1;
        }
        // A plural entry counts as translated only with all of its forms.
        if (e.plural)
            for (int form = 0; form < wanted; ++form)
                if (!current.forms[id][form]) {
                    for (auto& f : current.forms[id]) f = nullptr;
                    break;
                }
    }
    return nullptr;
}

const char* CatalogueText(MsgId id, int form) {
    if (id >= MsgCount || form < 0 || form >= CatalogueMaxForms) return nullptr;
    return current.forms[id][form];
}

int CataloguePluralIndex(int32_t n) {
    const uint32_t v = uint32_t(n < 0 ? -int64_t(n) : n);
    if (!current.hasRule) return v != 1;
    const uint32_t index = RuleEvaluate(current.rule, current.rule.root, v);
    return index < uint32_t(current.formCount) ? int(index) : 0;
}
