/*
 * Mixes tones and noise into one growing buffer of doubles, then turns that buffer into 16-bit
 * samples. AddTone and AddNoise each take a slice from Span and add to what it already holds, so
 * overlapping sounds sum. AddReverb reads and rewrites the whole buffer, so anything drawn after
 * it stays dry. Finish works on a copy, which leaves the track free to be drawn into and finished
 * again.
 */
#include "Track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr double kPi = std::numbers::pi;

// Raised-cosine attack, exponential decay, raised-cosine release over the tail.
double Envelope(double t, double length, double attack, double decay, double release) {
    if (t < 0 || t >= length) return 0;
    double e = 1;
    if (attack > 0 && t < attack) e *= 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (decay > 0 && t > attack) e *= std::exp(-(t - attack) / decay);
    // The release is capped at the length so its start is never negative. With length 0.2 and
    // release 0.05 it begins at 0.15, and at t = 0.175 the factor is 0.5. The stages multiply, so
    // a long attack may overlap the release without a jump.
    const double rel = std::min(release, length);
    if (rel > 0 && t > length - rel) e *= 0.5 + 0.5 * std::cos(kPi * (t - (length - rel)) / rel);
    return e;
}

double Tremolo(double t, double hz, double depth) {
    if (hz <= 0 || depth <= 0) return 1;
    // Gain starts at 1 and dips to 1 - depth half a cycle later: 5 Hz at depth 0.4 reaches 0.6 at
    // t = 0.1.
    return 1 - depth * (0.5 - 0.5 * std::cos(2 * kPi * hz * t));
}

// splitmix64: small, fast and the same on every platform.
struct Rng {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double's mantissa exactly; dividing by 2^53 gives [0, 1), stretched
    // here to [-1, 1).
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0) * 2 - 1; }
};

// RBJ cookbook biquad, direct form I.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Replaces only the coefficients. The history in x1 to y2 is kept, so the filter can be
    // retuned in mid-stream without a restart.
    void Set(FilterKind kind, double hz, double q) {
        // The upper limit, 19845 Hz, stays below half the sample rate, where sin(w) and with it
        // alpha would fall to zero.
        hz = std::clamp(hz, 20.0, 0.45 * kRate);
        const double w = 2 * kPi * hz / kRate;
        const double alpha = std::sin(w) / (2 * std::max(q, 0.05));
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        switch (kind) {
            case FilterKind::Lowpass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case FilterKind::Highpass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case FilterKind::Bandpass:  // 0 dB peak gain
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        // Dividing by a0 here spares Run a division per sample.
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }

    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

size_t ToSample(double seconds) { return size_t(std::max(0.0, std::round(seconds * kRate))); }

}  // namespace

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Track::Track(double seconds) : buf_(ToSample(seconds), 0.0) {}

double* Track::Span(size_t first, size_t count) {
    // Growing may move the storage, so a pointer from an earlier call must not be used after this
    // one.
    if (buf_.size() < first + count) buf_.resize(first + count, 0.0);
    return buf_.data() + first;
}

void Track::AddTone(const ToneDef& d) {
    const size_t count = ToSample(d.length);
    double* out = Span(ToSample(d.start), count);
    double phase = 0;  // in cycles of the fundamental, so glides stay coherent across partials
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double f = d.freq;
        if (d.freqEnd > 0) {
            const double span = d.glide > 0 ? d.glide : d.length;
            // Equal times give equal pitch steps: 440 to 880 over 0.2 s passes about 622 at 0.1 s.
            // The min holds the end pitch once the glide is over. freq must not be zero here.
            f *= std::pow(d.freqEnd / d.freq, std::min(t / span, 1.0));
        }
        if (d.vibratoHz > 0 && t > d.vibratoDelay) {
            // Vibrato depth fades in over 0.15 s after the delay, so the pitch does not lurch.
            const double ramp = std::min(1.0, (t - d.vibratoDelay) / 0.15);
            f *= std::pow(2.0, ramp * d.vibratoSemitones / 12 * std::sin(2 * kPi * d.vibratoHz * t));
        }
        double sum = 0;
        for (const Partial& p : d.partials) {
            // Partials too near half the sample rate would alias. The test runs per sample because
            // f moves: at f = 5000 a ratio of 4 is dropped, 3 is kept.
            if (p.ratio * f > 0.45 * kRate) continue;
            const double env =
                Envelope(t, d.length, d.attack * p.attackScale, d.decay * p.decayScale, d.release);
            sum += p.amp * env * std::sin(2 * kPi * p.ratio * phase);
        }
        out[i] += d.amp * Tremolo(t, d.tremoloHz, d.tremoloDepth) * sum;
        // Summing the steps, rather than computing f * t, keeps the wave continuous when f
        // changes.
        phase += f / kRate;
    }
}

void Track::AddNoise(const NoiseDef& d) {
    const size_t count = ToSample(d.length);
    double* out = Span(ToSample(d.start), count);
    // A fresh generator per call makes the same definition give the same noise wherever it is
    // drawn.
    Rng rng{d.seed};
    Biquad filter;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // Coefficients move in small steps: cheap, and smooth enough to be inaudible.
        if (i % 16 == 0) {
            double hz = d.cutoff;
            if (d.cutoffEnd > 0) hz *= std::pow(d.cutoffEnd / d.cutoff, t / d.length);
            filter.Set(d.filter, hz, d.q);
        }
        const double env = Envelope(t, d.length, d.attack, d.decay, d.release);
        out[i] += d.amp * env * Tremolo(t, d.tremoloHz, d.tremoloDepth) * filter.Run(rng.Uniform());
    }
}

void Track::AddReverb(double wet, double room, double damp, double tail) {
    // The silent tail must be appended first, since the output buffer and the loops below take
    // their size from buf_.
    Span(buf_.size(), ToSample(tail));
    // A mono Schroeder room: parallel damped combs into series all-passes, with the classic
    // mutually prime delay lengths tuned for 44.1 kHz.
    constexpr std::array<size_t, 8> kComb{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<size_t, 4> kAllpass{556, 441, 341, 225};
    std::vector<double> out(buf_.size(), 0.0);
    for (size_t delay : kComb) {
        std::vector<double> line(delay, 0.0);
        double low = 0;
        size_t pos = 0;
        for (size_t i = 0; i < buf_.size(); ++i) {
            const double y = line[pos];
            // A one-pole lowpass inside the feedback loop: higher damp makes high frequencies die
            // sooner. Its gain at zero frequency is 1, so room must stay below 1 for the echoes to
            // fade.
            low = y * (1 - damp) + low * damp;
            line[pos] = buf_[i] * 0.015 + low * room;
            out[i] += y;
            pos = (pos + 1) % delay;
        }
    }
    for (size_t delay : kAllpass) {
        std::vector<double> line(delay, 0.0);
        size_t pos = 0;
        for (double& x : out) {
            const double y = line[pos];
            // Store before x is overwritten, as the delay line needs the incoming value. Working
            // in place feeds each stage into the next.
            line[pos] = x + y * 0.5;
            x = y - x;
            pos = (pos + 1) % delay;
        }
    }
    for (size_t i = 0; i < buf_.size(); ++i) buf_[i] = buf_[i] * (1 - wet) + out[i] * 3 * wet;
}

std::vector<int16_t> Track::Finish(double peakDb) const {
    std::vector<double> x = buf_;
    // DC blocker (about 30 Hz): low glides and asymmetric envelopes leave a slow offset.
    double prevIn = 0, prevOut = 0;
    for (double& v : x) {
        const double y = v - prevIn + 0.9957 * prevOut;
        prevIn = v, prevOut = y;
        v = y;
    }
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    // A silent or empty track keeps its full length and skips the gain division below.
    if (peak <= 0) return std::vector<int16_t>(x.size(), 0);

    // Trim what is below -60 dB of the peak at the end, keeping 20 ms to fade through.
    size_t end = x.size();
    while (end > 0 && std::abs(x[end - 1]) < peak * 1e-3) --end;
    // The 882 samples kept outlast the 15 ms fade-out, so when all of them are available the fade
    // touches only the quiet tail.
    end = std::min(x.size(), end + ToSample(0.02));
    x.resize(end);

    const size_t fadeIn = std::min(x.size(), ToSample(0.001));
    for (size_t i = 0; i < fadeIn; ++i) x[i] *= double(i) / double(fadeIn);
    const size_t fadeOut = std::min(x.size(), ToSample(0.015));
    for (size_t i = 0; i < fadeOut; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * double(i) / double(fadeOut));
        x[x.size() - 1 - i] *= g;
    }

    // Measured again because trimming and fades may have lowered the loudest sample.
    peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    // At -3 dB the target is about 0.708 of full scale, so the peak lands near 23197.
    const double gain = std::pow(10.0, peakDb / 20) / peak;
    std::vector<int16_t> samples(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        // The limits are symmetric, so -32768 is never produced; they matter when peakDb is above
        // 0.
        samples[i] = int16_t(std::clamp(std::lround(x[i] * gain * 32767.0), -32767l, 32767l));
    }
    return samples;
}

}  // namespace synth
