/*
 * Mixes voices into interleaved stereo, with the game side and the mixing side joined by two
 * queues. Play, Stop and the setters push commands; Mix pops and applies them, then adds up the
 * voices. The ids of finished voices return through `ended_`, which DrainEnded empties on the game
 * side. `playing_` belongs to the game side and owns the clips, while `voices_` belongs to the
 * mixing side and holds plain pointers to them. A clip therefore must stay in `playing_` until its
 * voice is reported as ended.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/log/log.h"

namespace engine {

std::optional<AudioBus> AudioBusNamed(std::string_view name) {
    if (name == "music") return AudioBus::Music;
    if (name == "effects") return AudioBus::Effects;
    return std::nullopt;
}

namespace {

// A value from content or game code that is not a number would poison every later sample.
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

Vec3 Finite(Vec3 value) {
    return {Finite(value.x), Finite(value.y), Finite(value.z)};
}

}  // namespace

Mixer::Mixer() = default;

// A command that does not fit is dropped, not retried. `warnedFull_` is shared with the warnings
// in Play, so a mixer writes just one of them in its life.
void Mixer::Send(const Command& command) {
    if (commands_.Push(command)) return;
    if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning("audio: the mixer's command queue is full; changes are dropped");
    }
}

void Mixer::DrainEnded() {
    // Erasing an entry gives up the mixer's share of the clip. This is done here and not in Mix,
    // so that freeing a clip does not fall to the mixing side.
    while (std::optional<VoiceId> id = ended_.Pop())
        playing_.erase(*id);
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    DrainEnded();
    // MixVoice relies on a clip having frames: it wraps the cursor by the clip's length.
    if (!clip || clip->Frames() == 0) return 0;
    // The game side never holds more voices than the audio side has, so no play is refused
    // there and every end fits the report queue.
    if (playing_.size() >= kMaxVoices) {
        if (!warnedFull_) {
            warnedFull_ = true;
            Log::Warning("audio: {} voices play already; a sound is dropped", kMaxVoices);
        }
        return 0;
    }
    Command command;
    command.op = Op::Play;
    command.id = nextId_++;
    // 0 marks a free voice and a refused play, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    command.clip = clip.get();
    command.settings = settings;
    // The push comes before the entry in `playing_`, so a refused command leaves no voice there
    // that would never be reported as ended.
    if (!commands_.Push(command)) {
        if (!warnedFull_) {
            warnedFull_ = true;
            Log::Warning("audio: the mixer's command queue is full; a sound is dropped");
        }
        return 0;
    }
    // Mix may already have finished the voice by now, but its id waits in `ended_` until the next
    // DrainEnded, which finds this entry.
    playing_.emplace(command.id, std::move(clip));
    return command.id;
}

void Mixer::Stop(VoiceId voice, float fadeSeconds) {
    // Voices that have ended are skipped, which also saves room in the queue. After a Stop the
    // voice still counts as playing until Mix has reported its end.
    if (!IsPlaying(voice)) return;
    Send({.op = Op::Stop, .id = voice, .a = fadeSeconds});
}

// Changes the voice's gain, which is multiplied with the volume from SetVolume. Fading to 0 does
// not end the voice; it runs on silently and can be faded up again.
void Mixer::FadeTo(VoiceId voice, float volume, float seconds) {
    if (!IsPlaying(voice)) return;
    Send({.op = Op::Fade, .id = voice, .a = volume, .b = seconds});
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    if (!IsPlaying(voice)) return;
    Send({.op = Op::Volume, .id = voice, .a = volume});
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    if (!IsPlaying(voice)) return;
    Send({.op = Op::Pitch, .id = voice, .a = pitch});
}

void Mixer::SetPosition(VoiceId voice, Vec3 position) {
    if (!IsPlaying(voice)) return;
    Send({.op = Op::Position, .id = voice, .vector = position});
}

void Mixer::SetListener(Vec3 position, Vec3 right) {
    Send({.op = Op::Listener, .vector = position, .vector2 = right});
}

void Mixer::SetBusVolume(AudioBus bus, float volume) {
    // The bus travels as a number in `a`, and Apply turns it back into an index.
    Send({.op = Op::BusVolume, .a = static_cast<float>(bus), .b = volume});
}

void Mixer::SetTimeScale(float timeScale) {
    Send({.op = Op::TimeScale, .a = timeScale});
}

bool Mixer::IsPlaying(VoiceId voice) {
    DrainEnded();
    return playing_.contains(voice);
}

size_t Mixer::PlayingCount() {
    DrainEnded();
    return playing_.size();
}

// Searching for id 0 finds a free voice, which is how Apply gets one for Play.
Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& voice : voices_) {
        if (voice.id == id) return &voice;
    }
    return nullptr;
}

void Mixer::StartFade(Voice& voice, float target, float seconds, bool stop) {
    voice.gainTarget = std::max(target, 0.0f);
    voice.stopAtTarget = stop;
    const float frames = std::max(seconds, 0.0f) * kSampleRate;
    // The gain change per output frame: from 1 to 0 over 0.5 s at 48000 Hz is 1/24000.
    voice.gainStep = frames >= 1 ? std::abs(voice.gainTarget - voice.gain) / frames : 0;
    // A fade shorter than one frame jumps straight to its target, which makes Stop without a fade
    // immediate.
    if (voice.gainStep == 0) voice.gain = voice.gainTarget;
}

void Mixer::Apply(const Command& command) {
    // The first switch takes the commands that need no existing voice; the others go on to the
    // lookup below.
    switch (command.op) {
        case Op::Play: {
            Voice* voice = Find(0);
            if (!voice) {  // the game side's cap keeps this from happening
                ended_.Push(command.id);
                return;
            }
            *voice = {};
            voice->id = command.id;
            voice->clip = command.clip;
            voice->settings = command.settings;
            voice->settings.volume = Finite(command.settings.volume);
            voice->settings.pitch = Finite(command.settings.pitch);
            voice->settings.position = Finite(command.settings.position);
            voice->settings.minDistance = Finite(command.settings.minDistance);
            voice->settings.maxDistance = Finite(command.settings.maxDistance);
            const float fadeIn = Finite(command.settings.fadeInSeconds);
            // Without a fade-in the gain starts at its target, so StartFade has nothing to change.
            voice->gain = fadeIn > 0 ? 0.0f : 1.0f;
            StartFade(*voice, 1, fadeIn, false);
            return;
        }
        case Op::Listener:
            listenerPosition_ = Finite(command.vector);
            listenerRight_ = Finite(command.vector2);
            return;
        case Op::BusVolume:
            // The remainder keeps the index inside the array.
            busVolume_[static_cast<size_t>(command.a) % kAudioBusCount] = std::max(Finite(command.b), 0.0f);
            return;
        case Op::TimeScale:
            // A scale of 0 holds world sounds where they are in their clips; negative scales count
            // as 0.
            timeScale_ = std::max(Finite(command.a), 0.0f);
            return;
        default:
            break;
    }
    Voice* voice = Find(command.id);
    // Id 0 has to be refused explicitly, because Find would return a free voice for it.
    if (!voice || command.id == 0) return;
    switch (command.op) {
        case Op::Stop:
            StartFade(*voice, 0, Finite(command.a), true);
            return;
        case Op::Fade:
            StartFade(*voice, Finite(command.a), Finite(command.b), false);
            return;
        case Op::Volume:
            voice->settings.volume = Finite(command.a);
            return;
        case Op::Pitch:
            voice->settings.pitch = Finite(command.a);
            return;
        case Op::Position:
            voice->settings.position = Finite(command.vector);
            return;
        default:
            return;
    }
}

void Mixer::Mix(float* out, size_t frames) {
    // All waiting commands are applied first, so they take effect from the first frame of this
    // block.
    while (std::optional<Command> command = commands_.Pop())
        Apply(*command);
    // MixVoice adds to the buffer, so it has to start silent.
    std::fill(out, out + frames * 2, 0.0f);
    int active = 0;
    for (Voice& voice : voices_) {
        if (voice.id == 0) continue;
        // Ends a voice stopped without a fade before it adds another sample. Checking
        // `stopAtTarget` spares voices that are merely silent, such as one at the start of its
        // fade-in.
        if (voice.gain == 0 && voice.stopAtTarget && voice.gainTarget == 0) voice.cursor = -1;
        if (voice.cursor >= 0) MixVoice(voice, out, frames);
        if (voice.cursor < 0) {
            // The id is reported before the reset clears it; the reset makes the slot free for a
            // later Play.
            ended_.Push(voice.id);
            voice = {};
        } else {
            ++active;
        }
    }
    // Relaxed order is enough because the count publishes no other data.
    activeVoices_.store(active, std::memory_order_relaxed);
}

// A negative cursor afterwards marks the voice as done.
void Mixer::MixVoice(Voice& voice, float* out, size_t frames) {
    const AudioClip& clip = *voice.clip;
    const VoiceSettings& s = voice.settings;
    const size_t length = clip.Frames();
    // Clip frames per output frame: pitch 1 at time scale 0.5 gives 0.5 for a world sound.
    // Negative pitch counts as 0, which holds the cursor still.
    const double step =
        static_cast<double>(std::max(s.pitch, 0.0f)) * (s.world ? static_cast<double>(timeScale_) : 1.0);
    float level = std::max(s.volume, 0.0f) * busVolume_[static_cast<size_t>(s.bus)];
    float left = level;
    float right = level;
    // A stereo clip on a spatial source is folded to mono, since panning places a single signal
    // between the ears.
    const bool mono = s.spatial || clip.Channels() == 1;
    if (s.spatial) {
        const Vec3 offset = s.position - listenerPosition_;
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        // The floor avoids dividing by zero, and the upper bound below is never under the lower
        // one, as std::clamp requires.
        const float minDistance = std::max(s.minDistance, 1e-3f);
        const float clamped = std::clamp(distance, minDistance, std::max(s.maxDistance, minDistance));
        // With a minimum of 1, a source at distance 4 plays at 0.25; nearer than the minimum it
        // stays at full level.
        level *= minDistance / clamped;
        // The pan is the part of the source's direction along the listener's right: -1 is fully
        // left, 1 fully right. Almost on top of the listener there is no usable direction, so the
        // sound is centred.
        const float pan = distance > 1e-4f
                              ? std::clamp((offset.x * listenerRight_.x + offset.y * listenerRight_.y +
                                            offset.z * listenerRight_.z) /
                                               distance,
                                           -1.0f, 1.0f)
                              : 0.0f;
        // Equal power, scaled so that a source straight ahead keeps its level in each ear.
        const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
        // Pan 0 gives an angle of pi/4, and cos(pi/4) times the root of 2 is 1. At pan 1 the left
        // ear gets 0 and the right about 1.41 times the level.
        left = level * std::cos(angle) * std::numbers::sqrt2_v<float>;
        right = level * std::sin(angle) * std::numbers::sqrt2_v<float>;
    }
    double cursor = voice.cursor;
    for (size_t i = 0; i < frames; ++i) {
        if (cursor >= static_cast<double>(length)) {
            if (!s.loop) {
                voice.cursor = -1;
                return;
            }
            // The remainder handles steps longer than the whole clip and keeps the fraction: with
            // 100 frames, 250.5 becomes 50.5.
            cursor = std::fmod(cursor, static_cast<double>(length));
        }
        const auto a = static_cast<size_t>(cursor);
        size_t b = a + 1;
        // A loop blends its last frame into its first so the seam is smooth; a clip that plays
        // once holds its last frame.
        if (b >= length) b = s.loop ? 0 : a;
        const auto t = static_cast<float>(cursor - static_cast<double>(a));
        // The gain moves once per output frame whatever the pitch or time scale, so a fade
        // finishes even while the sound is held. Limiting it to the target makes the exact
        // comparison below reliable.
        if (voice.gain != voice.gainTarget) {
            voice.gain = voice.gain < voice.gainTarget
                             ? std::min(voice.gain + voice.gainStep, voice.gainTarget)
                             : std::max(voice.gain - voice.gainStep, voice.gainTarget);
        }
        const float g = voice.gain;
        if (mono) {
            const float x = clip.Mono(a);
            const float sample = (x + (clip.Mono(b) - x) * t) * g;
            out[2 * i] += sample * left;
            out[2 * i + 1] += sample * right;
        } else {
            const float l = clip.Left(a);
            const float r = clip.Right(a);
            out[2 * i] += (l + (clip.Left(b) - l) * t) * g * left;
            out[2 * i + 1] += (r + (clip.Right(b) - r) * t) * g * right;
        }
        cursor += step;
        // A fade-out ends the voice in mid-block; the rest of the buffer keeps what other voices
        // added.
        if (voice.stopAtTarget && voice.gain == voice.gainTarget && voice.gainTarget == 0) {
            voice.cursor = -1;
            return;
        }
    }
    // Reached only when the voice goes on; the early returns leave -1 in place for Mix to see.
    voice.cursor = cursor;
}

}  // namespace engine
