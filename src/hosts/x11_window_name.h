// The window's title as X's classic WM_NAME property.
#pragma once
#include <SDL.h>

#include <string>

// Sets WM_NAME to the UTF-8 text in X's standard encoding (STRING when every
// character is Latin-1, else COMPOUND_TEXT), which every client reading the
// property decodes; does nothing when the window is not on X.
void SetX11WindowName(SDL_Window* window, const std::string& text);
