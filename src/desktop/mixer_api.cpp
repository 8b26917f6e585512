/*
 * Fills the class's function pointers by looking up each name in the two libraries. The
 * constructor opens them in order and runs both loaders, and a caller checks ok() before calling
 * through a pointer.
 */
#include "mixer_api.h"

MixerApi::MixerApi(const std::string& sdl_library, const std::string& mixer_library)
    : sdl_(sdl_library.c_str(), LoadedLibrary::Scope::Global) {
    // Only once SDL is there: the mixer is bound to it as it loads.
    if (sdl_.loaded()) mixer_.emplace(mixer_library.c_str());
    // mixer_ is empty when SDL failed to load, so it is tested before anything dereferences it.
    ok_ = mixer_ && mixer_->loaded() && load_sdl() && load_mixer();
    // The decoders the timer offers; the others are never loaded.
    if (ok_) Init(MIX_INIT_OGG | MIX_INIT_OPUS | MIX_INIT_FLAC | MIX_INIT_MP3);
}

// Stops at the first failed lookup, leaving the later pointers null.
bool MixerApi::load_sdl() {
    return sdl_.load(SetHint, "SDL_SetHint") && sdl_.load(InitSubSystem, "SDL_InitSubSystem") &&
           sdl_.load(QuitSubSystem, "SDL_QuitSubSystem") &&
           sdl_.load(RWFromConstMem, "SDL_RWFromConstMem");
}

// Dereferences mixer_ unchecked, so it may run only after the constructor's test of it.
bool MixerApi::load_mixer() {
    return mixer_->load(Init, "Mix_Init") && mixer_->load(OpenAudioDevice, "Mix_OpenAudioDevice") &&
           mixer_->load(CloseAudio, "Mix_CloseAudio") &&
           mixer_->load(AllocateChannels, "Mix_AllocateChannels") &&
           mixer_->load(LoadMUSType_RW, "Mix_LoadMUSType_RW") &&
           mixer_->load(FreeMusic, "Mix_FreeMusic") && mixer_->load(PlayMusic, "Mix_PlayMusic") &&
           mixer_->load(VolumeMusic, "Mix_VolumeMusic") &&
           mixer_->load(PlayingMusic, "Mix_PlayingMusic") &&
           mixer_->load(MusicDuration, "Mix_MusicDuration") &&
           mixer_->load(LoadWAV_RW, "Mix_LoadWAV_RW") && mixer_->load(FreeChunk, "Mix_FreeChunk") &&
           mixer_->load(SetPostMix, "Mix_SetPostMix");
}
