// stb_vorbis, from the system's stb headers (Debian: libstb-dev), compiled into the sound module:
// the pull interface over memory only, since the game reads its files through its own file layer.
//
// Built apart from our code so that the sanitizers' arithmetic checks, which the decoder's own
// fixed-point tricks trip over on damaged data, can be left out for it alone; every read and write
// stays checked (vorbis_stream.cpp checks the pages and headers before this code sees a byte).
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#include <stb_vorbis.h>
