#!/usr/bin/env bash
# Writes the WAV files in this directory with sox (Debian package "sox", SoX v14.4.2), once; the
# files are committed and the tests read them without sox. Every sound is 0.05 s of a 441 Hz sine
# at half scale (a second channel, where there is one, at 882 Hz; further channels silent), with
# dither off so that a rerun gives the same bytes.
# Usage: tests/sound/sox/make-sox-files.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
rm -f ./*.wav

mono=(synth 0.05 sine 441 vol 0.5)
stereo=(synth 0.05 sine 441 sine 882 vol 0.5)
make() { # NAME RATE CHANNELS SOX-FORMAT-OPTIONS...
    local name="$1" rate="$2" channels="$3"
    shift 3
    if [[ "$channels" == 1 ]]; then
        sox -D -n -r "$rate" -c 1 "$@" "$name" "${mono[@]}"
    else
        sox -D -n -r "$rate" -c "$channels" "$@" "$name" "${stereo[@]}"
    fi
}

# Plain PCM and float headers (sox's "wavpcm" keeps tag 1 or 3 for any sample size).
make u8_mono_8000.wav 8000 1 -b 8 -e unsigned-integer
make s16_stereo_44100.wav 44100 2 -b 16 -e signed-integer
make s24_mono_44100_plain.wav 44100 1 -b 24 -e signed-integer -t wavpcm
make f32_mono_44100_plain.wav 44100 1 -b 32 -e floating-point -t wavpcm
# WAVE_FORMAT_EXTENSIBLE, which sox writes for more than 16 bits or more than 2 channels.
make s24_stereo_44100.wav 44100 2 -b 24 -e signed-integer
make s32_mono_44100.wav 44100 1 -b 32 -e signed-integer
make f32_stereo_48000.wav 48000 2 -b 32 -e floating-point
make f64_mono_44100.wav 44100 1 -b 64 -e floating-point
sox -D -n -r 48000 -c 6 -b 16 -e signed-integer s16_6ch_48000.wav synth 0.05 sine 441 sine 882 \
    remix 1 2 0 0 0 0 vol 0.5
# Written to a pipe: sox cannot go back to fill in the sizes, which stay near 2 GiB.
sox -D -n -r 11025 -c 1 -b 16 -e signed-integer -t wav - "${mono[@]}" 2>/dev/null |
    cat >s16_mono_11025_streamed.wav
# The same as other streaming writers leave it: both sizes 0xFFFFFFFF.
sox -D -n -r 22050 -c 1 -b 16 -e signed-integer -t wav - "${mono[@]}" 2>/dev/null |
    cat >s16_mono_22050_ffff.wav
data_size_at=$(($(grep -obUa data s16_mono_22050_ffff.wav | head -1 | cut -d: -f1) + 4))
for at in 4 "$data_size_at"; do
    printf '\xff\xff\xff\xff' | dd of=s16_mono_22050_ffff.wav bs=1 seek="$at" conv=notrunc status=none
done
# Compressed encodings, which the game does not play.
make ima_adpcm.wav 8000 1 -e ima-adpcm
make ms_adpcm.wav 8000 1 -e ms-adpcm
make mu_law.wav 8000 1 -e u-law
make a_law.wav 8000 1 -e a-law
make gsm.wav 8000 1 -e gsm-full-rate
