namespace rt::sdl {}
