#!/usr/bin/env bash
# Start-up opens the audio output and loads the game's sounds from data/sounds.kar;
# menu taps then reach the output as the exact samples of menu.wav and click.wav,
# at the Sound option's volume, and "--nosound" never opens the output.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/program"

# First run: the Title offers "Skip Example" (menu.wav). Then "Options" on the
# menu (menu.wav), the Sound button twice: Normal -> Off (silent click), Off ->
# Normal (click.wav at the Normal volume). Buttons hang below their y.
cat >"$work/script.txt" <<'EOF'
1500 tap 120 183
3000 tap 120 186
4500 tap 120 64
6000 tap 120 64
7500 close
EOF

"$ZENTILE" --headless --program-dir "$work/program" --script "$work/script.txt" \
    --audio-log "$work/audio.log"

# With the Sound option at "Quiet" in the settings, the next menu tap plays
# menu.wav at the Quiet volume.
sed -i 's|<SoundVolume>[^<]*</SoundVolume>|<SoundVolume>Quiet</SoundVolume>|' "$work/program/data/config.xml"
grep -q '<SoundVolume>Quiet</SoundVolume>' "$work/program/data/config.xml"
printf '1500 tap 120 186\n2500 close\n' >"$work/quiet.txt"
"$ZENTILE" --headless --program-dir "$work/program" --script "$work/quiet.txt" \
    --audio-log "$work/quiet.log"

python3 - "$work/program/data/sounds.kar" "$work/audio.log" "$work/quiet.log" <<'EOF'
import struct, sys

archive = open(sys.argv[1], 'rb').read()
count = struct.unpack('>I', archive[:4])[0]
at, entries = 4, {}
for _ in range(count):
    size, offset = struct.unpack('>II', archive[at:at + 8])
    end = archive.index(b'\0', at + 8)
    entries[archive[at + 8:end].decode().lower()] = (offset, size)
    at = end + 1
payload = archive[at:]

names = ["remove.wav", "appear.wav", "rotate.wav", "place.wav", "bad.wav", "pick.wav", "swap.wav",
         "drop.wav", "explode.wav", "blockclear.wav", "menu.wav", "click.wav", "oops.wav"]
missing = [n for n in names if n not in entries]
assert not missing, f"archive lacks {missing}"

def pcm_samples(name):
    offset, size = entries[name]
    wav = payload[offset:offset + size]
    assert struct.unpack('<H', wav[20:22])[0] == 1, f"{name} is not PCM"
    pos = 20 + struct.unpack('<I', wav[16:20])[0]
    while wav[pos:pos + 4] != b'data':
        pos += 8 + struct.unpack('<I', wav[pos + 4:pos + 8])[0]
    n = struct.unpack('<I', wav[pos + 4:pos + 8])[0]
    return wav[pos + 8:pos + 8 + n]

def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h

def writes_in(log):
    lines = [l.split() for l in open(log) if l.strip()]
    opens = [l for l in lines if l[1] == 'open']
    assert opens and opens[0][2:] == ['1', '22050', '16'], f"{log}: not opened as mono 22050 Hz 16-bit: {opens}"
    writes, volume = [], None
    for l in lines:
        if l[1] == 'volume':
            volume = int(l[2], 16)
        elif l[1] == 'write':
            writes.append((int(l[2]), int(l[3], 16), volume))
    return writes

def both(channel):
    return channel | (channel << 16)

menu, click = pcm_samples("menu.wav"), pcm_samples("click.wav")
menu_write = (len(menu), fnv1a(menu))
click_write = (len(click), fnv1a(click))

writes = writes_in(sys.argv[2])
expected = [menu_write + (both(58950),), menu_write + (both(58950),), click_write + (both(58950),)]
assert writes == expected, f"writes {writes}, expected {expected}"

quiet = writes_in(sys.argv[3])
assert quiet == [menu_write + (both(39300),)], f"quiet writes {quiet}"
EOF

# Without sound the output is never opened and nothing is written.
"$ZENTILE" --headless --nosound --program-dir "$work/program" --script "$work/script.txt" \
    --audio-log "$work/silent.log"
if [ -s "$work/silent.log" ]; then
    echo "sound_startup: --nosound still used the audio output:" >&2
    cat "$work/silent.log" >&2
    exit 1
fi
echo "sound_startup: ok"
