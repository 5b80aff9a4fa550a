// The OpenGL texture that carries the title image to the screen.
#pragma once

// Texture name of the title in the current rendering context; 0 before the first opening.
extern unsigned int titleTexture;

// The second title texture, which the next render is uploaded into while the frame being drawn
// may still sample titleTexture; the two trade names at every upload. Uploading into the
// texture the frame has just drawn with would make the software renderer finish that frame
// first. 0 before the first opening.
extern unsigned int titleSpareTexture;

// Creates both title textures in the current rendering context, 512 x 128 RGB with linear
// filtering, holding titleImage: black at the first opening, the last render at a reopening (the
// images are made only once). Leaves texturing enabled with titleTexture bound. Called at every
// opening of the display window; the texture of an earlier context went with that context.
// Always reports true.
bool createTitleTexture();
