#!/usr/bin/env bash
# Headless demonstration: builds a short test recording, opens it through the document and
# prints what the document holds; then runs two live instruments on the virtual sound card and
# renders their views to PNG. Argument: the folder holding sonalyx-cli. The pictures are kept in
# $SONALYX_DEMO_OUT (default: demo-output in the current folder).
set -euo pipefail
BIN=${1:-build/bin}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
OUT=${SONALYX_DEMO_OUT:-$PWD/demo-output}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
python3 - "$WORK/demo.wav" <<'PY'
import math, struct, sys
rate, frames = 48000, 48000
data = b''.join(struct.pack('<hh', int(8000*math.sin(2*math.pi*1000*i/rate)),
                            int(4000*math.sin(2*math.pi*3000*i/rate))) for i in range(frames))
hdr = b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 1, 2, rate, rate*4, 4, 16)
open(sys.argv[1], 'wb').write(hdr + b'data' + struct.pack('<I', len(data)) + data)
PY
echo "== sonalyx-cli info demo.wav"
"$BIN/sonalyx-cli" info "$WORK/demo.wav"
echo "== sonalyx-cli design kaiser (low-pass 2 kHz, 60 dB), then filter demo.wav with it"
"$BIN/sonalyx-cli" design kaiser --shape lpf --atten 60 --transition 500 --fl 2000 --fs 48000 \
    -o "$WORK/lowpass.csv"
"$BIN/sonalyx-cli" filter "$WORK/demo.wav" --coef "$WORK/lowpass.csv" -o "$WORK/filtered.wav"
echo "== sonalyx-cli design cascade (elliptic low-pass 2 kHz, E24 op-amp stages), then filter"
"$BIN/sonalyx-cli" design cascade --type elliptic --shape lpf --order 6 --fl 2000 --ripple 0.5 \
    --stop 60 --fs 48000 --realize e24 --r 10 --c 0.01 -o "$WORK/cascade.csv"
"$BIN/sonalyx-cli" filter "$WORK/demo.wav" --coef "$WORK/cascade.csv" -o "$WORK/cascade.wav"

# Live instruments on the virtual sound card, through the same operations as their panels.
TWO_TONES="in1=src;in2=src;src=tone:1000:8000+tone:3150:2000+noise:20:1;dut2=biquad:lpf:2000"
LOWPASS_DUT="in1=out1;in2=out1;dut2=biquad:lpf:2000"
echo "== sonalyx-cli live spectrum on the virtual card (two tones, ch2 through a 2 kHz low-pass)"
"$BIN/sonalyx-cli" live spectrum --device virtual --dut "$TWO_TONES" --average --updates 8 \
    -o "$OUT/live-spectrum.opr"
"$BIN/sonalyx-cli" info "$OUT/live-spectrum.opr"
"$BIN/sonalyx-cli" render "$OUT/live-spectrum.opr" -o "$OUT/live-spectrum.png"
echo "== sonalyx-cli live servo: transfer function of a 2 kHz low-pass on ch2, ch1 the reference"
"$BIN/sonalyx-cli" live servo --device virtual --dut "$LOWPASS_DUT" --excitation tsp1 \
    --updates 4 -o "$OUT/live-transfer.opr"
"$BIN/sonalyx-cli" info "$OUT/live-transfer.opr"
"$BIN/sonalyx-cli" render "$OUT/live-transfer.opr" -o "$OUT/live-transfer.png"
echo "== available commands"
"$BIN/sonalyx-cli" help
echo
echo "The live instruments' views are in $OUT:"
echo "  $OUT/live-spectrum.png   (spectrum analyzer, two tones on the virtual card)"
echo "  $OUT/live-transfer.png   (servo analyzer, 2 kHz low-pass as device under test)"
