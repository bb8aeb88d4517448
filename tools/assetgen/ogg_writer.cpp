// Ogg Vorbis files through libvorbisenc, for the music.
#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "assetgen/assetgen.h"

namespace {

// The page's header and body point into memory the ogg stream owns and reuses, so both are copied
// out before the next call on that stream.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// Encodes one mono channel at AssetMusicRate entirely in memory; the result is empty when the
// encoder refuses the rate and quality.
std::vector<uint8_t> OggVorbisBytes(const std::vector<int16_t>& samples, float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, AssetMusicRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "ZeNtIlE");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5A4B4D55);  // a fixed serial number, so every build writes the same bytes

    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing forces the three header packets out even if they don't fill a page, so the audio
    // starts on a fresh page as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Feed the samples in slices, then the end of the stream (a slice of none).
    const size_t slice = 4096;
    size_t at = 0;
    for (;;) {
        // 10000 samples go in as 4096, 4096, 1808 and then 0; empty input goes straight to the 0.
        const size_t n = std::min(slice, samples.size() - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        at += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here: the block passes through the bitrate manager, which hands
            // its packets out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // The info goes last, because the dsp state keeps a pointer to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
