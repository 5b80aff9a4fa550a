// The OpenGL texture that carries the title image to the screen.
#pragma once

// Texture name of the title in the current rendering context; 0 before the first opening.
extern unsigned int titleTexture;

// Creates both title images (black) and the title texture in the current rendering context,
// 512 x 128 RGB with linear filtering, and leaves texturing enabled with the texture bound.
// Called at every opening of the display window; the texture of an earlier context went with
// that context. Always reports true.
bool createTitleTexture();
