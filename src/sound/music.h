// Music: the game's four looping pieces, streamed from Ogg Vorbis files onto the host's music channel beneath the effects.
//
// A piece plays from its compressed file, decoded a block at a time as the
// host asks for samples, resampled to the device rate and looped without a
// gap. Changing the piece fades the old one out and the new one in; pausing
// holds it where it is; volume changes glide. The files are read, and the
// decoders made and freed, on the program's thread; the host's audio thread
// only decodes and mixes. A missing or damaged file is said in one line and
// that piece stays silent; the game plays on.
#pragma once

#include <cstdint>

enum MusicPiece : int {
    MusicNone = -1,
    MusicTitle = 0,   // "music-title.ogg": the title and the menus around it
    MusicCalm = 1,    // "music-calm.ogg": a game in its early levels
    MusicLively = 2,  // "music-lively.ogg": a game in its later levels
    MusicScores = 3,  // "music-scores.ogg": the high scores and the end of a game
    MusicPieceCount = 4,
};

// Fade between pieces, and the glide of a volume change (milliseconds).
constexpr uint32_t MusicFadeMs = 700;

// The file name of a piece in data/; null for any other number.
const char* MusicFile(int piece);

// Whether music is wanted at all: false for "--nomusic". Taking it away stops
// the music.
void MusicConfigure(bool wanted);
// Attaches the music channel to the host once the sound device is on and
// music is wanted. False when there is no sound or no music.
bool MusicStart();
// Stops the music, detaches it from the host and frees every piece.
void MusicShutdown();
// True while music is attached to the host.
bool MusicIsOn();

// Asks for a piece (MusicNone for silence). The same piece again keeps playing.
void MusicSelect(int piece);
// Volume 0..100 of the Music option (0 silences it and lets the device sleep).
void MusicSetVolume(int volume);
// Holds the music where it is (the game's pause, a window nobody sees) or lets it go on.
void MusicSetPaused(bool paused);
void MusicSetAway(bool away);
// On the web the music files arrive after the game has started: a missing file
// is then not said, and is looked for again a second later.
void MusicSetFilesLater(bool later);

// Once a frame on the program's thread: reads the file of a newly asked-for
// piece and hands it over, frees what the audio side is done with.
void MusicUpdate();

// The piece asked for and the one heard (MusicNone while silent or fading in
// nothing), for tests and the state dump.
int MusicSelected();
int MusicPlaying();

// Bytes of memory the music holds now (files, decoders, buffers).
uint32_t MusicMemoryBytes();
