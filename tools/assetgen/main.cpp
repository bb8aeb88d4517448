// assetgen: paints, renders and synthesizes the game's data/ files.
#include "assetgen/assetgen.h"

#include <cstdio>
#include <cstring>

// Returns 2, so that main can pass it straight on as the exit status and a wrong command line
// stays distinct from a failed write, which gives 1.
static int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR      write the picture packages and sounds.kar\n"
                 "       assetgen --preview DIR  write each sheet as PNG with its cuts, and a contact sheet\n"
                 "       assetgen --listen DIR   write each sound as a plain WAV\n"
                 "       assetgen --icons DIR    write the desktop icons (PNG at each size, and SVG)\n");
    return 2;
}

int main(int argc, char** argv) {
    // Exactly one mode and one directory: argv[0] counts too, so three arguments are needed before
    // argv[1] and argv[2] may be read.
    if (argc != 3) return Usage();
    const char* dir = argv[2];
    // Left unset here: a branch below either assigns it or returns, and a new mode must do the
    // same.
    bool ok;
    if (std::strcmp(argv[1], "--out") == 0)
        ok = AssetgenWriteData(dir);
    else if (std::strcmp(argv[1], "--preview") == 0)
        ok = AssetgenWritePreview(dir);
    else if (std::strcmp(argv[1], "--listen") == 0)
        ok = AssetgenWriteListen(dir);
    else if (std::strcmp(argv[1], "--icons") == 0)
        ok = AssetgenWriteIcons(dir);
    else
        return Usage();
    if (!ok) {
        std::fprintf(stderr,
                     "assetgen: could not write %s (DejaVu fonts in /usr/share/fonts/truetype/dejavu/? Debian packages "
                     "fonts-dejavu-core and fonts-dejavu-extra)\n",
                     dir);
        return 1;
    }
    return 0;
}
