// The generator's three commands: write data/, write previews, write sounds to listen to.
#include "assetgen/assetgen.h"

#include "core/catalogue.h"
#include "core/language.h"
#include "core/messages.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cerrno>

namespace {

// AssetgenSetCatalogueFolder sets this. While it is empty, AssetgenWriteData fills in its own
// output folder, but AssetgenWritePreview leaves it empty, and ReadLabels then opens no catalogue
// at all.
std::string CatalogueFolder;  // where the compiled catalogues are read from for the labels

// An empty path creates nothing and succeeds. The scan starts at 1 so that the leading slash of an
// absolute path is not taken for a folder: "/a/b" makes "/a", then "/a/b".
bool MakeDir(const std::string& dir) {
    // Create each missing folder along the path.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            std::string part = dir.substr(0, i);
            // A folder left from an earlier run reports EEXIST, which must not stop the walk.
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// An empty dir gives the bare name, so the file lands in the current folder.
std::string Join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// A sheet pixel for viewing: the key as a checkerboard.
void ViewPixel(const AssetSheet& sheet, int x, int y, double& r, double& g, double& b) {
    AssetColour c = SheetGet(sheet, x, y);
    if (c.r == AssetKey.r && c.g == AssetKey.g && c.b == AssetKey.b) {
        // Squares are 4 sheet pixels wide and counted from the sheet's origin, not the cut's.
        // Pixels (3, 0) and (4, 0) therefore differ in shade.
        double v = ((x / 4 + y / 4) % 2) ? 0.55 : 0.42;
        r = v, g = v * 0.9, b = v;
        return;
    }
    r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
}

// Draws a rectangle of a sheet at (dx, dy), scale times as large, pixel-exact.
void BlitScaled(cairo_t* cr, const AssetSheet& sheet, int sx, int sy, int w, int h, double dx, double dy, int scale) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            double r, g, b;
            ViewPixel(sheet, sx + i, sy + j, r, g, b);
            // Each sheet pixel becomes one filled square. Callers turn antialiasing off first, so
            // that neighbouring squares meet without blended seams.
            cairo_set_source_rgb(cr, r, g, b);
            cairo_rectangle(cr, dx + i * scale, dy + j * scale, scale, scale);
            cairo_fill(cr);
        }
}

// Indexed directly by a cut's kind, so kinds must stay within 0 to 4 and a new kind needs a row
// here.
const double KindColours[5][3] = {
    {1.0, 1.0, 0.2}, {0.2, 1.0, 0.3}, {0.3, 0.8, 1.0}, {1.0, 0.5, 1.0}, {1.0, 0.6, 0.2},
};

// Needs the text faces open, which AssetgenWritePreview sees to before calling.
bool WriteSheetPreview(const AssetSheet& sheet, const std::string& path) {
    const int scale = 2;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet.width * scale, sheet.height * scale);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    BlitScaled(cr, sheet, 0, 0, sheet.width, sheet.height, 0, 0, scale);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    TextUse(cr, "DejaVuSans.ttf", 8);
    cairo_set_line_width(cr, 1.0);
    for (const AssetCut& c : sheet.cuts) {
        const double* k = KindColours[c.kind];
        cairo_set_source_rgba(cr, k[0], k[1], k[2], 0.9);
        // The half-pixel shift centres the 1-wide line on whole pixels inside the cut. With x = 10
        // and w = 16 the outline runs from 20.5 to 51.5, covering columns 20 and 51, the first and
        // last of the doubled cut.
        cairo_rectangle(cr, c.x * scale + 0.5, c.y * scale + 0.5, c.w * scale - 1, c.h * scale - 1);
        cairo_stroke(cr);
        // The name on a dark label inside the rectangle's top-left corner.
        double w = TextAdvance(cr, c.name.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.65);
        cairo_rectangle(cr, c.x * scale + 1, c.y * scale + 1, w + 2, 9);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, k[0], k[1], k[2]);
        TextPath(cr, c.x * scale + 2, c.y * scale + 8, c.name.c_str());
        cairo_fill(cr);
    }
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return ok;
}

bool WriteContactSheet(const std::vector<AssetSheet>& sheets, const std::string& path) {
    const int scale = 3, maxWidth = 1500, pad = 8, label = 12;
    // Lay the cuts out in rows first, then paint.
    struct Item {
        const AssetSheet* sheet;
        const AssetCut* cut;
        int x, y;
    };
    // Items point into the caller's sheets, which must stay unchanged until painting is done.
    std::vector<Item> items;
    int x = pad, y = pad, rowHeight = 0, width = 0;
    for (const AssetSheet& s : sheets) {
        for (const AssetCut& c : s.cuts) {
            // Narrow cuts still get 60 pixels, leaving room for the name. A 16 by 16 cut takes 60
            // by 60: 48 of picture widened to 60, and 48 plus the 12-pixel caption strip.
            int w = std::max(c.w * scale, 60), h = c.h * scale + label;
            if (x + w + pad > maxWidth) {
                x = pad;
                y += rowHeight + pad;
                rowHeight = 0;
            }
            items.push_back({&s, &c, x, y});
            x += w + pad;
            // x already includes the right-hand pad here. A cut too wide for maxWidth is still
            // placed, and the image grows to hold it.
            width = std::max(width, x);
            rowHeight = std::max(rowHeight, h);
        }
    }
    // y is still the top of the last row, so that row's height is added here. With no cuts this
    // gives 16, and the width is raised to 1 below.
    int height = y + rowHeight + pad;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), height);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    TextUse(cr, "DejaVuSans.ttf", 9);
    for (const Item& it : items) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        BlitScaled(cr, *it.sheet, it.cut->x, it.cut->y, it.cut->w, it.cut->h, it.x, it.y, scale);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.9);
        TextPath(cr, it.x, it.y + it.cut->h * scale + 10, it.cut->name.c_str());
        cairo_fill(cr);
    }
    bool ok = cairo_surface_write_to_png(surf, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    return ok;
}

}  // namespace

void AssetgenSetCatalogueFolder(const std::string& folder) { CatalogueFolder = folder; }

std::vector<AssetLabels> ReadLabels(const std::string& folder) {
    std::vector<AssetLabels> labels;
    for (const LanguageInfo& language : Languages) {
        // Clearing before each language keeps the previous one's words from carrying over when
        // this one has no catalogue file.
        CatalogueClear();
        if (!folder.empty() && language.code != std::string("en")) {
            std::ifstream in(Join(folder, std::string(language.code) + ".mo"), std::ios::binary);
            // A file that cannot be opened reads as zero bytes, and CatalogueUse is then skipped
            // rather than the run failing.
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!bytes.empty()) CatalogueUse(bytes.data(), bytes.size());
        }
        labels.push_back({language.code, MsgText(MsgLabelScore), MsgText(MsgLabelBest)});
    }
    CatalogueClear();
    return labels;
}

// Opens and closes the text faces itself, so a caller that draws text afterwards must open them
// again. An empty result means failure.
std::vector<AssetSheet> PaintAllSheets() {
    std::vector<AssetSheet> sheets;
    if (!TextFacesOpen()) return sheets;
    sheets.push_back(PaintSpriteSheet());
    sheets.push_back(PaintTextureSheet());
    sheets.push_back(PaintLogoSheet());
    sheets.push_back(PaintFontSheet());
    sheets.push_back(PaintGlyphsSheet());
    sheets.push_back(PaintSmallFontSheet());
    sheets.push_back(PaintDesktopSheet());
    sheets.push_back(PaintLabelsSheet(ReadLabels(CatalogueFolder)));
    TextFacesClose();
    // One sheet of width 0 discards the whole set, so callers never write part of it.
    for (const AssetSheet& s : sheets)
        if (s.width == 0) return {};
    return sheets;
}

bool AssetgenWriteData(const std::string& dir) {
    if (!MakeDir(dir)) return false;
    // The catalogues the build compiled beside the pictures give the labels' words.
    if (CatalogueFolder.empty()) CatalogueFolder = dir;
    std::vector<AssetSheet> sheets = PaintAllSheets();
    if (sheets.empty()) return false;
    for (const AssetSheet& s : sheets)
        if (!WriteFileBytes(Join(dir, s.fileName), PackageBytes(s))) return false;
    // The two lists run in parallel: names[i] belongs to files[i].
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> files;
    for (const AssetSound& snd : SynthesizeSounds()) {
        names.push_back(snd.name);
        files.push_back(snd.adpcm ? WavAdpcmBytes(snd.samples) : WavPcmBytes(snd.samples));
    }
    if (!WriteFileBytes(Join(dir, "sounds.kar"), ArchiveBytes(names, files))) return false;
    for (const AssetMusic& piece : ComposeMusic()) {
        const std::vector<uint8_t> ogg = OggVorbisBytes(piece.samples, AssetMusicQuality);
        // Empty bytes count as a failed encoding. Files written before a failure stay on disk.
        if (ogg.empty() || !WriteFileBytes(Join(dir, piece.name), ogg)) return false;
    }
    return true;
}

bool AssetgenWritePreview(const std::string& dir) {
    if (!MakeDir(dir)) return false;
    std::vector<AssetSheet> sheets = PaintAllSheets();
    // The faces are reopened only if there are sheets, so this early return leaves none open.
    if (sheets.empty() || !TextFacesOpen()) return false;
    bool ok = true;
    for (const AssetSheet& s : sheets) {
        std::string png = s.fileName.substr(0, s.fileName.find('.')) + ".png";
        // The call stands left of ok so that it runs even after an earlier failure, and the
        // remaining previews still get written.
        ok = WriteSheetPreview(s, Join(dir, png)) && ok;
    }
    ok = WriteContactSheet(sheets, Join(dir, "contact-sheet.png")) && ok;
    ok = AssetgenWriteMockups(sheets, dir) && ok;
    TextFacesClose();
    return ok;
}

bool AssetgenWriteListen(const std::string& dir) {
    if (!MakeDir(dir)) return false;
    // Every sound is written as PCM here, including those AssetgenWriteData stores as ADPCM.
    for (const AssetSound& snd : SynthesizeSounds())
        if (!WriteFileBytes(Join(dir, snd.name), WavPcmBytes(snd.samples))) return false;
    // The music as it was rendered, before encoding: name.wav beside name.ogg.
    for (const AssetMusic& piece : ComposeMusic()) {
        const std::string wav = piece.name.substr(0, piece.name.rfind('.')) + ".wav";
        if (!WriteFileBytes(Join(dir, wav), WavPcmBytes(piece.samples, AssetMusicRate))) return false;
    }
    return true;
}
