#!/usr/bin/env python3
"""Synthesises the game's sound clips as WAV files (22050 Hz, mono, 16-bit).

    tools/soundgen/soundgen.py            writes content/sounds/<Clip>.wav
    tools/soundgen/soundgen.py --out DIR  writes them to DIR instead
    tools/soundgen/soundgen.py --check    regenerates in memory and fails if a committed file differs

The output is the same bytes on every machine: the only arithmetic is IEEE addition, subtraction,
multiplication and division (sine comes from a polynomial here, not from the C library, whose last
digit may differ between platforms), noise comes from a seeded integer generator, and the files carry
no time stamps. Standard library only.
"""

import argparse
import struct
import sys
from pathlib import Path

RATE = 22050
PI = 3.141592653589793
TAU = 2 * PI
HALF_PI = PI / 2
PEAK = 0.85  # of full scale, after normalising


def sin(x):
    """Sine from a Taylor polynomial after range reduction; exact to well below 16-bit resolution."""
    k = int(x / TAU + (0.5 if x >= 0 else -0.5))
    x -= k * TAU
    if x > HALF_PI:
        x = PI - x
    elif x < -HALF_PI:
        x = -PI - x
    x2 = x * x
    term = x
    total = x
    for n in range(1, 9):
        term *= -x2 / ((2 * n) * (2 * n + 1))
        total += term
    return total


class Noise:
    """xorshift32: white noise in [-1, 1) that every run reproduces from its seed."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s / 2147483648.0 - 1.0

    def uniform(self):
        return (self.next() + 1.0) / 2.0


def samples(seconds):
    return int(seconds * RATE)


def decay_factor(tau):
    """Per-sample multiplier that shrinks a level by about 1/e every `tau` seconds."""
    return 1.0 - 1.0 / (tau * RATE)


class BandPass:
    """State-variable filter (band-pass output); the centre can move every sample."""

    def __init__(self, q=2.0):
        self.low = 0.0
        self.band = 0.0
        self.damp = 1.0 / q

    def run(self, x, centre):
        f = 2 * sin(PI * min(centre, RATE / 6) / RATE)
        self.low += f * self.band
        high = x - self.low - self.damp * self.band
        self.band += f * high
        return self.band


class LowPass:
    def __init__(self, amount):
        self.amount = amount
        self.y = 0.0

    def run(self, x):
        self.y += self.amount * (x - self.y)
        return self.y


def mix_into(target, source, offset=0, gain=1.0):
    for i, v in enumerate(source):
        if 0 <= offset + i < len(target):
            target[offset + i] += v * gain


def tick(seconds, freq, tau, noise_seed, noise_gain=0.6):
    """A mechanical tick: a fast-decaying tone with a burst of noise at its front."""
    n = samples(seconds)
    noise = Noise(noise_seed)
    out = []
    level = 1.0
    burst = 1.0
    d = decay_factor(tau)
    db = decay_factor(0.0015)
    for i in range(n):
        t = i / RATE
        out.append(level * sin(TAU * freq * t) + noise_gain * burst * noise.next())
        level *= d
        burst *= db
    return out


# --- the clips ---------------------------------------------------------------------------------

def click():
    # An interface click: 30 ms, bright and dry.
    return tick(0.03, 2600.0, 0.004, 11, noise_gain=0.4)


def snap():
    # A finger snap: a band of noise round 2 kHz that dies in a few tens of milliseconds.
    n = samples(0.15)
    noise = Noise(23)
    bp = BandPass(q=3.0)
    out = []
    level = 1.0
    d = decay_factor(0.018)
    for i in range(n):
        out.append(level * bp.run(noise.next(), 2100.0) + 0.3 * level * sin(TAU * 180.0 * i / RATE))
        level *= d
    return out


def whoosh():
    # Air rushing past: noise through a band that sweeps up and back down, swelling and fading.
    n = samples(0.45)
    noise = Noise(37)
    bp = BandPass(q=1.5)
    out = []
    for i in range(n):
        p = i / n
        centre = 300.0 + 2400.0 * (4 * p * (1 - p))
        window = sin(PI * p)
        out.append(window * window * bp.run(noise.next(), centre))
    return out


def crack():
    # Something brittle breaking: a hard burst, then a scatter of splintering crackles.
    n = samples(0.35)
    out = [0.0] * n
    noise = Noise(41)
    mix_into(out, tick(0.12, 900.0, 0.02, 43, noise_gain=1.2))
    when = 0.01
    gain = 0.9
    while when < 0.26:
        mix_into(out, tick(0.04, 1500.0 + 2500.0 * noise.uniform(), 0.004, 47 + int(when * 1000), 1.0),
                 samples(when), gain)
        when += 0.008 + 0.03 * noise.uniform()
        gain *= 0.85
    hp_state = LowPass(0.08)
    return [x - hp_state.run(x) for x in out]


def lights_off():
    # A wall switch clacks and the mains buzz of the lamps dies away.
    n = samples(0.6)
    out = [0.0] * n
    mix_into(out, tick(0.05, 1800.0, 0.006, 53, noise_gain=0.8), 0, 0.9)
    level = 0.5
    d = decay_factor(0.12)
    for i in range(samples(0.02), n):
        t = i / RATE
        f = 100.0 * (1.0 - 0.15 * (i / n))
        buzz = sin(TAU * f * t) + 0.5 * sin(TAU * 2 * f * t) + 0.35 * sin(TAU * 3 * f * t) + 0.2 * sin(TAU * 5 * f * t)
        out[i] += level * buzz
        level *= d
    return out


def slide_projector():
    # A projector's fan whirs while the tray clunks the next slide in: clack ... clack.
    n = samples(0.7)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        p = i / n
        swell = min(1.0, 8 * p) * min(1.0, 8 * (1 - p))
        out[i] = 0.18 * swell * (sin(TAU * 120.0 * t) + 0.5 * sin(TAU * 240.0 * t + 0.3 * sin(TAU * 7.0 * t)))
    mix_into(out, tick(0.09, 320.0, 0.02, 59, noise_gain=0.9), samples(0.05), 0.9)
    mix_into(out, tick(0.09, 260.0, 0.025, 61, noise_gain=0.9), samples(0.42), 1.0)
    return out


def elevator():
    # A lift's motor hum, rising in and settling out, with the arrival chime near the end.
    n = samples(1.8)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        p = i / n
        envelope = min(1.0, p / 0.12) * min(1.0, (1 - p) / 0.2)
        wobble = 1.0 + 0.15 * sin(TAU * 1.7 * t)
        hum = sin(TAU * 55.0 * t) + 0.6 * sin(TAU * 110.0 * t) + 0.3 * sin(TAU * 165.0 * t) + 0.15 * sin(TAU * 220.0 * t)
        out[i] = 0.4 * envelope * wobble * hum
    start = samples(1.1)
    level = 0.45
    d = decay_factor(0.25)
    for i in range(start, n):
        t = (i - start) / RATE
        out[i] += level * (sin(TAU * 1319.0 * t) + 0.3 * sin(TAU * 2638.0 * t) + 0.1 * sin(TAU * 3957.0 * t))
        level *= d
    return out


def disc():
    # A spinning disc winding up: a whir that climbs in pitch with a fast flutter of its blades.
    n = samples(0.8)
    noise = Noise(67)
    bp = BandPass(q=4.0)
    out = []
    phase = 0.0
    for i in range(n):
        p = i / n
        f = 180.0 + 720.0 * p * p
        phase += TAU * f / RATE
        flutter = 0.6 + 0.4 * sin(TAU * (10.0 + 30.0 * p) * i / RATE)
        envelope = min(1.0, p / 0.1) * min(1.0, (1 - p) / 0.15)
        tone = sin(phase) + 0.4 * sin(2 * phase)
        out.append(envelope * flutter * (0.6 * tone + 0.8 * bp.run(noise.next(), 3 * f)))
    return out


def flute():
    # Three breathy notes rising a fourth: G5, A5, D6, each with vibrato.
    notes = [(784.0, 0.36), (880.0, 0.36), (1175.0, 0.5)]
    out = []
    noise = Noise(71)
    breath = LowPass(0.3)
    for freq, length in notes:
        n = samples(length)
        phase = 0.0
        for i in range(n):
            t = i / RATE
            attack = min(1.0, t / 0.04)
            release = min(1.0, (length - t) / 0.06)
            vibrato = 1.0 + 0.006 * sin(TAU * 5.5 * t) * min(1.0, t / 0.15)
            phase += TAU * freq * vibrato / RATE
            tone = sin(phase) + 0.25 * sin(2 * phase) + 0.06 * sin(3 * phase)
            out.append(attack * release * (tone + 0.12 * breath.run(noise.next())))
    return out


def hit():
    # A blow landing: a thump whose pitch drops fast, with a short slap on top.
    n = samples(0.25)
    noise = Noise(73)
    lp = LowPass(0.25)
    out = []
    phase = 0.0
    level = 1.0
    slap = 0.8
    d = decay_factor(0.06)
    ds = decay_factor(0.01)
    for i in range(n):
        p = i / n
        rest = 1 - p
        phase += TAU * (50.0 + 130.0 * rest * rest * rest) / RATE
        out.append(level * sin(phase) + slap * lp.run(noise.next()))
        level *= d
        slap *= ds
    return out


def chord():
    # A strummed G major on plucked strings (Karplus-Strong), low string first.
    n = samples(1.6)
    out = [0.0] * n
    strings = [196.0, 246.94, 293.66, 392.0, 493.88]
    for index, freq in enumerate(strings):
        period = int(RATE / freq + 0.5)
        noise = Noise(79 + index)
        line = [noise.next() for _ in range(period)]
        start = samples(0.03 * index)
        previous = 0.0
        for i in range(start, n):
            j = (i - start) % period
            current = line[j]
            line[j] = 0.996 * 0.5 * (current + previous)
            previous = current
            out[i] += 0.5 * current
    return out


def fizz():
    # A fizzy drink: hiss and a stream of tiny bubbles popping, thinning out as it goes flat.
    n = samples(1.2)
    out = [0.0] * n
    noise = Noise(83)
    hiss_lp = LowPass(0.5)
    for i in range(n):
        p = i / n
        x = noise.next()
        out[i] = 0.25 * (1 - p) * (x - hiss_lp.run(x))
    when = 0.0
    while when < 1.15:
        freq = 2500.0 + 3500.0 * noise.uniform()
        mix_into(out, tick(0.012, freq, 0.0015, 89 + int(when * 10000), 0.2), samples(when),
                 0.3 + 0.4 * noise.uniform())
        when += (0.002 + 0.012 * noise.uniform()) * (1 + 3 * when)
    return out


def clock():
    # One second of a wind-up clock, a tick and a lower tock; the placed alarm loops it while it waits.
    out = [0.0] * samples(1.0)
    mix_into(out, tick(0.05, 3100.0, 0.006, 97, noise_gain=0.5))
    mix_into(out, tick(0.05, 2300.0, 0.006, 101, noise_gain=0.5), samples(0.5), 0.8)
    return out


def alarm():
    # Twin bells hammered twenty times a second; each strike rings with a bell's inharmonic partials.
    n = samples(1.0)
    out = [0.0] * n
    partials = [(1.0, 1.0), (2.76, 0.45), (5.4, 0.2)]
    d = decay_factor(0.04)
    for k in range(20):
        base = 1300.0 if k % 2 == 0 else 1480.0
        strike = []
        level = 1.0
        for i in range(samples(0.12)):
            t = i / RATE
            strike.append(level * sum(gain * sin(TAU * base * ratio * t) for ratio, gain in partials))
            level *= d
        mix_into(out, strike, samples(k * 0.05), 0.6)
    return out


def machine_work():
    # One stroke of the oil machine's pump, 1.2 s: a motor drone under a piston's thump and hiss, and a
    # glug of oil into the tank; the machine plays it over and over at slightly different pitches.
    n = samples(1.2)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        wobble = 1.0 + 0.04 * sin(TAU * 2.5 * t)
        out[i] = 0.22 * (sin(TAU * 82.0 * wobble * t) + 0.5 * sin(TAU * 164.0 * t) + 0.25 * sin(TAU * 246.0 * t))
    mix_into(out, tick(0.18, 120.0, 0.05, 103, noise_gain=0.5), samples(0.05), 0.9)
    noise = Noise(107)
    bp = BandPass(q=1.2)
    start, length = samples(0.35), samples(0.3)
    for i in range(length):
        p = i / length
        out[start + i] += 0.35 * sin(PI * p) * bp.run(noise.next(), 3200.0)
    # The glug: a bubble whose pitch rises as it pops, twice.
    for at, freq in ((0.72, 240.0), (0.9, 300.0)):
        first, count = samples(at), samples(0.12)
        phase = 0.0
        for i in range(count):
            p = i / count
            phase += TAU * freq * (1.0 + 1.5 * p) / RATE
            out[first + i] += 0.45 * sin(PI * p) * sin(phase)
    return out


def check_hit():
    # A good tap of the timing check: a bright two-note ding, a fifth apart.
    n = samples(0.35)
    out = [0.0] * n
    for at, freq in ((0.0, 1046.5), (0.06, 1568.0)):
        first = samples(at)
        level = 1.0
        d = decay_factor(0.09)
        for i in range(first, n):
            t = (i - first) / RATE
            out[i] += 0.6 * level * (sin(TAU * freq * t) + 0.3 * sin(TAU * 2 * freq * t))
            level *= d
    return out


def check_miss():
    # A missed tap: a low buzz that sags in pitch.
    n = samples(0.4)
    out = []
    phase = 0.0
    for i in range(n):
        p = i / n
        phase += TAU * (180.0 - 70.0 * p) / RATE
        square = 1.0 if sin(phase) >= 0 else -1.0
        envelope = min(1.0, p / 0.03) * (1 - p)
        out.append(0.5 * envelope * (0.6 * square + 0.4 * sin(phase)))
    lp = LowPass(0.3)
    return [lp.run(x) for x in out]


def tv_show():
    # Two seconds of a TV programme from the next room: a bouncy jingle over the tube's hiss and hum.
    n = samples(2.0)
    out = [0.0] * n
    noise = Noise(109)
    for i in range(n):
        t = i / RATE
        out[i] = 0.05 * noise.next() + 0.06 * sin(TAU * 60.0 * t)
    tune = [523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.0, 698.46]
    for k, freq in enumerate(tune):
        first, count = samples(0.25 * k), samples(0.22)
        phase = 0.0
        for i in range(count):
            t = i / RATE
            phase += TAU * freq / RATE
            pulse = 1.0 if sin(phase) >= 0 else -1.0
            out[first + i] += 0.3 * min(1.0, t / 0.01) * (1 - i / count) * (0.5 * pulse + 0.5 * sin(2 * phase))
    lp = LowPass(0.45)
    return [lp.run(x) for x in out]


def fire():
    # A fire in a barrel, 2 s to loop: a low roar of filtered noise with pops of crackling wood.
    n = samples(2.0)
    out = [0.0] * n
    noise = Noise(113)
    roar = LowPass(0.04)
    for i in range(n):
        p = i / n
        out[i] = 1.2 * roar.run(noise.next()) * (0.8 + 0.2 * sin(TAU * 3 * p))
    when = 0.03
    while when < 1.9:
        mix_into(out, tick(0.03, 900.0 + 2200.0 * noise.uniform(), 0.004, 127 + int(when * 1000), 1.0), samples(when),
                 0.25 + 0.35 * noise.uniform())
        when += 0.04 + 0.18 * noise.uniform()
    return out



def step(seed, centre):
    # A soft footfall: a low thud of filtered noise with a short scuff on top.
    n = samples(0.12)
    noise = Noise(seed)
    thud = LowPass(0.08)
    scuff = BandPass(q=1.2)
    out = []
    level = 1.0
    d = decay_factor(0.025)
    for i in range(n):
        x = noise.next()
        out.append(level * (1.4 * thud.run(x) + 0.25 * scuff.run(x, centre)))
        level *= d
    return out


def water_step(seed, centre):
    # A step in shallow water: a splash of bright noise with a falling bubble under it.
    n = samples(0.22)
    noise = Noise(seed)
    splash = BandPass(q=1.0)
    out = []
    level = 1.0
    d = decay_factor(0.06)
    for i in range(n):
        t = i / RATE
        bubble = sin(TAU * (centre * 0.25) * t * (1.0 - 1.5 * t)) * 0.3
        out.append(level * (splash.run(noise.next(), centre) + bubble))
        level *= d
    return out

def altered_step(seed, freq):
    # A heavy clawed footfall: a dull low knock with a scrape of grit after it.
    def make():
        n = samples(0.16)
        noise = Noise(seed)
        lp = LowPass(0.3)
        out = []
        phase = 0.0
        level = 1.0
        grit = 0.5
        d = decay_factor(0.035)
        dg = decay_factor(0.02)
        for i in range(n):
            p = i / n
            phase += TAU * (freq * (1.0 - 0.4 * p)) / RATE
            out.append(level * sin(phase) + grit * lp.run(noise.next()))
            level *= d
            grit *= dg
        return out
    return make


def altered_splash():
    # A foot slapping into shallow water: a wet burst of band-passed noise rising and falling.
    n = samples(0.22)
    noise = Noise(211)
    bp = BandPass(1.5)
    out = []
    level = 1.0
    d = decay_factor(0.05)
    for i in range(n):
        p = i / n
        out.append(level * bp.run(noise.next(), 700.0 + 1800.0 * sin(PI * p)))
        level *= d
    return out


def altered_bite():
    # Jaws snapping shut: a growl that swells, then a hard clack of teeth.
    n = samples(0.45)
    out = [0.0] * n
    noise = Noise(223)
    lp = LowPass(0.12)
    phase = 0.0
    growl = samples(0.3)
    for i in range(growl):
        p = i / growl
        phase += TAU * (90.0 + 25.0 * sin(TAU * 9 * p)) / RATE
        rough = 0.6 + 0.4 * lp.run(noise.next())
        out[i] = 0.7 * p * (sin(phase) + 0.4 * sin(3 * phase)) * rough
    mix_into(out, tick(0.12, 1400.0, 0.012, 227, 1.0), growl, 1.2)
    return out


def ball_roll():
    # A heavy ball rolling on a hard floor, 1.5 s to loop: a low rumble that wobbles once a turn.
    n = samples(1.5)
    noise = Noise(229)
    rumble = LowPass(0.02)
    out = []
    for i in range(n):
        p = i / n
        out.append(1.5 * rumble.run(noise.next()) * (0.75 + 0.25 * sin(TAU * 4 * p)))
    return out


CLIPS = {
    # The sound player's clips.
    "LightsOff": lights_off,
    "SlideProjector": slide_projector,
    "Elevator": elevator,
    "Crack": crack,
    "Disc": disc,
    "Flute": flute,
    "Click": click,
    "Whoosh": whoosh,
    "Snap": snap,
    # The fixed clips of a hit, a chord and the fizz.
    "Hit": hit,
    "Chord": chord,
    "Fizz": fizz,
    # The placed alarm clock's ticking and ringing.
    "Clock": clock,
    "Alarm": alarm,
    # The oil machine's pump and the timing check's good and missed taps.
    "MachineWork": machine_work,
    "CheckHit": check_hit,
    "CheckMiss": check_miss,
    # A TV's programme and a fire barrel's burning.
    "TVShow": tv_show,
    "Fire": fire,
    # A walking character's footsteps, on the ground and in water.
    "Step1": lambda: step(131, 900.0),
    "Step2": lambda: step(137, 1200.0),
    "WaterStep1": lambda: water_step(139, 1600.0),
    "WaterStep2": lambda: water_step(149, 2000.0),
    # The altered characters' footfalls (two for variety), splashes, bite and the ball's roll.
    "AlteredStep1": altered_step(233, 70.0),
    "AlteredStep2": altered_step(239, 58.0),
    "AlteredSplash": altered_splash,
    "AlteredBite": altered_bite,
    "BallRoll": ball_roll,
}


# --- output ------------------------------------------------------------------------------------

def to_pcm16(signal):
    peak = max((abs(v) for v in signal), default=0.0)
    scale = PEAK * 32767 / peak if peak > 0 else 0.0
    fade = min(len(signal), samples(0.004))
    frames = bytearray()
    for i, v in enumerate(signal):
        # A short fade to zero, so that a clip cut off at its end does not end in a click.
        if i >= len(signal) - fade:
            v *= (len(signal) - i) / (fade + 1)
        q = int(round(v * scale))
        frames += struct.pack("<h", max(-32768, min(32767, q)))
    return bytes(frames)


def wav_bytes(signal):
    data = to_pcm16(signal)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    default_out = Path(__file__).resolve().parents[2] / "content" / "sounds"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=default_out, help="folder for the WAV files")
    parser.add_argument("--check", action="store_true", help="compare with the files in --out; write nothing")
    args = parser.parse_args()

    stale = []
    for name, make in CLIPS.items():
        path = args.out / (name + ".wav")
        data = wav_bytes(make())
        if args.check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(str(path))
        else:
            args.out.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
            print(f"{path}: {(len(data) - 44) // 2 / RATE:.3f} s")
    if stale:
        print("soundgen: out of date (run tools/soundgen/soundgen.py):\n  " + "\n  ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
