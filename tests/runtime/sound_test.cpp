// The melody text of MUSIC as the tones it plays: notes, lengths, dots,
// octaves, tempo and pauses; what the text does not know is passed over.
#include <string>

#include "runtime_test.h"

namespace sound_test {

namespace {

std::string Tones(const char* notes) {
    std::string out;
    for (const p_tone& tone : p_MusicTones(_S(notes)))
        out += (out.empty() ? "" : " ") + std::to_string(tone.frequency) + "/" + std::to_string(tone.milliseconds);
    return out;
}

TEST(Music, MelodyTextGivesTones) {
    struct Case {
        const char* notes;
        const char* tones;
    };
    const Case cases[] = {
        {"A", "440/500"},  // a quarter at 120 quarters a minute
        {"a2 a8 a1", "440/1000 440/250 440/2000"},
        {"C D E F G A H B", "262/500 294/500 330/500 349/500 392/500 440/500 494/500 494/500"},
        {"C# D- F+", "277/500 277/500 370/500"},
        {"A. A..", "440/750 440/875"},
        {"O5 A < A > > A", "880/500 440/500 1760/500"},
        {"O0 C O9 C <<<<<<<<< C", "16/500 2093/500 16/500"},             // octaves stay within 0 to 7
        {"C-", "247/500"},                                               // below C: the B under it
        {"T60 A L8 A T255 A T1 A", "440/1000 440/500 440/118 440/938"},  // tempo 32 to 255
        {"A0 A99 A99999999999 B", "440/2000 440/31 440/31 494/500"},     // lengths 1 to 64
        {"P4 R2 A P", "0/500 0/1000 440/500 0/500"},
        {"x?! A ,;", "440/500"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Tones(c.notes), c.tones) << c.notes;
}

}  // namespace

}  // namespace sound_test
