// Sound under Wine, where there is no sound device: MUSIC and PLAY come
// back without playing anything audible, MCISEND$ gives the device's answer
// for a command that works and the error text for one that fails.
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "../../support/temp_folder.h"
#include "../runtime_test.h"
#include "pwin.h"

namespace sound_win32_test {

namespace {

std::string MciErrorText(MCIERROR error) {
    char text[256] = "";
    mciGetErrorStringA(error, text, sizeof text);
    return text;
}

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Half a second of silence, 8 kHz mono 8-bit
std::string SilentWave() {
    const int samples = 4000;
    auto word = [](unsigned long value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += (char)((value >> (8 * i)) & 0xFF);
        return out;
    };
    return "RIFF" + word(36 + samples, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(1, 2) + word(8000, 4) +
           word(8000, 4) + word(1, 2) + word(8, 2) + "data" + word(samples, 4) + std::string(samples, '\x80');
}

TEST(Sound, MusicAndPlayComeBackWithoutADevice) {
    Music(_S("T255 L64 C D E P64 G"));
    Music(_S(""));
    Play(1, 50, 2, 440L, 880L);
    Play(1, 0, 1, 440L);                     // volume 0: silent
    Play(1, 50, 2, 440.7, p_variant(880L));  // a float and a procedure's value as notes
}

TEST(Sound, MciSendGivesTheAnswerOrTheErrorText) {
    struct Case {
        const char* command;
        MCIERROR error;
    };
    const Case failing[] = {
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"kein Befehl", MCIERR_UNRECOGNIZED_COMMAND},
        {"open nicht-vorhanden.wav alias melodie", MCIERR_FILE_NOT_FOUND},
    };
    for (const Case& c : failing) {
        EXPECT_NE(MciErrorText(c.error), "") << c.command;
        EXPECT_EQ(Bytes(MCI_Send(_S(c.command))), MciErrorText(c.error)) << c.command;
    }
    EXPECT_TRUE(IsNumber(Bytes(MCI_Send(_S("sysinfo all quantity")))));

    // A real file: opened and closed; playing it with "wait" comes back,
    // played or with an error text when there is no device
    TempFolder folder;
    folder.Write("klang.wav", SilentWave());
    const std::string open = "open \"" + folder.File("klang.wav") + "\" type waveaudio alias klang";
    EXPECT_TRUE(IsNumber(Bytes(MCI_Send(_S(open.c_str())))));
    MCI_Send(_S("play klang wait"));
    EXPECT_EQ(Bytes(MCI_Send(_S("close klang"))), "");
}

}  // namespace

}  // namespace sound_win32_test
