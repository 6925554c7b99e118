#pragma once
// SDL for the life of the desktop game: started before any window or sound,
// shut down after every SDL object is gone, as SDL_Quit requires.
namespace rt::sdl {

class SdlSession {
public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace rt::sdl
