// Sound of generated programs: MUSIC plays a melody text (sound.cpp reads
// it), PLAY a row of tones, MCISEND$ sends a command string to the media
// control interface. Without a sound device they stay quiet: Beep gives up
// at once and an MCI command answers with its error text.
#include <windows.h>
#include <mmsystem.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"

namespace {
// One tone through the speaker, or a pause (frequency 0, or a tone the
// speaker cannot give, or a silent one) by waiting as long; a minute at most
void Sound(long frequency, long milliseconds, bool audible) {
    if (milliseconds <= 0) return;
    DWORD duration = (DWORD)(milliseconds > 60000 ? 60000 : milliseconds);
    if (audible && frequency >= 37 && frequency <= 32767)
        Beep((DWORD)frequency, duration);
    else
        Sleep(duration);
}
}  // namespace

// MUSIC: the melody, tone after tone; the program goes on when it is over
void Music(const p_string& notes) {
    for (const p_tone& tone : p_MusicTones(notes)) Sound(tone.frequency, tone.milliseconds, tone.frequency > 0);
}

// PLAY f1, f2, ..., duration, volume: each frequency (in Hz) for duration
// milliseconds; volume 0 keeps them silent (the speaker knows no volume)
void p_PlayFrequencies(long duration, long volume, int count, const long* frequencies) {
    for (int i = 0; i < count; ++i) Sound(frequencies[i], duration, volume > 0);
}

// MCISEND$: the device's answer to the command string, or the text of the
// error when the command fails, so the program can show why
p_string MCI_Send(const p_string& command) {
    char answer[1024] = "";
    MCIERROR error = mciSendStringA(command.Text(), answer, sizeof answer, NULL);
    if (error == 0) return p_string(answer);
    if (!mciGetErrorStringA(error, answer, sizeof answer)) wsprintfA(answer, "MCI-Fehler %lu", (unsigned long)error);
    return p_string(answer);
}
