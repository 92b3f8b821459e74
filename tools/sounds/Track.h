#pragma once
// A mono track the effects are drawn into: tones built from partials, filtered noise and a
// small room reverb, then finished into 16-bit samples (DC removed, silent tail trimmed,
// faded at both ends so nothing clicks, peak normalised).
//
// Everything is computed in double from the definitions alone; the only randomness is a
// seeded generator of our own, so a build on the same compiler writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

double NoteHz(int midi);

struct Partial {
    double ratio = 1;        // frequency as a multiple of the tone's
    double amp = 1;
    // Higher partials of plucked and struck sounds die sooner; of blown ones, bloom later.
    double decayScale = 1;
    double attackScale = 1;
};

struct ToneDef {
    double start = 0;    // seconds into the track
    double length = 0.2; // seconds, release included
    double freq = 440;
    double freqEnd = 0;  // glide target (exponential in pitch); 0: no glide
    double glide = 0;    // seconds the glide takes; 0: the whole tone
    double amp = 0.5;
    double attack = 0.005;
    double decay = 0;    // time constant of the exponential fall after the attack; 0: held
    double release = 0.05;
    double vibratoHz = 0;
    double vibratoSemitones = 0;
    double vibratoDelay = 0;
    double tremoloHz = 0;
    double tremoloDepth = 0;  // 0..1
    std::vector<Partial> partials{{1, 1}};
};

enum class FilterKind { Lowpass, Bandpass, Highpass };

struct NoiseDef {
    double start = 0;
    double length = 0.2;
    double amp = 0.3;
    double attack = 0.005;
    double decay = 0;
    double release = 0.05;
    FilterKind filter = FilterKind::Bandpass;
    double cutoff = 2000;    // Hz at the start
    double cutoffEnd = 0;    // swept to this (exponentially) over the noise; 0: fixed
    double q = 1;
    double tremoloHz = 0;
    double tremoloDepth = 0;
    uint64_t seed = 1;
};

class Track {
public:
    // The track grows to fit whatever is drawn into it; `seconds` is only a starting size.
    explicit Track(double seconds = 0);

    void AddTone(const ToneDef& def);
    void AddNoise(const NoiseDef& def);
    // Mixes a room reverb over everything drawn so far; `wet` is the reverb's share. The
    // track is lengthened by `tail` seconds for the reverb to ring out into.
    void AddReverb(double wet, double room = 0.82, double damp = 0.3, double tail = 1.0);

    // The finished clip at the given peak level (dBFS).
    std::vector<int16_t> Finish(double peakDb = -3.0) const;

private:
    // The samples from `first` on, `count` long, growing the track when needed.
    double* Span(size_t first, size_t count);

    std::vector<double> buf_;
};

}  // namespace synth
