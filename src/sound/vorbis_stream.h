// Ogg Vorbis streams for the music: a file image checked page by page, then decoded a little at a time by stb_vorbis.
//
// Nothing is decoded whole: the compressed file stays in memory and each
// read decodes the next few hundred samples. Before the decoder sees a byte,
// the whole image is walked as Ogg pages and every page's checksum is
// verified, so a damaged file is refused up front instead of being decoded
// into noise. The decoder works in a fixed block handed to it at open time,
// so a stream's memory is known before it plays.
#pragma once

#include <cstdint>

struct stb_vorbis;

// Room the decoder is given for its tables and buffers.
constexpr uint32_t VorbisWorkBytes = 256 * 1024;
// A music file larger than this is refused.
constexpr uint32_t VorbisMaxFileBytes = 1024 * 1024;

struct VorbisStream {
    stb_vorbis* decoder = nullptr;
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
    uint32_t length = 0;  // samples per channel in the stream
};

// True when the image is a sequence of whole Ogg pages of one stream, each
// with a good checksum, beginning with its first page and ending with its last.
bool VorbisPagesValid(const uint8_t* image, uint32_t length);

// Opens a stream over a file image (not copied: it must outlive the stream),
// with `work` of VorbisWorkBytes for the decoder. Refuses, with a fixed reason
// in `failure`, anything but a valid Ogg Vorbis file of one or two channels at
// 8000 to 48000 Hz and at most ten minutes long.
bool VorbisOpen(VorbisStream* stream, const uint8_t* image, uint32_t length, uint8_t* work, const char** failure);
// Decodes up to `frames` samples, mixed down to one channel, into out. At the
// end of the stream it goes on from the start, so the piece loops without a
// gap. Returns the samples written; fewer than asked only when the stream
// cannot be decoded any further (a damaged page).
uint32_t VorbisRead(VorbisStream* stream, int16_t* out, uint32_t frames);
// Ends a stream (its work block and image are the caller's).
void VorbisClose(VorbisStream* stream);
