// The functions of SDL and SDL_mixer the sound player uses, loaded when the first sound plays.
// SDL and the libraries behind it (the sound server's client, ALSA, the decoders of Vorbis, Opus,
// FLAC and MP3) come with the first sound, not at start-up: a timer that mostly sits idle starts
// faster and maps less.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>
#include <string>

#include "loaded_library.h"

class MixerApi {
public:
    // SDL goes into the process's global scope before the mixer is loaded, so that the mixer's
    // calls reach the SDL given here (a test gives one whose device is a stand-in).
    MixerApi(const std::string& sdl_library, const std::string& mixer_library);
    // Both libraries are there with every function.
    bool ok() const { return ok_; }

    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;

    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadMUSType_RW) LoadMUSType_RW = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_MusicDuration) MusicDuration = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_SetPostMix) SetPostMix = nullptr;

private:
    bool load_sdl();
    bool load_mixer();

    LoadedLibrary sdl_;
    std::optional<LoadedLibrary> mixer_;
    bool ok_ = false;
};
