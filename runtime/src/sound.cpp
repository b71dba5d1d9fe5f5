// The melody text of MUSIC, read into tones; sound_win32.cpp plays them.
// The text is the note language of the old BASICs: the notes C D E F G A B
// (H is B, as German writes it), each with # or + for sharp and - for flat,
// a length (1 a whole, 2 a half, 4 a quarter note, up to 64) and dots that
// add half the length each; P or R a pause of such a length; O0 to O7 the
// octave (O4 holds the A of 440 Hz), < and > an octave down and up; L the
// length of notes written without one; T the tempo in quarter notes per
// minute (32 to 255, 120 at the start). Blanks and other characters are
// passed over, so a melody never stops a program.
#include "pbase.h"
#include "runtime_internal.h"

#include <ctype.h>
#include <math.h>

namespace {
struct Reader {
    const char* text;
    int length;
    int at;

    bool AtEnd() const { return at >= length; }
    char Peek() const { return AtEnd() ? '\0' : (char)toupper((unsigned char)text[at]); }
    // A number written here, or fallback when there is none; the digits of
    // a huge number are all read, its value stops growing
    int Number(int fallback) {
        if (AtEnd() || !isdigit((unsigned char)text[at])) return fallback;
        int value = 0;
        for (; !AtEnd() && isdigit((unsigned char)text[at]); ++at)
            if (value < 100000) value = value * 10 + (text[at] - '0');
        return value;
    }
};

int Limit(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Semitones above C of the note letters A to G
const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};
}  // namespace

std::vector<p_tone> p_MusicTones(const p_string& notes) {
    Reader reader = {notes.Text(), notes.Length(), 0};
    int octave = 4, defaultLength = 4, tempo = 120;
    std::vector<p_tone> tones;
    while (!reader.AtEnd()) {
        char c = reader.Peek();
        ++reader.at;
        int semitone = -1;
        if (c >= 'A' && c <= 'G')
            semitone = kSemitones[c - 'A'];
        else if (c == 'H')
            semitone = kSemitones['B' - 'A'];
        bool note = semitone >= 0;
        if (note || c == 'P' || c == 'R') {
            if (note) {
                if (reader.Peek() == '#' || reader.Peek() == '+') {
                    ++semitone;
                    ++reader.at;
                } else if (reader.Peek() == '-') {
                    --semitone;
                    ++reader.at;
                }
            }
            int length = Limit(reader.Number(defaultLength), 1, 64);
            double milliseconds = 240000.0 / tempo / length;
            for (double dot = milliseconds / 2; reader.Peek() == '.'; dot /= 2) {
                milliseconds += dot;
                ++reader.at;
            }
            int frequency = 0;
            if (note) {
                int key = 12 * (octave + 1) + semitone;  // 69 is the A of 440 Hz
                frequency = (int)(440.0 * pow(2.0, (key - 69) / 12.0) + 0.5);
            }
            tones.push_back(p_tone{frequency, (int)(milliseconds + 0.5)});
        } else if (c == 'O') {
            octave = Limit(reader.Number(octave), 0, 7);
        } else if (c == '<') {
            octave = Limit(octave - 1, 0, 7);
        } else if (c == '>') {
            octave = Limit(octave + 1, 0, 7);
        } else if (c == 'L') {
            defaultLength = Limit(reader.Number(defaultLength), 1, 64);
        } else if (c == 'T') {
            tempo = Limit(reader.Number(tempo), 32, 255);
        }
    }
    return tones;
}
