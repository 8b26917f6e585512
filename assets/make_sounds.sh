#!/usr/bin/env bash
# Synthesises the three end sounds, the warning and the tick with sox (Debian package sox).
# Output: ../sound/
#   sound1.wav   a school-style chime: two phrases of four bell notes
#   sound2.wav   a telephone ring: two trilled rings
#   sound3.wav   a two-tone door chime, high then low
#   warning.wav  two short soft notes, rising: an end is near
#   tick.wav     the tick of a clock, a fiftieth of a second
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../sound"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rate=22050

# A bell-like note: fundamental plus a quieter octave and twelfth, dying away.
bell() { # name frequency seconds
    sox -n -r $rate -c 1 -b 16 "$work/$1.wav" synth "$3" sine "$2" sine "$(echo "$2*2" | bc -l)" \
        sine "$(echo "$2*3" | bc -l)" remix 1v0.6,2v0.25,3v0.1 fade q 0.01 "$3" "$(echo "$3*0.9" | bc -l)"
}

# sound1: E5 C5 D5 G4, G4 D5 E5 C5
notes=(659.26 523.25 587.33 392.00 392.00 587.33 659.26 523.25)
parts=()
for i in "${!notes[@]}"; do
    length=0.62
    [ "$i" -eq 3 ] || [ "$i" -eq 7 ] && length=1.1
    bell "n$i" "${notes[$i]}" "$length"
    parts+=("$work/n$i.wav")
done
sox "${parts[@]}" "$work/chime.wav"
sox "$work/chime.wav" "$out/sound1.wav" gain -n -3

# sound2: two rings of a 20 Hz trill between two tones, with a pause between
sox -n -r $rate -c 1 -b 16 "$work/ring.wav" synth 1.0 sine 1000 sine 1300 remix - \
    tremolo 20 100 fade q 0.01 1.0 0.02
sox -n -r $rate -c 1 -b 16 "$work/gap.wav" trim 0 0.45
sox "$work/ring.wav" "$work/gap.wav" "$work/ring.wav" "$work/gap.wav" "$out/sound2.wav" gain -n -4

# sound3: high then low
bell ping 783.99 0.45
bell pong 622.25 1.6
sox "$work/ping.wav" "$work/pong.wav" "$out/sound3.wav" gain -n -3

# warning: A5 then D6, short and softer than the end sounds, so that it is not taken for one
bell warn1 880.00 0.22
bell warn2 1174.66 0.5
sox "$work/warn1.wav" "$work/warn2.wav" "$out/warning.wav" gain -n -9

# tick: a high click that dies away at once, as a clock's escapement
sox -n -r $rate -c 1 -b 16 "$work/tick.wav" synth 0.02 sine 2400 sine 3600 remix 1v0.7,2v0.3 \
    fade q 0.001 0.02 0.018
sox "$work/tick.wav" "$out/tick.wav" gain -n -6
