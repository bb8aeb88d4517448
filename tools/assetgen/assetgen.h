// Asset generator: paints the game's picture sheets, renders its font, synthesizes its sounds and writes data/.
//
// Everything the game shows or plays is made here from code: cairo for the
// shapes and gradients, FreeType with the DejaVu faces for text, and our own
// oscillators and envelopes for the sounds. The results are written in the
// shipped formats (".kvp" picture packages, the "sounds.kar" archive of WAV
// files), big-endian where those formats say so. Output is deterministic:
// the same build writes the same bytes.
#pragma once

#include <cairo.h>

#include "graphics/colour_key.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Sheets
// ---------------------------------------------------------------------------

// An 8-bit colour.
struct AssetColour {
    uint8_t r, g, b;
};

// Where Debian puts the DejaVu faces every text of the art is set in.
constexpr const char* FontDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

// The transparent colour of every keyed sprite.
constexpr AssetColour AssetKey{ColourKeyRed, ColourKeyGreen, ColourKeyBlue};

// How the game reads a rectangle of a sheet, which decides how it is painted.
enum AssetCutKind : uint8_t {
    AssetCutKeyed,   // trimmed keyed sprite: key around it, no key-coloured blend at its edges
    AssetCutOpaque,  // copied opaque: no key pixel anywhere inside
    AssetCutMask,    // alpha only, from brightness: grey on black
    AssetCutLight,   // plain, then alpha from the same rectangle: light on black
    AssetCutFace,    // plain face whose alpha comes from a separate mask rectangle: no key inside
};

// One rectangle the game cuts from a sheet, named for the preview.
struct AssetCut {
    std::string name;
    int x, y, w, h;
    AssetCutKind kind;
};

// A picture sheet: 24-bit RGB rows, top to bottom, plus the cuts laid out on it.
struct AssetSheet {
    std::string fileName;  // package file name inside data/, e.g. "zentile-pda.kvp"
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes
    std::vector<AssetCut> cuts;
};

// Makes a sheet of the given size filled with the colour key.
AssetSheet SheetNew(const std::string& fileName, int width, int height);

// Reads one pixel; outside the sheet gives the key.
AssetColour SheetGet(const AssetSheet& sheet, int x, int y);

// Writes one pixel (ignored outside the sheet). A colour that is not the key
// but would land on the key once packed to 16 bits (or be dithered onto it)
// is nudged away from it, so that only real key pixels are transparent.
void SheetSet(AssetSheet& sheet, int x, int y, AssetColour colour);

// A cairo ARGB32 drawing surface for one sprite, transparent to begin with.
struct AssetCanvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0, height = 0;
};

// Creates a canvas; release it with CanvasFree.
AssetCanvas CanvasNew(int width, int height);

// Releases the canvas's cairo objects.
void CanvasFree(AssetCanvas& canvas);

// Places a painted canvas on the sheet at (x, y) in the way the game reads it,
// and records the cut with its name:
// - keyed: pixels at least half covered become the painting composited over
//   the edge colour, the rest the key (so no pixel blends with the key);
// - opaque: the painting composited over the background colour;
// - mask: the coverage as a grey on black whose brightness alpha matches it;
// - light: the painting composited over black (its brightness is its shape);
// - face: like opaque.
void SheetPlace(AssetSheet& sheet, const std::string& name, int x, int y, AssetCanvas& canvas, AssetCutKind kind,
                AssetColour edge = {0, 0, 0});

// Records a cut without painting it (for rectangles painted by other means).
void SheetAddCut(AssetSheet& sheet, const std::string& name, int x, int y, int w, int h, AssetCutKind kind);

// The grey whose 16-bit brightness alpha is closest to the wanted alpha 0..255.
uint8_t MaskGrey(int alpha);

// ---------------------------------------------------------------------------
// Painting helpers (cairo)
// ---------------------------------------------------------------------------

// Sets the source colour from 8-bit channels.
void PaintColour(cairo_t* cr, AssetColour c, double alpha = 1.0);

// Adds a colour stop to a cairo gradient.
void PaintStop(cairo_pattern_t* gradient, double at, AssetColour c, double alpha = 1.0);

// One stop of a gradient: position 0..1, colour and opacity.
struct PaintGradientStop {
    double at;
    AssetColour colour;
    double alpha = 1.0;
};

// What PaintLinear fills: the current path (kept or consumed) or everything.
enum PaintFillMode : uint8_t { PaintFillPath, PaintFillPreserve, PaintFillAll };

// Fills with a linear gradient from (x0, y0) to (x1, y1) through the stops.
void PaintLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                 std::initializer_list<PaintGradientStop> stops, PaintFillMode mode = PaintFillPath);

// Strokes a bevel inside the square (x, y, s): light along the top and left
// edges, shade along the bottom and right, each inset by the given amount.
void PaintBevel(cairo_t* cr, double x, double y, double s, double inset, double width, double light, double shade);

// Adds a rounded rectangle path.
void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Scales a colour's channels by f (clamped), and mixes two colours (t = 0 gives a).
AssetColour ColourScale(AssetColour c, double f);
AssetColour ColourMix(AssetColour a, AssetColour b, double t);

// Paints a glossy box of the given size at (x, y): bevel, highlight, soft
// inner shade. Used by the board boxes, the small boxes and the pictures.
void PaintGlossyBox(cairo_t* cr, double x, double y, double size, AssetColour base);

// Paints the blocker (steel plate with rivets) of the given size at (x, y).
void PaintBlocker(cairo_t* cr, double x, double y, double size);

// Paints a bomb filling a cell of the given size at (x, y); frame 0..2 is the fuse spark.
void PaintBomb(cairo_t* cr, double x, double y, double size, int frame, bool withCell);

// Paints an empty-cell tile of a level (1..16), tile 0 or 1 of the checkerboard.
void PaintLevelTile(cairo_t* cr, double x, double y, double size, int level, int which);

// Paints the Box Marks sign of box colour 0..5 over a box of size s at
// (x, y): a circle, a cross, a triangle, a square, a diamond and a ring, in
// a dark ink with a light rim (light ink on the dark box), so that each
// colour reads by its shape alone.
void PaintBoxMark(cairo_t* cr, double x, double y, double s, int colour);

// The six box colours in the order of the board's contents 1..6.
AssetColour BoxColour(int colour);

// Text drawn with a DejaVu face through FreeType. The face file is a name in
// /usr/share/fonts/truetype/dejavu/, e.g. "DejaVuSans-Bold.ttf".
bool TextFacesOpen();
void TextFacesClose();
// Selects a face and pixel size for the following text calls on cr.
void TextUse(cairo_t* cr, const char* faceFile, double pixelSize);
// Width in pixels of a text in the selected face.
double TextAdvance(cairo_t* cr, const char* text);
// Adds the outline of a text with its baseline starting at (x, y) to the path.
void TextPath(cairo_t* cr, double x, double y, const char* text);

// Deterministic pseudo-random numbers for textures and noise.
struct AssetRandom {
    uint32_t state;
};
uint32_t RandomNext(AssetRandom& rng);
// A float in [0, 1).
double RandomUnit(AssetRandom& rng);

// ---------------------------------------------------------------------------
// The sheets of the game
// ---------------------------------------------------------------------------

// The sprite sheet "zentile-pda.kvp": boxes, seams, bombs, sparkles, panels,
// buttons, keys, the pointer, version glyphs, instruction pictures and masks.
AssetSheet PaintSpriteSheet();

// "textures-pda.kvp": two empty-cell tiles for each of 16 levels.
AssetSheet PaintTextureSheet();

// "logo-pda.kvp": the title logo (colour half above, alpha half below).
AssetSheet PaintLogoSheet();

// "font-pda.kvp": characters 33..126 in 14 by 16 cells, 18 to a row.
// Returns an empty sheet (width 0) when the font face cannot be read.
AssetSheet PaintFontSheet();
// "glyphs-pda.kvp": the glyph set beyond ASCII (graphics/glyph_set.h), in the font's cells and look.
AssetSheet PaintGlyphsSheet();
// "font-small-pda.kvp": the same font at 10 pixels in 14 by 13 cells, for texts a language makes
// too long for their room: characters 33..126 in rows 0..5, the glyph set from row 6.
AssetSheet PaintSmallFontSheet();

// "desktop-pda.kvp": the game frame with its score bar and dispenser strip.
AssetSheet PaintDesktopSheet();
// The score wells' labels in one language: its code and the two words.
struct AssetLabels {
    std::string code, score, best;
};
// Where the labels' band lies in the top bar, as the game draws it.
constexpr int LabelBandTop = 4;
constexpr int LabelBandHeight = 17;
// "labels-pda.kvp": the top bar's label band, one row of LabelBandHeight pixels per language.
AssetSheet PaintLabelsSheet(const std::vector<AssetLabels>& labels);
// The labels in each shipped language, from the catalogues compiled into folder (DATA/CODE.mo);
// a language whose catalogue is missing gets the English words.
std::vector<AssetLabels> ReadLabels(const std::string& folder);
// The folder PaintAllSheets reads the catalogues from ("" for the English words only).
void AssetgenSetCatalogueFolder(const std::string& folder);

// ---------------------------------------------------------------------------
// Packages
// ---------------------------------------------------------------------------

// The bytes of a ".kvp" package: 24-bit RGB, zlib-compressed, big-endian header.
std::vector<uint8_t> PackageBytes(const AssetSheet& sheet);

// Writes bytes to a file; false when the file cannot be written completely.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// ---------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------

constexpr int AssetSampleRate = 22050;
// The loudness of every effect (BS.1770 weighting over its active part, in
// LUFS): the middle of the effects as they were levelled before, so that the
// Sound option's steps sound as loud as they did.
constexpr double AssetEffectLufs = -20.0;

// One synthesized effect: its archive name, its samples, and whether the
// archive stores it as Microsoft ADPCM (else 16-bit PCM).
struct AssetSound {
    std::string name;
    std::vector<int16_t> samples;
    bool adpcm = false;
};

// Synthesizes the thirteen effects of the game, levelled to one loudness.
std::vector<AssetSound> SynthesizeSounds();

// A mono 16-bit PCM WAV file (22050 Hz unless told).
std::vector<uint8_t> WavPcmBytes(const std::vector<int16_t>& samples, uint32_t rate = AssetSampleRate);

// A mono 22050 Hz Microsoft ADPCM WAV file (512-byte blocks, the seven
// standard coefficient pairs, a "fact" chunk between "fmt " and "data").
std::vector<uint8_t> WavAdpcmBytes(const std::vector<int16_t>& samples);

// Encodes samples as mono Microsoft ADPCM blocks of blockAlign bytes
// (the last block as short as its samples allow).
std::vector<uint8_t> AdpcmEncode(const std::vector<int16_t>& samples, int blockAlign);

// Samples per block of a mono ADPCM block of blockAlign bytes.
int AdpcmSamplesPerBlock(int blockAlign);

// The archive bytes: count, then per entry size, offset and NUL-terminated
// name (big-endian), then the files one after another.
std::vector<uint8_t> ArchiveBytes(const std::vector<std::string>& names,
                                  const std::vector<std::vector<uint8_t>>& files);

// Loudness after ITU-R BS.1770 (K-weighted, in LUFS) of a loop: 400 ms
// blocks, gated at -70 LUFS and 10 LU below the ungated result.
double LoudnessOfLoop(const std::vector<int16_t>& samples, int rate);
// The same weighting over a short sound's active part: its 10 ms blocks no
// more than 20 dB below the loudest one.
double LoudnessOfSound(const std::vector<int16_t>& samples, int rate);

// ---------------------------------------------------------------------------
// Music
// ---------------------------------------------------------------------------

// The music's sample rate. The instruments reach no higher than about 5 kHz,
// and at this rate Vorbis spends fewer bytes than at the device's 22050 Hz;
// the game resamples as it plays.
constexpr int AssetMusicRate = 16000;
constexpr int AssetMusicCount = 4;
// Loudness of every loop (BS.1770, gated, in LUFS): a few dB below the
// effects, so that at the same volume step the effects stand out above it.
constexpr double AssetMusicLufs = -27.0;
// Vorbis quality of the shipped loops: the lowest, which in one channel still
// keeps everything the instruments play.
constexpr float AssetMusicQuality = -0.1f;

// One rendered loop: its file name in data/ and its samples, which repeat
// without a seam (the last sample runs straight into the first).
struct AssetMusic {
    std::string name;
    std::vector<int16_t> samples;
};

// Composes and renders the four loops: the title, a calm and a livelier game,
// the high scores.
std::vector<AssetMusic> ComposeMusic();

// A mono Ogg Vorbis file of the samples at AssetMusicRate, encoded at the
// given quality (-0.1 .. 1.0); empty on failure.
std::vector<uint8_t> OggVorbisBytes(const std::vector<int16_t>& samples, float quality);

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// Paints every sheet (in the order of the start-up loading). Empty when the
// font faces cannot be opened.
std::vector<AssetSheet> PaintAllSheets();

// Writes the five packages and "sounds.kar" into dir; false on failure.
bool AssetgenWriteData(const std::string& dir);

// Writes each sheet as PNG with its cuts outlined and named, and
// "contact-sheet.png" with every cut at 3 times size; false on failure.
bool AssetgenWritePreview(const std::string& dir);

// Writes mock-ups of the game, title and game-over screens composed from the
// sheets the way the game draws them ("mockup-*.png"); false on failure.
bool AssetgenWriteMockups(const std::vector<AssetSheet>& sheets, const std::string& dir);

// Writes each sound as a plain 16-bit PCM WAV into dir; false on failure.
bool AssetgenWriteListen(const std::string& dir);

// The sizes of the desktop icons, in pixels.
constexpr int AssetIconSizeCount = 8;
extern const int AssetIconSizes[AssetIconSizeCount];

// Writes the desktop icons into dir: "zentile-SIZE.png" for each of
// AssetIconSizes, each painted on its own pixel grid, and the scalable
// "zentile.svg"; and the web page's home-screen icons: "zentile-192.png" and
// the maskable "zentile-maskable-192.png" and "zentile-maskable-512.png"
// (the plate to every edge, the motif inside the middle 80 % circle). False
// on failure.
bool AssetgenWriteIcons(const std::string& dir);
