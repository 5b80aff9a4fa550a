#include "title/title_texture.h"

#include "title/title_image.h"

#include <GL/gl.h>

unsigned int titleTexture = 0;
unsigned int titleSpareTexture = 0;

bool createTitleTexture() {
    glEnable(GL_TEXTURE_2D);
    // The first opening makes the image black; every later one uploads the last render into the
    // new context, so a title the 0 Hz modes rendered once does not turn black after a toggle.
    ensureTitleImages();
    // The previous names belonged to the context of the previous window, which is gone.
    for (unsigned int* name : {&titleSpareTexture, &titleTexture}) {
        glGenTextures(1, name);
        glBindTexture(GL_TEXTURE_2D, *name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, titleImage.width, titleImage.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, titleImage.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return true;
}
