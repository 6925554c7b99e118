/*
 * Pairs SDL_Init with SDL_Quit.
 */
#include "runtime/backend/sdl/SdlSession.h"

#include <SDL.h>

namespace rt::sdl {

// Zero starts no subsystem; SdlWindow starts its own.
SdlSession::SdlSession() { SDL_Init(0); }

SdlSession::~SdlSession() { SDL_Quit(); }

}  // namespace rt::sdl
