// Sections: instruments (shared timbres) - interface sounds - level sounds - screen stings -
// the table.
//
// Levels are chosen by ear against each other: clicks and ticks are short and dry, rewards
// brighter and roomier, and the three stings carry actual harmony. Every effect is later
// normalised to the same peak, so `amp` values only balance voices within one effect.
#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Track.h"

namespace synth {

namespace {

// ---- Instruments -------------------------------------------------------------------------

// Notes by MIDI number: 60 is middle C.
enum Note : int {
    // An octave is 12 steps, so C4 = 60 puts C5 at 72. The enum is unscoped so that notes can fill
    // plain int arrays and loops.
    A1 = 33, C2 = 36, E2 = 40, A2 = 45, E3 = 52, F3 = 53, Fs3 = 54, G3 = 55, A3 = 57,
    C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
    C5 = 72, D5 = 74, E5 = 76, Fs5 = 78, G5 = 79, A5 = 81, B5 = 83,
    C6 = 84, Cs6 = 85, D6 = 86, E6 = 88, Fs6 = 90, G6 = 91, A6 = 93, B6 = 95,
    C7 = 96, Cs7 = 97, D7 = 98, E7 = 100, G7 = 103, A7 = 105,
};

// Struck metal: near-harmonic partials whose upper ones ring shorter.
void Bell(Track& t, double at, double hz, double amp, double decay) {
    // The length follows the decay, five times over: a decay of 0.12 gives a bell 0.6 long, so a
    // longer ring needs only the one argument changed.
    t.AddTone({.start = at, .length = decay * 5, .freq = hz, .amp = amp, .attack = 0.002, .decay = decay,
               .release = decay,
               .partials = {{1, 1}, {2.0, 0.35, 0.6}, {3.01, 0.15, 0.4}, {4.2, 0.06, 0.3}}});
}

// Glass: a purer ring with one bright inharmonic shimmer.
void Glass(Track& t, double at, double hz, double amp, double decay) {
    t.AddTone({.start = at, .length = decay * 5, .freq = hz, .amp = amp, .attack = 0.003, .decay = decay,
               .release = decay, .partials = {{1, 1}, {2.76, 0.18, 0.5}, {5.4, 0.06, 0.3}}});
}

// Wooden bar: fundamental plus the fourth-harmonic overtone of a tuned bar, which dies fast.
void Marimba(Track& t, double at, double hz, double amp) {
    t.AddTone({.start = at, .length = 0.6, .freq = hz, .amp = amp, .attack = 0.002, .decay = 0.16,
               .release = 0.2, .partials = {{1, 1}, {3.93, 0.3, 0.25}, {9.2, 0.05, 0.1}}});
}

// Small coin: metallic, inharmonic, very short.
void Coin(Track& t, double at, double hz, double amp) {
    t.AddTone({.start = at, .length = 0.4, .freq = hz, .amp = amp, .attack = 0.001, .decay = 0.09,
               .release = 0.1, .partials = {{1, 1}, {2.02, 0.35, 0.7}, {3.48, 0.15, 0.5}}});
}

// Brass: a rich harmonic series whose upper partials bloom after the fundamental, which is
// what makes a synthetic horn sound blown rather than switched on.
void Brass(Track& t, double at, double length, double hz, double amp, double vibrato = 0.1) {
    std::vector<Partial> partials;
    // Amplitude falls with k while the last value grows to delay the bloom: partial 2 gets about
    // 0.42 and 1.35, partial 10 about 0.056 and 4.15.
    for (int k = 1; k <= 10; ++k) partials.push_back({double(k), 1.0 / std::pow(k, 1.25), 1, 1 + 0.35 * (k - 1)});
    // The release is a quarter of the note, capped at 0.3, so a 0.11 note releases in 0.0275 and a
    // 1.5 note in 0.3. Vibrato waits 0.18, which leaves quick notes steady.
    t.AddTone({.start = at, .length = length, .freq = hz, .amp = amp, .attack = 0.035, .release = std::min(0.3, length / 4),
               .vibratoHz = 5.2, .vibratoSemitones = vibrato, .vibratoDelay = 0.18, .partials = partials});
}

// Strings: a softened saw, two slightly detuned players, slow bow attack and vibrato.
void Strings(Track& t, double at, double length, double hz, double amp, double attack = 0.12) {
    std::vector<Partial> partials;
    // A plain saw falls as 1/k; the steeper power softens it, leaving partial 8 at about 0.04.
    for (int k = 1; k <= 8; ++k) partials.push_back({double(k), 0.9 / std::pow(k, 1.5)});
    // The second player is about 6 cents sharp. At 440 Hz the two differ by 1.5 Hz, a slow beating
    // that thickens the tone, and each takes half the amplitude so that the pair does not exceed
    // amp.
    for (double detune : {1.0, 1.0035}) {
        t.AddTone({.start = at, .length = length, .freq = hz * detune, .amp = amp / 2, .attack = attack,
                   .release = std::min(0.35, length / 2), .vibratoHz = 5.6, .vibratoSemitones = 0.09,
                   .vibratoDelay = 0.1, .partials = partials});
    }
}

// Orchestral drum: a pitched thump that settles down onto its note, plus skin noise.
void Timpani(Track& t, double at, double hz, double amp) {
    // The strike starts a quarter above the note, so 80 Hz begins at 100 Hz and drops quickly to
    // pitch.
    t.AddTone({.start = at, .length = 1.2, .freq = hz * 1.25, .freqEnd = hz, .glide = 0.05, .amp = amp,
               .attack = 0.003, .decay = 0.35, .release = 0.4, .partials = {{1, 1}, {1.5, 0.3, 0.5}, {2.0, 0.15, 0.4}}});
    // Scaled from amp, so the skin noise keeps its balance with the drum at any loudness.
    t.AddNoise({.start = at, .length = 0.12, .amp = amp * 0.4, .attack = 0.001, .decay = 0.03,
                .filter = FilterKind::Lowpass, .cutoff = 900, .q = 0.7, .seed = 11});
}

// Low punch under an impact: a sine falling an octave and more.
void Kick(Track& t, double at, double fromHz, double toHz, double amp, double decay) {
    // The length is four decays: 0.16 gives 0.64. Callers choose the fall, from one octave (180 to
    // 90 Hz) to nearly two (160 to 45 Hz).
    t.AddTone({.start = at, .length = decay * 4, .freq = fromHz, .freqEnd = toHz, .glide = 0.1, .amp = amp,
               .attack = 0.002, .decay = decay, .release = decay, .partials = {{1, 1}, {2, 0.12, 0.5}}});
}

// ---- Interface sounds --------------------------------------------------------------------

std::vector<int16_t> Button2() {
    Track t;
    // Designated initialisers must follow the declaration order of the struct's fields, here and
    // in every other recipe; fields left out take their defaults.
    t.AddTone({.length = 0.12, .freq = 1050, .freqEnd = 720, .glide = 0.03, .amp = 0.8, .attack = 0.0015,
               .decay = 0.028, .release = 0.03, .partials = {{1, 1}, {2, 0.2, 0.5}}});
    // The noise lasts an eighth of the tone's length, enough for a click at the front.
    t.AddNoise({.length = 0.015, .amp = 0.25, .attack = 0.0005, .decay = 0.004, .release = 0.005,
                .cutoff = 3500, .q = 1.5, .seed = 2});
    return t.Finish();
}

// Two falling steps: each tone slides down a semitone, and the second begins five semitones below
// the first, just after the first's length of 0.13 has run out.
std::vector<int16_t> UiDecline() {
    Track t;
    // Odd harmonics only, as in a square wave, which gives the hollow colour. Both tones share the
    // list so they sound like one instrument.
    const std::vector<Partial> hollow{{1, 1}, {3, 0.3, 0.5}, {5, 0.12, 0.35}, {7, 0.05, 0.25}};
    t.AddTone({.length = 0.13, .freq = NoteHz(63), .freqEnd = NoteHz(62), .amp = 0.6, .attack = 0.004,
               .decay = 0.1, .release = 0.04, .partials = hollow});
    t.AddTone({.start = 0.14, .length = 0.22, .freq = NoteHz(58), .freqEnd = NoteHz(57), .amp = 0.6,
               .attack = 0.004, .decay = 0.12, .release = 0.08, .partials = hollow});
    return t.Finish();
}

// The pitch flicks up three semitones, A6 to C7, within a very short glide. There is no reverb, so
// the sound stays dry.
std::vector<int16_t> CounterOneShot() {
    Track t;
    t.AddTone({.length = 0.16, .freq = NoteHz(A6), .freqEnd = NoteHz(C7), .glide = 0.02, .amp = 0.6,
               .attack = 0.001, .decay = 0.045, .release = 0.06, .partials = {{1, 1}, {2, 0.15, 0.5}}});
    t.AddNoise({.length = 0.01, .amp = 0.12, .attack = 0.0005, .decay = 0.003, .release = 0.004,
                .filter = FilterKind::Highpass, .cutoff = 6000, .q = 0.7, .seed = 3});
    return t.Finish();
}

// A rising fourth, E6 to A6. The second bell is louder and rings longer, so the pair resolves
// upward: the first lasts 0.6, the second runs from 0.1 to 1.1.
std::vector<int16_t> Correct() {
    Track t;
    Bell(t, 0.0, NoteHz(E6), 0.45, 0.12);
    Bell(t, 0.1, NoteHz(A6), 0.5, 0.2);
    // Recipes that use reverb add it once, after all the voices and right before Finish. Keep new
    // voices above this call.
    t.AddReverb(0.15);
    return t.Finish();
}

// G, D and the G above: a fifth and then a fourth, evenly spaced by 0.07, with no third to make it
// major or minor.
std::vector<int16_t> Decide() {
    Track t;
    Marimba(t, 0.0, NoteHz(G5), 0.5);
    Marimba(t, 0.07, NoteHz(D6), 0.5);
    Marimba(t, 0.14, NoteHz(G6), 0.55);
    // Starts together with the third note, adding air to the arrival.
    t.AddNoise({.start = 0.14, .length = 0.25, .amp = 0.1, .attack = 0.01, .decay = 0.06,
                .filter = FilterKind::Highpass, .cutoff = 7000, .q = 0.7, .seed = 4});
    t.AddReverb(0.15);
    return t.Finish();
}

// ---- Level sounds ------------------------------------------------------------------------

std::vector<int16_t> MagicSwish() {
    Track t;
    // The cutoff climbs from 300 to 7000 Hz while the slow attack swells, and that upward sweep
    // makes the swish.
    t.AddNoise({.length = 0.8, .amp = 0.9, .attack = 0.3, .decay = 0.3, .release = 0.25, .cutoff = 300,
                .cutoffEnd = 7000, .q = 2.5, .seed = 5});
    // The notes come from the C major pentatonic scale, so overlapping rings do not clash by a
    // semitone.
    const int sparkle[] = {C7, D7, E7, G7, A7, G7, E7, A7, D7};
    // The count must match the array. Starts run from 0.25 to 0.77 and amplitudes from 0.16 down
    // to 0.08, so the sparkle thins out as it trails past the noise.
    for (int i = 0; i < 9; ++i) Glass(t, 0.25 + 0.065 * i, NoteHz(sparkle[i]), 0.16 - 0.01 * i, 0.1);
    t.AddReverb(0.2);
    return t.Finish();
}

std::vector<int16_t> Appear01() {
    Track t;
    // A short upward chirp that leads into the bells, which enter at 0.03 while it is still
    // sounding.
    t.AddTone({.length = 0.08, .freq = 400, .freqEnd = 900, .glide = 0.05, .amp = 0.5, .attack = 0.002,
               .decay = 0.05, .release = 0.03});
    Bell(t, 0.03, NoteHz(C6), 0.5, 0.18);
    // A fifth above the first bell, but quieter and shorter, so it colours the note instead of
    // competing with it.
    Bell(t, 0.03, NoteHz(G6), 0.3, 0.14);
    t.AddReverb(0.15);
    return t.Finish();
}

std::vector<int16_t> ClockEnd() {
    Track t;
    const int rings[] = {E6, C6, E6, C6};
    // Rings start 0.18 apart but last 0.6, so each overlaps the next and the alarm sounds
    // continuous.
    for (int i = 0; i < 4; ++i) {
        // The tremolo at 22 Hz gives about four pulses before the next ring, like a rattling
        // clapper. The last ring decays more slowly to close the sound.
        t.AddTone({.start = 0.18 * i, .length = 0.6, .freq = NoteHz(rings[i]), .amp = 0.5, .attack = 0.002,
                   .decay = i == 3 ? 0.3 : 0.12, .release = 0.2, .tremoloHz = 22, .tremoloDepth = 0.25,
                   .partials = {{1, 1}, {2.0, 0.5, 0.6}, {2.92, 0.25, 0.5}, {4.1, 0.1, 0.3}}});
    }
    t.AddReverb(0.15);
    return t.Finish();
}

std::vector<int16_t> Clock() {
    Track t;
    // The high q narrows the noise around 2800 Hz, so the tick has a woody pitch instead of a
    // hiss.
    t.AddNoise({.length = 0.025, .amp = 0.7, .attack = 0.0005, .decay = 0.006, .release = 0.01,
                .cutoff = 2800, .q = 6, .seed = 6});
    t.AddTone({.length = 0.08, .freq = 1900, .amp = 0.35, .attack = 0.0008, .decay = 0.015, .release = 0.03});
    // An octave below the tone above, quieter but with twice the decay, so it is left as the body
    // after the tick.
    t.AddTone({.length = 0.12, .freq = 950, .amp = 0.2, .attack = 0.001, .decay = 0.03, .release = 0.04});
    return t.Finish();
}

std::vector<int16_t> ActivateBonus() {
    Track t;
    const int arpeggio[] = {A5, Cs6, E6, A6, Cs7, E7};
    // An A major arpeggio with a step of 0.045 against a ring of 0.8, so all six notes pile up
    // into a chord.
    for (int i = 0; i < 6; ++i) Glass(t, 0.045 * i, NoteHz(arpeggio[i]), 0.3, 0.16);
    // Two tones 13 Hz apart beat 13 times a second, a shimmer at about the pitch of the final E7.
    for (double hz : {2637.0, 2650.0}) {
        t.AddTone({.start = 0.1, .length = 0.7, .freq = hz, .amp = 0.08, .attack = 0.12, .decay = 0.3,
                   .release = 0.25, .tremoloHz = 9, .tremoloDepth = 0.5});
    }
    t.AddNoise({.length = 0.6, .amp = 0.25, .attack = 0.15, .decay = 0.2, .release = 0.2, .cutoff = 5000,
                .cutoffEnd = 9000, .q = 3, .seed = 7});
    t.AddReverb(0.3);
    return t.Finish();
}

std::vector<int16_t> AreaBlasterBonus() {
    Track t;
    // A charging hum: the pitch rises from 90 to 260 Hz while the tremolo makes it throb.
    t.AddTone({.length = 0.6, .freq = 90, .freqEnd = 260, .amp = 0.55, .attack = 0.03, .release = 0.15,
               .tremoloHz = 14, .tremoloDepth = 0.6, .partials = {{1, 1}, {2, 0.5}, {3, 0.3}, {4, 0.12}}});
    t.AddNoise({.length = 0.6, .amp = 0.5, .attack = 0.2, .release = 0.2, .cutoff = 200, .cutoffEnd = 2500,
                .q = 1.2, .seed = 8});
    // The discharge lands at 0.55, just before the 0.6 sweeps end, so no gap opens between charge
    // and hit. Move it together with the noise burst below.
    Kick(t, 0.55, 180, 90, 0.5, 0.08);
    t.AddNoise({.start = 0.55, .length = 0.08, .amp = 0.25, .attack = 0.001, .decay = 0.02,
                .filter = FilterKind::Lowpass, .cutoff = 1500, .q = 0.7, .seed = 9});
    t.AddReverb(0.12);
    return t.Finish();
}

std::vector<int16_t> Blaster() {
    Track t;
    Kick(t, 0.0, 160, 45, 0.9, 0.16);
    // The closing lowpass, 6000 down to 400 Hz, turns a bright crack into a dull rumble.
    t.AddNoise({.length = 0.35, .amp = 0.5, .attack = 0.002, .decay = 0.1, .release = 0.1,
                .filter = FilterKind::Lowpass, .cutoff = 6000, .cutoffEnd = 400, .q = 0.8, .seed = 10});
    // Odd partials at about 1/9 and 1/25 approximate a triangle wave, soft enough to sit over the
    // blast while it rises to three times its pitch.
    t.AddTone({.start = 0.05, .length = 0.3, .freq = 330, .freqEnd = 990, .glide = 0.25, .amp = 0.25,
               .attack = 0.02, .decay = 0.15, .release = 0.08, .partials = {{1, 1}, {3, 0.11}, {5, 0.04}}});
    t.AddReverb(0.15);
    return t.Finish();
}

// ---- Screen sounds -----------------------------------------------------------------------

std::vector<int16_t> GameOver() {
    Track t;
    const int notes[] = {G3, Fs3, F3};
    // Notes 0.32 long every 0.36 leave small gaps, and zero vibrato keeps them flat, so the
    // wavering last note stands out.
    for (int i = 0; i < 3; ++i) Brass(t, 0.36 * i, 0.32, NoteHz(notes[i]), 0.45, 0.0);
    // The last note sags and wavers, the sound of giving up.
    std::vector<Partial> partials;
    // Built by hand because Brass takes no end pitch. The same bloom is used with fewer partials
    // and a steeper falloff, for a duller horn.
    for (int k = 1; k <= 8; ++k) partials.push_back({double(k), 1.0 / std::pow(k, 1.5), 1, 1 + 0.35 * (k - 1)});
    // Starts at 1.08, the next beat after three steps of 0.36. An end pitch of 0.96 times the
    // start is a sag of about 0.7 semitone.
    t.AddTone({.start = 1.08, .length = 0.8, .freq = NoteHz(E3), .freqEnd = NoteHz(E3) * 0.96, .amp = 0.45,
               .attack = 0.035, .release = 0.3, .vibratoHz = 6, .vibratoSemitones = 0.3, .vibratoDelay = 0.15,
               .partials = partials});
    t.AddReverb(0.2);
    return t.Finish();
}

std::vector<int16_t> UpdateCut() {
    Track t;
    // Rises two octaves, 260 to 1040 Hz, beside a noise sweep of the same length.
    t.AddTone({.length = 0.3, .freq = 260, .freqEnd = 1040, .amp = 0.35, .attack = 0.05, .release = 0.05,
               .partials = {{1, 1}, {2, 0.3}, {3, 0.1}}});
    t.AddNoise({.length = 0.3, .amp = 0.35, .attack = 0.1, .release = 0.1, .cutoff = 500, .cutoffEnd = 5000,
                .q = 1.5, .seed = 12});
    // A G major triad struck at 0.3, exactly where both sweeps end. Changing their length means
    // moving this start too.
    for (int note : {G6, B6, D7}) Bell(t, 0.3, NoteHz(note), 0.3, 0.22);
    t.AddReverb(0.25);
    return t.Finish();
}

std::vector<int16_t> CoinFountain() {
    Track t;
    // A fixed scatter of coins: a hand-picked jitter reads more natural than a regular beat.
    const int notes[] = {C7, E7, D7, G7, E7, A7, G7, C7, D7, G7, E7, A7, D7, G7};
    // The offsets stay well below the 0.055 step, so coins never swap order: neighbouring starts
    // are between 0.047 and 0.067 apart.
    const double jitter[] = {0, 0.012, 0.004, 0.015, 0.007, 0.0, 0.011, 0.003, 0.014, 0.006, 0.01, 0.002, 0.013, 0.005};
    // Both tables need 14 entries. The factor 0.9 lowers every coin by nearly two semitones and
    // keeps the intervals, while the amplitude falls from 0.35 to about 0.21.
    for (int i = 0; i < 14; ++i) Coin(t, 0.055 * i + jitter[i], NoteHz(notes[i]) * 0.9, 0.35 * (1 - 0.03 * i));
    t.AddReverb(0.12);
    return t.Finish();
}

std::vector<int16_t> Sound008() {
    Track t;
    // Drum roll swelling under a bell trill, opening onto a bright chord.
    t.AddNoise({.length = 0.85, .amp = 0.45, .attack = 0.7, .release = 0.05, .cutoff = 1800, .q = 0.8,
                .tremoloHz = 24, .tremoloDepth = 0.7, .seed = 13});
    // Alternates E6 and G6, growing from 0.04 to 0.184. The last hit is at 0.78, one step before
    // the chord.
    for (int i = 0; i < 13; ++i) Glass(t, 0.065 * i, NoteHz(i % 2 ? G6 : E6), 0.04 + 0.012 * i, 0.05);
    // Placed at 0.85, where the roll's length ends.
    for (int note : {C6, E6, G6, C7}) Bell(t, 0.85, NoteHz(note), 0.22, 0.2);
    t.AddReverb(0.25);
    return t.Finish();
}

std::vector<int16_t> Sound009() {
    Track t;
    Kick(t, 0.0, 120, 40, 0.9, 0.2);
    t.AddNoise({.length = 0.5, .amp = 0.3, .attack = 0.001, .decay = 0.12, .release = 0.2,
                .filter = FilterKind::Lowpass, .cutoff = 3000, .q = 0.7, .seed = 14});
    // Four voices sound at once, so each is kept at 0.12. The start trails the kick by only 0.005,
    // and the two fuse into one hit.
    for (int note : {C6, E6, G6, C7}) Brass(t, 0.005, 0.5, NoteHz(note), 0.12, 0.0);
    for (int note : {E7, G7}) Glass(t, 0.02, NoteHz(note), 0.12, 0.15);
    t.AddReverb(0.2);
    return t.Finish();
}

// ---- Stings ------------------------------------------------------------------------------

// A C major fanfare: rising horn call over a swelling string chord, drums on the
// downbeats, bells on the final chord.
std::vector<int16_t> WinOrchestral() {
    Track t;
    // One note of the horn call; times count from the start of the effect.
    struct Call {
        double at, length;
        int note;
    };
    // Three quick pickups climb the C major chord to G5, a short dip to E5 follows, and the held
    // G5 lands at 0.84. Each note ends before the next starts, so repeated attacks stay distinct.
    const Call call[] = {{0.0, 0.11, G4}, {0.12, 0.11, C5}, {0.24, 0.11, E5}, {0.36, 0.3, G5},
                         {0.68, 0.14, E5}, {0.84, 1.5, G5}};
    for (const Call& c : call) Brass(t, c.at, c.length, NoteHz(c.note), 0.32);
    // Quiet harmony under the final G5, sharing its start and length. The 0.84 is repeated by the
    // drum, the noise and the bells below, so they must all move together.
    for (int note : {C4, E4, G4, C5, E5}) Brass(t, 0.84, 1.5, NoteHz(note), 0.14);
    // Enters with the first long note, swells slowly and ends at 2.36, just after the brass at
    // 2.34.
    for (int note : {C4, G4, C5, E5}) Strings(t, 0.36, 2.0, NoteHz(note), 0.14, 0.3);
    Timpani(t, 0.36, NoteHz(C2), 0.5);
    Timpani(t, 0.84, NoteHz(C2), 0.6);
    t.AddNoise({.start = 0.84, .length = 1.2, .amp = 0.12, .attack = 0.002, .decay = 0.35, .release = 0.4,
                .filter = FilterKind::Highpass, .cutoff = 6000, .q = 0.7, .seed = 15});
    const int sparkle[] = {C7, E7, G7};
    for (int i = 0; i < 3; ++i) Bell(t, 0.84 + 0.08 * i, NoteHz(sparkle[i]), 0.1, 0.25);
    t.AddReverb(0.25);
    return t.Finish();
}

// A falling phrase in A minor: E D C B to a low A, over A minor, F major and home to a
// darker A minor with the drum underneath.
std::vector<int16_t> LoseOrchestral() {
    Track t;
    const int melody[] = {E5, D5, C5, B4};
    // Notes last 0.42 but start every 0.38, so each overlaps the next by 0.04 and the line sounds
    // bowed without breaks.
    for (int i = 0; i < 4; ++i) Strings(t, 0.38 * i, 0.42, NoteHz(melody[i]), 0.34, 0.05);
    // Begins at 1.52, four steps of 0.38, on the same beat as the last chord and the drum.
    Strings(t, 1.52, 1.5, NoteHz(A4), 0.36, 0.06);
    // The chords change every two melody notes, at 0, 0.76 and 1.52, and also overlap by 0.04 at
    // each change.
    for (int note : {A3, C4, E4}) Strings(t, 0.0, 0.8, NoteHz(note), 0.13, 0.15);
    for (int note : {F3, A3, C4}) Strings(t, 0.76, 0.8, NoteHz(note), 0.13, 0.15);
    for (int note : {A2, E3, A3, C4}) Strings(t, 1.52, 1.6, NoteHz(note), 0.14, 0.12);
    // An octave below the lowest string note, which gives the ending its weight.
    Timpani(t, 1.52, NoteHz(A1), 0.45);
    t.AddReverb(0.3);
    return t.Finish();
}

// A D major arpeggio on bells, blooming into a held chord.
std::vector<int16_t> Achievement2() {
    Track t;
    const int arpeggio[] = {D5, Fs5, A5, D6, Fs6, A6};
    for (int i = 0; i < 6; ++i) Bell(t, 0.07 * i, NoteHz(arpeggio[i]), 0.32, 0.22);
    // Enters at 0.42, where a seventh bell would fall in steps of 0.07. E6 adds a ninth above the
    // D major notes, which keeps the chord open.
    for (int note : {D4, A4, D5, Fs5, E6}) Strings(t, 0.42, 1.3, NoteHz(note), 0.12, 0.2);
    Glass(t, 0.45, NoteHz(D7), 0.2, 0.35);
    t.AddReverb(0.3);
    return t.Finish();
}

}  // namespace

// The span views a static array, so it stays valid after the return and callers own nothing. Rows
// hold function pointers, so no sound is synthesised until a caller invokes make.
std::span<const Effect> Effects() {
    // Names are matched to the game's file names, so spelling, case and spaces matter. The span
    // takes its size from the array, so a new effect needs only its function and a row here.
    static const Effect kEffects[] = {
        {"Button2", Button2},
        {"ui_decline", UiDecline},
        {"Magic Swish", MagicSwish},
        {"Appear_01", Appear01},
        {"ClockEnd", ClockEnd},
        {"Clock", Clock},
        {"activate_bonus", ActivateBonus},
        {"areablaster_bonus", AreaBlasterBonus},
        {"blaster", Blaster},
        {"Correct", Correct},
        {"Counter_one_shot", CounterOneShot},
        {"Win Orchestral", WinOrchestral},
        {"Lose Orchestral", LoseOrchestral},
        {"GameOver", GameOver},
        {"Update Cut", UpdateCut},
        {"Coin Fountain", CoinFountain},
        {"Sound -008", Sound008},
        {"Sound -009", Sound009},
        {"Decide", Decide},
        {"Achievement 2", Achievement2},
    };
    return kEffects;
}

}  // namespace synth
