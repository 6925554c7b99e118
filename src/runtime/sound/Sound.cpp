/*
 * Plays a sound's tune through its Audio and turns a failed play into a default channel.
 */
#include "runtime/sound/Sound.h"

namespace rt {

void SoundChannel::stop() {
    if (valid()) m_audio->stop(m_id);
}

SoundChannel Sound::play(double startMs, int loops) {
    int id = m_audio->play(m_name, startMs, loops);
    if (id <= 0) return {};
    return SoundChannel(m_audio, id);
}

}  // namespace rt
