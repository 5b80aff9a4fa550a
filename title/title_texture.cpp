#include "title/title_texture.h"

#include "title/title_image.h"

#include <GL/gl.h>

unsigned int titleTexture = 0;

bool createTitleTexture() {
    glEnable(GL_TEXTURE_2D);
    createTitleImages();
    // The previous name belonged to the context of the previous window, which is gone.
    glGenTextures(1, &titleTexture);
    glBindTexture(GL_TEXTURE_2D, titleTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, titleImage.width, titleImage.height, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, titleImage.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}
