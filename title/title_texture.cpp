#include "title/title_texture.h"

#include "title/title_image.h"

#include <GL/gl.h>

unsigned int titleTexture = 0;
unsigned int titleSpareTexture = 0;

bool createTitleTexture() {
    glEnable(GL_TEXTURE_2D);
    createTitleImages();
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
